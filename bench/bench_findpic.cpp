// The picture and text searches on a generated 1280 x 800 game screen: textured scenery, flat
// and gradient panels, bordered buttons, text in the dictionary's font. The template lists are
// cut from a second screen drawn the same way (the same kinds of content, other words, other
// places), so most of their templates are absent yet look like what is on screen. Each case is
// timed beside one copy of the frame (memcpy) and beside OpenCV's matchTemplate doing the same
// search (TM_SQDIFF, masks for transparent pixels, one thread), in the same run.
//
// The last three lines printed are exactly
//   worst_ratio_to_copy <x>       the slowest miss over the whole client / one frame copy
//   worst_speedup_vs_opencv <y>   OpenCV's time / ours, the smallest over the cases
//   findstr_miss_us <z>           microseconds of CPU of the text search's miss
// from the medians of the repetitions. The times compared are CPU times of the (single)
// searching thread: on a shared machine the wall clock measures the other processes as much as
// the search; both are printed. Without OpenCV the benchmark still runs and says "n/a" for it.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#ifdef ORVO_HAVE_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

#include "sim/sprite_art.h"
#include "text/utf8_path.h"
#include "vision/bmp.h"
#include "vision/color.h"
#include "vision/dictionary.h"
#include "vision/find_pic.h"
#include "vision/find_str.h"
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

// The menu word the login looks for, where and in which colours it looks.
const char* const kMenuWord = "角色选择";
const char* const kOtherMenuWord = "角色创建";
const Rect kMenuRegion{547, 260, 733, 360};
const char* const kMenuColours = "ffc800-303030";
constexpr std::uint32_t kMenuInk = 0xffc800;

const char* const kWords[] = {"确定", "取消", "任务", "主线任务", "日常活动", "背包", "商城", "组队",
                              "好友", "设置", "副本", "领取奖励", "前往", "凤凰城", "王城", "签到",
                              "镖车", "国战", "天下", "系统", "世界", "帮会", "私聊", "排行"};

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
  const char* Word() { return kWords[Int(0, int(std::size(kWords)) - 1)]; }

  // A rectangle with a vertical gradient, a one-pixel border and a little grain (0: flat).
  void Panel(int x0, int y0, int w, int h, Rgb3 top, Rgb3 bottom, Rgb3 border, double grain) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const bool edge = x == 0 || y == 0 || x == w - 1 || y == h - 1;
        Rgb3 c = edge ? border : Mix(top, bottom, h > 1 ? double(y) / (h - 1) : 0);
        const double n = grain > 0 ? Uniform(-grain, grain) : 0;
        Blend(image_, x0 + x, y0 + y, {c.r + n, c.g + n, c.b + n}, 1.0);
      }
  }
  // A banner whose colour runs from left to right.
  void Band(int x0, int y0, int w, int h, Rgb3 left, Rgb3 right) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) Blend(image_, x0 + x, y0 + y, Mix(left, right, double(x) / (w - 1)), 1.0);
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
  // A word in the dictionary's font, two colours: ink over whatever is below. Returns its width.
  int Text(int x0, int y0, const std::string& word, std::uint32_t ink) {
    const Glyph glyph = orvo::sim::GenerateGlyph(word);
    for (int y = 0; y < glyph.height; ++y)
      for (int x = 0; x < glyph.width; ++x)
        if (glyph.at(x, y) && x0 + x < image_.width && y0 + y < image_.height)
          image_.set(x0 + x, y0 + y, 0xff000000u | ink);
    return glyph.width;
  }
  // Words side by side, 8 pixels apart, up to `width`.
  void TextLine(int x0, int y0, int width, std::uint32_t ink) {
    for (int x = x0;;) {
      const std::string word = Word();
      if (x + orvo::sim::GenerateGlyph(word).width > x0 + width) return;
      x += Text(x, y0, word, ink) + 8;
    }
  }
  // A bordered button with a gradient and a caption; returns its rectangle.
  Rect Button(int x0, int y0, const std::string& caption, Rgb3 top, Rgb3 bottom, std::uint32_t ink) {
    const int w = orvo::sim::GenerateGlyph(caption).width + 16, h = 22;
    Panel(x0, y0, w, h, top, bottom, {200, 170, 90}, 0);
    Text(x0 + 8, y0 + 5, caption, ink);
    return {x0, y0, x0 + w - 1, y0 + h - 1};
  }

 private:
  Image& image_;
  std::mt19937 rng_;
};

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

