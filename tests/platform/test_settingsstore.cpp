/*
 * Checks that typed values written through one key object are read back through another, that
 * reading a missing value or one of another type throws, and that a missing key is made only when
 * asked for.
 */
#include <gtest/gtest.h>

#include "platform/settingsstore.h"

namespace {

const char* kKey = "\\software\\Test Maker\\Store Test";

TEST(SettingsStore, TypedValuesRoundTripAndWrongTypesFail) {
  {
    RegistryKey key;
    ASSERT_TRUE(key.openKey(kKey, true));
    key.writeInteger("count", -5);
    key.writeBool("flag", true);
    // Equals sign, semicolon, quotes, brackets and backslash all have a meaning in an .ini file,
    // so they must be escaped to come back unchanged.
    key.writeString("name", "a=b; \"c\" [d]\\e");
    key.writeFloat("ratio", 1.25);
    key.writeString("empty", "");
  }
  RegistryKey key;
  ASSERT_TRUE(key.openKey(kKey, false));
  EXPECT_EQ(key.readInteger("count"), -5);
  EXPECT_TRUE(key.readBool("flag"));
  EXPECT_EQ(key.readString("name"), "a=b; \"c\" [d]\\e");
  EXPECT_DOUBLE_EQ(key.readFloat("ratio"), 1.25);
  EXPECT_EQ(key.readString("empty"), "");
  EXPECT_EQ(key.readInteger("COUNT"), -5) << "value names ignore letter case";
  EXPECT_THROW(key.readInteger("name"), RegistryError);
  EXPECT_THROW(key.readString("count"), RegistryError);
  EXPECT_THROW(key.readFloat("missing"), RegistryError);
}

TEST(SettingsStore, OpeningWithoutCreateLeavesAMissingKeyMissing) {
  const std::string path = "\\software\\Test Maker\\Never Made";
  RegistryKey key;
  EXPECT_FALSE(key.openKey(path, false));
  EXPECT_FALSE(RegistryKey::keyExists(path));
  // Creating the sub key also has to make its parent, which was missing just before.
  ASSERT_TRUE(key.openKey(path + "\\Sub Key", true));
  key.closeKey();
  EXPECT_TRUE(RegistryKey::keyExists(path + "\\Sub Key"));
  EXPECT_TRUE(key.openKey(path + "\\Sub Key", false));
  // A key without values still counts as existing.
  EXPECT_TRUE(key.valueNames().empty());
}

}  // namespace
