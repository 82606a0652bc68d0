#include "app/settings_files.h"

#include "text/file_io.h"
#include "text/text.h"
#include "ui/controls.h"

namespace orvo::app {

LoadedSettings LoadSettingsFiles(ui::Form& form, const std::string& folder) {
  LoadedSettings loaded;
  for (std::size_t i = 0; i < kSettingsFileCount; ++i) {
    const std::string path = runtime::JoinPath(folder, kSettingsFiles[i].file);
    LoadedSetting& setting = loaded[i];
    setting.bytes = text::ReadFileBytes(path);
    setting.unreadable = !setting.bytes && text::PathExists(path);
    setting.text = setting.bytes ? text::FromMarkedOrAnsi(*setting.bytes) : std::string();
    form.SetText(kSettingsFiles[i].control, setting.text);
  }
  return loaded;
}

void WriteSettingsFiles(const ui::Form& form, const std::string& folder,
                        const LoadedSettings& loaded, runtime::Host& host) {
  for (std::size_t i = 0; i < kSettingsFileCount; ++i) {
    const SettingsFile& s = kSettingsFiles[i];
    const LoadedSetting& setting = loaded[i];
    const std::string text = form.Text(s.control);
    std::optional<std::string> bytes;
    if (text == setting.text) {
      // Unchanged: what was read goes back as it was; a file that could not be read keeps what
      // it holds rather than being emptied.
      if (setting.unreadable) continue;
      bytes = setting.bytes.value_or(std::string());
    } else {
      bytes = text::ToAnsiExactly(text);
      if (!bytes) {
        host.ShowMessage(UnwritableSettingText(s.file), ui::kMainWindowTitle, runtime::kIconWarning);
        continue;
      }
    }
    if (!text::ReplaceFileBytes(runtime::JoinPath(folder, s.file), *bytes)) {
      host.ShowMessage(FailedSettingWriteText(s.file, folder), ui::kMainWindowTitle,
                       runtime::kIconWarning);
    }
  }
}

std::string UnwritableSettingText(const std::string& file) {
  return "“" + file + "”没有保存：框中有当前代码页写不出的字符，原文件保持不变。";
}

std::string FailedSettingWriteText(const std::string& file, const std::string& folder) {
  return "“" + file + "”没有保存：无法在“" + folder + "”中写入，原文件保持不变。";
}

}  // namespace orvo::app
