// The picture search on a simulated 1280 x 800 game frame: the close list when no close button is
// on screen (the worst common search), against copying the frame once and against OpenCV's
// matchTemplate doing the same search; the general's list with a wide colour delta; the close
// list in a small region; and a search whose first template is on screen.
//
// The last two lines printed are "ratio_to_copy <x>" (close-list miss time / copy time) and
// "speedup_vs_opencv <y>" (OpenCV's time / ours), from the medians of the repetitions. The
// times compared are CPU times of the (single) searching thread: on a shared machine the wall
// clock measures the other processes as much as the search; both are printed.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "text/utf8_path.h"
#include "vision/bmp.h"
#include "vision/find_pic.h"
#include "vision/template_library.h"

namespace {

using namespace orvo::vision;

const char* const kCloseList =
    "取消.bmp|取消1.bmp|取消2.bmp|取消4.bmp|取消3.bmp|关闭.bmp|关闭1.bmp|红叉号.bmp|叉号.bmp||"
    "红叉号1.bmp|叉号1.bmp|点关闭.bmp|叉号2.bmp|叉号3.bmp|叉号4.bmp|叉号5.bmp|叉号6.bmp|叉号7.bmp|"
    "叉号8.bmp|叉号9.bmp|叉号10.bmp|叉号11.bmp|叉号12.bmp|叉号13.bmp|叉号14.bmp|叉号15.bmp|"
    "叉号16.bmp|叉号17.bmp|叉号18.bmp|黑叉号1.bmp|黑叉号.bmp|叉号21.bmp|叉号22.bmp|叉号23.bmp";
const char* const kGeneralList =
    "大将头像.bmp|大将.bmp|大将头像.bmp|大将1.bmp|大将3.bmp|大将4.bmp|大将5.bmp|大将6.bmp|"
    "大将脑袋.bmp|大将脑袋1.bmp|大将脑袋2.bmp|大将脑袋3.bmp|大将脑袋4.bmp|大将脑袋5.bmp";

// ---- drawing -------------------------------------------------------------------------------

struct Rgb3 {
  double r, g, b;
};

std::uint32_t Pack(Rgb3 c) {
  const auto ch = [](double v) { return std::uint32_t(std::clamp(std::lround(v), 0L, 255L)); };
  return 0xff000000u | ch(c.r) << 16 | ch(c.g) << 8 | ch(c.b);
}
Rgb3 Unpack(std::uint32_t p) { return {double(p >> 16 & 255), double(p >> 8 & 255), double(p & 255)}; }
Rgb3 Mix(Rgb3 a, Rgb3 b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
void Blend(Image& image, int x, int y, Rgb3 c, double alpha) {
  if (x < 0 || y < 0 || x >= image.width || y >= image.height || alpha <= 0) return;
  image.set(x, y, Pack(Mix(Unpack(image.at(x, y)), c, std::min(alpha, 1.0))));
}

std::uint32_t NameSeed(const std::string& name) {
  std::uint32_t h = 2166136261u;
  for (unsigned char c : name) h = (h ^ c) * 16777619u;
  return h;
}

class Painter {
 public:
  Painter(Image& image, std::uint32_t seed) : image_(image), rng_(seed) {}
  double Uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng_); }
  int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  Rgb3 Color(double lo = 0, double hi = 255) { return {Uniform(lo, hi), Uniform(lo, hi), Uniform(lo, hi)}; }

