// Stand-ins of the game's two programs on a real Windows desktop, for tests and demonstrations
// of Orvo's own engine: the game client `zhengtu.dat` and its launcher. Both play the scenes of
// the simulated desktop (src/sim/scenes) in real windows, with the pictures the simulated
// desktop generates, from the picture folder beside the program (the folder Orvo beside them
// searches too); a picture or word missing there is generated and written into it.
//
//   zhengtu.dat                    a game client: a captioned window "征途" of class
//                                  ZTGameWindow, the scene's size, cascaded from the top-left
//                                  corner after the clients already shown
//   zhengtu.dat --write-pictures   (launcher.exe too) writes every picture and word of both programs' scenes and
//                                  the taskbar button into the folder, and ends (exit code 0;
//                                  1 for a wrong scene)
//   launcher.exe                   the launcher: a bare window "征途启动器" of class ZTLauncher
//                                  (topmost) at its fixed screen place; its button starts zhengtu.dat
//                                  from its own folder, and the launcher ends
//
// Environment: ORVO_STANDIN_SCENE names the client scene (default "login"),
// ORVO_STANDIN_SCENE_FOLDER a folder of scene files found before the built-in ones,
// ORVO_STANDIN_SPEED how many times faster than real time the scenes' game time runs (default 1,
// as for orvo-console --speed), and ORVO_STANDIN_LAYOUT=side-by-side puts the game windows
// next to each other, left to right from the right of the launcher's place, instead of
// cascading them from the top-left corner (for Wine, which cannot capture the covered parts of
// another process's window, nor keep a launcher above the game windows of other processes). Programs started by the
// launcher inherit them.
#include <windows.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/win32/process_start.h"
#include "platform/win32/wide.h"
#include "sim/picture_folder.h"
#include "sim/scene_loader.h"
#include "sim/scene_program.h"
#include "sim/sim_desktop.h"
#include "scene_window.h"

namespace {

using orvo::platform::win32::Narrow;
using orvo::platform::win32::Wide;

constexpr const char* kLauncherScene = "launcher";
// Side by side, game windows start this far right of the launcher's left edge.
constexpr int kLauncherWidth = 420;
constexpr int kLauncherMargin = 10;

std::wstring Environment(const wchar_t* name) {
  wchar_t value[1024];
  const DWORD length = GetEnvironmentVariableW(name, value, 1024);
  if (length == 0 || length >= 1024) return {};
  return std::wstring(value, length);
}

// The folder of this program, with a trailing backslash.
std::wstring ProgramFolder() {
  wchar_t path[MAX_PATH * 2];
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH * 2);
  std::wstring folder(path, length);
  return folder.substr(0, folder.find_last_of(L'\\') + 1);
}

std::string ClientScene() {
  const std::wstring scene = Environment(L"ORVO_STANDIN_SCENE");
  return scene.empty() ? "login" : Narrow(scene);
}

orvo::sim::SceneLibrary Scenes() {
  std::vector<std::string> folders;
  const std::wstring folder = Environment(L"ORVO_STANDIN_SCENE_FOLDER");
  if (!folder.empty()) folders.push_back(Narrow(folder));
  return orvo::sim::SceneLibrary(folders);
}

// Game time: the tick count, scaled.
std::int64_t GameNow() {
  static const double speed = [] {
    const double parsed = std::wcstod(Environment(L"ORVO_STANDIN_SPEED").c_str(), nullptr);
    return parsed > 0 ? parsed : 1.0;
  }();
  return static_cast<std::int64_t>(static_cast<double>(GetTickCount64()) * speed);
}

BOOL CALLBACK CountClientWindow(HWND window, LPARAM count) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  if (Wide(orvo::sim::kClientClass) == name && IsWindowVisible(window))
    ++*reinterpret_cast<int*>(count);
  return TRUE;
}

