#include "platform/core/task_pool.h"

#include <tbb/global_control.h>
#include <tbb/parallel_for.h>
#include <tbb/task_arena.h>

#include <algorithm>
#include <new>
#include <thread>

namespace fm {

// The worker threads are waited for when the arena goes, so that none is
// still running while the program ends (the leak checker, among others,
// cannot look at a process whose threads come and go).
struct TaskPool::Arena {
  explicit Arena(int threads) : workers(tbb::attach{}), arena(threads) {}
  ~Arena() {
    arena.terminate();
    tbb::finalize(workers, std::nothrow);
  }
  tbb::task_scheduler_handle workers;
  tbb::task_arena arena;
};

TaskPool& TaskPool::shared() {
  static TaskPool pool;
  return pool;
}

TaskPool::TaskPool() = default;
TaskPool::~TaskPool() { arena_.reset(); }

int TaskPool::default_threads() {
  const unsigned cores = std::thread::hardware_concurrency();
  return std::clamp(static_cast<int>(cores), 1, max_threads);
}

void TaskPool::set_threads(int threads) {
  threads = std::clamp(threads, 1, max_threads);
  if (threads == threads_) return;
  threads_ = threads;
  arena_.reset();
  if (threads_ > 1) arena_ = std::make_unique<Arena>(threads_);
}

void TaskPool::for_each_chunk(size_t chunks, const std::function<void(size_t)>& body) {
  if (!arena_ || chunks <= 1) {
    for (size_t c = 0; c < chunks; ++c) body(c);
    return;
  }
  arena_->arena.execute([&] {
    tbb::parallel_for(tbb::blocked_range<size_t>(0, chunks, 1), [&](const tbb::blocked_range<size_t>& range) {
      for (size_t c = range.begin(); c != range.end(); ++c) body(c);
    });
  });
}

}  // namespace fm
