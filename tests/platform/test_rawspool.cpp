// The CUPS back-end of the raw spool against a private scheduler: failures carry the
// scheduler's numbers, and a job dropped before it was finished is cancelled, not printed.
#include <gtest/gtest.h>

#include <cups/ipp.h>

#include "platform/cupsspool.h"
#include "support/cupsserver.h"

namespace {

TEST(CupsSpool, NumbersOfFailuresAndADroppedJobCancelled) {
  testsupport::RawListener printer;
  testsupport::CupsServer cups;
  cups.addRawQueue("Till", printer.port());
  rawspool::CupsSpool spool;

  rawspool::OpenFailure failure;
  EXPECT_EQ(spool.open("Nowhere", "Drawer", failure), nullptr);
  EXPECT_EQ(failure.kind, rawspool::OpenFailure::NoSuchQueue);
  EXPECT_EQ(failure.code, static_cast<int>(IPP_STATUS_ERROR_NOT_FOUND));

  {
    auto job = spool.open("Till", "Dropped", failure);
    ASSERT_NE(job, nullptr);
    int code = 0;
    EXPECT_TRUE(job->write("never", 5, code));
  }  // not finished: cancelled
  auto job = spool.open("Till", "Kept", failure);
  ASSERT_NE(job, nullptr);
  int code = 0;
  ASSERT_TRUE(job->write("pa", 2, code));
  ASSERT_TRUE(job->write("id\n", 3, code));
  std::string error;
  EXPECT_TRUE(job->finish(error)) << error;
  job.reset();
  const auto received = printer.waitForJobs(1);
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0], "paid\n");
  const auto jobs = cups.jobs("Till");
  ASSERT_EQ(jobs.size(), 2u);
  EXPECT_EQ(jobs[0].title, "Dropped");

  cups.rejectJobs("Till");
  EXPECT_EQ(spool.open("Till", "Refused", failure), nullptr);
  EXPECT_EQ(failure.kind, rawspool::OpenFailure::CannotStart);
  EXPECT_EQ(failure.code, static_cast<int>(IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS));
}

}  // namespace