// Where the next game window's client area goes, after the ones already shown: cascaded, as
// on the simulated desktop, or side by side.
POINT ClientPlace(int client_width) {
  int shown = 0;
  EnumWindows(CountClientWindow, reinterpret_cast<LPARAM>(&shown));
  RECT frame{0, 0, client_width, 0};
  AdjustWindowRectEx(&frame, WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, FALSE, 0);
  if (Environment(L"ORVO_STANDIN_LAYOUT") == L"side-by-side") {
    const int first = orvo::sim::kLauncherX + kLauncherWidth + kLauncherMargin;
    return {first - frame.left + shown * (frame.right - frame.left), -frame.top};
  }
  const int step = orvo::sim::kCascadeStep * (shown % orvo::sim::kCascadeCount);
  return {-frame.left + step, -frame.top + step};
}

void StartClient() {
  orvo::platform::win32::StartRequest request;
  request.program = ProgramFolder() + Wide(orvo::sim::kClientExe);
  request.command_line = orvo::platform::win32::Quoted(request.program);
  request.working_dir = ProgramFolder();
  orvo::platform::win32::StartProcess(request);
}

int RunMessageLoop() {
  // No TranslateMessage: keys must not turn into characters the scene would type; typed text
  // comes as WM_CHAR of its own.
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
  return static_cast<int>(message.wParam);
}

int WritePictures(orvo::sim::SceneLibrary& scenes, orvo::sim::PictureFolder& pictures) {
  try {
    orvo::sim::PrepareScenePictures(scenes, pictures, ClientScene());
    orvo::sim::PrepareScenePictures(scenes, pictures, kLauncherScene);
    pictures.Picture(orvo::sim::kTaskbarPicture);
  } catch (const orvo::sim::SceneError&) {
    return 1;
  }
  return 0;
}

int Play(HINSTANCE instance, bool launcher, int show) {
  orvo::sim::SceneLibrary scenes = Scenes();
  orvo::sim::PictureFolder pictures(Narrow(ProgramFolder()));
  std::unique_ptr<orvo::sim::ScenePlayer> player;
  try {
    player = orvo::sim::MakeScenePlayer(scenes, pictures, launcher ? kLauncherScene : ClientScene(),
                                        "", GameNow());
  } catch (const orvo::sim::SceneError& e) {
    MessageBoxW(nullptr, Wide(e.what()).c_str(), L"zhengtu.dat", MB_ICONERROR);
    return 1;
  }
  const int width = player->width();
  orvo::standin::SceneWindow* shown = nullptr;
  orvo::standin::SceneWindow window(std::move(player), GameNow,
                                    [&shown](const orvo::sim::SceneRequests& requests) {
                                      for (int i = 0; i < requests.launch_client; ++i)
                                        StartClient();
                                      if (requests.exit) shown->Close();
                                    });
  shown = &window;
  orvo::standin::SceneWindowLook look;
  if (launcher) {
    // Topmost, as launchers are: a game window that its predecessor started, shown a moment
    // after this launcher, must not cover its buttons.
    look = {Wide(orvo::sim::kLauncherTitle), Wide(orvo::sim::kLauncherClass), false,
            orvo::sim::kLauncherX, orvo::sim::kLauncherY, true};
  } else {
    const POINT at = ClientPlace(width);
    look = {Wide(orvo::sim::kClientTitle), Wide(orvo::sim::kClientClass), true,
            static_cast<int>(at.x), static_cast<int>(at.y), false};
  }
  if (!window.Create(instance, look, show)) return 1;
  return RunMessageLoop();
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR command_line, int show) {
  if (std::wstring(command_line).find(L"--write-pictures") != std::wstring::npos) {
    orvo::sim::SceneLibrary scenes = Scenes();
    orvo::sim::PictureFolder pictures(Narrow(ProgramFolder()));
    return WritePictures(scenes, pictures);
  }
#ifdef ORVO_STANDIN_LAUNCHER
  return Play(instance, /*launcher=*/true, show);
#else
  return Play(instance, /*launcher=*/false, show);
#endif
}
