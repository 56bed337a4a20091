// The server and the client over TLS, with a certificate made for the test.
#include <gtest/gtest.h>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <QTemporaryDir>

#include <cstdio>
#include <memory>

#include "core/datamodule_datasnap.h"
#include "platform/settingsstore.h"
#include "support/testserver.h"

namespace {

// A self-signed certificate for 127.0.0.1 and its key, written as PEM files.
void makeCertificate(const std::string& certFile, const std::string& keyFile) {
  std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_EC_gen("P-256"), EVP_PKEY_free);
  ASSERT_TRUE(key);
  std::unique_ptr<X509, decltype(&X509_free)> cert(X509_new(), X509_free);
  X509_set_version(cert.get(), 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), 1);
  X509_gmtime_adj(X509_getm_notBefore(cert.get()), -60);
  X509_gmtime_adj(X509_getm_notAfter(cert.get()), 3600);
  X509_set_pubkey(cert.get(), key.get());
  X509_NAME* name = X509_get_subject_name(cert.get());
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
  X509_set_issuer_name(cert.get(), name);
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, cert.get(), cert.get(), nullptr, nullptr, 0);
  for (const auto& [nid, value] : {std::pair{NID_subject_alt_name, "IP:127.0.0.1"},
                                   std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    ASSERT_NE(ext, nullptr);
    X509_add_ext(cert.get(), ext, -1);
    X509_EXTENSION_free(ext);
  }
  ASSERT_GT(X509_sign(cert.get(), key.get(), EVP_sha256()), 0);
  FILE* f = std::fopen(certFile.c_str(), "w");
  ASSERT_NE(f, nullptr);
  PEM_write_X509(f, cert.get());
  std::fclose(f);
  f = std::fopen(keyFile.c_str(), "w");
  ASSERT_NE(f, nullptr);
  PEM_write_PrivateKey(f, key.get(), nullptr, nullptr, 0, nullptr, nullptr);
  std::fclose(f);
}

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
