#include "scene_window.h"

#include <algorithm>
#include <cstring>

#include "platform/win32/wide.h"

namespace orvo::standin {

namespace {

using Kind = platform::InputEvent::Kind;

// Timers of the scene are looked at this often (real milliseconds).
constexpr UINT kTimerMs = 30;
constexpr UINT_PTR kTimerId = 1;
// How long a closing window shows the desktop's colour before it goes (real milliseconds).
constexpr UINT kClosingMs = 300;
constexpr UINT_PTR kClosingTimerId = 2;

constexpr DWORD kFramedStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
constexpr DWORD kBareStyle = WS_POPUP;

platform::InputEvent Event(Kind kind) {
  platform::InputEvent event;
  event.kind = kind;
  return event;
}

}  // namespace

SceneWindow::SceneWindow(std::unique_ptr<sim::ScenePlayer> player, Clock clock,
                         RequestHandler on_request)
    : player_(std::move(player)), clock_(std::move(clock)), on_request_(std::move(on_request)) {}

SceneWindow::~SceneWindow() {
  if (window_ != nullptr && IsWindow(window_)) {
    SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    DestroyWindow(window_);
  }
}

bool SceneWindow::Create(HINSTANCE instance, const SceneWindowLook& look, int show) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  // No CS_DBLCLKS: the scene tells double clicks by itself, from the times of the presses.
  wc.lpfnWndProc = Proc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  wc.lpszClassName = look.class_name.c_str();
  RegisterClassExW(&wc);

  const DWORD style = look.framed ? kFramedStyle : kBareStyle;
  RECT frame{look.x, look.y, look.x + player_->width(), look.y + player_->height()};
  AdjustWindowRectEx(&frame, style, FALSE, 0);
  frame_ = vision::Image(player_->width(), player_->height());
  player_->Render({0, 0, player_->width() - 1, player_->height() - 1}, frame_, 0, 0);
  drawn_ = Look();
  const DWORD ex_style = look.topmost ? WS_EX_TOPMOST : 0;
  window_ = CreateWindowExW(ex_style, look.class_name.c_str(), look.title.c_str(), style,
                            frame.left, frame.top, frame.right - frame.left,
                            frame.bottom - frame.top, nullptr, nullptr, instance, this);
  if (window_ == nullptr) return false;
  SetTimer(window_, kTimerId, kTimerMs, nullptr);
  ShowWindow(window_, show);
  UpdateWindow(window_);
  return true;
}

LRESULT CALLBACK SceneWindow::Proc(HWND window, UINT message, WPARAM w, LPARAM l) {
  if (message == WM_NCCREATE) {
    auto* self = static_cast<SceneWindow*>(reinterpret_cast<CREATESTRUCTW*>(l)->lpCreateParams);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    self->window_ = window;
  }
  auto* self = reinterpret_cast<SceneWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self == nullptr) return DefWindowProcW(window, message, w, l);
  return self->Handle(message, w, l);
}

LRESULT SceneWindow::Handle(UINT message, WPARAM w, LPARAM l) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(window_, &ps);
      Paint(dc);
      EndPaint(window_, &ps);
      return 0;
    }
    // PrintWindow asks for the client area this way.
    case WM_PRINTCLIENT: Paint(reinterpret_cast<HDC>(w)); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_TIMER:
      if (w == kClosingTimerId) {
        ShowWindow(window_, SW_HIDE);
        DestroyWindow(window_);
      } else if (!closing_) {
        Refresh();
      }
      return 0;
    case WM_MOUSEMOVE: MouseAt(l); return 0;
    case WM_LBUTTONDOWN: MouseAt(l); Deliver(Event(Kind::LeftDown)); return 0;
    case WM_LBUTTONUP: MouseAt(l); Deliver(Event(Kind::LeftUp)); return 0;
    case WM_RBUTTONDOWN: MouseAt(l); Deliver(Event(Kind::RightDown)); return 0;
    case WM_RBUTTONUP: MouseAt(l); Deliver(Event(Kind::RightUp)); return 0;
    case WM_MOUSEWHEEL:
      // The scenes know one wheel direction: towards the user.
      if (GET_WHEEL_DELTA_WPARAM(w) < 0) Deliver(Event(Kind::WheelDown));
      return 0;
    case WM_KEYDOWN:
    case WM_KEYUP: {
      platform::InputEvent event = Event(message == WM_KEYDOWN ? Kind::KeyDown : Kind::KeyUp);
      event.key = static_cast<int>(w);
      Deliver(event);
      return 0;
    }
    case WM_CHAR: TypeCharacters(static_cast<wchar_t>(w)); return 0;
    case WM_DESTROY:
      KillTimer(window_, kTimerId);
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcW(window_, message, w, l);
}

