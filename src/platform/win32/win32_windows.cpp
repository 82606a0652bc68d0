// Win32Desktop: top-level windows, titles, client rectangles, the temporary folder.
#include <windows.h>

#include "platform/win32/wide.h"
#include "platform/win32/win32_desktop.h"
#include "platform/win32/window_handle.h"

namespace orvo::platform::win32 {

namespace {

BOOL CALLBACK CollectWindow(HWND window, LPARAM list) {
  reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
  return TRUE;
}

// The text the window keeps, read without a message: GetWindowText sends WM_GETTEXT to a window
// of this process and waits for its thread, and the component's apartment threads own windows
// (COM's own among them) while they are busy with a slot's calls for as long as those take.
std::string TitleOf(HWND window) {
  std::wstring title(256, L'\0');
  int copied = 0;
  while (true) {
    const int room = static_cast<int>(title.size());
    copied = InternalGetWindowText(window, title.data(), room);
    if (copied < room - 1 || room >= 32768) break;
    title.resize(title.size() * 2);  // it may have been cut short
  }
  title.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
  return Narrow(title);
}

std::string ClassOf(HWND window) {
  wchar_t name[50] = {};  // the class names Orvo compares are short; 49 characters are kept
  const int copied = GetClassNameW(window, name, 50);
  return Narrow(std::wstring_view(name, static_cast<std::size_t>(copied > 0 ? copied : 0)));
}

}  // namespace

std::vector<WindowInfo> Win32Desktop::TopLevelWindows() {
  // The handles are collected first and described after, so that no callback of EnumWindows
  // ever does more than collect.
  std::vector<HWND> handles;
  EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&handles));
  std::vector<WindowInfo> windows;
  windows.reserve(handles.size());
  for (HWND window : handles) {
    WindowInfo info;
    info.handle = ToWindowHandle(window);
    DWORD pid = 0;
    info.thread_id = GetWindowThreadProcessId(window, &pid);
    info.pid = pid;
    info.title = TitleOf(window);
    info.class_name = ClassOf(window);
    HWND root = GetAncestor(window, GA_ROOTOWNER);
    info.root_owner = ToWindowHandle(root ? root : window);
    windows.push_back(std::move(info));
  }
  return windows;
}

bool Win32Desktop::IsWindow(WindowHandle window) {
  return window != 0 && ::IsWindow(ToHwnd(window)) != FALSE;
}

std::optional<std::string> Win32Desktop::WindowTitle(WindowHandle window) {
  if (!IsWindow(window)) return std::nullopt;
  return TitleOf(ToHwnd(window));
}

bool Win32Desktop::SetWindowTitle(WindowHandle window, const std::string& title) {
  if (!IsWindow(window)) return false;
  return SetWindowTextW(ToHwnd(window), Wide(title).c_str()) != FALSE;
}

std::optional<vision::Rect> Win32Desktop::ClientRect(WindowHandle window) {
  if (window == 0) {
    return vision::Rect{0, 0, GetSystemMetrics(SM_CXSCREEN) - 1,
                        GetSystemMetrics(SM_CYSCREEN) - 1};
  }
  RECT client{};
  if (!GetClientRect(ToHwnd(window), &client)) return std::nullopt;
  return vision::Rect{0, 0, static_cast<int>(client.right) - 1,
                      static_cast<int>(client.bottom) - 1};
}

std::string TempFolderPath() {
  wchar_t buffer[MAX_PATH + 2] = {};
  const DWORD length = GetTempPathW(MAX_PATH + 1, buffer);
  std::wstring folder(buffer, length <= MAX_PATH + 1 ? length : 0);
  if (folder.empty() || folder.back() != L'\\') folder += L'\\';
  return Narrow(folder);
}

std::string Win32Desktop::TempFolder() { return TempFolderPath(); }

}  // namespace orvo::platform::win32
