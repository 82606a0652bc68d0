// WaitMs on a UI thread with a real message queue: posted messages run inside the wait, nested
// waits work, a wait of 0 leaves the queue alone, and a quit request survives the wait and ends
// it.
#include <gtest/gtest.h>
#include <windows.h>

#include <thread>

#include <chrono>
#include <string>
#include <vector>

#include "ui/win32/message_loop_wait.h"
#include "runtime/wait.h"

namespace orvo::win32_tests {
namespace {

using ui::win32::MessageLoopWait;

constexpr UINT kOuter = WM_APP + 1;  // a handler that waits itself
constexpr UINT kInner = WM_APP + 2;  // a handler that only records
constexpr UINT kWaiting = WM_APP + 3;  // a handler that waits, posting nothing

std::vector<std::string>* journal = nullptr;

LRESULT CALLBACK RecordingProc(HWND window, UINT message, WPARAM w, LPARAM l) {
  if (message == kOuter) {
    journal->push_back("outer begins");
    PostMessageW(window, kInner, 0, 0);
    runtime::WaitMs(30);
    journal->push_back("outer ends");
    return 0;
  }
  if (message == kWaiting) {
    journal->push_back("waiting begins");
    runtime::WaitMs(30);
    journal->push_back("waiting ends");
    return 0;
  }
  if (message == kInner) {
    journal->push_back("inner");
    return 0;
  }
  return DefWindowProcW(window, message, w, l);
}

class MessageLoopWaitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    journal = &entries_;
    WNDCLASSW wc{};
    wc.lpfnWndProc = RecordingProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"OrvoWaitTest";
    RegisterClassW(&wc);
    window_ = CreateWindowExW(0, L"OrvoWaitTest", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                              wc.hInstance, nullptr);
    ASSERT_NE(window_, nullptr);
    runtime::SetUiLoop(&loop_);
  }
  void TearDown() override {
    runtime::SetUiLoop(nullptr);
    DestroyWindow(window_);
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    }
    journal = nullptr;
  }
  bool QueueHolds(UINT message_id) {
    MSG message;
    return PeekMessageW(&message, nullptr, message_id, message_id, PM_NOREMOVE) != FALSE;
  }

  // A grace long enough that no test ever ends its own process after a quit.
  MessageLoopWait loop_{/*closing grace, ms*/ 3600000};
  HWND window_ = nullptr;
  std::vector<std::string> entries_;
};

TEST_F(MessageLoopWaitTest, RunsPostedHandlersNestedInsideTheWait) {
  PostMessageW(window_, kOuter, 0, 0);
  entries_.push_back("wait begins");
  const auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(runtime::WaitMs(60));
  const auto waited = std::chrono::steady_clock::now() - start;
  entries_.push_back("wait ends");
  EXPECT_EQ(entries_, (std::vector<std::string>{"wait begins", "outer begins", "inner",
                                                "outer ends", "wait ends"}));
  EXPECT_GE(waited, std::chrono::milliseconds(50));
}

// The operator clicks a button, then 全部停止 while the first click is still being taken out:
// the second runs inside the first one's wait, not after it.
TEST_F(MessageLoopWaitTest, MessagesQueuedBeforeTheHandlerBeganRunInsideItsWait) {
  PostMessageW(window_, kWaiting, 0, 0);
  PostMessageW(window_, kInner, 0, 0);
  MSG message;
  ASSERT_GT(GetMessageW(&message, nullptr, 0, 0), 0);
  ASSERT_EQ(message.message, kWaiting);
  DispatchMessageW(&message);
  EXPECT_EQ(entries_, (std::vector<std::string>{"waiting begins", "inner", "waiting ends"}));
}

TEST_F(MessageLoopWaitTest, AWaitOfZeroReturnsAtOnceAndLeavesMessagesQueued) {
  PostMessageW(window_, kInner, 0, 0);
  runtime::WaitMs(0);
  // The loop itself, asked for 0 ms, finds its timer due before the queued message.
  loop_.WaitDispatching(0);
  EXPECT_TRUE(entries_.empty());
  EXPECT_TRUE(QueueHolds(kInner));
}

TEST_F(MessageLoopWaitTest, KeepsAQuitRequestForTheOuterLoop) {
  PostQuitMessage(7);
  PostMessageW(window_, kInner, 0, 0);
  runtime::WaitMs(20);
  EXPECT_EQ(entries_, std::vector<std::string>{"inner"});
  MSG message;
  ASSERT_TRUE(PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(message.wParam, 7u);
}

TEST_F(MessageLoopWaitTest, AQuitEndsTheWaitAtOnceAndEveryLaterWaitToo) {
  // The window closed while a handler waits: neither this wait nor the handler's next ones may
  // hold the process (each of them would take an hour, past the test's time limit).
  PostQuitMessage(3);
  runtime::WaitMs(3'600'000);
  runtime::WaitMs(3'600'000);
  MSG message;
  ASSERT_TRUE(PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(message.wParam, 3u);
}

TEST_F(MessageLoopWaitTest, AWorkerThreadWaitDoesNotRunTheUiThreadsMessages) {
  PostMessageW(window_, kInner, 0, 0);
  std::thread worker([] { runtime::WaitMs(20); });
  worker.join();
  EXPECT_TRUE(entries_.empty());
  EXPECT_TRUE(QueueHolds(kInner));
}

}  // namespace
}  // namespace orvo::win32_tests