  // A rectangle with a vertical gradient, a one-pixel border and a little grain.
  void Panel(int x0, int y0, int w, int h, Rgb3 top, Rgb3 bottom, Rgb3 border, double grain) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const bool edge = x == 0 || y == 0 || x == w - 1 || y == h - 1;
        Rgb3 c = edge ? border : Mix(top, bottom, h > 1 ? double(y) / (h - 1) : 0);
        const double n = Uniform(-grain, grain);
        Blend(image_, x0 + x, y0 + y, {c.r + n, c.g + n, c.b + n}, 1.0);
      }
  }
  // A disc with light from the top left.
  void Ball(double cx, double cy, double radius, Rgb3 color, double alpha = 1.0) {
    for (int y = int(cy - radius - 1); y <= int(cy + radius + 1); ++y)
      for (int x = int(cx - radius - 1); x <= int(cx + radius + 1); ++x) {
        const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
        const double cover = std::clamp(radius - d + 0.5, 0.0, 1.0);
        const double light = 1.15 - 0.45 * ((x - cx) + (y - cy)) / (2 * radius + 1) - 0.2 * d / radius;
        Blend(image_, x, y, {color.r * light, color.g * light, color.b * light}, cover * alpha);
      }
  }
  // An anti-aliased stroke.
  void Line(double x1, double y1, double x2, double y2, double width, Rgb3 color) {
    const int lo_x = int(std::min(x1, x2) - width - 1), hi_x = int(std::max(x1, x2) + width + 1);
    const int lo_y = int(std::min(y1, y2) - width - 1), hi_y = int(std::max(y1, y2) + width + 1);
    const double dx = x2 - x1, dy = y2 - y1, len2 = dx * dx + dy * dy;
    for (int y = lo_y; y <= hi_y; ++y)
      for (int x = lo_x; x <= hi_x; ++x) {
        const double px = x + 0.5, py = y + 0.5;
        const double t = len2 > 0 ? std::clamp(((px - x1) * dx + (py - y1) * dy) / len2, 0.0, 1.0) : 0;
        const double d = std::hypot(px - (x1 + t * dx), py - (y1 + t * dy));
        Blend(image_, x, y, color, std::clamp(width / 2 - d + 0.5, 0.0, 1.0));
      }
  }
  // Glyph-like strokes in a box, as the game's text.
  void Text(int x0, int y0, int chars, int size, Rgb3 color) {
    for (int c = 0; c < chars; ++c)
      for (int s = Int(3, 6); s > 0; --s) {
        const double ax = x0 + c * (size + 2) + Uniform(0, size), ay = y0 + Uniform(0, size);
        const bool across = Int(0, 1);
        Line(ax, ay, across ? x0 + c * (size + 2) + Uniform(0, size) : ax,
             across ? ay : y0 + Uniform(0, size), 1.2, color);
      }
  }

 private:
  Image& image_;
  std::mt19937 rng_;
};

// ---- the frame -----------------------------------------------------------------------------

double ValueNoise(int x, int y, int cell, std::uint32_t seed) {
  const auto lattice = [&](int i, int j) {
    std::uint32_t h = std::uint32_t(i) * 374761393u + std::uint32_t(j) * 668265263u + seed;
    h = (h ^ (h >> 13)) * 1274126177u;
    return double(h & 0xffff) / 65535.0;
  };
  const double fx = double(x) / cell, fy = double(y) / cell;
  const int i = int(fx), j = int(fy);
  const double u = fx - i, v = fy - j;
  const double su = u * u * (3 - 2 * u), sv = v * v * (3 - 2 * v);
  return (lattice(i, j) * (1 - su) + lattice(i + 1, j) * su) * (1 - sv) +
         (lattice(i, j + 1) * (1 - su) + lattice(i + 1, j + 1) * su) * sv;
}

