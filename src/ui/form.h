#pragma once
// The model of the main window: every control's state (edit and drop-down texts, check boxes)
// and the roster (rows with a tick and five cells). Workers read ticks and texts and write status
// cells from any thread; views observe changes and redraw on their own thread.

#include <array>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "base/mutex.h"
#include "ui/controls.h"

namespace orvo::ui {

inline constexpr int kRosterColumns = 5;
inline constexpr int kStatusColumn = 4;

struct RosterRow {
  bool ticked = false;
  std::array<std::string, kRosterColumns> cells;
};

// Notified of every change, in the order of the changes, on the thread that made it and while
// the form is locked: an observer copies what it needs and returns at once, and never calls back
// into the form (a view posts itself a message and reads the form on its own thread).
class FormObserver {
 public:
  virtual ~FormObserver() = default;
  virtual void OnRowsCleared() {}
  virtual void OnRowAdded(int /*row*/, const RosterRow& /*contents*/) {}
  virtual void OnCellChanged(int /*row*/, int /*column*/, const std::string& /*text*/) {}
  virtual void OnTickChanged(int /*row*/, bool /*ticked*/) {}
  virtual void OnSelectionChanged(int /*row*/) {}
  // An edit box's or drop-down's text, or a check box's state, changed.
  virtual void OnControlChanged(const std::string& /*name*/) {}
};

class Form {
 public:
  // Every control of the main window, with its initial state.
  Form();

  const std::vector<ControlSpec>& controls() const { return MainWindowControls(); }
  // nullptr when there is no such control.
  const ControlSpec* Find(const std::string& name) const;

  // Edit boxes and drop-down lists: the text shown. Unknown names read as empty.
  std::string Text(const std::string& name) const;
  void SetText(const std::string& name, std::string text);
  // Check boxes.
  bool Checked(const std::string& name) const;
  void SetChecked(const std::string& name, bool checked);

  // The roster. Rows are 0-based (row s−1 is slot s); a row outside the roster reads as
  // unticked with empty cells, and writes to it are ignored.
  int RowCount() const;
  std::vector<RosterRow> Rows() const;
  void ClearRows();
  int AppendRow(const std::array<std::string, kRosterColumns>& cells, bool ticked);
  bool IsTicked(int row) const;
  void SetTicked(int row, bool ticked);
  std::string Cell(int row, int column) const;
  void SetCell(int row, int column, std::string text);
  std::string Status(int row) const { return Cell(row, kStatusColumn); }
  void SetStatus(int row, std::string text) { SetCell(row, kStatusColumn, std::move(text)); }
  // The selected row, −1 when none.
  int SelectedRow() const;
  void SelectRow(int row);

  void AddObserver(FormObserver* observer);
  void RemoveObserver(FormObserver* observer);

 private:
  struct ControlState {
    std::string text;
    bool checked = false;
  };
  template <typename F>
  void Notify(F&& f) REQUIRES(mutex_);

  mutable base::Mutex mutex_;
  std::map<std::string, ControlState> state_ GUARDED_BY(mutex_);
  std::vector<RosterRow> rows_ GUARDED_BY(mutex_);
  int selected_ GUARDED_BY(mutex_) = -1;
  std::vector<FormObserver*> observers_ GUARDED_BY(mutex_);
};

}  // namespace orvo::ui
