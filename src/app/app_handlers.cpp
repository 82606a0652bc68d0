#include "app/app_handlers.h"

#include "app/context.h"
#include "clients/housekeeping.h"
#include "clients/one_click_login.h"
#include "roster/account_file.h"
#include "roster/roster.h"
#include "runtime/run_control.h"
#include "runtime/start_buttons.h"
#include "tasks/start_buttons.h"

namespace orvo::app {

namespace {

void ChooseInto(const char* edit_box, const std::string& initial_folder, const char* filter) {
  Context& ctx = Ctx();
  // Copying the file name of a cancelled dialog would empty a path the operator had chosen.
  if (auto chosen = ctx.host.ChooseFile(initial_folder, filter)) ctx.form.SetText(edit_box, *chosen);
}

}  // namespace

void RegisterHandlers(Handlers& handlers) {
  // The application shell.
  handlers.Register("按钮1", [] { ChooseInto("编辑框1", Ctx().host.RunDirectory(), kAccountFileFilter); });
  handlers.Register("按钮3", [] { ChooseInto("编辑框2", std::string(), kLauncherFilter); });

  // The roster.
  handlers.Register("按钮_输入账号", [] { roster::LoadAccountFile(Ctx()); });
  handlers.Register("选择框1", [] {
    ui::Form& form = Ctx().form;
    roster::TickAll(form, form.Checked("选择框1"));
  });
  handlers.Register("按钮8", [] { roster::InvertTicks(Ctx().form); });
  handlers.Register(roster::kRosterControl, [] { roster::ToggleSelectedRow(Ctx().form); });

  // Run control. There is no pause or resume: 全部继续 and 全部暂停 are on the window and do
  // nothing.
  handlers.Register("全部停止", [] { runtime::StopAll(Ctx()); });
  handlers.Register("停止登录", [] { runtime::StopLogin(Ctx()); });
  handlers.Register("全部继续", [] {});
  handlers.Register("全部暂停", [] {});

  // The clients.
  handlers.Register("一键登录", [] { clients::OneClickLogin(Ctx()); });
  handlers.Register("按钮2", [] { clients::CloseAllClients(Ctx()); });
  handlers.Register("开标题序号", [] { clients::NumberWindowTitles(Ctx()); });

  // The task start buttons.
  for (const runtime::StartButton& button : tasks::StartButtons())
    handlers.Register(button.control, [&button] { runtime::RunStartButton(Ctx(), button); });
}

}  // namespace orvo::app