Image GameFrame() {
  Image frame(1280, 800);
  std::mt19937 grain(7);
  std::uniform_int_distribution<int> jitter(-5, 5);
  const Rgb3 grass{72, 112, 48}, dirt{128, 100, 62}, stone{110, 110, 104};
  for (int y = 0; y < frame.height; ++y)
    for (int x = 0; x < frame.width; ++x) {
      const double n = 0.55 * ValueNoise(x, y, 96, 1) + 0.3 * ValueNoise(x, y, 24, 2) +
                       0.15 * ValueNoise(x, y, 6, 3);
      Rgb3 c = n < 0.45 ? Mix(grass, dirt, n / 0.45) : Mix(dirt, stone, (n - 0.45) / 0.55);
      const int j = jitter(grain);
      frame.set(x, y, Pack({c.r + j, c.g + j + jitter(grain) / 2, c.b + j}));
    }
  Painter p(frame, 11);
  int sprites = 0;
  for (int i = 0; i < 5; ++i, ++sprites) {  // trees
    const double x = p.Uniform(100, 1180), y = p.Uniform(150, 600);
    p.Line(x, y, x, y + 45, 7, {90, 60, 35});
    for (int b = 0; b < 7; ++b)
      p.Ball(x + p.Uniform(-22, 22), y + p.Uniform(-25, 5), p.Uniform(12, 20), {40, p.Uniform(90, 130), 40});
  }
  for (int i = 0; i < 8; ++i, ++sprites) {  // people, each with a name above
    const double x = p.Uniform(150, 1100), y = p.Uniform(180, 560);
    const Rgb3 cloth = p.Color(40, 200);
    p.Ball(x, y + 30, 13, cloth);
    p.Ball(x, y + 48, 11, Mix(cloth, {30, 30, 30}, 0.4));
    p.Ball(x, y + 10, 8, {222, 180, 140});
    p.Ball(x, y + 5, 7, {40, 30, 25}, 0.8);
    p.Line(x + 12, y + 20, x + 30, y + 50, 2, {200, 200, 210});
    p.Text(int(x) - 20, int(y) - 16, 3, 10, i % 2 ? Rgb3{250, 230, 90} : Rgb3{120, 250, 120});
  }
  // The interface: portrait and bars, minimap, quest panel, chat box, skill bar of ten icons.
  p.Panel(8, 8, 230, 74, {40, 34, 30}, {20, 16, 14}, {150, 120, 70}, 3);
  p.Ball(44, 45, 28, {200, 160, 120});
  p.Panel(84, 20, 140, 12, {220, 40, 40}, {120, 10, 10}, {60, 20, 20}, 2);
  p.Panel(84, 40, 140, 12, {40, 80, 220}, {10, 30, 120}, {20, 20, 60}, 2);
  p.Text(86, 58, 5, 9, {240, 240, 240});
  sprites += 3;
  p.Ball(1190, 92, 78, {60, 90, 60});
  for (int i = 0; i < 40; ++i) p.Ball(1190 + p.Uniform(-60, 60), 92 + p.Uniform(-60, 60), 2, p.Color(100, 255));
  ++sprites;
  p.Panel(1080, 200, 190, 260, {25, 25, 35}, {15, 15, 20}, {120, 110, 80}, 4);
  for (int line = 0; line < 12; ++line) p.Text(1090, 210 + line * 20, 8, 11, line % 3 ? Rgb3{230, 230, 230} : Rgb3{250, 210, 60});
  ++sprites;
  p.Panel(6, 600, 360, 150, {20, 20, 24}, {10, 10, 12}, {90, 90, 90}, 5);
  for (int line = 0; line < 7; ++line) p.Text(12, 606 + line * 20, 14, 11, p.Color(150, 255));
  ++sprites;
  for (int i = 0; i < 10; ++i, ++sprites) {
    const int x = 420 + i * 44, y = 748;
    p.Panel(x, y, 40, 40, p.Color(60, 220), p.Color(10, 90), {200, 180, 120}, 6);
    p.Line(x + 8, y + 30, x + 30, y + 8, 4, p.Color(150, 255));
    p.Ball(x + 28, y + 28, 5, p.Color(100, 255));
  }
  std::printf("frame: 1280 x 800, textured ground, %d sprites\n", sprites);
  return frame;
}

// ---- the templates -------------------------------------------------------------------------

constexpr std::uint32_t kKey = 0xffff00ffu;  // the transparent corner colour of cut-out buttons

