#include "runtime/search.h"

#include "app/context.h"

namespace orvo::runtime {

plugin::PluginObject& SlotPlugin(int slot) {
  return app::Ctx().tables.Plugin(slot);
}

plugin::FindResult Search(int slot, const Region& region, const std::string& pictures,
                          const std::string& delta, double similarity, int direction) {
  return plugin::ParseFindResult(SlotPlugin(slot).FindPicE(
      region.x1, region.y1, region.x2, region.y2, pictures, delta, similarity, direction));
}

std::optional<Point> FoundAt(int slot, const Region& region, const std::string& pictures,
                             const std::string& delta, double similarity, int direction) {
  const plugin::FindResult result = Search(slot, region, pictures, delta, similarity, direction);
  if (!result.found()) return std::nullopt;
  return At(result);
}

}  // namespace orvo::runtime
