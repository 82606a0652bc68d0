#pragma once
// What one simulated program plays: a scene from the library, its sprites drawn with the
// pictures and words of a picture folder. The simulated desktop plays its launcher and game
// clients with it, and so do the Windows stand-ins of those programs, so that both show the
// same pixels and follow the same rules.

#include <cstdint>
#include <memory>
#include <string>

#include "sim/picture_folder.h"
#include "sim/scene_loader.h"
#include "sim/scene_player.h"

namespace orvo::sim {

// A player of the scene `name` from `state` ("" for the scene's start), at game time `now_ms`.
// Throws SceneError for a missing or wrong scene, or a state it does not have.
std::unique_ptr<ScenePlayer> MakeScenePlayer(SceneLibrary& scenes, PictureFolder& pictures,
                                             const std::string& name, const std::string& state,
                                             std::int64_t now_ms);

// Makes every picture and word the scene `name` draws, so that a picture folder is complete
// (written, when it is a real folder) before anything searches it.
void PrepareScenePictures(SceneLibrary& scenes, PictureFolder& pictures, const std::string& name);

}  // namespace orvo::sim
