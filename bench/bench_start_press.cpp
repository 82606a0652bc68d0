// A start press with 200 ticked rows and 200 bound windows, under a manual clock: how much game
// time the press takes (the pauses are the only pacing, so this is what the operator waits for),
// and the real time the procedure itself costs. Marking once per press keeps the game time at
// started rows × (mark pause + per-row pause); re-marking every ticked row before each worker
// would take started rows × rows × mark pause on top.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <optional>
#include <set>
#include <string>

#include "app/application.h"
#include "runtime/host.h"
#include "platform/empty_desktop.h"
#include "plugin/recording_plugin.h"
#include "base/clock.h"
#include "runtime/marks.h"
#include "runtime/start_buttons.h"
#include "tasks/start_buttons.h"
#include "runtime/thread.h"

namespace {

using namespace orvo;

class SilentHost : public runtime::Host {
 public:
  void ShowMessage(const std::string&, const std::string&, int) override {}
  std::optional<std::string> ChooseFile(const std::string&, const std::string&) override {
    return std::nullopt;
  }
  std::string RunDirectory() override { return "."; }
  std::string CurrentDirectory() override { return "."; }
  [[noreturn]] void EndProcess(int code) override { std::exit(code); }
};

constexpr int kRows = 200;

void BM_StartPress(benchmark::State& state, const char* control) {
  SilentHost host;
  platform::EmptyDesktop desktop;
  plugin::RecordingPluginFactory factory;
  runtime::ManualClock clock;  // driven by this thread: the press's waits take no real time
  runtime::InstallClock(&clock);
  {
    app::Application application(host, desktop, factory);
    for (int i = 1; i <= kRows; ++i) {
      const std::string n = std::to_string(i);
      application.form().AppendRow({n, "账号" + n, "******", "主线", "未绑定"}, true);
      application.tables().SlotWindows.Append(static_cast<plugin::WindowHandle>(1000 + i));
    }
    const runtime::StartButton& button = *tasks::FindStartButton(control);

    std::int64_t game_ms = 0;
    for (auto _ : state) {
      const std::int64_t before = clock.NowMs();
      application.Click(control);
      game_ms = clock.NowMs() - before;
      state.PauseTiming();
      // The workers search on for ever (nothing on the recording backend's screen): 全部停止
      // ends them, and game time passes for the ones asleep until their next frame.
      application.Click("全部停止");
      while (!runtime::WaitUntilNoThreadsRun(10)) clock.Advance(100);
      state.ResumeTiming();
    }

    const int mark_pause = button.mark == runtime::MarkStep::SlotStarted
                               ? runtime::kMarkSlotPauseMs
                               : runtime::kMarkRowsPauseMs;
    const double quadratic_ms =
        static_cast<double>(kRows) * kRows * mark_pause +
        static_cast<double>(kRows) * (button.wait_after_mark_ms + button.per_row_pause_ms);
    state.counters["game_ms"] = static_cast<double>(game_ms);
    state.counters["game_ms_if_remarked"] = quadratic_ms;
    state.counters["workers"] = static_cast<double>((application.tables().*button.list).Count());
    // Google Benchmark runs the function several times while it sizes the loop: print once.
    static std::set<std::string> printed;
    if (printed.insert(control).second)
      std::printf(
          "%s (%s): %d ticked rows, %d windows: %lld ms of game time (%.1f s); marking "
          "every row per worker would take %.0f s\n",
          control, button.caption, kRows, kRows, static_cast<long long>(game_ms),
          static_cast<double>(game_ms) / 1000.0, quadratic_ms / 1000.0);
  }
  runtime::InstallClock(nullptr);
}

BENCHMARK_CAPTURE(BM_StartPress, 起号, "起号")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StartPress, 枪王, "枪王")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StartPress, 段位, "段位1")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
