#include "roster/account_file.h"

#include "text/file_io.h"
#include "text/text.h"

namespace orvo::roster {

std::string TooManyAccountsText(std::size_t lines) {
  return "账号文件有 " + std::to_string(lines) + " 个账号，最多只能使用 " +
         std::to_string(kMaxAccounts) + " 个，只加载了前 " + std::to_string(kMaxAccounts) +
         " 个账号。";
}

std::string TooLargeAccountFileText(const std::string& path) {
  return "账号文件“" + path + "”太大（超过 " + std::to_string(kMaxAccountFileBytes >> 20) +
         " MB），不是账号文件，没有加载。";
}

std::string AccountFileText(std::string_view bytes) { return text::FromMarkedOrAnsi(bytes); }

std::vector<std::string> AccountLines(std::string_view text) {
  std::vector<std::string> lines;
  for (std::string& line : text::Split(text, "\n")) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) lines.push_back(std::move(line));
  }
  return lines;
}

std::array<std::string, ui::kRosterColumns> RosterCells(int number,
                                                        const std::vector<std::string>& fields,
                                                        bool masked) {
  return {std::to_string(number), masked ? kMaskText : fields.at(0),
          masked ? kMaskText : kPasswordMask, kMainLineText, kUnboundText};
}

void LoadAccountFile(const runtime::Parts& ctx) {
  const std::string path = ctx.form.Text("编辑框1");
  text::BoundedBytes read = text::ReadFileBytes(path, kMaxAccountFileBytes);
  if (read.too_large)
    ctx.host.ShowMessage(TooLargeAccountFileText(path), kMessageTitle, runtime::kIconInformation);
  const std::string bytes = std::move(read.bytes).value_or(std::string());
  std::vector<std::string> lines = AccountLines(AccountFileText(bytes));
  const std::size_t found = lines.size();
  if (found > static_cast<std::size_t>(kMaxAccounts)) lines.resize(kMaxAccounts);

  ctx.tables.SlotAccounts.Replace(lines);
  ctx.form.ClearRows();
  const bool masked = ctx.form.Checked("选择框2");
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::vector<std::string> fields = text::Split(lines[i], "=");
    if (fields.size() == 1) {
      ctx.host.ShowMessage(kMalformedFileText, kMessageTitle, runtime::kIconInformation);
      ctx.host.EndProcess(0);
    }
    ctx.form.AppendRow(RosterCells(static_cast<int>(i) + 1, fields, masked), true);
  }
  if (found > lines.size())
    ctx.host.ShowMessage(TooManyAccountsText(found), kMessageTitle, runtime::kIconInformation);
}

}  // namespace orvo::roster
