#pragma once
// Waiting for what outside processes do (the private CUPS scheduler, a quenlow-server, worker
// copies of the test program, the PostgreSQL cluster): a test waits for the event itself, up to a
// ceiling generous enough for a machine busy with other builds, never for a fixed time, and says
// what it waited for when the ceiling is reached.
//
//   ASSERT_TRUE(testsupport::waitUntil([&] { return portAnswers(port); }))
//       << "quenlow-server did not answer on port " << port << " within " << testsupport::kOutsideWaitText;
#include <functional>

namespace testsupport {

// The ceiling of every such wait.
constexpr int kOutsideWaitMs = 60000;
constexpr const char* kOutsideWaitText = "60 seconds";

// Polls the condition every few milliseconds until it holds or the time is up; whether it held.
// Qt's events are not processed meanwhile (QTest::qWaitFor does that).
bool waitUntil(const std::function<bool()>& condition, int timeoutMs = kOutsideWaitMs);

}  // namespace testsupport
