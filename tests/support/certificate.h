#pragma once
// A self-signed certificate for 127.0.0.1 (its own authority, the address as its subject's
// alternative name) and its key, written as PEM files, for the tests' TLS servers.
#include <string>

namespace testsupport {

// Records a test failure when they cannot be made.
void makeCertificate(const std::string& certFile, const std::string& keyFile);

}  // namespace testsupport
