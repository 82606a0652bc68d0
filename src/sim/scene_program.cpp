#include "sim/scene_program.h"

namespace orvo::sim {

namespace {

SpriteImage ImageOf(const SpriteDef& sprite, PictureFolder& pictures) {
  if (sprite.kind == SpriteDef::Kind::Picture) return {pictures.Picture(sprite.picture), false};
  return {pictures.Text(sprite.text, sprite.colour), true};
}

}  // namespace

std::unique_ptr<ScenePlayer> MakeScenePlayer(SceneLibrary& scenes, PictureFolder& pictures,
                                             const std::string& name, const std::string& state,
                                             std::int64_t now_ms) {
  std::shared_ptr<const Scene> scene = scenes.Load(name);
  if (!state.empty() && scene->states.count(state) == 0)
    throw SceneError(scene->file, "/states", "no state \"" + state + "\" to start from");
  if (!state.empty()) {
    auto copy = std::make_shared<Scene>(*scene);
    copy->start = state;
    scene = copy;
  }
  std::vector<SpriteImage> images;
  for (const SpriteDef& sprite : scene->sprites) images.push_back(ImageOf(sprite, pictures));
  return std::make_unique<ScenePlayer>(scene, std::move(images), now_ms);
}

void PrepareScenePictures(SceneLibrary& scenes, PictureFolder& pictures, const std::string& name) {
  for (const SpriteDef& sprite : scenes.Load(name)->sprites) ImageOf(sprite, pictures);
}

}  // namespace orvo::sim
