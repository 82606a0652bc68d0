#pragma once
// The process-wide per-slot tables. Entry s−1 of every table belongs to account slot s (1..200).
// Every table shared between threads synchronises itself: readers never see a half-written
// text, appends from several threads are serialised, and a status entry has a compare-and-set
// for the writes that must never replace "停止".

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "base/mutex.h"
#include "plugin/plugin_object.h"
#include "runtime/stop_protocol.h"
#include "runtime/support_threads.h"
#include "runtime/thread.h"

namespace orvo::runtime {

using plugin::PluginObject;
using plugin::WindowHandle;

inline constexpr int kSlotCount = 200;

// A growable list shared between threads; readers take copies.
template <typename T>
class SharedList {
 public:
  void Clear() {
    base::MutexLock lock(mutex_);
    items_.clear();
  }
  void Append(T item) {
    base::MutexLock lock(mutex_);
    items_.push_back(std::move(item));
  }
  void Replace(std::vector<T> items) {
    base::MutexLock lock(mutex_);
    items_ = std::move(items);
  }
  std::size_t Count() const {
    base::MutexLock lock(mutex_);
    return items_.size();
  }
  // The entry at a 0-based index, or nullopt past the end.
  std::optional<T> At(std::size_t index) const {
    base::MutexLock lock(mutex_);
    if (index >= items_.size()) return std::nullopt;
    return items_[index];
  }
  std::vector<T> Snapshot() const {
    base::MutexLock lock(mutex_);
    return items_;
  }

 private:
  mutable base::Mutex mutex_;
  std::vector<T> items_ GUARDED_BY(mutex_);
};

// The status mirrors: one text per slot, read by workers while the UI and stop threads write.
class StatusTable {
 public:
  // Entry `index` (0-based); indexes outside 0..199 read as empty and ignore writes.
  std::string Get(int index) const;
  void Set(int index, std::string text);
  // Replaces the entry unless it currently reads `guard`; returns whether it was replaced.
  bool SetUnless(int index, const std::string& guard, std::string text);
  // Replaces the entry only while it reads exactly `expected` (the compare-and-set of a relay:
  // a signal that arrived since the caller read the entry is never overwritten); returns whether
  // it was replaced.
  bool Replace(int index, const std::string& expected, std::string text);
  bool IsStopped(int index) const { return Get(index) == kStopText; }

 private:
  mutable base::Mutex mutex_;
  std::array<std::string, kSlotCount> texts_ GUARDED_BY(mutex_);
};

class SlotTables {
 public:
  // CreateSlotTables: makes every table in order; each of the 202 plugin objects runs
  // CreatePluginInstance as it is made (which may install the component and end the process).
  explicit SlotTables(plugin::PluginFactory& factory);
  // ReleaseSlotTables, in its order. Closes no thread handle and stops no worker.
  ~SlotTables();
  SlotTables(const SlotTables&) = delete;
  SlotTables& operator=(const SlotTables&) = delete;

  // CheckPluginVersion: Ver on SetupPlugin; another version makes its instance again.
  void CheckPluginVersion();

  ThreadList SecondaryThreads;
  SharedList<WindowHandle> SlotWindows;
  StatusTable SlotStatus;
  // Entry s−1 is slot s's object; `Plugin(slot)` below reads better in scripts.
  std::vector<std::unique_ptr<PluginObject>> SlotPlugins;
  ThreadList WorkerThreads;
  SharedList<std::uint32_t> ClientProcesses;
  SharedList<std::string> SlotAccounts;
  std::unique_ptr<PluginObject> UiPlugin;
  std::unique_ptr<PluginObject> SetupPlugin;
  // The handles that a later press or login dropped from WorkerThreads and SecondaryThreads
  // while their threads still ran: the stop thread reaches those threads too (run_control.h).
  ThreadList DroppedWorkerThreads;
  ThreadList DroppedSecondaryThreads;
  // The support threads started by workers, by slot and kind (their handles are in
  // WorkerThreads too).
  runtime::SupportThreads SupportThreads;

  // Empties WorkerThreads or SecondaryThreads, keeping the handles of threads still running in
  // the matching list of dropped handles.
  void DropHandles(ThreadList& list) {
    list.DropInto(&list == &SecondaryThreads ? DroppedSecondaryThreads : DroppedWorkerThreads);
  }

