// Raw printer jobs through a real CUPS scheduler: a raw queue whose device is a socket on a
// loopback listener standing for a network label printer.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/memoryspool.h"
#include "printing/printraw.h"
#include "support/cupsserver.h"

namespace {

class CupsRawJobs : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    printer = new testsupport::RawListener;
    cups = new testsupport::CupsServer;
    cups->addRawQueue("Labels", printer->port());
  }
  static void TearDownTestSuite() {
    delete cups;
    delete printer;
    cups = nullptr;
    printer = nullptr;
  }
  // The bytes of the first job that reached the printer after the jobs it had received before
  // (counted before that job was sent, since the scheduler may deliver it before Close returns).
  std::string jobAfter(size_t before) {
    const auto all = printer->waitForJobs(before + 1);
    EXPECT_GT(all.size(), before) << "no job reached the printer within " << testsupport::kOutsideWaitText;
    return all.size() > before ? all[before] : std::string();
  }
  static testsupport::RawListener* printer;
  static testsupport::CupsServer* cups;
};
testsupport::RawListener* CupsRawJobs::printer = nullptr;
testsupport::CupsServer* CupsRawJobs::cups = nullptr;

TEST_F(CupsRawJobs, BytesArriveUnchangedJobAfterJob) {
  std::string high;
  for (int c = 0x80; c <= 0xFF; ++c) high += static_cast<char>(c);
  const size_t before = printer->received().size();
  for (int i = 0; i < 5; ++i) {
    PrintRawClass job;
    ASSERT_TRUE(job.Open("Labels", "Label " + std::to_string(i))) << job.GetLastError();
    EXPECT_EQ(job.WriteLine("N"), 2);
    const std::string text = "A50,0,0,1,1,1,N,\"\xA3" "1.50 caf\xE9\"";
    EXPECT_EQ(job.WriteLine(text), static_cast<int>(text.size()) + 1);
    EXPECT_EQ(job.WriteLine(high), 129);
    EXPECT_EQ(job.write(std::string("P1\r\n\0\x1B", 6)), 6);
    job.Close();
  }
  const auto all = printer->waitForJobs(before + 5);
  ASSERT_EQ(all.size(), before + 5);
  for (size_t i = before; i < all.size(); ++i)
    EXPECT_EQ(all[i], "N\nA50,0,0,1,1,1,N,\"\xA3" "1.50 caf\xE9\"\n" + high + "\n" +
                          std::string("P1\r\n\0\x1B", 6));
}

TEST_F(CupsRawJobs, LineLengthLimitAndEmptyLine) {
  const size_t before = printer->received().size();
  PrintRawClass job;
  ASSERT_TRUE(job.Open("Labels", "Long lines")) << job.GetLastError();
  EXPECT_EQ(job.WriteLine(std::string(4094, 'x')), 4095);
  EXPECT_EQ(job.WriteLine(std::string(4095, 'y')), -1);
  EXPECT_EQ(job.GetLastError(), "PrintRawClass::WriteLine failed: Line too long");
  EXPECT_EQ(job.WriteLine(""), 1);
  // The text ends at its first zero byte.
  EXPECT_EQ(job.WriteLine(std::string("ab\0cd", 5)), 3);
  job.Close();
  EXPECT_EQ(jobAfter(before), std::string(4094, 'x') + "\n\nab\n");
}

TEST_F(CupsRawJobs, CloseTwiceEndsOneJobNamedAfterTheDocument) {
  const size_t jobsBefore = cups->jobs("Labels").size();
  const size_t before = printer->received().size();
  {
    PrintRawClass job;
    ASSERT_TRUE(job.Open("Labels", "Item label 10042 caf\xC3\xA9"));
    EXPECT_TRUE(job.opened());
    job.WriteLine("once");
    job.Close();
    EXPECT_FALSE(job.opened());
    job.Close();
  }  // and the destructor after Close
  EXPECT_EQ(jobAfter(before), "once\n");
  const auto jobs = cups->jobs("Labels");
  ASSERT_EQ(jobs.size(), jobsBefore + 1);
  EXPECT_EQ(jobs.back().title, "Item label 10042 caf\xC3\xA9");
}

