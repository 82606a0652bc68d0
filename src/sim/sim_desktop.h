#pragma once
// A simulated Windows desktop, in process: a 1920 × 1080 screen with a taskbar band at
// y 1045–1079, processes, top-level windows, capture and input. It knows one program file, the
// game's launcher: starting it shows the launcher window, whose buttons start game clients
// (`zhengtu.dat`), each with a 1280 × 800 client area played from a scene file and a button on
// the taskbar. Clicking a taskbar button brings its client to the front.
//
// Input to a window goes to that window whatever covers it (as the automation component's
// background binding does); input to the screen goes to the window under the mouse, keys to the
// front window. Captures of a window show its own client area, uncovered. Game time (for the
// scenes' timers and for double clicks) is the runtime Clock's.
//
// Thread-safe: every method takes the desktop's lock.

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/desktop.h"
#include "base/clock.h"
#include "sim/picture_folder.h"
#include "sim/scene_loader.h"
#include "sim/scene_player.h"

namespace orvo::sim {

struct SimDesktopOptions {
  // The one program file of the desktop (compared as Windows compares paths).
  std::string launcher_path = "C:\\game\\launcher.exe";
  // The scene game clients play, and the launcher's scene.
  std::string client_scene = "login";
  std::string launcher_scene = "launcher";
  // Folders searched for scene files before the built-in scenes.
  std::vector<std::string> scene_folders;
  // Where the pictures are written ("" keeps them in memory only).
  std::string picture_folder;
  // The temporary folder reported to programs; "" uses the system's.
  std::string temp_folder;
};

inline constexpr int kScreenWidth = 1920;
inline constexpr int kScreenHeight = 1080;
inline constexpr int kTaskbarTop = 1045;
inline constexpr const char* kClientExe = "zhengtu.dat";
inline constexpr const char* kTaskbarPicture = "工具栏征途.bmp";
// The windows of the two programs, as the one-click login finds them.
inline constexpr const char* kClientTitle = "征途";
inline constexpr const char* kClientClass = "ZTGameWindow";
inline constexpr const char* kLauncherTitle = "征途启动器";
inline constexpr const char* kLauncherClass = "ZTLauncher";
// The launcher is a skinned window without a frame, at a fixed place of the screen (its client
// area's top-left corner).
inline constexpr int kLauncherX = 1100;
inline constexpr int kLauncherY = 100;
// Game windows cascade from the top-left corner, by this step, starting again after this many.
inline constexpr int kCascadeStep = 24;
inline constexpr int kCascadeCount = 9;

class SimDesktop : public platform::Desktop {
 public:
  // Loads the scenes and writes their pictures at once, so that a wrong scene file, a work
  // folder whose dictionary is in another format, or one that cannot be written fails here
  // (SceneError).
  explicit SimDesktop(SimDesktopOptions options, runtime::Clock* clock = nullptr);
  ~SimDesktop() override;

  // platform::Desktop
  std::optional<std::vector<platform::ProcessEntry>> Processes() override;
  std::optional<platform::ProcessId> StartProgram(const std::string& path,
                                                  const std::string& working_dir,
                                                  bool shown) override;
  bool TerminateProcess(platform::ProcessId pid, std::uint32_t exit_code) override;
  std::vector<platform::WindowInfo> TopLevelWindows() override;
  bool IsWindow(platform::WindowHandle window) override;
  std::optional<std::string> WindowTitle(platform::WindowHandle window) override;
  bool SetWindowTitle(platform::WindowHandle window, const std::string& title) override;
  std::optional<vision::Rect> ClientRect(platform::WindowHandle window) override;
  std::optional<vision::Rect> Capture(platform::WindowHandle window, const vision::Rect& region,
                                      vision::Image& out) override;
  bool SendInput(platform::WindowHandle window, const platform::InputEvent& event) override;
  std::string TempFolder() override;