// ---- the screens ---------------------------------------------------------------------------

struct Screen {
  Image frame;
  std::vector<Rect> elements;  // interface parts worth cutting templates from
};

// A game screen. `seed` varies the scenery, the words and the places; the kinds of content and
// their colours stay those of one game. `menu_word` is drawn in the menu's colour at (580, 300).
Screen GameScreen(std::uint32_t seed, const std::string& menu_word) {
  Screen s{Image(1280, 800), {}};
  Image& frame = s.frame;
  std::mt19937 grain(seed);
  std::uniform_int_distribution<int> jitter(-5, 5);
  const Rgb3 grass{72, 112, 48}, dirt{128, 100, 62}, stone{110, 110, 104};
  for (int y = 0; y < frame.height; ++y)
    for (int x = 0; x < frame.width; ++x) {
      const double n = 0.55 * ValueNoise(x, y, 96, seed + 1) + 0.3 * ValueNoise(x, y, 24, seed + 2) +
                       0.15 * ValueNoise(x, y, 6, seed + 3);
      Rgb3 c = n < 0.45 ? Mix(grass, dirt, n / 0.45) : Mix(dirt, stone, (n - 0.45) / 0.55);
      const int j = jitter(grain);
      frame.set(x, y, Pack({c.r + j, c.g + j + jitter(grain) / 2, c.b + j}));
    }
  Painter p(frame, seed * 7 + 11);
  for (int i = 0; i < 5; ++i) {  // trees
    const double x = p.Uniform(100, 1000), y = p.Uniform(150, 560);
    p.Line(x, y, x, y + 45, 7, {90, 60, 35});
    for (int b = 0; b < 7; ++b)
      p.Ball(x + p.Uniform(-22, 22), y + p.Uniform(-25, 5), p.Uniform(12, 20), {40, p.Uniform(90, 130), 40});
  }
  for (int i = 0; i < 8; ++i) {  // people, each with a name above
    const double x = p.Uniform(150, 1000), y = p.Uniform(180, 540);
    const Rgb3 cloth = p.Color(40, 200);
    p.Ball(x, y + 30, 13, cloth);
    p.Ball(x, y + 48, 11, Mix(cloth, {30, 30, 30}, 0.4));
    p.Ball(x, y + 10, 8, {222, 180, 140});
    p.Ball(x, y + 5, 7, {40, 30, 25}, 0.8);
    p.Line(x + 12, y + 20, x + 30, y + 50, 2, {200, 200, 210});
    p.Text(int(x) - 20, int(y) - 16, p.Word(), i % 2 ? 0xfae65a : 0x78fa78);
  }
  // Portrait with bars, minimap.
  p.Panel(8, 8, 230, 74, {40, 34, 30}, {20, 16, 14}, {150, 120, 70}, 0);
  p.Ball(44, 45, 28, {200, 160, 120});
  p.Band(84, 20, 140, 12, {220, 40, 40}, {120, 10, 10});
  p.Band(84, 40, 140, 12, {40, 80, 220}, {10, 30, 120});
  p.Text(86, 58, p.Word(), 0xf0f0f0);
  s.elements.push_back({8, 8, 237, 81});
  p.Ball(1190, 92, 78, {60, 90, 60});
  for (int i = 0; i < 40; ++i) p.Ball(1190 + p.Uniform(-60, 60), 92 + p.Uniform(-60, 60), 2, p.Color(100, 255));
  // A banner across the top: a horizontal gradient with a title.
  p.Band(400, 12, 480, 28, {30, 40, 90}, {90, 30, 60});
  p.Text(560, 20, p.Word(), 0xffffff);
  s.elements.push_back({400, 12, 879, 39});
  // Quest panel: flat dark, bordered, lines of text in white and gold.
  p.Panel(1080, 190, 190, 330, {24, 24, 34}, {24, 24, 34}, {120, 110, 80}, 0);
  for (int line = 0; line < 15; ++line)
    p.TextLine(1086, 196 + line * 21, 178, line % 3 ? 0xe6e6e6 : 0xfad23c);
  s.elements.push_back({1080, 190, 1269, 519});
  // Chat box: near black, text of several colours.
  p.Panel(6, 600, 360, 150, {14, 14, 18}, {14, 14, 18}, {90, 90, 90}, 0);
  const std::uint32_t chat[] = {0xe6e6e6, 0x78fa78, 0x64c8ff, 0xfa8c8c, 0xfad23c};
  for (int line = 0; line < 6; ++line) p.TextLine(12, 606 + line * 23, 348, chat[p.Int(0, 4)]);
  s.elements.push_back({6, 600, 365, 749});
  // A dialog in the middle: gradient panel with the menu word and two buttons.
  p.Panel(540, 250, 200, 170, {60, 50, 40}, {30, 24, 18}, {190, 160, 90}, 0);
  p.Text(580, 300, menu_word, kMenuInk);
  p.Text(560, 330, p.Word(), 0xe6e6e6);
  s.elements.push_back(p.Button(560, 380, p.Word(), {150, 110, 50}, {90, 60, 20}, 0xffffff));
  s.elements.push_back(p.Button(660, 380, p.Word(), {150, 110, 50}, {90, 60, 20}, 0xffffff));
  s.elements.push_back({540, 250, 739, 419});
  // A row of menu buttons and a skill bar of icons.
  for (int i = 0, x = 420; i < 6; ++i) {
    const Rect r = p.Button(x, 700, p.Word(), {70, 90, 140}, {30, 40, 80}, i % 2 ? 0xffffff : 0xfad23c);
    s.elements.push_back(r);
    x = r.x2 + 6;
  }
  for (int i = 0; i < 10; ++i) {
    const int x = 420 + i * 44, y = 748;
    p.Panel(x, y, 40, 40, p.Color(60, 220), p.Color(10, 90), {200, 180, 120}, 0);
    p.Line(x + 8, y + 30, x + 30, y + 8, 4, p.Color(150, 255));
    p.Ball(x + 28, y + 28, 5, p.Color(100, 255));
    s.elements.push_back({x, y, x + 39, y + 39});
  }
  return s;
}

