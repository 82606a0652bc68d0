#pragma once
// Inside the vision engine: working memory kept between searches. A search over a whole client
// needs megabytes of ranges; asking the system for fresh pages every time (and clearing them)
// cost more than the search itself. Each search borrows one set of buffers and gives it back;
// a few idle sets are kept, the rest freed, so that a burst of searches on many threads does not
// keep its peak for good.
//
// A pool rather than per-thread buffers: destructors of thread-local objects run after their
// storage is gone in the Windows runtime's threads, which corrupts the heap as a thread ends.

#include <cstddef>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace orvo::vision::detail {

template <class T>
class ScratchPool {
 public:
  // Idle sets kept: about one per core of the machines Orvo runs on.
  static constexpr std::size_t kMaxIdle = 4;

  class Lease {
   public:
    Lease(ScratchPool& pool, std::unique_ptr<T> item) : pool_(&pool), item_(std::move(item)) {}
    Lease(Lease&& other) noexcept : pool_(other.pool_), item_(std::move(other.item_)) {}
    Lease& operator=(Lease&&) = delete;
    Lease(const Lease&) = delete;
    ~Lease() {
      if (item_) pool_->GiveBack(std::move(item_));
    }
    T& operator*() const { return *item_; }
    T* operator->() const { return item_.get(); }

   private:
    ScratchPool* pool_;
    std::unique_ptr<T> item_;
  };

  Lease Borrow() {
    {
      std::lock_guard lock(mutex_);
      if (!idle_.empty()) {
        std::unique_ptr<T> item = std::move(idle_.back());
        idle_.pop_back();
        return Lease(*this, std::move(item));
      }
    }
    return Lease(*this, std::make_unique<T>());
  }

  // The pool of the process, never destroyed: a search may still be running on some thread
  // while the process's statics are torn down.
  static ScratchPool& Shared() {
    static ScratchPool* const pool = new ScratchPool;
    return *pool;
  }

 private:
  void GiveBack(std::unique_ptr<T> item) {
    std::lock_guard lock(mutex_);
    if (idle_.size() < kMaxIdle) idle_.push_back(std::move(item));
  }  // a set not kept is freed here, after the lock

  std::mutex mutex_;
  std::vector<std::unique_ptr<T>> idle_;
};

}  // namespace orvo::vision::detail
