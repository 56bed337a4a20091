/*
 * Polls a condition every 10 ms against a steady clock, testing it once more at the deadline so
 * that a late success still counts.
 */
#include "support/waits.h"

#include <chrono>
#include <thread>

namespace testsupport {

bool waitUntil(const std::function<bool()>& condition, int timeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    if (condition()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return condition();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

}  // namespace testsupport