void SceneWindow::MouseAt(LPARAM at) {
  platform::InputEvent event = Event(Kind::MouseMove);
  event.x = static_cast<short>(LOWORD(at));
  event.y = static_cast<short>(HIWORD(at));
  Deliver(event);
}

void SceneWindow::TypeCharacters(wchar_t first) {
  // A typed text arrives as one WM_CHAR per UTF-16 unit; the characters already queued behind
  // this one belong to the same text, which the scene takes as one (a rule may want it whole).
  std::wstring typed(1, first);
  MSG next;
  while (PeekMessageW(&next, window_, WM_CHAR, WM_CHAR, PM_REMOVE))
    typed += static_cast<wchar_t>(next.wParam);
  // Control characters are keys, which the scene has already had as WM_KEYDOWN.
  std::wstring printable;
  for (wchar_t c : typed)
    if (c >= 0x20) printable += c;
  if (printable.empty()) return;
  platform::InputEvent event = Event(Kind::Text);
  event.text = platform::win32::Narrow(printable);
  Deliver(event);
}

void SceneWindow::Deliver(const platform::InputEvent& event) {
  if (closing_) return;
  const sim::SceneRequests requests = player_->Handle(event, clock_());
  Refresh();
  if (requests.launch_client || requests.exit) on_request_(requests);
}

std::string SceneWindow::Look() const {
  std::string look = player_->state() + ":";
  for (const sim::SpriteDef& sprite : player_->scene().sprites)
    look += player_->IsShown(sprite.id) ? '1' : '0';
  return look;
}

void SceneWindow::Refresh() {
  const sim::SceneRequests requests = player_->Advance(clock_());
  // Rendered again only when what it shows changed: the timer looks often.
  if (std::string look = Look(); look != drawn_) {
    player_->Render({0, 0, frame_.width - 1, frame_.height - 1}, frame_, 0, 0);
    drawn_ = std::move(look);
    InvalidateRect(window_, nullptr, FALSE);
  }
  if (requests.launch_client || requests.exit) on_request_(requests);
}

void SceneWindow::Close() {
  if (closing_) return;
  closing_ = true;
  const COLORREF desktop = GetSysColor(COLOR_DESKTOP);
  const std::uint32_t bgra = 0xff000000u | (std::uint32_t(GetRValue(desktop)) << 16) |
                             (std::uint32_t(GetGValue(desktop)) << 8) | GetBValue(desktop);
  std::fill(frame_.pixels.begin(), frame_.pixels.end(), bgra);
  InvalidateRect(window_, nullptr, FALSE);
  UpdateWindow(window_);
  SetTimer(window_, kClosingTimerId, kClosingMs, nullptr);
}

void SceneWindow::Paint(HDC dc) const {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = frame_.stride;
  info.bmiHeader.biHeight = -frame_.height;  // rows from the top
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  SetDIBitsToDevice(dc, 0, 0, static_cast<DWORD>(frame_.width), static_cast<DWORD>(frame_.height),
                    0, 0, 0, static_cast<UINT>(frame_.height), frame_.pixels.data(), &info,
                    DIB_RGB_COLORS);
}

}  // namespace orvo::standin
