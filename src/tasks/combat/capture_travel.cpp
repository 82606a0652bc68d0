#include "tasks/combat/capture_travel.h"

#include <chrono>

#include "runtime/screen_actions.h"
#include "tasks/combat/invincibility.h"

namespace orvo::tasks::combat {

using namespace runtime;

namespace {

// FlyToSecretRoom, on the teleport panel.
constexpr Look kRoyalCityChosen{{199, 101, 1077, 659}, "蜻蜓王城.bmp"};
constexpr Look kRoyalCityEntry{{199, 101, 1077, 659}, "蜻蜓王城白.bmp"};
constexpr Look kCoordinatesTyped{{199, 101, 1077, 659}, "逗号坐标.bmp"};
// EnterSecretRoom.
constexpr Look kCarpet{{18, 63, 1257, 758}, "皇宫地毯.bmp|皇宫地毯2.bmp", "505050"};
constexpr Look kUsher{{23, 71, 641, 562}, "密室传送者头像.bmp", "505050"};
constexpr Look kSecretRoomTitle{{1129, 5, 1277, 35}, "王城密室.bmp"};
// GoToGeneral: fourteen names, "大将头像.bmp" twice.
constexpr Look kGeneralInView{{4, 4, 1276, 797},
                              "大将头像.bmp|大将.bmp|大将头像.bmp|大将1.bmp|大将3.bmp|大将4.bmp|"
                              "大将5.bmp|大将6.bmp|大将脑袋.bmp|大将脑袋1.bmp|大将脑袋2.bmp|"
                              "大将脑袋3.bmp|大将脑袋4.bmp|大将脑袋5.bmp",
                              "505050"};

constexpr char kSecretRoomCoordinates[] = "471,469";

// --- FlyToSecretRoom ---

void FlyToSecretRoomLoop(Slot& s) {
  while (true) {
    if (!s.Shown(kRoyalCityChosen)) {
      if (const Found entry = s.Find(kRoyalCityEntry)) {
        s.Pause();
        s.Click(entry.x, entry.y + 24);
      }
      s.Pause();
      s.MoveTo(796, 409);  // off the panel's list
      if (s.Stopped()) return;
      s.Pause();
      continue;
    }
    s.Pause();
    if (s.Shown(kCoordinatesTyped)) {
      s.Pause();
      ConfirmDragonfly(s);
      s.Status("飞密室");
      return;
    }
    if (const Found entry = s.Find(kRoyalCityEntry)) {
      s.Pause();
      s.Click(entry.x, entry.y + 210);  // the coordinate box below the entry
      s.Pause();
      s.Type(kSecretRoomCoordinates);
    }
    s.Pause();
    if (s.Stopped()) return;
    s.Pause();
  }
}

// --- EnterSecretRoom ---

// Its steps, numbered as in its description.
enum class Step {
  LookForCarpet,  // 1
  InPalace,       // 2
  OnStreet,       // 3
  Usher,          // 4
  Done,
};

// Walks over the carpet towards the usher: where it clicks depends on which carpet picture shows.
void CarpetClick(Slot& s) {
  if (const Found carpet = s.Find(kCarpet)) {
    s.Pause();
    if (carpet.index == 0) {
      s.Click(carpet.x + 420, carpet.y + 44);
      s.Pause();
    } else if (carpet.index == 1) {
      s.Click(carpet.x + 523, carpet.y + 181);
    }
  }
  s.Pause();
}

Step InPalace(Slot& s) {
  while (true) {
    if (s.Stopped()) return Step::Usher;
    CarpetClick(s);
    if (s.Shown(kUsher)) return Step::Usher;
    if (s.Stopped()) return Step::Done;
    s.Pause();
  }
}

Step OnStreet(Slot& s) {
  while (true) {
    // 3.1, 3.2: walk to the palace on the big map.
    OpenBigMap(s);
    if (s.Stopped()) return Step::Usher;
    s.Pause();
    s.Click(597, 371);
    s.Pause();
    ClosePopups(s);
    // 3.3
    if (s.Shown(kCarpet)) break;
    if (s.Shown(kUsher)) return Step::Usher;
    if (s.Stopped()) return Step::Done;
    s.Pause();
  }
  // 3.4: in the palace.
  while (true) {
    CarpetClick(s);
    if (s.Shown(kUsher)) return Step::Usher;
    if (s.Stopped()) return Step::Done;
    if (s.Shown(kSecretRoomTitle)) return Step::Usher;
    s.Pause();
  }
}

Step AtUsher(Slot& s) {
  if (!s.Shown(kUsher)) {
    if (s.Stopped()) return Step::Done;
    s.Pause();
    return Step::LookForCarpet;
  }
  while (true) {
    const Found usher = s.Find(kUsher);
    if (!usher) {
      s.Status("进密室");
      return Step::Done;
    }
    s.Pause();
    s.Click(usher.x + 60, usher.y + 160);
    s.Pause();
    if (s.Stopped()) return Step::Done;
    s.Pause();
  }
}

// --- GoToTotem ---

// A wait of the totem table: none, a random pause or a fixed time.
struct Delay {
  enum Kind { kNone, kRandom, kFixed } kind = kNone;
  std::chrono::milliseconds fixed{0};
};
constexpr Delay kNone{};
constexpr Delay kRandom{Delay::kRandom};
constexpr Delay k100ms{Delay::kFixed, 100ms};
constexpr Delay k1000ms{Delay::kFixed, 1000ms};

void Take(const Slot& s, const Delay& delay) {
  switch (delay.kind) {
    case Delay::kNone:
      break;
    case Delay::kRandom:
      s.Pause();
      break;
    case Delay::kFixed:
      s.Wait(delay.fixed);
      break;
  }
}

// Each account's own spot around the totem, clicked on the big map.
struct TotemSpot {
  int slot;
  Delay first;
  Point point;
  Delay second;
  std::chrono::milliseconds last;
};

constexpr TotemSpot kTotemSpots[] = {
    {1, kRandom, {402, 362}, kNone, 3000ms},   {2, kRandom, {404, 285}, kRandom, 3000ms},
    {3, k100ms, {555, 264}, kNone, 3000ms},    {4, k100ms, {556, 379}, kNone, 3000ms},
    {5, k1000ms, {402, 362}, k1000ms, 3000ms}, {6, k1000ms, {404, 285}, k1000ms, 3000ms},
    {7, k1000ms, {555, 264}, k1000ms, 3000ms}, {8, k100ms, {556, 379}, kNone, 3000ms},
    {9, k100ms, {536, 355}, kNone, 3000ms},    {10, k100ms, {466, 386}, kNone, 3000ms},
    {11, k100ms, {556, 379}, kNone, 3000ms},   {12, k100ms, {420, 314}, kNone, 5000ms},
    {13, k100ms, {436, 334}, kNone, 5000ms},   {14, k100ms, {491, 374}, kNone, 5000ms},
    {15, k100ms, {556, 379}, kNone, 5000ms},   {16, k100ms, {437, 369}, kNone, 5000ms},
};
// Slots 17 and above share one spot, and only they say where they went.
constexpr TotemSpot kLaterSlotsSpot{17, k100ms, {476, 330}, kNone, 5000ms};

const TotemSpot& SpotOf(int slot) {
  for (const TotemSpot& spot : kTotemSpots)
    if (spot.slot == slot) return spot;
  return kLaterSlotsSpot;
}

}  // namespace

void FlyToSecretRoom(Slot& s) {
  s.Reseed();
  OpenDragonfly(s);
  FlyToSecretRoomLoop(s);
}

void EnterSecretRoom(Slot& s) {
  s.Reseed();
  Step step = Step::LookForCarpet;
  while (step != Step::Done) {
    switch (step) {
      case Step::LookForCarpet:
        step = s.Shown(kCarpet) ? Step::InPalace : Step::OnStreet;
        break;
      case Step::InPalace:
        step = InPalace(s);
        break;
      case Step::OnStreet:
        step = OnStreet(s);
        break;
      case Step::Usher:
        step = AtUsher(s);
        break;
      case Step::Done:
        break;
    }
  }
}

void GoToTotem(Slot& s) {
  s.Reseed();
  const TotemSpot& spot = SpotOf(s.number());
  s.Pause();
  OpenBigMap(s);
  Take(s, spot.first);
  s.Click(spot.point);
  Take(s, spot.second);
  ClosePopups(s);
  s.Wait(spot.last);
  if (&spot == &kLaterSlotsSpot) s.Status("到图腾");
}

void GoToGeneral(Slot& s) {
  s.Reseed();
  while (true) {
    // Lasts until the slot is stopped: the account casts its skills where it stands.
    CastInvincibleSkills(s);
    s.Pause();
    OpenBigMap(s);
    s.Pause();
    s.Click(737, 493);
    s.Pause();
    ClosePopups(s);
    s.Pause();
    CastInvincibleSkills(s);
    s.Wait(5s);
    if (const Found general = s.Find(kGeneralInView)) {
      s.Pause();
      s.RightClick(general.x, general.y);
      s.Status("到大将");
      return;
    }
    if (s.Stopped()) return;
    s.Pause();
  }
}

void LeaveSecretRoom(Slot& s) {
  s.Reseed();
  OpenBigMap(s);
  s.Pause();
  s.Click(152, 306);
  s.Pause();
  ClosePopups(s);
  s.Wait(10s);
  s.Status("出密室中...");
}

}  // namespace orvo::tasks::combat