Image CloseButton(const std::string& name) {
  Image image;
  Painter p(image, NameSeed(name));  // draws nothing itself: it only picks the sizes
  const bool text = name.find("取消") != std::string::npos || name.find("关闭") != std::string::npos;
  if (text) {  // a framed button with a two-character caption
    image = Image(p.Int(26, 30), p.Int(14, 18));
    Painter q(image, NameSeed(name) + 1);
    q.Panel(0, 0, image.width, image.height, q.Color(150, 230), q.Color(60, 130), q.Color(20, 60), 2);
    q.Text(3, 3, 2, image.height - 7, q.Color(200, 255));
    return image;
  }
  const int side = p.Int(12, 24);
  image = Image(side, side);
  Painter q(image, NameSeed(name) + 1);
  const bool red_disc = name.find("红") != std::string::npos;
  const bool black = name.find("黑") != std::string::npos;
  const bool cut_out = red_disc || q.Int(0, 2) == 0;  // only the shape counts, corners keyed
  for (auto& px : image.pixels) px = cut_out ? kKey : 0xff000000u;
  if (red_disc) {
    q.Ball(side / 2.0, side / 2.0, side / 2.0 - 1, {220, 30, 30});
  } else if (!cut_out) {
    const Rgb3 base = black ? Rgb3{20, 20, 20} : q.Color(40, 200);
    q.Panel(0, 0, side, side, base, Mix(base, {0, 0, 0}, 0.5), q.Color(100, 255), 2);
  }
  const Rgb3 mark = black ? Rgb3{150, 150, 150} : q.Color(180, 255);
  const double m = side * 0.25, w = std::max(1.6, side / 9.0);
  q.Line(m, m, side - m, side - m, w, mark);
  q.Line(side - m, m, m, side - m, w, mark);
  return image;
}

Image GeneralPicture(const std::string& name) {
  const bool head = name.find("脑袋") != std::string::npos;
  const bool portrait = name.find("头像") != std::string::npos;
  const int w = head ? 18 : portrait ? 28 : 22, h = head ? 18 : portrait ? 28 : 36;
  Image image(w, h);
  Painter q(image, NameSeed(name));
  for (auto& px : image.pixels) px = head ? kKey : Pack({30, 20, 60});
  // A general wears a violet and gold helmet and blue face paint: nothing else on screen does.
  const Rgb3 helmet{150 + q.Uniform(-10, 10), 40, 200}, paint{40, 60, 230};
  q.Ball(w / 2.0, h * (head ? 0.55 : 0.35), w * 0.4, paint);
  q.Ball(w / 2.0, h * (head ? 0.35 : 0.22), w * 0.38, helmet);
  q.Line(w * 0.2, h * 0.3, w * 0.8, h * 0.3, 2, {250, 210, 40});
  if (!head) q.Ball(w / 2.0, h * 0.75, w * 0.45, {200, 170, 30});
  return image;
}

// ---- the scene -----------------------------------------------------------------------------

struct Scene {
  Image frame;
  Image frame_with_first;  // the frame with the list's first button on it
  std::vector<TemplatePtr> close, general;
  int distinct_close = 0;
};

Scene& TheScene() {
  static Scene* scene = [] {
    auto* s = new Scene;
    const auto folder = std::filesystem::temp_directory_path() / "orvo_bench_findpic";
    std::filesystem::create_directories(folder);
    std::map<std::string, bool> written;
    const auto write = [&](const std::string& list, Image (*make)(const std::string&)) {
      std::size_t start = 0;
      while (start <= std::string(list).size()) {
        const std::size_t end = std::min(list.find('|', start), list.size());
        const std::string name = list.substr(start, end - start);
        if (!name.empty() && !written[name]) {
          written[name] = true;
          WriteBmp(make(name), orvo::text::Utf8FromPath(folder / orvo::text::PathFromUtf8(name)));
        }
        start = end + 1;
      }
    };
    write(kCloseList, CloseButton);
    write(kGeneralList, GeneralPicture);
    TemplateLibrary library(folder.string());
    s->close = library.GetList(kCloseList);
    s->general = library.GetList(kGeneralList);
    for (const auto& t : s->close) s->distinct_close += t != nullptr;
    s->frame = GameFrame();
    s->frame_with_first = s->frame;
    const Image& first = s->close[0]->image();
    for (int y = 0; y < first.height; ++y)
      for (int x = 0; x < first.width; ++x) s->frame_with_first.set(700 + x, 300 + y, first.at(x, y));
    return s;
  }();
  return *scene;
}

