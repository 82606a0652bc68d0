#pragma once
// A symbolic royal city for the capture-point tests: the teleport panel with the royal city
// chosen and its coordinates typed, the big map already open, the palace carpet, the secret-room
// usher (who lets the account in when clicked below his portrait), the secret room and the
// general.

#include "support/scene.h"

namespace orvo::testing {

enum class Whereabouts {
  Elsewhere,  // the palace comes into view once the big map's palace point is clicked
  Carpet,     // in the palace: "皇宫地毯.bmp" (index 0 of the approach's list)
  Carpet2,    // in the palace: "皇宫地毯2.bmp" (index 1)
  SecretRoom,
};

// Where the sprites are.
inline constexpr Point kCarpetAt{200, 400};
inline constexpr Point kUsherAt{100, 100};
inline constexpr Point kBelowUsher{160, 260};  // the usher's portrait + (60, 160)
inline constexpr Point kSecretRoomAt{1150, 10};
inline constexpr Point kGeneralAt{640, 300};
inline constexpr Point kPalacePoint{597, 371};  // on the big map

inline void BuildSecretRoomWorld(Scene& scene, Whereabouts where) {
  scene.Add("地图显.bmp", 1200, 40);
  scene.Add("a11.bmp", 300, 150);
  scene.Add("蜻蜓王城.bmp", 400, 300);
  scene.Add("逗号坐标.bmp", 420, 510);
  const bool in_palace = where == Whereabouts::Carpet || where == Whereabouts::Carpet2;
  auto carpet = scene.Add(where == Whereabouts::Carpet2 ? "皇宫地毯2.bmp" : "皇宫地毯.bmp",
                          kCarpetAt.x, kCarpetAt.y);
  auto usher = scene.Add("密室传送者头像.bmp", kUsherAt.x, kUsherAt.y);
  auto room = scene.Add("王城密室.bmp", kSecretRoomAt.x, kSecretRoomAt.y);
  if (!in_palace) {
    carpet.Hidden();
    usher.Hidden();
  }
  if (where != Whereabouts::SecretRoom) room.Hidden();
  scene.Add("大将头像.bmp", kGeneralAt.x, kGeneralAt.y);
  if (where == Whereabouts::Elsewhere) {
    scene.OnClickIn({kPalacePoint.x, kPalacePoint.y, kPalacePoint.x, kPalacePoint.y})
        .Show("皇宫地毯.bmp")
        .Show("密室传送者头像.bmp");
  }
  scene.OnClickIn({kBelowUsher.x, kBelowUsher.y, kBelowUsher.x, kBelowUsher.y})
      .Hide("密室传送者头像.bmp")
      .Hide("皇宫地毯.bmp")
      .Hide("皇宫地毯2.bmp")
      .Show("王城密室.bmp");
}

}  // namespace orvo::testing
