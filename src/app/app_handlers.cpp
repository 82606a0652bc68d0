#include "app/app_handlers.h"

#include "app/context.h"

namespace orvo::app {

namespace {

void ChooseInto(const char* edit_box, const std::string& initial_folder, const char* filter) {
  Context& ctx = Ctx();
  // Copying the file name of a cancelled dialog would empty a path the operator had chosen.
  if (auto chosen = ctx.host.ChooseFile(initial_folder, filter)) ctx.form.SetText(edit_box, *chosen);
}

}  // namespace

void RegisterAppHandlers(Handlers& handlers) {
  handlers.Register("按钮1", [] { ChooseInto("编辑框1", Ctx().host.RunDirectory(), kAccountFileFilter); });
  handlers.Register("按钮3", [] { ChooseInto("编辑框2", std::string(), kLauncherFilter); });
  // There is no pause or resume: these two buttons do nothing.
  handlers.Register("全部继续", [] {});
  handlers.Register("全部暂停", [] {});
}

}  // namespace orvo::app
