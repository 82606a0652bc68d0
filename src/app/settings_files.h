#pragma once
// The three settings files that keep the two paths and the character-name prefix between runs:
// the whole text of one edit box each, in the ANSI code page, no line end added.

#include <string>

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

// Puts each file's whole text (from `folder`) into its edit box; a missing file empties it.
void LoadSettingsFiles(ui::Form& form, const std::string& folder);
// Writes each edit box's whole text into its file in `folder`, replacing it. Failures are not
// reported: the settings are a convenience, never a reason to stop.
void WriteSettingsFiles(const ui::Form& form, const std::string& folder);

}  // namespace orvo::app