  PluginObject& Plugin(int slot) { return *SlotPlugins.at(static_cast<std::size_t>(slot - 1)); }
  // The window of a slot, or 0 when the slot has none.
  WindowHandle Window(int slot) const {
    return slot >= 1 ? SlotWindows.At(static_cast<std::size_t>(slot - 1)).value_or(0) : 0;
  }

  // Whether a one-click login is under way on the UI thread (a click on 一键登录 meanwhile is
  // ignored). While one runs, 全部停止 tells every row to stop.
  bool LoginRunning() const { return login_runs_.load(std::memory_order_acquire) > 0; }
  void LoginStarted() { login_runs_.fetch_add(1, std::memory_order_acq_rel); }
  void LoginEnded() { login_runs_.fetch_sub(1, std::memory_order_acq_rel); }

  // Whether a start button's press is under way on the UI thread (presses too can run nested in
  // one another's waits). While one runs, 全部停止 tells every ticked row to stop: the rows it has
  // marked but not yet started have no worker for the stop thread to find.
  bool PressRunning() const { return press_runs_.load(std::memory_order_acquire) > 0; }
  void PressStarted() { press_runs_.fetch_add(1, std::memory_order_acq_rel); }
  void PressEnded() { press_runs_.fetch_sub(1, std::memory_order_acq_rel); }

  // How many times 全部停止 has been handled (see StopSince).
  std::uint64_t StopCount() const { return stops_.load(std::memory_order_acquire); }
  void CountStop() { stops_.fetch_add(1, std::memory_order_acq_rel); }
  // The threads of 全部停止 (run_control.h: AwaitStopThreads): one still walking, or nullptr.
  // Several may walk at once (a double click), the earlier one scheduled last.
  ThreadHandlePtr UnfinishedStopThread() const;
  void AddStopThread(ThreadHandlePtr thread);

  std::string StartDirectory() const;
  void SetStartDirectory(std::string dir);
  std::string NamePrefix() const;
  void SetNamePrefix(std::string prefix);

 private:
  // Held across a status cell's write and its mirror's, and across every "unless stopped" test
  // and the write it guards. Only the stop protocol's functions take it.
  friend void WriteStatusAlways(const Parts& parts, int slot, const std::string& text);
  friend bool WriteStatusUnlessStopped(const Parts& parts, int slot, const std::string& text);
  friend void WriteStatusAndMirror(const Parts& parts, int slot, const std::string& text);
  friend bool WriteStatusAndMirrorUnlessStopped(const Parts& parts, int slot,
                                                const std::string& text);
  friend void WriteStopAndMirror(const Parts& parts, int slot);
  friend void WriteStopUnlessStopped(const Parts& parts, int slot);
  friend bool SetMirrorUnlessStopped(const Parts& parts, int slot, const std::string& text);
  friend bool ReplaceMirror(const Parts& parts, int slot, const std::string& expected,
                            const std::string& text);
  mutable base::Mutex StatusLock;

  std::atomic<int> login_runs_{0};
  std::atomic<int> press_runs_{0};
  std::atomic<std::uint64_t> stops_{0};
  mutable base::Mutex text_mutex_;
  std::string start_directory_ GUARDED_BY(text_mutex_);
  std::string name_prefix_ GUARDED_BY(text_mutex_);
  mutable base::Mutex stop_thread_mutex_;
  std::vector<ThreadHandlePtr> stop_threads_ GUARDED_BY(stop_thread_mutex_);
};

// Whether 全部停止 was pressed since this was made. A handler on the UI thread (a start press, a
// one-click login) makes one as it starts: the stop runs nested in its waits, and its marks in
// the mirrors do not always last (a worker of an earlier press may write its closing text after
// them, which the stop thread then copies into the mirror).
class StopSince {
 public:
  explicit StopSince(const SlotTables& tables) : tables_(tables), stops_(tables.StopCount()) {}
  bool operator()() const { return tables_.StopCount() != stops_; }

 private:
  const SlotTables& tables_;
  const std::uint64_t stops_;
};

}  // namespace orvo::runtime
