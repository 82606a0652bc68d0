#include "ui/form.h"

#include <algorithm>

namespace orvo::ui {

Form::Form() {
  for (const ControlSpec& spec : MainWindowControls()) {
    ControlState state;
    switch (spec.kind) {
      case ControlKind::Edit: state.text = spec.caption; break;
      // A drop-down list shows its first item until the operator picks another.
      case ControlKind::DropDown: state.text = spec.items.empty() ? "" : spec.items.front(); break;
      default: break;
    }
    state_.emplace(spec.name, std::move(state));
  }
}

const ControlSpec* Form::Find(const std::string& name) const {
  for (const ControlSpec& spec : MainWindowControls())
    if (spec.name == name) return &spec;
  return nullptr;
}

template <typename F>
void Form::Notify(F&& f) {
  for (FormObserver* observer : observers_) f(*observer);
}

std::string Form::Text(const std::string& name) const {
  base::MutexLock lock(mutex_);
  auto it = state_.find(name);
  return it == state_.end() ? std::string() : it->second.text;
}

void Form::SetText(const std::string& name, std::string text) {
  base::MutexLock lock(mutex_);
  auto it = state_.find(name);
  if (it == state_.end() || it->second.text == text) return;
  it->second.text = std::move(text);
  Notify([&](FormObserver& o) { o.OnControlChanged(name); });
}

bool Form::Checked(const std::string& name) const {
  base::MutexLock lock(mutex_);
  auto it = state_.find(name);
  return it != state_.end() && it->second.checked;
}

void Form::SetChecked(const std::string& name, bool checked) {
  base::MutexLock lock(mutex_);
  auto it = state_.find(name);
  if (it == state_.end() || it->second.checked == checked) return;
  it->second.checked = checked;
  Notify([&](FormObserver& o) { o.OnControlChanged(name); });
}

int Form::RowCount() const {
  base::MutexLock lock(mutex_);
  return static_cast<int>(rows_.size());
}

std::vector<RosterRow> Form::Rows() const {
  base::MutexLock lock(mutex_);
  return rows_;
}

void Form::ClearRows() {
  base::MutexLock lock(mutex_);
  rows_.clear();
  selected_ = -1;
  Notify([&](FormObserver& o) { o.OnRowsCleared(); });
}

int Form::AppendRow(const std::array<std::string, kRosterColumns>& cells, bool ticked) {
  base::MutexLock lock(mutex_);
  rows_.push_back(RosterRow{ticked, cells});
  const int row = static_cast<int>(rows_.size()) - 1;
  const RosterRow& added = rows_.back();
  Notify([&](FormObserver& o) { o.OnRowAdded(row, added); });
  return row;
}

bool Form::IsTicked(int row) const {
  base::MutexLock lock(mutex_);
  return row >= 0 && row < static_cast<int>(rows_.size()) && rows_[row].ticked;
}

void Form::SetTicked(int row, bool ticked) {
  base::MutexLock lock(mutex_);
  if (row < 0 || row >= static_cast<int>(rows_.size()) || rows_[row].ticked == ticked) return;
  rows_[row].ticked = ticked;
  Notify([&](FormObserver& o) { o.OnTickChanged(row, ticked); });
}

std::string Form::Cell(int row, int column) const {
  base::MutexLock lock(mutex_);
  if (row < 0 || row >= static_cast<int>(rows_.size()) || column < 0 || column >= kRosterColumns)
    return {};
  return rows_[row].cells[column];
}

void Form::SetCell(int row, int column, std::string text) {
  base::MutexLock lock(mutex_);
  if (row < 0 || row >= static_cast<int>(rows_.size()) || column < 0 || column >= kRosterColumns)
    return;
  rows_[row].cells[column] = std::move(text);
  const std::string& written = rows_[row].cells[column];
  Notify([&](FormObserver& o) { o.OnCellChanged(row, column, written); });
}

int Form::SelectedRow() const {
  base::MutexLock lock(mutex_);
  return selected_;
}

void Form::SelectRow(int row) {
  base::MutexLock lock(mutex_);
  if (row < -1 || row >= static_cast<int>(rows_.size())) row = -1;
  selected_ = row;
  Notify([&](FormObserver& o) { o.OnSelectionChanged(row); });
}

void Form::AddObserver(FormObserver* observer) {
  base::MutexLock lock(mutex_);
  observers_.push_back(observer);
}

void Form::RemoveObserver(FormObserver* observer) {
  base::MutexLock lock(mutex_);
  observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

}  // namespace orvo::ui
