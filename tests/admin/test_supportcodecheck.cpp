// The support staff's settings command, run as the client program with the codes on standard
// input: the file it writes, what it refuses, and the master code compared as a hash.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <sys/stat.h>

#include <string>

#include "admin/adminlogin.h"
#include "admin/supportcodecheck.h"
#include "core/supportcodes.h"
#include "platform/qtext.h"

namespace {

struct CommandRun {
  int exitCode;
  std::string output;  // standard output and error
};

CommandRun setCodes(const std::string& input) {
  QProcess p;
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(QUENLOW_BINARY_DIR "/quenlow", {"--set-support-codes"});
  p.write(input.data(), static_cast<qint64>(input.size()));
  p.closeWriteChannel();
  p.waitForFinished(60000);
  return {p.exitCode(), p.readAll().toStdString()};
}

std::string fileText() {
  QFile f(toQ(supportCodesFilePath()));
  return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
}

class SupportCodesCommand : public ::testing::Test {
 protected:
  void SetUp() override { QFile::remove(toQ(supportCodesFilePath())); }
  void TearDown() override { QFile::remove(toQ(supportCodesFilePath())); }
};

TEST_F(SupportCodesCommand, WritesAHashInAnOwnerOnlyFile) {
  const CommandRun run = setCodes("Zr4tW9q\n41\n");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(run.output.find("Zr4tW9q"), std::string::npos);
  struct stat st {};
  ASSERT_EQ(::stat(supportCodesFilePath().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  struct stat folder {};
  ASSERT_EQ(::stat(fromQ(QFileInfo(toQ(supportCodesFilePath())).absolutePath()).c_str(), &folder), 0);
  EXPECT_EQ(folder.st_mode & 0777, 0700u);
  const std::string text = fileText();
  EXPECT_NE(text.find("pbkdf2-sha256$"), std::string::npos);
  EXPECT_EQ(text.find("Zr4tW9q"), std::string::npos);
  const SupportCodeSettings settings = loadSupportCodeSettings();
  EXPECT_EQ(settings.dailyConstant, 41);
  EXPECT_TRUE(masterSupportCodeMatches("Zr4tW9q"));
  EXPECT_TRUE(masterSupportCodeMatches("zr4tW9q"));
  EXPECT_FALSE(masterSupportCodeMatches("Zr4tw9q"));
  EXPECT_FALSE(masterSupportCodeMatches(""));
}

TEST_F(SupportCodesCommand, RefusesBadInputAndWritesNothing) {
  const char* inputs[] = {"", "Zr4tW9q\n", "short\n41\n", "Zr4tW9q\n12a\n"};
  for (const char* input : inputs) {
    SCOPED_TRACE(input);
    const CommandRun run = setCodes(input);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.output.find("nothing was written"), std::string::npos) << run.output;
    EXPECT_FALSE(QFile::exists(toQ(supportCodesFilePath())));
  }
  // Empty lines leave both unset: no code of either kind matches.
  ASSERT_EQ(setCodes("\n\n").exitCode, 0);
  const SupportCodeSettings settings = loadSupportCodeSettings();
  EXPECT_TRUE(settings.masterCodeHash.empty());
  EXPECT_FALSE(settings.dailyConstant.has_value());
}

TEST_F(SupportCodesCommand, AMasterCodeNotFirstLetterOnlyIsCheckedAsAWhole) {
  // A code starting with a digit has no other case to try.
  ASSERT_TRUE(saveSupportCodeSettings({adminPassword::hashPassword("7abcdeF", 1000), std::nullopt}));
  EXPECT_TRUE(masterSupportCodeMatches("7abcdeF"));
  EXPECT_FALSE(masterSupportCodeMatches("7abcdef"));
  EXPECT_FALSE(masterSupportCodeMatches("7abcdeF "));
}

}  // namespace
