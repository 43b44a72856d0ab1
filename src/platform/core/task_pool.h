#pragma once
#include <cstddef>
#include <functional>
#include <memory>

namespace fm {

// Work spread over the machine's cores, for passes whose pieces read the
// world and write only their own output. A pass is cut into chunks that do
// not depend on the number of threads, so that the outputs, put together
// in chunk order afterwards, are the same with one thread as with eight.
// One pool for the process: the program sets its size from the command
// line; engines made elsewhere (tests, benches) run on one thread unless
// told otherwise.
class TaskPool {
 public:
  static TaskPool& shared();

  // At least 1, at most `max_threads`.
  void set_threads(int threads);
  int threads() const { return threads_; }
  static constexpr int max_threads = 8;
  // The default of the command line: the machine's cores, at most eight.
  static int default_threads();

  // Calls `body(chunk)` once for every chunk in [0, chunks), on the pool's
  // threads; returns when all are done. With one thread they run in order
  // on the caller's.
  void for_each_chunk(size_t chunks, const std::function<void(size_t)>& body);

  // Chunks of `grain` items (the last may be shorter) over `items`.
  static size_t chunks_of(size_t items, size_t grain) { return grain == 0 ? 0 : (items + grain - 1) / grain; }

  TaskPool(const TaskPool&) = delete;
  TaskPool& operator=(const TaskPool&) = delete;
  ~TaskPool();

 private:
  TaskPool();
  struct Arena;
  int threads_ = 1;
  std::unique_ptr<Arena> arena_;
};

}  // namespace fm