const Rect kWhole{0, 0, 1279, 799};
const Rect kGeneralArea{4, 4, 1276, 797};
const Rect kSmallRegion{1100, 20, 1199, 319};  // 100 x 300, over the minimap and quest panel

void BM_CloseListMiss(benchmark::State& state) {
  Scene& s = TheScene();
  for (auto _ : state)
    benchmark::DoNotOptimize(FindPic(s.frame, kWhole, s.close, {}, 0.9, 0));
}

void BM_CopyFrame(benchmark::State& state) {
  Scene& s = TheScene();
  std::vector<std::uint32_t> copy(s.frame.pixels.size());
  for (auto _ : state) {
    std::memcpy(copy.data(), s.frame.pixels.data(), copy.size() * sizeof(std::uint32_t));
    benchmark::ClobberMemory();
  }
}

// OpenCV's matchTemplate over the whole frame for every template of the list, with the template's
// transparent colour as a mask, each result then thresholded for a hit: the same search, done
// the usual way. One thread, as ours.
void OpenCvCloseList(benchmark::State& state, bool masks) {
  Scene& s = TheScene();
  cv::setNumThreads(1);
  const cv::Mat bgra(s.frame.height, s.frame.width, CV_8UC4, s.frame.pixels.data());
  cv::Mat frame;
  cv::cvtColor(bgra, frame, cv::COLOR_BGRA2BGR);
  struct Prepared {
    cv::Mat image, mask;
  };
  std::vector<Prepared> templates;
  for (const TemplatePtr& t : s.close) {
    if (!t) continue;
    Image copy = t->image();
    cv::Mat image;
    cv::cvtColor(cv::Mat(copy.height, copy.width, CV_8UC4, copy.pixels.data()), image, cv::COLOR_BGRA2BGR);
    cv::Mat mask;
    if (masks && t->transparent()) {
      mask = cv::Mat(copy.height, copy.width, CV_8UC1);
      for (int y = 0; y < copy.height; ++y)
        for (int x = 0; x < copy.width; ++x) mask.at<std::uint8_t>(y, x) = t->counts(x, y) ? 255 : 0;
    }
    templates.push_back({image, mask});
  }
  cv::Mat result;
  for (auto _ : state) {
    int hits = 0;
    for (const Prepared& t : templates) {
      cv::matchTemplate(frame, t.image, result, cv::TM_SQDIFF, t.mask);
      double lowest;
      cv::minMaxLoc(result, &lowest);
      hits += lowest < 1.0;
    }
    benchmark::DoNotOptimize(hits);
  }
}

void BM_OpenCvCloseList(benchmark::State& state) { OpenCvCloseList(state, true); }
// Without the masks OpenCV takes its fastest way (correlation by Fourier transform) but no longer
// does the same search: transparent pixels count. The lower bound of its cost.
void BM_OpenCvCloseListNoMasks(benchmark::State& state) { OpenCvCloseList(state, false); }

void BM_GeneralListMiss(benchmark::State& state) {
  Scene& s = TheScene();
  for (auto _ : state)
    benchmark::DoNotOptimize(FindPic(s.frame, kGeneralArea, s.general, {0x50, 0x50, 0x50}, 0.9, 0));
}

void BM_CloseListSmallRegion(benchmark::State& state) {
  Scene& s = TheScene();
  for (auto _ : state)
    benchmark::DoNotOptimize(FindPic(s.frame, kSmallRegion, s.close, {}, 0.9, 0));
}

void BM_CloseListFirstOnScreen(benchmark::State& state) {
  Scene& s = TheScene();
  for (auto _ : state)
    benchmark::DoNotOptimize(FindPic(s.frame_with_first, kWhole, s.close, {}, 0.9, 0));
}