TEST_F(CupsRawJobs, TheDestructorEndsAJobLeftOpen) {
  const size_t before = printer->received().size();
  {
    PrintRawClass job;
    ASSERT_TRUE(job.Open("Labels", "Cash drawer"));
    EXPECT_EQ(job.write("\x1Bp\x00\x19\xFA", 5), 5);
  }
  EXPECT_EQ(jobAfter(before), std::string("\x1Bp\x00\x19\xFA", 5));
}

TEST_F(CupsRawJobs, UnknownQueueAndRejectingQueue) {
  PrintRawClass job;
  EXPECT_FALSE(job.Open("No Such Printer", "Label"));
  EXPECT_EQ(job.GetLastError(), "Unable to open specified printer");
  EXPECT_FALSE(job.opened());
  EXPECT_EQ(job.WriteLine("x"), -1);
  EXPECT_FALSE(job.Open("", "Label"));
  EXPECT_EQ(job.GetLastError(), "Unable to open specified printer");

  cups->addRawQueue("Refusing", printer->port());
  cups->rejectJobs("Refusing");
  EXPECT_FALSE(job.Open("Refusing", "Label"));
  const std::string prefix = "Unable to start print job, code ";
  ASSERT_EQ(job.GetLastError().substr(0, prefix.size()), prefix) << job.GetLastError();
  EXPECT_GT(std::stoi(job.GetLastError().substr(prefix.size())), 0);
  EXPECT_FALSE(job.opened());
  // A later Open starts with an empty last error.
  const size_t before = printer->received().size();
  ASSERT_TRUE(job.Open("Labels", "After"));
  EXPECT_EQ(job.GetLastError(), "");
  job.WriteLine("after");
  job.Close();
  EXPECT_EQ(jobAfter(before), "after\n");
}

// The scheduler refuses a job at its end when its queue went while the bytes were being sent:
// Close reports it, and nothing reaches the printer.
TEST_F(CupsRawJobs, AJobRefusedAtItsEndIsReported) {
  cups->addRawQueue("Vanishing", printer->port());
  const size_t before = printer->received().size();
  PrintRawClass job;
  ASSERT_TRUE(job.Open("Vanishing", "Sold label")) << job.GetLastError();
  EXPECT_EQ(job.WriteLine("never printed"), 14);
  cups->deleteQueue("Vanishing");
  EXPECT_FALSE(job.Close());
  const std::string prefix = "Unable to end print job: ";
  ASSERT_EQ(job.GetLastError().substr(0, prefix.size()), prefix) << job.GetLastError();
  EXPECT_GT(job.GetLastError().size(), prefix.size()) << "the scheduler's reason follows";
  EXPECT_FALSE(job.opened());
  EXPECT_TRUE(job.Close()) << "nothing is open any more";

  // The next job on a queue that is there prints, and it is the only one that arrives.
  ASSERT_TRUE(job.Open("Labels", "After the refusal"));
  job.WriteLine("printed");
  EXPECT_TRUE(job.Close()) << job.GetLastError();
  EXPECT_EQ(jobAfter(before), "printed\n");
  EXPECT_EQ(printer->received().size(), before + 1);
}

// Failures that a scheduler gives only with some set-up: a refusal for lack of rights and a
// refused write, on the in-memory spool.
TEST(RawJobFailures, AccessDeniedAndRefusedWrite) {
  rawspool::MemorySpool spool({"Till", "Locked"});
  spool.denyAccess("Locked");
  PrintRawClass job;
  EXPECT_FALSE(job.Open("Locked", "Drawer"));
  EXPECT_EQ(job.GetLastError(), "Unable to open specified printer, access is denied");

  ASSERT_TRUE(job.Open("Till", "Drawer"));
  spool.failWrites(1030);
  EXPECT_EQ(job.WriteLine("x"), -1);
  EXPECT_EQ(job.GetLastError(), "PrintRawClass::WriteLine failed: Code 1030");
  EXPECT_EQ(job.write("\x1B", 1), -1);
  EXPECT_EQ(job.GetLastError(), "PrintRawClass::WriteLine failed: Code 1030");
  spool.failWrites(0);
  EXPECT_EQ(job.WriteLine("y"), 2);
  job.Close();
  ASSERT_EQ(spool.jobs().size(), 1u);
  EXPECT_EQ(spool.jobs()[0].bytes, "y\n");
  EXPECT_TRUE(spool.jobs()[0].finished);
}

}  // namespace
