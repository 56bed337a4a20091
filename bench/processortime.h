#pragma once
// The processor time a run takes on the calling thread, in milliseconds: on a machine shared with
// other work, the time a run waits for a processor is no part of it.
#include <time.h>

#include <functional>

inline double processorMilliseconds(const std::function<void()>& run) {
  timespec start{}, end{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &start);
  run();
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &end);
  return static_cast<double>(end.tv_sec - start.tv_sec) * 1e3 + static_cast<double>(end.tv_nsec - start.tv_nsec) / 1e6;
}
