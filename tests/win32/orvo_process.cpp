#include "orvo_process.h"

#include <commctrl.h>

#include "platform/win32/wide.h"
#include "ui/controls.h"
#include "ui/win32/child_controls.h"
#include "ui/win32/main_window.h"

namespace orvo::win32_tests {

using platform::win32::Narrow;
using platform::win32::Wide;

struct OrvoProcess::RemoteBuffer {
  RemoteBuffer(HANDLE process, std::size_t size)
      : process(process),
        address(VirtualAllocEx(process, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE)) {}
  ~RemoteBuffer() {
    if (address) VirtualFreeEx(process, address, 0, MEM_RELEASE);
  }
  void Write(const void* bytes, std::size_t size, std::size_t offset = 0) const {
    WriteProcessMemory(process, static_cast<char*>(address) + offset, bytes, size, nullptr);
  }
  void Read(void* bytes, std::size_t size, std::size_t offset = 0) const {
    ReadProcessMemory(process, static_cast<char*>(address) + offset, bytes, size, nullptr);
  }
  HANDLE process;
  void* address;
};

OrvoProcess::OrvoProcess(const std::wstring& folder, const std::wstring& args, MessageBoxes boxes)
    : folder_(folder) {
  ScopedEnvironment log({{L"ORVO_MESSAGE_LOG", boxes == MessageBoxes::Recorded
                                                   ? std::optional<std::wstring>(folder + L"messages.txt")
                                                   : std::nullopt}});
  child_ = StartChild(L"\"" + ProgramFolder() + L"orvo.exe\" " + args, folder);
}

OrvoProcess::~OrvoProcess() {
  if (child_.process && WaitForSingleObject(child_.process.get(), 0) == WAIT_TIMEOUT) {
    TerminateProcess(child_.process.get(), 1);
    WaitForSingleObject(child_.process.get(), 5000);
  }
}

std::optional<DWORD> OrvoProcess::WaitForExit() { return child_.Wait(); }

std::string OrvoProcess::Messages() const { return ReadFileBytes(folder_ + L"messages.txt"); }

namespace {
struct Search {
  DWORD pid;
  const wchar_t* class_name;
  HWND found;
};

BOOL CALLBACK FindWindowOf(HWND window, LPARAM param) {
  auto* search = reinterpret_cast<Search*>(param);
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  if (pid == search->pid && wcscmp(name, search->class_name) == 0 && IsWindowVisible(window)) {
    search->found = window;
    return FALSE;
  }
  return TRUE;
}

HWND TopLevelWindowOf(DWORD pid, const wchar_t* class_name) {
  Search search{pid, class_name, nullptr};
  EnumWindows(FindWindowOf, reinterpret_cast<LPARAM>(&search));
  return search.found;
}
}  // namespace

HWND OrvoProcess::WaitForMainWindow() {
  WaitUntil([&] {
    main_ = TopLevelWindowOf(child_.pid, ui::win32::kMainWindowClass);
    return main_ != nullptr || WaitForSingleObject(child_.process.get(), 0) == WAIT_OBJECT_0;
  });
  return main_;
}

HWND OrvoProcess::WaitForFileDialog() const {
  HWND dialog = nullptr;
  WaitUntil([&] { return (dialog = TopLevelWindowOf(child_.pid, L"#32770")) != nullptr; });
  return dialog;
}

HWND OrvoProcess::Focus() const {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  if (!main_ || !GetGUIThreadInfo(GetWindowThreadProcessId(main_, nullptr), &info)) return nullptr;
  return info.hwndFocus;
}

HWND OrvoProcess::Control(const std::string& name) const {
  const auto& controls = ui::MainWindowControls();
  for (std::size_t i = 0; i < controls.size(); ++i) {
    if (controls[i].name == name) return GetDlgItem(main_, ui::win32::ControlId(i));
  }
  return nullptr;
}

void OrvoProcess::Click(const std::string& name) const {
  PostMessageW(Control(name), BM_CLICK, 0, 0);
}

void OrvoProcess::ClickAt(HWND window, int x, int y) const {
  PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
  PostMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

int OrvoProcess::RowCount() const {
  return static_cast<int>(SendMessageW(Control(ui::win32::kRosterControlName), LVM_GETITEMCOUNT, 0, 0));
}

bool OrvoProcess::Ticked(int row) const {
  const LRESULT state = SendMessageW(Control(ui::win32::kRosterControlName), LVM_GETITEMSTATE,
                                     static_cast<WPARAM>(row), LVIS_STATEIMAGEMASK);
  return (state & LVIS_STATEIMAGEMASK) == INDEXTOSTATEIMAGEMASK(2);
}

std::string OrvoProcess::Cell(int row, int column) const {
  constexpr int kChars = 512;
  RemoteBuffer remote(child_.process.get(), sizeof(LVITEMW) + kChars * sizeof(wchar_t));
  LVITEMW item{};
  item.iSubItem = column;
  item.cchTextMax = kChars;
  item.pszText = reinterpret_cast<LPWSTR>(static_cast<char*>(remote.address) + sizeof(LVITEMW));
  remote.Write(&item, sizeof item);
  const LRESULT length = SendMessageW(Control(ui::win32::kRosterControlName), LVM_GETITEMTEXTW,
                                      static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(remote.address));
  std::wstring text(static_cast<std::size_t>(length > 0 ? length : 0), L'\0');
  if (length > 0) remote.Read(text.data(), text.size() * sizeof(wchar_t), sizeof(LVITEMW));
  return Narrow(text);
}

RECT OrvoProcess::RowRect(int row) const {
  RemoteBuffer remote(child_.process.get(), sizeof(RECT));
  RECT rect{LVIR_BOUNDS, 0, 0, 0};
  remote.Write(&rect, sizeof rect);
  SendMessageW(Control(ui::win32::kRosterControlName), LVM_GETITEMRECT, static_cast<WPARAM>(row),
               reinterpret_cast<LPARAM>(remote.address));
  remote.Read(&rect, sizeof rect);
  return rect;
}

std::string ToAnsi(const std::wstring& text) {
  const int size = WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string bytes(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size,
                      nullptr, nullptr);
  return bytes;
}

}  // namespace orvo::win32_tests
