// The server and the client over TLS, with a certificate made for the test.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QCryptographicHash>
#include <QTemporaryDir>

#include <csignal>

#include "core/datamodule_datasnap.h"
#include "platform/settingsstore.h"
#include "support/certificate.h"
#include "support/testserver.h"

namespace {

using testsupport::makeCertificate;

// Writes the two client settings that the next connectToServer reads. The flush puts them into the
// store at once. They outlast the test, which is why the tests here switch TLS off again at their
// end.
void setTlsSettings(bool useTls, const std::string& caFile) {
  RegistryKey key;
  ASSERT_TRUE(key.openKey(dbx::kServerSettingsKey, true));
  key.writeBool("useTLS", useTls);
  key.writeString("caCertificateFile", caFile);
  key.flush();
}

// One TLS server is tried with three client settings: its own certificate as the authority,
// another certificate, and no TLS. The first connect has to succeed, since otherwise the two
// failures would prove nothing.
TEST(QvxServerTls, ConnectsOnlyWithTheRightAuthority) {
  QTemporaryDir dir;
  const std::string cert = dir.path().toStdString() + "/server.pem";
  const std::string key = dir.path().toStdString() + "/server.key";
  const std::string otherCert = dir.path().toStdString() + "/other.pem";
  const std::string otherKey = dir.path().toStdString() + "/other.key";
  makeCertificate(cert, key);
  makeCertificate(otherCert, otherKey);

  testsupport::TestServer server;
  // The certificate and key are set before start, so the server listens with TLS from its first
  // connection.
  server.config().tlsCertificateFile = cert;
  server.config().tlsKeyFile = key;
  server.setMainDatabase("tlshost", "SQLITE", "/x.sqlite");
  server.start();
  TDataModule_DataSnap module;

  setTlsSettings(true, cert);
  ASSERT_TRUE(module.connectToServer(server.host(), server.port())) << module.getLastError();
  EXPECT_EQ(module.getServerProxy()->getSQLServerName(), "tlshost");

  // A certificate from another authority is not trusted.
  setTlsSettings(true, otherCert);
  EXPECT_FALSE(module.connectToServer(server.host(), server.port()));
  // rfind with position 0 can match only at the start, so this tests the beginning of the text and
  // leaves out the address and port after it.
  EXPECT_EQ(module.getLastError().rfind("connectToServer: Unable to connect to Quenlow server ", 0), 0u);

  // Plain HTTP to a TLS server fails too.
  setTlsSettings(false, "");
  EXPECT_FALSE(module.connectToServer(server.host(), server.port()));
}

TEST(QvxServerTls, UploadsGoInPiecesAndARefusalGivesItsReason) {
  // Writing to a connection that the other side has closed raises SIGPIPE, which ends the process
  // by default. Ignored, it turns into a write error that the client can handle when the server
  // refuses the large upload.
  std::signal(SIGPIPE, SIG_IGN);  // as the program does at its start
  QTemporaryDir dir;
  const std::string cert = dir.path().toStdString() + "/server.pem";
  const std::string key = dir.path().toStdString() + "/server.key";
  makeCertificate(cert, key);
  testsupport::TestServer server;
  server.config().tlsCertificateFile = cert;
  server.config().tlsKeyFile = key;
  server.config().maxRequestBytes = 4 << 20;
  server.setMainDatabase("tlshost", "SQLITE", "/x.sqlite");
  server.start();
  TDataModule_DataSnap module;
  setTlsSettings(true, cert);
  ASSERT_TRUE(module.connectToServer(server.host(), server.port())) << module.getLastError();
  TServerModule_QVXClient* proxy = module.getServerProxy();
  // The client knows the server's limit of 4194304 bytes. The file travels as base64, so 2 MiB
  // grows to about 2.8 million bytes and still fits, while 8 MiB does not.
  EXPECT_EQ(proxy->maxRequestBytes(), 4 << 20);
  auto upload = [proxy](const std::string& name, const QByteArray& bytes) {
    auto* buffer = new QBuffer;
    buffer->setData(bytes);
    buffer->open(QIODevice::ReadOnly);
    const std::string md5 = QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex().toStdString();
    return proxy->uploadFileToStorage(name, buffer, md5);
  };
  QByteArray bytes(2 << 20, Qt::Uninitialized);
  // The second term shifts the pattern by one for each block of 4096 bytes: byte 0 is 0 and byte
  // 4096 is 1. Pieces joined in the wrong order would therefore change the digest, which a plain
  // repeating pattern might not show.
  for (qsizetype i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 + i / 4096);
  EXPECT_TRUE(upload("tls.bin", bytes));
  EXPECT_EQ(proxy->getFileMD5("tls.bin"), QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex().toStdString());
  try {
    upload("over.bin", QByteArray(8 << 20, 'x'));
    ADD_FAILURE() << "a request over the limit was taken";
  } catch (const dbx::TransportError& e) {
    // The caller gets the server's reason and not a text about a broken connection, although the
    // refusal can come while the body is still being sent.
    EXPECT_STREQ(e.what(), "Request too large");
  }
  // After the refusal the same proxy still gets its answers, without a new connectToServer.
  EXPECT_EQ(proxy->getSQLServerName(), "tlshost");
  setTlsSettings(false, "");
}

}  // namespace
