#include "app/settings_files.h"

#include "app/file_io.h"
#include "app/host.h"
#include "text/text.h"

namespace orvo::app {

void LoadSettingsFiles(ui::Form& form, const std::string& folder) {
  for (const SettingsFile& s : kSettingsFiles) {
    const std::string bytes = ReadFileBytes(JoinPath(folder, s.file)).value_or(std::string());
    form.SetText(s.control, text::FromAnsi(bytes));
  }
}

void WriteSettingsFiles(const ui::Form& form, const std::string& folder) {
  for (const SettingsFile& s : kSettingsFiles)
    WriteFileBytes(JoinPath(folder, s.file), text::ToAnsi(form.Text(s.control)));
}

}  // namespace orvo::app
