#pragma once
// Inside the picture search: the plan of an exact-colour search (delta 0) of a whole template list
// in one pass over the image.
//
// Why it finds everything: a position with at most k differing pixels has, among any k + 1
// disjoint blocks of counted pixels, at least one block that matches completely (pigeonhole).
// Each template that takes part gives k + 1 disjoint horizontal runs of R = L + s - 1 counted
// pixels. A run that matches on screen covers R columns, so it contains a window of L pixels
// starting at a column that is a multiple of s; the pass hashes only those windows (every s-th
// column of every row) and looks each up among the windows of every run of every template at
// its s possible starts. A window found is checked pixel by pixel; the position it implies is
// then checked in full. So no matching position can be missed, and the pass costs one cheap
// probe per s pixels for the whole list.
//
// Templates that cannot give k + 1 runs (thin strokes with transparency, tiny pictures, low
// similarity) or for which a run of their own is cheaper are left to the direct scan.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "vision/template.h"

namespace orvo::vision::detail {

// One window of L pixels of one template: where it starts in the template and its hash.
struct Window {
  std::uint32_t hash = 0;
  std::uint32_t index = 0;  // the template's index in the list
  int dx = 0, dy = 0;
};

struct ExactListPlan {
  int length = 4;  // L, pixels per window (2..4)
  int step = 1;    // s, the pass hashes every s-th column
  std::vector<TemplatePtr> templates;  // the list, null entries included (holds them alive)
  std::vector<int> budgets;            // per list entry; -1: never matches
  std::vector<bool> in_pass;           // found by the pass; the others are scanned directly
  std::vector<Window> windows;         // sorted by hash
  std::vector<std::uint64_t> filter;   // one bit per value of hash >> filter_shift
  int filter_shift = 32;
  // Where the windows of one hash are: an open-addressed table of (hash, first, count).
  struct Slot {
    std::uint32_t hash = 0, first = 0, count = 0;
  };
  std::vector<Slot> slots;

  bool filter_has(std::uint32_t hash) const {
    const std::uint32_t bit = hash >> filter_shift;
    return (filter[bit >> 6] >> (bit & 63)) & 1;
  }
  // The windows whose hash is `hash` (none for most hashes that pass the filter by accident).
  std::span<const Window> windows_of(std::uint32_t hash) const {
    const std::size_t mask = slots.size() - 1;
    for (std::size_t i = SlotOf(hash) & mask;; i = (i + 1) & mask) {
      const Slot& slot = slots[i];
      if (slot.count == 0) return {};
      if (slot.hash == hash) return std::span(windows).subspan(slot.first, slot.count);
    }
  }
  static std::size_t SlotOf(std::uint32_t hash) { return hash ^ (hash >> 15); }
};

// The hash of L pixels (alpha ignored).
template <int L>
[[gnu::always_inline]] inline std::uint32_t WindowHash(const std::uint32_t* p) {
  constexpr std::uint32_t kMultipliers[4] = {0x9e3779b1u, 0x85ebca77u, 0xc2b2ae3du, 0x27d4eb2fu};
  std::uint32_t h = 0;
  for (int i = 0; i < L; ++i) h += (p[i] & 0x00ffffffu) * kMultipliers[i];
  return h;
}
std::uint32_t WindowHash(const std::uint32_t* p, int length);

// The plan for a list and a similarity; plans are kept for the lists searched recently, so a
// list searched again finds its plan ready. Thread-safe.
std::shared_ptr<const ExactListPlan> ExactListPlanFor(std::span<const TemplatePtr> templates,
                                                      double similarity);

// Builds a plan without keeping it (the cache above uses it; tests may too).
std::shared_ptr<const ExactListPlan> BuildExactListPlan(std::span<const TemplatePtr> templates,
                                                        double similarity);

}  // namespace orvo::vision::detail
