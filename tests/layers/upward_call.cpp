// A file of the lowest layer that calls into the top one, declaring what it calls instead of
// including its header (which the include check would catch): the layer link check must fail.
namespace orvo::app {
struct Context;
Context& Ctx();
}  // namespace orvo::app

namespace orvo::text {

void CallUpward() { orvo::app::Ctx(); }

}  // namespace orvo::text