// ---- the templates -------------------------------------------------------------------------

constexpr std::uint32_t kKey = 0xffff00ffu;  // the transparent corner colour of cut-out pictures

// A piece of a screen; with `keyed`, triangles at the corners take the transparent colour, as
// the game's cut-out buttons have.
TemplatePtr Cut(const Image& from, const Rect& r, bool keyed) {
  Image image(r.width(), r.height());
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) image.set(x, y, from.at(r.x1 + x, r.y1 + y));
  if (keyed) {
    const int c = std::max(2, std::min(image.width, image.height) / 5);
    for (int y = 0; y < c; ++y)
      for (int x = 0; x + y < c; ++x) {
        image.set(x, y, kKey);
        image.set(image.width - 1 - x, y, kKey);
        image.set(x, image.height - 1 - y, kKey);
        image.set(image.width - 1 - x, image.height - 1 - y, kKey);
      }
  }
  return std::make_shared<const Template>(std::move(image));
}

// A rectangle of 12..120 pixels a side inside `element`, chosen by `p`.
Rect Inside(Painter& p, const Rect& element) {
  const int w = std::min(element.width(), p.Int(12, 120)), h = std::min(element.height(), p.Int(12, 60));
  const int x = p.Int(element.x1, element.x2 - w + 1), y = p.Int(element.y1, element.y2 - h + 1);
  return {x, y, x + w - 1, y + h - 1};
}

struct Lists {
  std::vector<TemplatePtr> miss, find;
  int find_index = 0;
  int keyed = 0;
};

// Thirty pieces of the other screen's interface that are absent from `frame` even with the
// loosest search of the cases (delta 505050, similarity 0.8); the find list has one of them
// replaced by a piece of `frame` itself inside `region`.
Lists MakeLists(const Screen& frame, const Screen& other, const Rect& region) {
  Lists lists;
  Painter p(const_cast<Image&>(other.frame), 4242);  // picks only; draws nothing
  const Rect whole{0, 0, frame.frame.width - 1, frame.frame.height - 1};
  for (int tries = 0; lists.miss.size() < 30 && tries < 3000; ++tries) {
    const Rect& element = other.elements[std::size_t(p.Int(0, int(other.elements.size()) - 1))];
    const bool keyed = lists.miss.size() % 3 == 1;  // a third of them cut out
    TemplatePtr t = Cut(other.frame, Inside(p, element), keyed);
    if (FindPic(frame.frame, whole, std::span(&t, 1), {0x50, 0x50, 0x50}, 0.8, 0).found()) continue;
    lists.keyed += keyed;
    lists.miss.push_back(std::move(t));
  }
  lists.find = lists.miss;
  lists.find_index = 20;
  // A part of a line of the quest panel's text, as a script would look for a quest's name.
  const Rect present{region.x1 + 12, region.y1 + 48, region.x1 + 12 + 63, region.y1 + 48 + 13};
  lists.find[std::size_t(lists.find_index)] = Cut(frame.frame, present, false);
  return lists;
}

