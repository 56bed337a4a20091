#pragma once
// The configuration of quenlow-server, read from an INI file (see docs/server.md).
#include <cstdint>
#include <string>

namespace qvxserver {

// Where a database lives, as the server reports it to clients. For SQLite the instance is
// "SQLITE" and the database the file's absolute path.
struct DatabaseLocation {
  std::string server;
  std::string instance;
  std::string database;
};

struct ServerConfig {
  std::string listenAddress = "127.0.0.1";  // loopback unless set otherwise
  int port = 214;                           // 0 picks a free port (tests)
  std::string storageFolder;                // every stored file lives below it
  std::string scriptsFolder;                // answered to "Scripts\" names; never written
  std::string activityLogFile;              // SQLite file of the activity log
  DatabaseLocation mainDatabase;
  bool postcodeEnabled = false;
  DatabaseLocation postcodeDatabase;
  std::string tlsCertificateFile;           // both set: the server speaks TLS only
  std::string tlsKeyFile;
  // SHA-256 of the client key, 64 lower-case hexadecimal digits; set: every request must
  // present the key. Only the digest is configured, so no file of the server holds the key.
  std::string clientKeyDigest;

  // Clients that send slowly, or hold connections, or send much at once.
  int headerTimeoutSeconds = 5;        // a request's headers must be in within this time
  int bodyTimeoutSeconds = 10;         // its body within this time ...
  std::int64_t bodyMinBytesPerSecond = 32 * 1024;  // ... and a second more for each this many bytes
  int maxConnections = 256;            // open connections in all
  int maxConnectionsPerAddress = 32;   // open connections from one client address
  std::int64_t maxRequestBytes = 256ll << 20;         // the largest body; larger ones are answered 413
  std::int64_t maxBodiesInFlightBytes = 1024ll << 20;  // bodies being received at once; beyond: 503
};

// Reads the INI file. Relative paths are taken from the file's own folder. Throws
// std::runtime_error naming the file and the value when it is missing or wrong.
ServerConfig loadServerConfig(const std::string& iniPath);

// The text --help prints: the options and an example configuration.
std::string serverUsageText();

}  // namespace qvxserver
