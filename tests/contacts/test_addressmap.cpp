// The map link of an address, opened through the desktop's URL handling: a handler installed for
// http and https records the link instead of a browser opening it. Demo address 9 has the post
// code "QX1 3EF".
#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QObject>
#include <QUrl>

#include <string>
#include <vector>

#include "contacts/addressmap.h"
#include "core/datamodule_sqlserver.h"
#include "core/remoteoptions.h"
#include "support/messageboxrecorder.h"
#include "support/programstate.h"
#include "support/testdatabase.h"

namespace {

class LinkRecorder : public QObject {
  Q_OBJECT
 public:
  std::vector<std::string> links;
 public slots:
  void open(const QUrl& url) { links.push_back(url.toEncoded().toStdString()); }
};

class AddressMapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QDesktopServices::setUrlHandler("http", &recorder, "open");
    QDesktopServices::setUrlHandler("https", &recorder, "open");
    remoteOptions.MapURL = "https://maps.example/maps?f=q&q=<POST_CODE>&z=16";
  }
  void TearDown() override {
    QDesktopServices::unsetUrlHandler("http");
    QDesktopServices::unsetUrlHandler("https");
  }
  void setPostCode(const std::string& postCode) {
    DataModule_SQLServer->RunExecQuery("update addresses set PostCode=? where AddressId=9", {db::Value(postCode)});
  }

  testsupport::ProgramState state;
  testsupport::TestDatabase db{testsupport::TestDatabase::WithDemo};
  testsupport::MessageBoxRecorder boxes;
  LinkRecorder recorder;
};

TEST_F(AddressMapTest, ThePostCodeReachesTheLinkEncoded) {
  struct Case {
    const char* postCode;
    const char* link;
  } cases[] = {
      {"AB1 2CD", "https://maps.example/maps?f=q&q=AB1%202CD&z=16"},
      {"AB1&q=x#y", "https://maps.example/maps?f=q&q=AB1%26q%3Dx%23y&z=16"},
      {"../../etc", "https://maps.example/maps?f=q&q=..%2F..%2Fetc&z=16"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.postCode);
    recorder.links.clear();
    setPostCode(c.postCode);
    openAddressMap(9);
    EXPECT_EQ(recorder.links, std::vector<std::string>{c.link});
  }
  remoteOptions.MapURL = "http://maps.example/<POST_CODE>/<POST_CODE>";
  recorder.links.clear();
  openAddressMap(9);
  EXPECT_EQ(recorder.links, std::vector<std::string>{"http://maps.example/..%2F..%2Fetc/..%2F..%2Fetc"});
  EXPECT_TRUE(boxes.empty());
}

TEST_F(AddressMapTest, ALinkThatIsNotAWebAddressOpensNothing) {
  for (const char* link : {"maps.example/maps?q=<POST_CODE>", "file:///tmp/<POST_CODE>", "file:<POST_CODE>",
                           "xdg-open <POST_CODE>", ""}) {
    SCOPED_TRACE(link);
    boxes.clear();
    remoteOptions.MapURL = link;
    openAddressMap(9);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().caption, "Cannot Display Map");
    EXPECT_EQ(boxes.last().icon, MsgIcon::Error);
    EXPECT_NE(boxes.last().text.find("not a web address"), std::string::npos);
  }
  EXPECT_TRUE(recorder.links.empty());
}

TEST_F(AddressMapTest, AMissingAddressOrPostCodeIsReportedAndNoAddressDoesNothing) {
  openAddressMap(999);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().caption, "Cannot Display Map");
  EXPECT_EQ(boxes.last().text, "Address not found in database.");
  setPostCode("");
  openAddressMap(9);
  ASSERT_EQ(boxes.count(), 2u);
  EXPECT_EQ(boxes.last().text, "No post code");
  openAddressMap(-1);
  openAddressMap(remoteOptions.NoAddressId);
  EXPECT_EQ(boxes.count(), 2u);
  EXPECT_TRUE(recorder.links.empty());
}

TEST_F(AddressMapTest, DirectionsToAPostCodeTakeBothPostCodesEncoded) {
  remoteOptions.MapDirectionsURL = "https://maps.example/dir/<SOURCE_POST_CODE>/<DEST_POST_CODE>?to=<DEST_POST_CODE>";
  sitePostcode = "QX1 1AA";
  openPostCodeDirections("AB1&q=x#y");
  sitePostcode = "../x";
  openPostCodeDirections("QX1 2BD");
  EXPECT_EQ(recorder.links, (std::vector<std::string>{"https://maps.example/dir/QX1%201AA/AB1%26q%3Dx%23y?to=AB1%26q%3Dx%23y",
                                                      "https://maps.example/dir/..%2Fx/QX1%202BD?to=QX1%202BD"}));
  EXPECT_TRUE(boxes.empty());
  // The empty site post code is named before the empty destination.
  sitePostcode.clear();
  openPostCodeDirections("");
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().caption, "Cannot Display Directions");
  EXPECT_EQ(boxes.last().text, "No source post code specified.");
  EXPECT_EQ(recorder.links.size(), 2u);
}

}  // namespace

#include "test_addressmap.moc"
