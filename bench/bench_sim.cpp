// The simulated desktop must never be what makes a search slow: capture of one window, of a
// search region, and a full render of the screen, beside the searches they feed.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <memory>

#include "plugin/engine_plugin.h"
#include "base/clock.h"
#include "sim/sim_desktop.h"
#include "vision/find_pic.h"
#include "vision/template_library.h"

namespace {

using orvo::sim::SimDesktop;

struct World {
  World() {
    orvo::sim::SimDesktopOptions options;
    options.picture_folder = folder;
    desktop = std::make_unique<SimDesktop>(options, &clock);
    for (int i = 0; i < 10; ++i) last = desktop->MainWindow(desktop->StartGameClient("login-in-game"));
  }
  ~World() {
    desktop.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
  std::string folder = (std::filesystem::temp_directory_path() /
                        ("orvo-bench-sim-" + std::to_string(std::random_device()())))
                           .string();
  orvo::runtime::ManualClock clock;
  std::unique_ptr<SimDesktop> desktop;
  orvo::plugin::WindowHandle last = 0;
};

World& TheWorld() {
  static World world;
  return world;
}

void BM_CaptureWholeClientArea(benchmark::State& state) {
  World& w = TheWorld();
  orvo::vision::Image out;
  for (auto _ : state) benchmark::DoNotOptimize(w.desktop->Capture(w.last, {0, 0, 1279, 799}, out));
  state.SetBytesProcessed(state.iterations() * 1280 * 800 * 4);
}
BENCHMARK(BM_CaptureWholeClientArea);

void BM_CaptureBagBarRegion(benchmark::State& state) {
  World& w = TheWorld();
  orvo::vision::Image out;
  for (auto _ : state) benchmark::DoNotOptimize(w.desktop->Capture(w.last, {410, 697, 862, 796}, out));
}
BENCHMARK(BM_CaptureBagBarRegion);

// The whole screen with ten overlapping game windows and the taskbar.
void BM_RenderWholeScreen(benchmark::State& state) {
  World& w = TheWorld();
  orvo::vision::Image out;
  for (auto _ : state) benchmark::DoNotOptimize(w.desktop->Capture(0, {0, 0, 1919, 1079}, out));
  state.SetBytesProcessed(state.iterations() * 1920 * 1080 * 4);
}
BENCHMARK(BM_RenderWholeScreen);

// The taskbar search of the one-click login, capture included.
void BM_TaskbarSearch(benchmark::State& state) {
  World& w = TheWorld();
  orvo::plugin::EnginePlugin engine(*w.desktop);
  engine.SetPath(w.folder);
  for (auto _ : state)
    benchmark::DoNotOptimize(engine.FindPicE(30, 1045, 1669, 1079, "工具栏征途.bmp", "505050", 0.9, 0));
}
BENCHMARK(BM_TaskbarSearch);

// A search that finds nothing over the whole client area, capture included, and the same search
// over pixels already captured: the difference is what the simulator costs a search.
constexpr const char* kMissing = "登录确定.bmp";

void BM_MissOverClientAreaWithCapture(benchmark::State& state) {
  World& w = TheWorld();
  orvo::plugin::EnginePlugin engine(*w.desktop);
  engine.SetPath(w.folder);
  engine.BindWindowEx(w.last, "gdi2", "windows", "windows", "", 0);
  for (auto _ : state) benchmark::DoNotOptimize(engine.FindPicE(0, 0, 1279, 799, kMissing, "000000", 0.9, 0));
}
BENCHMARK(BM_MissOverClientAreaWithCapture);

void BM_MissOverClientAreaPreCaptured(benchmark::State& state) {
  World& w = TheWorld();
  orvo::vision::Image frame;
  w.desktop->Capture(w.last, {0, 0, 1279, 799}, frame);
  orvo::vision::TemplateLibrary library(w.folder);
  const std::vector<orvo::vision::TemplatePtr> templates = library.GetList(kMissing);
  for (auto _ : state)
    benchmark::DoNotOptimize(orvo::vision::FindPic(frame, {0, 0, 1279, 799}, templates,
                                                   orvo::vision::ColorDelta{}, 0.9, 0));
}
BENCHMARK(BM_MissOverClientAreaPreCaptured);

}  // namespace

BENCHMARK_MAIN();
