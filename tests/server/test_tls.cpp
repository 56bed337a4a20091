// The server and the client over TLS, with a certificate made for the test.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "core/datamodule_datasnap.h"
#include "platform/settingsstore.h"
#include "support/certificate.h"
#include "support/testserver.h"

namespace {

using testsupport::makeCertificate;

void setTlsSettings(bool useTls, const std::string& caFile) {
  RegistryKey key;
  ASSERT_TRUE(key.openKey(dbx::kServerSettingsKey, true));
  key.writeBool("useTLS", useTls);
  key.writeString("caCertificateFile", caFile);
  key.flush();
}

TEST(QvxServerTls, ConnectsOnlyWithTheRightAuthority) {
  QTemporaryDir dir;
  const std::string cert = dir.path().toStdString() + "/server.pem";
  const std::string key = dir.path().toStdString() + "/server.key";
  const std::string otherCert = dir.path().toStdString() + "/other.pem";
  const std::string otherKey = dir.path().toStdString() + "/other.key";
  makeCertificate(cert, key);
  makeCertificate(otherCert, otherKey);

  testsupport::TestServer server;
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
  EXPECT_EQ(module.getLastError().rfind("connectToServer: Unable to connect to Quenlow server ", 0), 0u);

  // Plain HTTP to a TLS server fails too.
  setTlsSettings(false, "");
  EXPECT_FALSE(module.connectToServer(server.host(), server.port()));
}

}  // namespace