// The earlier benchmark's close buttons and generals.
Image CloseButton(const std::string& name) {
  Image image;
  Painter p(image, NameSeed(name));  // draws nothing itself: it only picks the sizes
  const bool text = name.find("取消") != std::string::npos || name.find("关闭") != std::string::npos;
  if (text) {  // a framed button with a two-character caption
    image = Image(p.Int(26, 30), p.Int(14, 18));
    Painter q(image, NameSeed(name) + 1);
    q.Panel(0, 0, image.width, image.height, q.Color(150, 230), q.Color(60, 130), q.Color(20, 60), 2);
    for (int c = 0; c < 2; ++c)
      for (int s = q.Int(3, 6); s > 0; --s) {
        const double size = image.height - 7;
        const double ax = 3 + c * (size + 2) + q.Uniform(0, size), ay = 3 + q.Uniform(0, size);
        const bool across = q.Int(0, 1);
        q.Line(ax, ay, across ? 3 + c * (size + 2) + q.Uniform(0, size) : ax, across ? ay : 3 + q.Uniform(0, size),
               1.2, q.Color(200, 255));
      }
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

const Rect kWhole{0, 0, 1279, 799};
const Rect kSmallRegion{1100, 200, 1199, 499};  // 100 x 300, over the quest panel's text

struct Scene {
  Screen screen, menu_screen;  // menu_screen shows the menu word; screen another word there
  Lists lists;
  std::vector<TemplatePtr> close, general;
  Dictionary dictionary;
  std::vector<ColorRange> menu_colours;
};

Scene& TheScene() {
  static Scene* scene = [] {
    auto* s = new Scene;
    s->screen = GameScreen(1, kOtherMenuWord);
    s->menu_screen = GameScreen(1, kMenuWord);
    const Screen other = GameScreen(2, kOtherMenuWord);
    s->lists = MakeLists(s->screen, other, kSmallRegion);
    // The earlier benchmark's lists, pictures written as files and read through the library.
    const auto folder = std::filesystem::temp_directory_path() / "orvo_bench_findpic";
    std::filesystem::create_directories(folder);
    std::map<std::string, bool> written;
    const auto write = [&](const std::string& list, Image (*make)(const std::string&)) {
      std::size_t start = 0;
      while (start <= list.size()) {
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
    s->dictionary.Add(kMenuWord, orvo::sim::GenerateGlyph(kMenuWord));
    s->menu_colours = *ParseColorRanges(kMenuColours);
    return s;
  }();
  return *scene;
}

// ---- the cases -----------------------------------------------------------------------------

struct Case {
  std::string name;
  bool text = false;  // the text search of the menu word; otherwise a picture search
  const Image* frame = nullptr;
  Rect region;
  const std::vector<TemplatePtr>* templates = nullptr;
  ColorDelta delta;
  double similarity = 1.0;
  bool whole = false;     // over the whole client
  Match answer;           // what the search answers (a miss: not found)
};

std::vector<Case>& Cases() {
  static std::vector<Case> cases;
  return cases;
}

void MakeCases() {
  Scene& s = TheScene();
  auto& cases = Cases();
  const ColorDelta none{}, wide{0x50, 0x50, 0x50};
  for (const ColorDelta delta : {none, wide})
    for (const double similarity : {1.0, 0.9, 0.8})
      for (const bool whole : {true, false})
        for (const bool find : {false, true}) {
          char name[96];
          std::snprintf(name, sizeof name, "%s %s %.1f %s", find ? "find" : "miss",
                        delta.zero() ? "000000" : "505050", similarity, whole ? "client" : "100x300");
          cases.push_back({name, false, &s.screen.frame, whole ? kWhole : kSmallRegion,
                           find ? &s.lists.find : &s.lists.miss, delta, similarity, whole, {}});
        }
  cases.push_back({"close list 000000 0.9 client", false, &s.screen.frame, kWhole, &s.close, none, 0.9, true, {}});
  cases.push_back({"generals 505050 0.9 client", false, &s.screen.frame, kWhole, &s.general, wide, 0.9, true, {}});
  cases.push_back({"text miss 0.9 menu region", true, &s.screen.frame, kMenuRegion, nullptr, none, 0.9, false, {}});
  cases.push_back({"text find 0.9 menu region", true, &s.menu_screen.frame, kMenuRegion, nullptr, none, 0.9, false, {}});
}

Match Run(const Case& c) {
  Scene& s = TheScene();
  if (c.text) return FindStr(*c.frame, c.region, s.dictionary, kMenuWord, s.menu_colours, c.similarity);
  return FindPic(*c.frame, c.region, *c.templates, c.delta, c.similarity, 0);
}

void BM_Search(benchmark::State& state, std::size_t index) {
  const Case& c = Cases()[index];
  for (auto _ : state) benchmark::DoNotOptimize(Run(c));
}

void BM_CopyFrame(benchmark::State& state) {
  Scene& s = TheScene();
  std::vector<std::uint32_t> copy(s.screen.frame.pixels.size());
  for (auto _ : state) {
    std::memcpy(copy.data(), s.screen.frame.pixels.data(), copy.size() * sizeof(std::uint32_t));
    benchmark::ClobberMemory();
  }
}

#ifdef ORVO_HAVE_OPENCV
// OpenCV doing the same search the usual way: matchTemplate over the region for every template
// of the list up to the one that is found (all of them for a miss), each result thresholded;
// transparent pixels masked. One thread, as ours. A template larger than the region is skipped,
// as our search skips it.
struct OpenCvSearch {
  struct Prepared {
    cv::Mat image, mask;
  };
  cv::Mat region;
  std::vector<Prepared> templates;
  double threshold = 0;

  explicit OpenCvSearch(const Case& c) {
    Scene& s = TheScene();
    const Image& f = *c.frame;
    const cv::Mat bgra(f.height, f.width, CV_8UC4, const_cast<std::uint32_t*>(f.pixels.data()));
    const cv::Rect roi(c.region.x1, c.region.y1, c.region.width(), c.region.height());
    if (c.text) {  // ink of the menu colours, then the word's pattern over it
      const ColorRange& range = s.menu_colours[0];
      const auto lo = [&](int shift, int d) { return std::max(0, int(range.color >> shift & 255) - d); };
      const auto hi = [&](int shift, int d) { return std::min(255, int(range.color >> shift & 255) + d); };
      cv::inRange(bgra(roi), cv::Scalar(lo(0, range.delta.b), lo(8, range.delta.g), lo(16, range.delta.r), 0),
                  cv::Scalar(hi(0, range.delta.b), hi(8, range.delta.g), hi(16, range.delta.r), 255), region);
      const Image& glyph = s.dictionary.Find(kMenuWord)[0]->image();
      cv::Mat pattern(glyph.height, glyph.width, CV_8UC1);
      for (int y = 0; y < glyph.height; ++y)
        for (int x = 0; x < glyph.width; ++x) pattern.at<std::uint8_t>(y, x) = (glyph.at(x, y) & 0xffffff) ? 255 : 0;
      templates.push_back({pattern, {}});
      threshold = (1 - c.similarity) * glyph.width * glyph.height * 255.0 * 255.0;
      return;
    }
    cv::cvtColor(bgra(roi), region, cv::COLOR_BGRA2BGR);
    const int last = c.answer.found() ? c.answer.index : int(c.templates->size()) - 1;
    for (int i = 0; i <= last; ++i) {
      const TemplatePtr& t = (*c.templates)[std::size_t(i)];
      if (!t || t->width() > region.cols || t->height() > region.rows) continue;
      Image copy = t->image();
      cv::Mat image;
      cv::cvtColor(cv::Mat(copy.height, copy.width, CV_8UC4, copy.pixels.data()), image, cv::COLOR_BGRA2BGR);
      cv::Mat mask;
      if (t->transparent()) {
        mask = cv::Mat(copy.height, copy.width, CV_8UC1);
        for (int y = 0; y < copy.height; ++y)
          for (int x = 0; x < copy.width; ++x) mask.at<std::uint8_t>(y, x) = t->counts(x, y) ? 255 : 0;
      }
      templates.push_back({image, mask});
    }
  }
  int Run() const {
    cv::Mat result;
    int hits = 0;
    for (const Prepared& t : templates) {
      cv::matchTemplate(region, t.image, result, cv::TM_SQDIFF, t.mask);
      double lowest;
      cv::minMaxLoc(result, &lowest);
      hits += lowest <= threshold;
    }
    return hits;
  }
};

void BM_OpenCv(benchmark::State& state, std::size_t index) {
  cv::setNumThreads(1);
  const OpenCvSearch search(Cases()[index]);
  for (auto _ : state) benchmark::DoNotOptimize(search.Run());
}
#endif

// Keeps the median of every benchmark while the console shows them as usual.
class MedianRecorder : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      // A single run stands for its median; with repetitions the median follows the runs.
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (!median && (run.run_type == Run::RT_Aggregate || run.repetitions > 1)) continue;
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
  MakeCases();
  std::printf("frame: 1280 x 800 game screen; lists of %zu templates cut from another screen, %d with "
              "transparent corners; close list %zu entries, generals %zu\n",
              s.lists.miss.size(), s.lists.keyed, s.close.size(), s.general.size());
  // What each search answers, so that a miss is known to be a miss.
  for (Case& c : Cases()) {
    c.answer = Run(c);
    std::printf("%-34s %s\n", c.name.c_str(), FormatFindResult(c.answer).c_str());
  }
  std::fflush(stdout);
  benchmark::RegisterBenchmark("copy", BM_CopyFrame)->Unit(benchmark::kMicrosecond)->Repetitions(7)->MinTime(0.1);
  for (std::size_t i = 0; i < Cases().size(); ++i) {
    benchmark::RegisterBenchmark(("ours/" + Cases()[i].name).c_str(), BM_Search, i)
        ->Unit(benchmark::kMicrosecond)->Repetitions(5)->MinTime(0.05);
#ifdef ORVO_HAVE_OPENCV
    // Over the whole client OpenCV takes seconds a search: once is enough to compare.
    benchmark::RegisterBenchmark(("opencv/" + Cases()[i].name).c_str(), BM_OpenCv, i)
        ->Unit(benchmark::kMicrosecond)->Repetitions(Cases()[i].whole ? 1 : 3)->Iterations(1);
#endif
  }
  MedianRecorder recorder;
  benchmark::RunSpecifiedBenchmarks(&recorder);
  benchmark::Shutdown();
  auto& m = recorder.cpu;
  if (!m.count("copy")) return 0;  // a filter left the copy out: no ratios
  const double copy = m["copy"];
  std::printf("\nmedians, CPU of the searching thread (wall beside)\n");
  std::printf("%-34s %11.1f us %11.1f us\n", "copy of the frame (memcpy)", copy, recorder.wall["copy"]);
  std::printf("%-34s %13s %14s %8s %8s %9s\n", "case", "ours CPU", "ours wall", "copies", "opencv", "speedup");
  double worst_ratio = 0, worst_speedup = 1e300, findstr_miss = -1;
  bool have_opencv = false;
  for (const Case& c : Cases()) {
    const std::string ours = "ours/" + c.name, theirs = "opencv/" + c.name;
    if (!m.count(ours)) continue;
    const double t = m[ours], ratio = t / copy;
    if (c.whole && !c.answer.found()) worst_ratio = std::max(worst_ratio, ratio);
    if (c.text && !c.answer.found()) findstr_miss = t;
    char opencv[32] = "n/a", speedup[32] = "n/a";
    if (m.count(theirs)) {
      have_opencv = true;
      worst_speedup = std::min(worst_speedup, m[theirs] / t);
      std::snprintf(opencv, sizeof opencv, "%.0f", m[theirs]);
      std::snprintf(speedup, sizeof speedup, "%.0f", m[theirs] / t);
    }
    std::printf("%-34s %10.1f us %11.1f us %8.2f %8s %9s\n", c.name.c_str(), t, recorder.wall[ours], ratio,
                opencv, speedup);
  }
  std::printf("worst_ratio_to_copy %.2f\n", worst_ratio);
  if (have_opencv) std::printf("worst_speedup_vs_opencv %.1f\n", worst_speedup);
  else std::printf("worst_speedup_vs_opencv n/a\n");
  std::printf("findstr_miss_us %.1f\n", findstr_miss);
  return 0;
}
