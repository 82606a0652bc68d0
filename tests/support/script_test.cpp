#include "support/script_test.h"

#include <cstdio>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "runtime/run_control.h"
#include "runtime/thread.h"
#include "runtime/wait.h"

namespace orvo::testing {

void SceneSet::ApplyDue(std::int64_t now) {
  for (Scene& scene : scenes_) scene.ApplyDue(now);
}

std::unique_ptr<plugin::Plugin> SceneSet::Create(int slot) {
  return std::make_unique<ScenePlugin>((*this)[slot], trace_, slot);
}

void SceneSet::InstallComponent() {
  ADD_FAILURE() << "the scene plugins asked to be installed";
}

void ScriptTest::StatusRecorder::OnCellChanged(int row, int column, const std::string& text) {
  if (column != ui::kStatusColumn) return;
  TraceEvent e;
  e.at_ms = runtime::CurrentClock().NowMs();
  e.slot = row + 1;
  e.op = Op::Status;
  e.text = text;
  trace_.Add(std::move(e));
}

ScriptTest::ScriptTest() {
  clock.SetAdvanceListener([this](std::int64_t now) { scenes.ApplyDue(now); });
  runtime::InstallClock(&clock);
  app::InstallContext(&context);
  form.AddObserver(&recorder_);
  // The routines under test work for a slot whose object is bound (an unbound slot's object
  // refuses searches and input); the bindings are not part of any test's trace.
  for (int slot = 1; slot <= runtime::kSlotCount; ++slot)
    tables.Plugin(slot).BindWindowEx(WindowOf(slot), "gdi2", "windows", "windows", "", 0);
  trace.Clear();
}

ScriptTest::~ScriptTest() {
  // Every worker of the test ends before the parts it uses go away.
  for (const auto& handle : tables.WorkerThreads.Snapshot()) handle->ForceEnd();
  for (const auto& handle : tables.SecondaryThreads.Snapshot()) handle->ForceEnd();
  if (!runtime::WaitUntilNoThreadsRun(10000)) {
    std::fputs("a test left a thread running that nothing can end\n", stderr);
    std::abort();
  }
  form.RemoveObserver(&recorder_);
  app::InstallContext(nullptr);
  runtime::InstallClock(nullptr);
  clock.SetAdvanceListener(nullptr);
}

void ScriptTest::AddRows(int count, bool ticked) {
  for (int i = 0; i < count; ++i) {
    const std::string n = std::to_string(form.RowCount() + 1);
    form.AppendRow({n, "账号" + n, "******", "主线", "未绑定"}, ticked);
  }
}

void ScriptTest::TickOnly(std::initializer_list<int> slots) {
  for (int row = 0; row < form.RowCount(); ++row) form.SetTicked(row, false);
  for (int slot : slots) form.SetTicked(slot - 1, true);
}

void ScriptTest::BindWindows(int count) {
  for (int i = 1; i <= count; ++i) tables.SlotWindows.Append(WindowOf(i));
}

void ScriptTest::StopSlot(int slot) {
  form.SetStatus(slot - 1, "停止");
  tables.SlotStatus.Set(slot - 1, form.Status(slot - 1));
}

runtime::ThreadHandlePtr ScriptTest::AddLateStopThread(const runtime::Parts& parts,
                                                       const std::atomic<bool>& go, bool walks) {
  runtime::ThreadHandlePtr late = runtime::StartThread(
      [parts, &go, walks](int) {
        while (!go) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (walks) runtime::StopAllWorkers(parts);
      },
      0);
  parts.tables.AddStopThread(late);
  return late;
}

}  // namespace orvo::testing
