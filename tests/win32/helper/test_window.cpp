// A small program for the desktop tests: a window that paints a known picture, an owned window
// under it, and a log of the input it receives. It writes its files into its current folder:
//   started.txt — the folder it was started in (UTF-8), written once its windows exist;
//   input.log   — one line per input message: "LD x y", "LU x y", "RD x y", "RU x y",
//                 "WH delta", "KD vk", "KU vk", "CH code".
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

constexpr int kClientWidth = 320, kClientHeight = 200;

void AppendLine(const char* file, const std::string& line) {
  HANDLE out = CreateFileA(file, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (out == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  const std::string text = line + "\n";
  WriteFile(out, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  CloseHandle(out);
}

void LogNumber(const char* what, long a) { AppendLine("input.log", std::string(what) + " " + std::to_string(a)); }
void LogPoint(const char* what, LPARAM at) {
  AppendLine("input.log", std::string(what) + " " + std::to_string(static_cast<short>(LOWORD(at))) +
                              " " + std::to_string(static_cast<short>(HIWORD(at))));
}

// Green client area with a red 20 × 20 square at (5, 5).
void Paint(HDC dc) {
  RECT all{0, 0, kClientWidth, kClientHeight};
  HBRUSH green = CreateSolidBrush(RGB(10, 200, 30));
  FillRect(dc, &all, green);
  DeleteObject(green);
  RECT square{5, 5, 25, 25};
  HBRUSH red = CreateSolidBrush(RGB(220, 20, 20));
  FillRect(dc, &square, red);
  DeleteObject(red);
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM w, LPARAM l) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(window, &ps);
      Paint(dc);
      EndPaint(window, &ps);
      return 0;
    }
    case WM_PRINTCLIENT: Paint(reinterpret_cast<HDC>(w)); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_LBUTTONDOWN: LogPoint("LD", l); return 0;
    case WM_LBUTTONUP: LogPoint("LU", l); return 0;
    case WM_RBUTTONDOWN: LogPoint("RD", l); return 0;
    case WM_RBUTTONUP: LogPoint("RU", l); return 0;
    case WM_MOUSEWHEEL: LogNumber("WH", static_cast<long>(GET_WHEEL_DELTA_WPARAM(w))); return 0;
    case WM_KEYDOWN: LogNumber("KD", static_cast<long>(w)); return 0;
    case WM_KEYUP: LogNumber("KU", static_cast<long>(w)); return 0;
    case WM_CHAR: LogNumber("CH", static_cast<long>(w)); return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
  }
  return DefWindowProcW(window, message, w, l);
}

HWND MakeWindow(const wchar_t* class_name, const wchar_t* title, DWORD style, HWND owner, int x,
                int y) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = WindowProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = class_name;
  wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  RegisterClassW(&wc);
  RECT frame{0, 0, kClientWidth, kClientHeight};
  AdjustWindowRect(&frame, style, FALSE);
  return CreateWindowExW(0, class_name, title, style, x, y, frame.right - frame.left,
                         frame.bottom - frame.top, owner, nullptr, wc.hInstance, nullptr);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int show) {
  HWND main = MakeWindow(L"OrvoTestWindow", L"Orvo test window", WS_OVERLAPPEDWINDOW, nullptr, 40, 40);
  HWND owned = MakeWindow(L"OrvoTestOwned", L"owned", WS_POPUP | WS_CAPTION, main, 400, 40);
  ShowWindow(main, show);
  ShowWindow(owned, SW_SHOWNOACTIVATE);
  UpdateWindow(main);

  wchar_t folder[MAX_PATH];
  const DWORD length = GetCurrentDirectoryW(MAX_PATH, folder);
  char utf8[MAX_PATH * 4];
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, folder, static_cast<int>(length), utf8,
                                        sizeof utf8, nullptr, nullptr);
  AppendLine("started.txt", std::string(utf8, bytes > 0 ? bytes : 0));

  MSG message;
  // No TranslateMessage: a posted key must reach the log as exactly the keys that were posted.
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    DispatchMessageW(&message);
  }
  return 0;
}
