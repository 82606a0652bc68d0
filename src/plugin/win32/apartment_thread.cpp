#include "plugin/win32/apartment_thread.h"

#include <objbase.h>

#include <stdexcept>

namespace orvo::plugin::win32 {

using platform::win32::UniqueHandle;

namespace {

// Waits for `done`, letting messages sent to the calling thread's windows through meanwhile;
// posted messages stay queued for the caller's own loop.
void WaitLettingSentMessagesThrough(HANDLE done) {
  for (;;) {
    const DWORD woke = MsgWaitForMultipleObjects(1, &done, FALSE, INFINITE, QS_SENDMESSAGE);
    if (woke != WAIT_OBJECT_0 + 1) return;
    MSG message;
    PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
  }
}

}  // namespace

ApartmentThread::ApartmentThread()
    : wake_(CreateEventW(nullptr, FALSE, FALSE, nullptr)),
      ready_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
  if (!wake_ || !ready_) throw std::runtime_error("cannot create the apartment's events");
  thread_ = std::thread([this] { Main(); });
  WaitForSingleObject(ready_.get(), INFINITE);
}

ApartmentThread::~ApartmentThread() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  SetEvent(wake_.get());
  if (thread_.joinable()) thread_.join();
}

void ApartmentThread::Main() {
  const HRESULT init = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  com_ready_ = SUCCEEDED(init);
  // The thread's message queue exists before anyone waits on it.
  MSG message;
  PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);
  SetEvent(ready_.get());

  HANDLE wake = wake_.get();
  for (;;) {
    RunQueuedJobs();
    {
      std::lock_guard lock(mutex_);
      if (stopping_ && queue_.empty()) break;
    }
    const DWORD woke = MsgWaitForMultipleObjectsEx(1, &wake, INFINITE, QS_ALLINPUT,
                                                   MWMO_INPUTAVAILABLE);
    if (woke == WAIT_OBJECT_0 + 1) {
      while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
      }
    }
  }
  if (com_ready_) CoUninitialize();
}

void ApartmentThread::RunQueuedJobs() {
  for (;;) {
    Job* job = nullptr;
    {
      std::lock_guard lock(mutex_);
      if (queue_.empty()) return;
      job = queue_.front();
      queue_.pop_front();
    }
    try {
      (*job->work)();
    } catch (const std::exception&) {
      job->error = std::current_exception();
    }
    SetEvent(job->done);
  }
}

void ApartmentThread::Run(const std::function<void()>& job) {
  if (std::this_thread::get_id() == thread_.get_id()) {
    job();
    return;
  }
  // An event per call: a thread-local one would be closed by a destructor that the runtime runs
  // after the thread's storage is gone.
  const UniqueHandle done(CreateEventW(nullptr, FALSE, FALSE, nullptr));
  Job queued{&job, done.get(), nullptr};
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(&queued);
  }
  SetEvent(wake_.get());
  WaitLettingSentMessagesThrough(queued.done);
  if (queued.error) std::rethrow_exception(queued.error);
}

}  // namespace orvo::plugin::win32
