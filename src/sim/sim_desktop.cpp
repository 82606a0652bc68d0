#include "sim/sim_desktop.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "sim/scene_program.h"
#include "text/utf8_path.h"

namespace orvo::sim {

using platform::InputEvent;
using platform::ProcessId;
using platform::WindowHandle;

namespace {

// A framed window: a title bar above the client area and a thin border around both.
constexpr int kBorder = 3;
constexpr int kTitleBar = 26;

constexpr std::uint32_t kDesktopColour = 0xff1d5f7au;
constexpr std::uint32_t kTaskbarColour = 0xff202830u;
constexpr std::uint32_t kButtonColour = 0xff3a4450u;
constexpr std::uint32_t kActiveButtonColour = 0xff5a6878u;
constexpr std::uint32_t kActiveFrameColour = 0xff2b579au;
constexpr std::uint32_t kFrameColour = 0xff808890u;

// Taskbar buttons: left to right from x 40, narrower when many clients run.
constexpr int kTaskbarFirstX = 40;
constexpr int kTaskbarButtonWidth = 160;
constexpr int kTaskbarButtonsEnd = 1669;

vision::Rect Intersect(const vision::Rect& a, const vision::Rect& b) {
  return {std::max(a.x1, b.x1), std::max(a.y1, b.y1), std::min(a.x2, b.x2), std::min(a.y2, b.y2)};
}

bool Contains(const vision::Rect& r, int x, int y) {
  return x >= r.x1 && x <= r.x2 && y >= r.y1 && y <= r.y2;
}

void Fill(vision::Image& out, const vision::Rect& area, int dx, int dy, std::uint32_t colour) {
  for (int y = area.y1; y <= area.y2; ++y)
    std::fill_n(out.row(y + dy) + area.x1 + dx, area.width(), colour);
}

// Resizes `out` for a capture, keeping its buffer when it is large enough.
void Reshape(vision::Image& out, int width, int height) {
  out.width = width;
  out.height = height;
  out.stride = width;
  out.pixels.resize(std::size_t(width) * height);
}

// Paths as Windows compares them: either slash, letter case ignored.
std::string PathKey(const std::string& path) {
  std::string key = path;
  for (char& c : key) {
    if (c == '/') c = '\\';
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return key;
}

std::string FileNameOf(const std::string& path) {
  const std::size_t slash = path.find_last_of("\\/");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

struct SimDesktop::Process {
  ProcessId pid = 0;
  std::string exe;
  std::string path;
  bool system = false;
};

struct SimDesktop::Window {
  WindowHandle handle = 0;
  ProcessId pid = 0;
  std::uint32_t thread_id = 0;
  std::string title;
  std::string class_name;
  WindowHandle owner = 0;
  bool visible = true;
  bool framed = true;
  int x = 0, y = 0;  // screen position of the client area's top-left corner
  int width = 0, height = 0;
  std::unique_ptr<ScenePlayer> player;
  std::set<int> held_keys;  // virtual-key codes down and not yet up

  vision::Rect client() const { return {x, y, x + width - 1, y + height - 1}; }
  vision::Rect frame() const {
    if (!framed) return client();
    return {x - kBorder, y - kBorder - kTitleBar, x + width - 1 + kBorder, y + height - 1 + kBorder};
  }
};

SimDesktop::SimDesktop(SimDesktopOptions options, runtime::Clock* clock)
    : options_(std::move(options)),
      clock_(clock),
      scenes_(options_.scene_folders),
      pictures_(options_.picture_folder) {
  // Every picture and word is made now, so the picture folder is complete before any search.
  for (const std::string& name : {options_.client_scene, options_.launcher_scene})
    PrepareScenePictures(scenes_, pictures_, name);
  pictures_.Picture(kTaskbarPicture);
  if (const std::string failed = pictures_.WriteFailure(); !failed.empty())
    throw SceneError(failed + ": cannot write the file; give the simulation a folder it can write");
  NewProcess("System", "", true);
  NewProcess("explorer.exe", "C:\\Windows\\explorer.exe", true);
}

SimDesktop::~SimDesktop() = default;

std::int64_t SimDesktop::Now() {
  return (clock_ != nullptr ? *clock_ : runtime::CurrentClock()).NowMs();
}

SimDesktop::Process* SimDesktop::FindProcess(ProcessId pid) {
  for (Process& p : processes_)
    if (p.pid == pid) return &p;
  return nullptr;
}

SimDesktop::Window* SimDesktop::FindWindow(WindowHandle handle) {
  if (handle == 0) return nullptr;
  for (auto& w : windows_)
    if (w->handle == handle) return w.get();
  return nullptr;
}

ProcessId SimDesktop::NewProcess(const std::string& exe, const std::string& path, bool system) {
  const ProcessId pid = processes_.empty() ? 4 : system ? 1204 : (next_pid_ += 4);
  processes_.push_back({pid, exe, path, system});
  return pid;
}

SimDesktop::Window& SimDesktop::NewWindow(ProcessId pid, const std::string& title,
                                          const std::string& class_name) {
  auto window = std::make_unique<Window>();
  window->handle = (next_handle_ += 0x10);
  window->pid = pid;
  window->thread_id = pid + 4;
  window->title = title;
  window->class_name = class_name.substr(0, 49);
  windows_.insert(windows_.begin(), std::move(window));
  return *windows_.front();
}

std::unique_ptr<ScenePlayer> SimDesktop::MakePlayer(const std::string& scene_name,
                                                    const std::string& state) {
  return MakeScenePlayer(scenes_, pictures_, scene_name, state, Now());
}

ProcessId SimDesktop::StartClientLocked(const std::string& scene, const std::string& state) {
  std::unique_ptr<ScenePlayer> player =
      MakePlayer(scene.empty() ? options_.client_scene : scene, state);
  const ProcessId pid = NewProcess(kClientExe, "C:\\game\\zhengtu.dat", false);
  Window& window = NewWindow(pid, kClientTitle, kClientClass);
  const int step = kCascadeStep * (clients_started_++ % kCascadeCount);
  window.x = kBorder + step;
  window.y = kBorder + kTitleBar + step;
  window.width = player->width();
  window.height = player->height();
  window.player = std::move(player);
  taskbar_.push_back(window.handle);
  return pid;
}

ProcessId SimDesktop::StartLauncherLocked(const std::string& path, bool shown) {
  std::unique_ptr<ScenePlayer> player = MakePlayer(options_.launcher_scene, "");
  const ProcessId pid = NewProcess(FileNameOf(path), path, false);
  Window& window = NewWindow(pid, kLauncherTitle, kLauncherClass);
  window.framed = false;
  window.visible = shown;
  window.x = kLauncherX;
  window.y = kLauncherY;
  window.width = player->width();
  window.height = player->height();
  window.player = std::move(player);
  return pid;
}

void SimDesktop::EndProcessLocked(ProcessId pid) {
  for (auto it = windows_.begin(); it != windows_.end();) {
    if ((*it)->pid == pid) {
      taskbar_.erase(std::remove(taskbar_.begin(), taskbar_.end(), (*it)->handle), taskbar_.end());
      it = windows_.erase(it);
    } else {
      ++it;
    }
  }
  processes_.erase(std::remove_if(processes_.begin(), processes_.end(),
                                  [&](const Process& p) { return p.pid == pid; }),
                   processes_.end());
}

void SimDesktop::BringToFront(WindowHandle handle) {
  auto it = std::find_if(windows_.begin(), windows_.end(),
                         [&](const auto& w) { return w->handle == handle; });
  if (it == windows_.end()) return;
  std::rotate(windows_.begin(), it, it + 1);
}

void SimDesktop::Act(ProcessId pid, const SceneRequests& requests) {
  for (int i = 0; i < requests.launch_client; ++i) StartClientLocked("", "");
  if (requests.exit) EndProcessLocked(pid);
}

// Every look at the desktop plays the scenes up to now first, so that what a timer did (a client
// that exited, a launcher that started one) shows in lists of processes and windows too.
void SimDesktop::AdvanceAll() {
  const std::int64_t now = Now();
  std::vector<std::pair<ProcessId, SceneRequests>> acts;
  for (auto& w : windows_)
    if (w->player) acts.emplace_back(w->pid, w->player->Advance(now));
  for (const auto& [pid, requests] : acts) Act(pid, requests);
}

std::optional<std::vector<platform::ProcessEntry>> SimDesktop::Processes() {
  std::lock_guard lock(mutex_);
  AdvanceAll();
  std::vector<platform::ProcessEntry> entries;
  for (const Process& p : processes_) entries.push_back({p.pid, p.exe});
  return entries;
}

std::optional<ProcessId> SimDesktop::StartProgram(const std::string& path, const std::string&,
                                                  bool shown) {
  std::lock_guard lock(mutex_);
  if (path.empty() || PathKey(path) != PathKey(options_.launcher_path)) return std::nullopt;
  return StartLauncherLocked(path, shown);
}

bool SimDesktop::TerminateProcess(ProcessId pid, std::uint32_t) {
  std::lock_guard lock(mutex_);
  AdvanceAll();
  Process* process = FindProcess(pid);
  if (process == nullptr || process->system) return false;
  EndProcessLocked(pid);
  return true;
}

std::vector<platform::WindowInfo> SimDesktop::TopLevelWindows() {
  std::lock_guard lock(mutex_);
  AdvanceAll();
  std::vector<platform::WindowInfo> infos;
  for (const auto& w : windows_) {
    WindowHandle root = w->handle;
    for (int depth = 0; depth < 64; ++depth) {
      const Window* owner = FindWindow(FindWindow(root)->owner);
      if (owner == nullptr) break;
      root = owner->handle;
    }
    infos.push_back({w->handle, w->pid, w->thread_id, w->title, w->class_name, root});
  }
  return infos;
}

bool SimDesktop::IsWindow(WindowHandle window) {
  std::lock_guard lock(mutex_);
  AdvanceAll();
  return FindWindow(window) != nullptr;
}

std::optional<std::string> SimDesktop::WindowTitle(WindowHandle window) {
  std::lock_guard lock(mutex_);
  AdvanceAll();
  const Window* w = FindWindow(window);
  if (w == nullptr) return std::nullopt;
  return w->title;
}

bool SimDesktop::SetWindowTitle(WindowHandle window, const std::string& title) {
  std::lock_guard lock(mutex_);
  AdvanceAll();
  Window* w = FindWindow(window);
  if (w == nullptr) return false;
  w->title = title;
  return true;
}

std::optional<vision::Rect> SimDesktop::ClientRect(WindowHandle window) {
  std::lock_guard lock(mutex_);
  AdvanceAll();
  if (window == 0) return vision::Rect{0, 0, kScreenWidth - 1, kScreenHeight - 1};
  const Window* w = FindWindow(window);
  if (w == nullptr) return std::nullopt;
  return vision::Rect{0, 0, w->width - 1, w->height - 1};
}

std::optional<vision::Rect> SimDesktop::Capture(WindowHandle window, const vision::Rect& region,
                                                vision::Image& out) {
  std::lock_guard lock(mutex_);
  AdvanceAll();
  if (window == 0) {
    const vision::Rect clip = Intersect(region, {0, 0, kScreenWidth - 1, kScreenHeight - 1});
    if (clip.empty()) return std::nullopt;
    Reshape(out, clip.width(), clip.height());
    RenderScreen(clip, out);
    return clip;
  }
  const Window* w = FindWindow(window);
  if (w == nullptr) return std::nullopt;
  const vision::Rect clip = Intersect(region, {0, 0, w->width - 1, w->height - 1});
  if (clip.empty()) return std::nullopt;
  Reshape(out, clip.width(), clip.height());
  if (w->player) {
    w->player->Render(clip, out, -clip.x1, -clip.y1);
  } else {
    Fill(out, clip, -clip.x1, -clip.y1, kFrameColour);
  }
  return clip;
}

void SimDesktop::RenderWindowPart(const Window& w, const vision::Rect& part, const vision::Rect& clip,
                                  vision::Image& out) {
  const bool active = !windows_.empty() && windows_.front().get() == &w;
  if (w.framed) Fill(out, part, -clip.x1, -clip.y1, active ? kActiveFrameColour : kFrameColour);
  const vision::Rect inside = Intersect(part, w.client());
  if (inside.empty()) return;
  const vision::Rect local{inside.x1 - w.x, inside.y1 - w.y, inside.x2 - w.x, inside.y2 - w.y};
  if (w.player) {
    w.player->Render(local, out, w.x - clip.x1, w.y - clip.y1);
  } else {
    Fill(out, inside, -clip.x1, -clip.y1, kFrameColour);
  }
}

void SimDesktop::RenderScreen(const vision::Rect& clip, vision::Image& out) {
  // Row by row, front to back: each pixel is drawn once, by the front-most window over it, so a
  // full render costs one pass over the screen however many windows overlap.
  struct Span {
    int x1, x2;
  };
  std::vector<Span> open, next;
  for (int y = clip.y1; y <= clip.y2; ++y) {
    open.assign(1, {clip.x1, clip.x2});
    for (const auto& window : windows_) {
      if (open.empty()) break;
      const Window& w = *window;
      const vision::Rect frame = w.frame();
      if (!w.visible || y < frame.y1 || y > frame.y2) continue;
      next.clear();
      for (const Span& span : open) {
        const int x1 = std::max(span.x1, frame.x1), x2 = std::min(span.x2, frame.x2);
        if (x1 > x2) {
          next.push_back(span);
          continue;
        }
        RenderWindowPart(w, {x1, y, x2, y}, clip, out);
        if (span.x1 < x1) next.push_back({span.x1, x1 - 1});
        if (x2 < span.x2) next.push_back({x2 + 1, span.x2});
      }
      open.swap(next);
    }
    for (const Span& span : open) Fill(out, {span.x1, y, span.x2, y}, -clip.x1, -clip.y1, kDesktopColour);
  }
  RenderTaskbar(clip, out);
}

std::vector<vision::Rect> SimDesktop::TaskbarLayout() const {
  std::vector<vision::Rect> buttons;
  if (taskbar_.empty()) return buttons;
  const int count = static_cast<int>(taskbar_.size());
  const int width = std::max(46, std::min(kTaskbarButtonWidth, (kTaskbarButtonsEnd - kTaskbarFirstX) / count));
  for (int i = 0; i < count; ++i) {
    const int x = kTaskbarFirstX + i * width;
    buttons.push_back({x, kTaskbarTop + 2, x + width - 5, kScreenHeight - 3});
  }
  return buttons;
}

void SimDesktop::RenderTaskbar(const vision::Rect& clip, vision::Image& out) {
  const vision::Rect band = Intersect(clip, {0, kTaskbarTop, kScreenWidth - 1, kScreenHeight - 1});
  if (band.empty()) return;
  Fill(out, band, -clip.x1, -clip.y1, kTaskbarColour);
  const std::vector<vision::Rect> buttons = TaskbarLayout();
  const std::shared_ptr<const vision::Image> icon = pictures_.Picture(kTaskbarPicture);
  const WindowHandle front = windows_.empty() ? 0 : windows_.front()->handle;
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    const vision::Rect button = Intersect(band, buttons[i]);
    if (button.empty()) continue;
    Fill(out, button, -clip.x1, -clip.y1, taskbar_[i] == front ? kActiveButtonColour : kButtonColour);
    const int ix = buttons[i].x1 + 6;
    const int iy = buttons[i].y1 + (buttons[i].height() - icon->height) / 2;
    const vision::Rect at = Intersect(button, {ix, iy, ix + icon->width - 1, iy + icon->height - 1});
    for (int y = at.y1; y <= at.y2; ++y)
      std::copy_n(icon->row(y - iy) + (at.x1 - ix), at.width(), out.row(y - clip.y1) + at.x1 - clip.x1);
  }
}

vision::Rect SimDesktop::TaskbarButton(WindowHandle window) {
  std::lock_guard lock(mutex_);
  const std::vector<vision::Rect> buttons = TaskbarLayout();
  for (std::size_t i = 0; i < taskbar_.size(); ++i)
    if (taskbar_[i] == window) return buttons[i];
  return {0, 0, -1, -1};
}

SimDesktop::Window* SimDesktop::WindowAtScreen(int x, int y) {
  for (auto& w : windows_)
    if (w->visible && Contains(w->frame(), x, y)) return w.get();
  return nullptr;
}

SimDesktop::Window* SimDesktop::FrontWindow() {
  for (auto& w : windows_)
    if (w->visible) return w.get();
  return nullptr;
}

bool SimDesktop::DeliverToWindow(Window& window, const InputEvent& event) {
  if (event.kind == InputEvent::Kind::KeyDown) window.held_keys.insert(event.key);
  if (event.kind == InputEvent::Kind::KeyUp) window.held_keys.erase(event.key);
  if (!window.player) return true;
  const ProcessId pid = window.pid;
  Act(pid, window.player->Handle(event, Now()));
  return true;
}

bool SimDesktop::DeliverToScreen(const InputEvent& event) {
  using Kind = InputEvent::Kind;
  if (event.kind == Kind::MouseMove) {
    screen_mouse_x_ = event.x;
    screen_mouse_y_ = event.y;
    return true;
  }
  const bool press = event.kind == Kind::LeftDown || event.kind == Kind::RightDown;
  const bool mouse = press || event.kind == Kind::LeftUp || event.kind == Kind::RightUp ||
                     event.kind == Kind::WheelDown;
  if (!mouse) {
    Window* front = FrontWindow();
    return front == nullptr || DeliverToWindow(*front, event);
  }
  const int x = screen_mouse_x_, y = screen_mouse_y_;
  if (y >= kTaskbarTop) {
    if (event.kind != Kind::LeftDown) return true;
    const std::vector<vision::Rect> buttons = TaskbarLayout();
    for (std::size_t i = 0; i < buttons.size(); ++i)
      if (Contains(buttons[i], x, y)) BringToFront(taskbar_[i]);
    return true;
  }
  Window* target = WindowAtScreen(x, y);
  if (target == nullptr) return true;
  if (press) BringToFront(target->handle);
  if (!Contains(target->client(), x, y)) return true;
  InputEvent move;
  move.kind = Kind::MouseMove;
  move.x = x - target->x;
  move.y = y - target->y;
  DeliverToWindow(*target, move);
  // The first delivery may have ended the target's process.
  if (Window* still = WindowAtScreen(x, y); still == target) DeliverToWindow(*target, event);
  return true;
}

bool SimDesktop::SendInput(WindowHandle window, const InputEvent& event) {
  std::lock_guard lock(mutex_);
  AdvanceAll();
  if (window == 0) {
    // As on Windows: text is typed only into a window it names.
    if (event.kind == platform::InputEvent::Kind::Text) return false;
    return DeliverToScreen(event);
  }
  Window* w = FindWindow(window);
  if (w == nullptr) return false;
  return DeliverToWindow(*w, event);
}

std::string SimDesktop::TempFolder() {
  std::string folder = options_.temp_folder;
  if (folder.empty()) {
    std::error_code ignored;
    folder = text::Utf8FromPath(std::filesystem::temp_directory_path(ignored));
  }
  if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
  return folder;
}

ProcessId SimDesktop::StartGameClient(const std::string& scene, const std::string& state) {
  std::lock_guard lock(mutex_);
  return StartClientLocked(scene, state);
}

std::vector<ProcessId> SimDesktop::GameClients() {
  std::lock_guard lock(mutex_);
  AdvanceAll();
  std::vector<ProcessId> pids;
  for (const Process& p : processes_)
    if (p.exe == kClientExe) pids.push_back(p.pid);
  return pids;
}

WindowHandle SimDesktop::MainWindow(ProcessId pid) {
  std::lock_guard lock(mutex_);
  AdvanceAll();
  for (auto it = windows_.rbegin(); it != windows_.rend(); ++it)
    if ((*it)->pid == pid && (*it)->owner == 0 && (*it)->player) return (*it)->handle;
  return 0;
}

WindowHandle SimDesktop::AddOwnedWindow(ProcessId pid, WindowHandle owner, const std::string& title,
                                        const std::string& class_name) {
  std::lock_guard lock(mutex_);
  if (FindProcess(pid) == nullptr) return 0;
  Window& window = NewWindow(pid, title, class_name);
  window.owner = owner;
  window.visible = false;
  window.width = 1;
  window.height = 1;
  return window.handle;
}

std::optional<std::string> SimDesktop::SceneState(WindowHandle window) {
  std::lock_guard lock(mutex_);
  AdvanceAll();
  const Window* w = FindWindow(window);
  if (w == nullptr || !w->player) return std::nullopt;
  return w->player->state();
}

std::string SimDesktop::SceneField(WindowHandle window, const std::string& field) {
  std::lock_guard lock(mutex_);
  const Window* w = FindWindow(window);
  return w == nullptr || !w->player ? std::string() : w->player->Field(field);
}

bool SimDesktop::SpriteShown(WindowHandle window, const std::string& sprite_id) {
  std::lock_guard lock(mutex_);
  AdvanceAll();
  const Window* w = FindWindow(window);
  return w != nullptr && w->player && w->player->IsShown(sprite_id);
}

std::vector<int> SimDesktop::HeldKeys(WindowHandle window) {
  std::lock_guard lock(mutex_);
  const Window* w = FindWindow(window);
  if (w == nullptr) return {};
  return {w->held_keys.begin(), w->held_keys.end()};
}

vision::Rect SimDesktop::SpriteRect(WindowHandle window, const std::string& sprite_id) {
  std::lock_guard lock(mutex_);
  AdvanceAll();
  const Window* w = FindWindow(window);
  if (w == nullptr || !w->player) return {0, 0, -1, -1};
  return w->player->SpriteRect(sprite_id);
}

std::optional<vision::Rect> SimDesktop::ScreenRectOfClient(WindowHandle window) {
  std::lock_guard lock(mutex_);
  const Window* w = FindWindow(window);
  if (w == nullptr) return std::nullopt;
  return w->client();
}

WindowHandle SimDesktop::ForegroundWindow() {
  std::lock_guard lock(mutex_);
  const Window* front = FrontWindow();
  return front == nullptr ? 0 : front->handle;
}

}  // namespace orvo::sim