  // Simulation control, for tests and the console.
  // Starts a game client as the launcher would (on top, with a taskbar button), playing
  // `scene` ("" for the desktop's client scene) from `state` ("" for the scene's start).
  platform::ProcessId StartGameClient(const std::string& scene = "", const std::string& state = "");
  // Game client processes, oldest first.
  std::vector<platform::ProcessId> GameClients();
  // The main window of a process, 0 when it has none.
  platform::WindowHandle MainWindow(platform::ProcessId pid);
  // Adds a window owned by `owner` to the process (as games make for tool windows).
  platform::WindowHandle AddOwnedWindow(platform::ProcessId pid, platform::WindowHandle owner,
                                        const std::string& title, const std::string& class_name);
  // A window's scene state, a field typed into it, and whether a sprite shows; nullopt/empty
  // when the window has no scene.
  std::optional<std::string> SceneState(platform::WindowHandle window);
  std::string SceneField(platform::WindowHandle window, const std::string& field);
  bool SpriteShown(platform::WindowHandle window, const std::string& sprite_id);
  // Where a shown sprite is in the window's client area; empty when hidden.
  vision::Rect SpriteRect(platform::WindowHandle window, const std::string& sprite_id);
  // The keys held down in a window: pressed and not released yet, lowest code first.
  std::vector<int> HeldKeys(platform::WindowHandle window);
  // Where a window's client area is on the screen.
  std::optional<vision::Rect> ScreenRectOfClient(platform::WindowHandle window);
  // The window in front, 0 when none.
  platform::WindowHandle ForegroundWindow();
  // Screen rectangle of the taskbar button of a client window; empty when it has none.
  vision::Rect TaskbarButton(platform::WindowHandle window);

  PictureFolder& pictures() { return pictures_; }
  SceneLibrary& scenes() { return scenes_; }

 private:
  struct Process;
  struct Window;

  std::int64_t Now();
  Process* FindProcess(platform::ProcessId pid);
  Window* FindWindow(platform::WindowHandle handle);
  platform::ProcessId NewProcess(const std::string& exe, const std::string& path, bool system);
  Window& NewWindow(platform::ProcessId pid, const std::string& title, const std::string& class_name);
  std::unique_ptr<ScenePlayer> MakePlayer(const std::string& scene, const std::string& state);
  platform::ProcessId StartClientLocked(const std::string& scene, const std::string& state);
  platform::ProcessId StartLauncherLocked(const std::string& path, bool shown);
  void EndProcessLocked(platform::ProcessId pid);
  void BringToFront(platform::WindowHandle handle);
  void AdvanceAll();
  void Act(platform::ProcessId pid, const SceneRequests& requests);
  bool DeliverToWindow(Window& window, const platform::InputEvent& event);
  bool DeliverToScreen(const platform::InputEvent& event);
  Window* WindowAtScreen(int x, int y);
  Window* FrontWindow();
  std::vector<vision::Rect> TaskbarLayout() const;
  void RenderScreen(const vision::Rect& clip, vision::Image& out);
  void RenderTaskbar(const vision::Rect& clip, vision::Image& out);
  void RenderWindowPart(const Window& window, const vision::Rect& part, const vision::Rect& clip,
                        vision::Image& out);

  const SimDesktopOptions options_;
  runtime::Clock* const clock_;
  std::mutex mutex_;
  SceneLibrary scenes_;
  PictureFolder pictures_;
  std::vector<Process> processes_;                 // snapshot order
  std::vector<std::unique_ptr<Window>> windows_;   // front first (the enumeration order)
  std::vector<platform::WindowHandle> taskbar_;    // client windows, left to right
  platform::ProcessId next_pid_ = 2000;
  platform::WindowHandle next_handle_ = 0x000a0010;
  int clients_started_ = 0;
  int screen_mouse_x_ = 0, screen_mouse_y_ = 0;
};

}  // namespace orvo::sim
