#pragma once
// What the core asks of the front end it runs in: message boxes, file-open dialogs, the
// program's folders, and ending the process.

#include <optional>
#include <string>

namespace orvo::runtime {

// Message box styles, as the Win32 icon flags.
inline constexpr int kIconError = 16;
inline constexpr int kIconWarning = 48;
inline constexpr int kIconInformation = 64;

class Host {
 public:
  virtual ~Host() = default;
  // Shows a message box and returns when the operator has closed it.
  virtual void ShowMessage(const std::string& text, const std::string& title, int style) = 0;
  // A file-open dialog. `filter` is "name|pattern|name|pattern"; nullopt when cancelled.
  virtual std::optional<std::string> ChooseFile(const std::string& initial_folder,
                                                const std::string& filter) = 0;
  // The folder holding the program file, and the process's current directory.
  virtual std::string RunDirectory() = 0;
  virtual std::string CurrentDirectory() = 0;
  // Ends the process at once with `code`; workers are neither stopped nor waited for.
  [[noreturn]] virtual void EndProcess(int code) = 0;
};

// Joins a folder and a file name with the platform's separator (a backslash on Windows).
std::string JoinPath(const std::string& folder, const std::string& name);

}  // namespace orvo::runtime
