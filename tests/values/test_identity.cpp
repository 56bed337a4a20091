/*
 * Checks the form of generated GUIDs and of the build timestamp, and the fixed title, version and
 * support-mode values.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>

#include <string>

#include "platform/qtext.h"
#include "values/identity.h"
#include "values/texthelpers.h"

namespace {

TEST(Application, GuidAndBuildTimestampForms) {
  const QRegularExpression guid("^\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}$");
  const std::string a = newGuidString();
  // 32 hex digits, four hyphens and two braces make 38.
  EXPECT_EQ(a.size(), 38u);
  EXPECT_TRUE(guid.match(toQ(a)).hasMatch()) << a;
  EXPECT_NE(a, newGuidString());

  // The day is padded with a space, not a zero, so a single-digit day leaves two spaces after the
  // month.
  const QRegularExpression stamp(
      "^(Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) [ 1-3][0-9] [0-9]{4} [0-2][0-9]:[0-5][0-9]:[0-5][0-9]$");
  EXPECT_TRUE(stamp.match(toQ(getBuildTimestamp())).hasMatch()) << getBuildTimestamp();
}

TEST(Application, Identity) {
  EXPECT_EQ(appTitle, "Quenlow 5");
  EXPECT_EQ(appVersion, "1.02");
  EXPECT_FALSE(appLegalNotice.empty());
  EXPECT_FALSE(supportModeEnabled);
}

}  // namespace
