#pragma once
// The three settings files that keep the two paths and the character-name prefix between runs:
// the whole text of one edit box each, in the ANSI code page, no line end added. A file saved
// with a UTF-8 or UTF-16 byte-order mark is read in that encoding (text::FromMarkedOrAnsi).
//
// A value the operator did not change goes back with exactly the bytes that were read (bytes
// that do not convert from the code page survive the round trip); a file that exists but could
// not be read is left alone unless its box was changed; a changed value that the code page
// cannot hold is said in a message and the old file kept. Files are replaced whole through a
// temporary file, so a failed write leaves the old file as it was, and is said in a message.

#include <array>
#include <optional>
#include <string>

#include "runtime/host.h"
#include "ui/form.h"

namespace orvo::app {

struct SettingsFile {
  const char* file;
  const char* control;
};

// In the order they are read and written.
inline constexpr SettingsFile kSettingsFiles[] = {
    {"账密.ini", "编辑框1"},    // path of the account file
    {"游戏.ini", "编辑框2"},    // path of the game launcher
    {"角色取名.ini", "编辑框28"},  // character-name prefix
};
inline constexpr std::size_t kSettingsFileCount = std::size(kSettingsFiles);

// What each file held when it was read, so that its value can go back unchanged.
struct LoadedSetting {
  std::optional<std::string> bytes;  // nullopt: missing or unreadable
  bool unreadable = false;           // it exists, but its bytes could not be read
  std::string text;                  // what its edit box was given
};
using LoadedSettings = std::array<LoadedSetting, kSettingsFileCount>;

// Puts each file's whole text (from `folder`) into its edit box; a missing or unreadable file
// empties it.
LoadedSettings LoadSettingsFiles(ui::Form& form, const std::string& folder);
// Writes each edit box's whole text into its file in `folder` (see above). The settings are a
// convenience, never a reason to stop: a value that cannot be saved is said through `host`.
void WriteSettingsFiles(const ui::Form& form, const std::string& folder,
                        const LoadedSettings& loaded, runtime::Host& host);

// The messages of a value that was not saved.
std::string UnwritableSettingText(const std::string& file);
std::string FailedSettingWriteText(const std::string& file, const std::string& folder);

}  // namespace orvo::app
