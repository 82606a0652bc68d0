#include "tasks/combat/flag_routes.h"

#include <chrono>

#include "runtime/screen_actions.h"
#include "tasks/combat/card_route.h"
#include "tasks/combat/dragonfly_list.h"

namespace orvo::tasks::combat {

using namespace runtime;

namespace {

// A wait of a route: a fixed time, or a random pause.
struct RouteWait {
  std::chrono::milliseconds fixed{0};  // 0: a random pause
  void operator()(const Slot& s) const {
    if (fixed.count() == 0)
      s.Pause();
    else
      s.Wait(fixed);
  }
};
constexpr RouteWait kRandomPause{};

struct FlagRoute {
  Look destination;  // the destination chosen in the list
  int entry_offset;  // how far below the royal city's entry the destination's entry lies
  RouteWait first, second, third, fourth;
  const char* coordinates;
  bool pause_before_coordinate_box;  // 国旗2 only
  bool wait_before_confirming;       // 国旗1 only
};

constexpr Look kRoyalCity = kRoyalCityChosen;
constexpr Look kSouthSuburb{kDestinationList, "蜻蜓南郊.bmp"};
constexpr Look kBorder{kDestinationList, "蜻蜓边境.bmp"};

// clang-format off
constexpr FlagRoute kFlag1{kRoyalCity,   24,  kRandomPause, kRandomPause, kRandomPause, kRandomPause, "747,764", false, true};
constexpr FlagRoute kFlag2{kRoyalCity,   24,  kRandomPause, kRandomPause, kRandomPause, kRandomPause, "918,892", true, false};
constexpr FlagRoute kFlag3{kSouthSuburb, 75,  {30ms},       {200ms},      {200ms},      {200ms},      "110,109", false, false};
constexpr FlagRoute kFlag4{kBorder,      108, {30ms},       {200ms},      {200ms},      {200ms},      "135,187", false, false};
constexpr FlagRoute kFlag5{kBorder,      108, {30ms},       {200ms},      {30ms},       {200ms},      "253,107", false, false};
// clang-format on

// Where the mouse rests while the destination list is clicked through.
constexpr Point kListRest{796, 409};

// Returns false when the slot was stopped before the teleport was confirmed.
bool FlyToFlag(Slot& s, const FlagRoute& route) {
  OpenDragonfly(s);  // 1
  while (true) {     // 2: loop A
    if (s.Stopped()) return false;
    if (!s.Shown(route.destination)) {
      if (const Found entry = s.Find(kRoyalCityEntry)) s.Click(entry.x, entry.y + route.entry_offset);
      route.first(s);
      s.MoveTo(kListRest);
      route.second(s);
      continue;
    }
    if (s.Shown(kCoordinatesTyped)) break;
    if (const Found entry = s.Find(kRoyalCityEntry)) {
      if (route.pause_before_coordinate_box) s.Pause();
      s.Click(entry.x, entry.y + kCoordinateBoxBelowEntry);
      route.third(s);
      s.Type(route.coordinates);
    }
    route.fourth(s);
  }
  if (route.wait_before_confirming) s.Wait(200ms);  // 3
  ConfirmDragonfly(s);
  return true;
}

}  // namespace

void FlyToFlag1(Slot& s) {
  FlyToFlag(s, kFlag1);
}
void FlyToFlag2(Slot& s) {
  FlyToFlag(s, kFlag2);
}
void FlyToFlag3(Slot& s) {
  FlyToFlag(s, kFlag3);
}
void FlyToFlag4(Slot& s) {
  FlyToFlag(s, kFlag4);
}
void FlyToFlag5(Slot& s) {
  if (FlyToFlag(s, kFlag5)) PlayCardPoint(s, 798, 324, 5);
}

}  // namespace orvo::tasks::combat
