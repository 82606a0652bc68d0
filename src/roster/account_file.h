#pragma once
// The account file: one account per line, the account and its password joined by "=", in the
// ANSI code page. LoadAccountFile rebuilds SlotAccounts and the roster from it.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/parts.h"

namespace orvo::roster {

// Texts of the roster and of the operator messages.
inline constexpr const char* kUnboundText = "未绑定";
inline constexpr const char* kMainLineText = "主线";
inline constexpr const char* kMaskText = "我是你爸，千变万化";
inline constexpr const char* kPasswordMask = "******";
inline constexpr const char* kMalformedFileText = "请输入正确的账号密码路径和格式！！";
// Far more than 200 accounts take: a larger file (a picture or an archive chosen by mistake) is
// not read, which would take all the memory of a 32-bit process, and the roster stays empty.
inline constexpr std::uint64_t kMaxAccountFileBytes = 16u << 20;
std::string TooLargeAccountFileText(const std::string& path);
// The title of the roster's message boxes: the main window's.
inline constexpr const char* kMessageTitle = "Orvo专用V1.0";
// No slot table has room for more accounts than this.
inline constexpr int kMaxAccounts = 200;

// "账号文件有 N 个账号，最多只能使用 200 个，只加载了前 200 个账号。"
std::string TooManyAccountsText(std::size_t lines);

// The text of an account file's bytes, as UTF-8 (text::FromMarkedOrAnsi).
std::string AccountFileText(std::string_view bytes);

// The account lines of a file's text: lines end at "\r\n" or a bare "\n" (never keeping a
// trailing "\r"), and empty lines are dropped so that row i and slot i stay the same account.
std::vector<std::string> AccountLines(std::string_view text);

// The cells of the roster row of line `number` (1-based) split into `fields` (at least two).
// The password is never shown: without masking it reads as six asterisks; with masking both
// account and password read as the mask text.
std::array<std::string, ui::kRosterColumns> RosterCells(int number,
                                                        const std::vector<std::string>& fields,
                                                        bool masked);

// Reads the file named in 编辑框1 (missing or unreadable: empty), replaces SlotAccounts, and
// rebuilds the roster: one ticked row per line, status "未绑定". A line with one field shows
// the malformed-file message and ends the process with 0. Only the first 200 lines are served;
// the operator is told when there were more.
void LoadAccountFile(const runtime::Parts& ctx);

}  // namespace orvo::roster
