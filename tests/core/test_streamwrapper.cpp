// The stream wrapper the upload hands over, and the proxy's refusal of a missing connection.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <stdexcept>

#include "core/servermodule_qvxclient.h"
#include "core/streamwrapper.h"

namespace {

TEST(StreamWrapper, ForwardsToTheInnerStream) {
  auto* inner = new QBuffer;
  inner->setData("0123456789");
  inner->open(QIODevice::ReadWrite);
  streamWrapper::StreamWrapper w(inner);
  EXPECT_EQ(w.size(), 10);
  EXPECT_TRUE(w.seek(4));
  EXPECT_EQ(inner->pos(), 4);
  EXPECT_EQ(w.read(3), QByteArray("456"));
  EXPECT_TRUE(w.seek(10));
  EXPECT_EQ(w.write("ab"), 2);
  EXPECT_EQ(inner->data(), QByteArray("0123456789ab"));
  EXPECT_EQ(w.size(), 12);
}

TEST(StreamWrapper, FreeInnerStreamClosesTheFileAtOnce) {
  QTemporaryDir dir;
  const QString path = dir.path() + "/upload.bin";
  {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("old");
  }
  auto* file = new QFile(path);
  ASSERT_TRUE(file->open(QIODevice::ReadOnly));
  auto* w = new streamWrapper::StreamWrapper(file);
  EXPECT_EQ(w->readAll(), QByteArray("old"));
  w->freeInnerStream();
  w->freeInnerStream();  // a second time does nothing
  EXPECT_EQ(w->innerStream(), nullptr);
  EXPECT_EQ(w->size(), 0);
  EXPECT_FALSE(w->isOpen());

  // The file can be rewritten while the wrapper still exists; freeing it later leaves the file.
  {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("new");
  }
  delete w;
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray("new"));
}

TEST(ServerProxy, RefusesAMissingConnection) {
  try {
    TServerModule_QVXClient proxy(nullptr);
    ADD_FAILURE() << "made a proxy without a connection";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "Connection cannot be nil.  Make sure the connection has been opened.");
  }
}

}  // namespace