constexpr int kRepetitions = 7;
BENCHMARK(BM_CloseListMiss)->Unit(benchmark::kMicrosecond)->Repetitions(kRepetitions)->MinTime(0.2);
BENCHMARK(BM_CopyFrame)->Unit(benchmark::kMicrosecond)->Repetitions(kRepetitions)->MinTime(0.2);
BENCHMARK(BM_OpenCvCloseList)->Unit(benchmark::kMicrosecond)->Repetitions(3)->Iterations(1);
BENCHMARK(BM_OpenCvCloseListNoMasks)->Unit(benchmark::kMicrosecond)->Repetitions(5)->Iterations(2);
BENCHMARK(BM_GeneralListMiss)->Unit(benchmark::kMicrosecond)->Repetitions(kRepetitions)->MinTime(0.2);
BENCHMARK(BM_CloseListSmallRegion)->Unit(benchmark::kMicrosecond)->Repetitions(kRepetitions)->MinTime(0.2);
BENCHMARK(BM_CloseListFirstOnScreen)->Unit(benchmark::kMicrosecond)->Repetitions(kRepetitions)->MinTime(0.2);

// Keeps the median of every benchmark while the console shows them as usual.
class MedianRecorder : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Aggregate || run.aggregate_name != "median") continue;
      cpu[run.run_name.function_name] = run.GetAdjustedCPUTime();
      wall[run.run_name.function_name] = run.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> cpu, wall;  // microseconds
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  Scene& s = TheScene();
  std::printf("close list: %zu entries, %d templates; general's list: %zu entries\n", s.close.size(),
              s.distinct_close, s.general.size());
  // What each search answers, so that a miss is known to be a miss.
  std::printf("close list, whole frame: %s\n",
              FormatFindResult(FindPic(s.frame, kWhole, s.close, {}, 0.9, 0)).c_str());
  std::printf("general's list, whole area: %s\n",
              FormatFindResult(FindPic(s.frame, kGeneralArea, s.general, {0x50, 0x50, 0x50}, 0.9, 0)).c_str());
  std::printf("close list, 100 x 300 region: %s\n",
              FormatFindResult(FindPic(s.frame, kSmallRegion, s.close, {}, 0.9, 0)).c_str());
  std::printf("close list, first one on screen at 700,300: %s\n",
              FormatFindResult(FindPic(s.frame_with_first, kWhole, s.close, {}, 0.9, 0)).c_str());
  std::fflush(stdout);
  MedianRecorder recorder;
  benchmark::RunSpecifiedBenchmarks(&recorder);
  benchmark::Shutdown();
  auto& m = recorder.cpu;
  const auto show = [&](const char* what, const char* name) {
    if (m.count(name))
      std::printf("%-46s %12.1f us CPU %12.1f us wall\n", what, m[name], recorder.wall[name]);
  };
  std::printf("\nmedians\n");
  show("close list, whole frame, none on screen", "BM_CloseListMiss");
  show("copy of the frame (memcpy)", "BM_CopyFrame");
  show("OpenCV matchTemplate, close list, masks", "BM_OpenCvCloseList");
  show("OpenCV matchTemplate, no masks (not the same)", "BM_OpenCvCloseListNoMasks");
  show("general's list (delta 505050), none on screen", "BM_GeneralListMiss");
  show("close list, 100 x 300 region", "BM_CloseListSmallRegion");
  show("close list, first template on screen", "BM_CloseListFirstOnScreen");
  if (!m.count("BM_CloseListMiss") || !m.count("BM_CopyFrame") || !m.count("BM_OpenCvCloseList"))
    return 0;  // a filter left some out: no ratios
  if (m.count("BM_OpenCvCloseListNoMasks"))
    std::printf("speedup over OpenCV without masks (not the same search): %.1f\n",
                m["BM_OpenCvCloseListNoMasks"] / m["BM_CloseListMiss"]);
  std::printf("ratio_to_copy %.2f\n", m["BM_CloseListMiss"] / m["BM_CopyFrame"]);
  std::printf("speedup_vs_opencv %.1f\n", m["BM_OpenCvCloseList"] / m["BM_CloseListMiss"]);
  return 0;
}
