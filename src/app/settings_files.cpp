#include "app/settings_files.h"

#include "text/file_io.h"
#include "runtime/host.h"
#include "text/text.h"

namespace orvo::app {

void LoadSettingsFiles(ui::Form& form, const std::string& folder) {
  for (const SettingsFile& s : kSettingsFiles) {
    const std::string bytes = text::ReadFileBytes(runtime::JoinPath(folder, s.file)).value_or(std::string());
    form.SetText(s.control, text::FromAnsi(bytes));
  }
}

void WriteSettingsFiles(const ui::Form& form, const std::string& folder) {
  for (const SettingsFile& s : kSettingsFiles)
    text::WriteFileBytes(runtime::JoinPath(folder, s.file), text::ToAnsi(form.Text(s.control)));
}

}  // namespace orvo::app
