#include "runtime/slot_tables.h"

namespace orvo::runtime {

std::string StatusTable::Get(int index) const {
  if (index < 0 || index >= kSlotCount) return {};
  base::MutexLock lock(mutex_);
  return texts_[static_cast<std::size_t>(index)];
}

void StatusTable::Set(int index, std::string text) {
  if (index < 0 || index >= kSlotCount) return;
  base::MutexLock lock(mutex_);
  texts_[static_cast<std::size_t>(index)] = std::move(text);
}

bool StatusTable::SetUnless(int index, const std::string& guard, std::string text) {
  if (index < 0 || index >= kSlotCount) return false;
  base::MutexLock lock(mutex_);
  std::string& entry = texts_[static_cast<std::size_t>(index)];
  if (entry == guard) return false;
  entry = std::move(text);
  return true;
}

bool StatusTable::Replace(int index, const std::string& expected, std::string text) {
  if (index < 0 || index >= kSlotCount) return false;
  base::MutexLock lock(mutex_);
  std::string& entry = texts_[static_cast<std::size_t>(index)];
  if (entry != expected) return false;
  entry = std::move(text);
  return true;
}

SlotTables::SlotTables(plugin::PluginFactory& factory) {
  // The members above are made in the order of their declaration, which is the creation
  // order; the plugin objects are made here, slot 1 first, then the UI and set-up objects.
  SlotPlugins.reserve(kSlotCount);
  for (int slot = 1; slot <= kSlotCount; ++slot) {
    SlotPlugins.push_back(std::make_unique<PluginObject>(factory, slot));
    SlotPlugins.back()->CreatePluginInstance();
  }
  UiPlugin = std::make_unique<PluginObject>(factory, 0);
  UiPlugin->CreatePluginInstance();
  SetupPlugin = std::make_unique<PluginObject>(factory, 0);
  SetupPlugin->CreatePluginInstance();
}

SlotTables::~SlotTables() {
  // Release order: SecondaryThreads, SlotWindows, SlotStatus, SlotPlugins, WorkerThreads,
  // StatusLock, ClientProcesses, SlotAccounts, UiPlugin, NamePrefix, SetupPlugin, StartDirectory.
  SecondaryThreads.Clear();
  SlotWindows.Clear();
  for (int i = 0; i < kSlotCount; ++i) SlotStatus.Set(i, {});
  for (auto& object : SlotPlugins) object->Release();
  SlotPlugins.clear();
  WorkerThreads.Clear();
  ClientProcesses.Clear();
  SlotAccounts.Clear();
  UiPlugin->Release();
  SetNamePrefix({});
  SetupPlugin->Release();
  SetStartDirectory({});
}

void SlotTables::CheckPluginVersion() {
  if (SetupPlugin->Ver() != plugin::kRequiredVersion) SetupPlugin->CreatePluginInstance();
}

ThreadHandlePtr SlotTables::UnfinishedStopThread() const {
  base::MutexLock lock(stop_thread_mutex_);
  for (const ThreadHandlePtr& thread : stop_threads_)
    if (!thread->finished()) return thread;
  return nullptr;
}
void SlotTables::AddStopThread(ThreadHandlePtr thread) {
  base::MutexLock lock(stop_thread_mutex_);
  std::erase_if(stop_threads_, [](const ThreadHandlePtr& t) { return t->finished(); });
  stop_threads_.push_back(std::move(thread));
}

std::string SlotTables::StartDirectory() const {
  base::MutexLock lock(text_mutex_);
  return start_directory_;
}
void SlotTables::SetStartDirectory(std::string dir) {
  base::MutexLock lock(text_mutex_);
  start_directory_ = std::move(dir);
}
std::string SlotTables::NamePrefix() const {
  base::MutexLock lock(text_mutex_);
  return name_prefix_;
}
void SlotTables::SetNamePrefix(std::string prefix) {
  base::MutexLock lock(text_mutex_);
  name_prefix_ = std::move(prefix);
}

}  // namespace orvo::runtime
