/*
 * Turns the server's INI file into a ServerConfig and holds the help text describing that file.
 * loadServerConfig() reads the keys through small helpers for text, paths, booleans and numbers,
 * and stops at the first bad value with an exception. Most defaults come from the ServerConfig
 * initialisers; two paths derive from the storage folder, which is therefore read before them.
 */
#include "server/serverconfig.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>

#include <stdexcept>

namespace qvxserver {
namespace {

// The fallback covers only a missing key. A key with nothing after its equals sign gives an empty
// string, which the callers judge for themselves.
std::string text(const QSettings& s, const char* key, const std::string& fallback = {}) {
  const QVariant v = s.value(QLatin1String(key));
  if (!v.isValid()) return fallback;
  // A value with a comma comes back from QSettings as a list; join it again.
  if (v.typeId() == QMetaType::QStringList) return v.toStringList().join(QLatin1Char(',')).toStdString();
  return v.toString().trimmed().toStdString();
}

std::string path(const QSettings& s, const QDir& base, const char* key, const std::string& fallback = {}) {
  const std::string t = text(s, key, fallback);
  // absoluteFilePath() of an empty name would yield the folder itself, and callers could no longer
  // tell that nothing was set.
  if (t.empty()) return t;
  return QDir::cleanPath(base.absoluteFilePath(QString::fromStdString(t))).toStdString();
}

// Only the listed spellings are taken, so a word such as "on" raises an error instead of silently
// reading as false.
bool boolean(const QSettings& s, const char* key, const std::string& file) {
  const std::string t = text(s, key, "false");
  if (t == "1" || t == "true" || t == "True" || t == "yes") return true;
  if (t == "0" || t == "false" || t == "False" || t == "no" || t.empty()) return false;
  throw std::runtime_error(file + ": " + key + " must be true or false");
}

// A whole number from min to max; the fallback when the key is not set.
std::int64_t number(const QSettings& s, const char* key, std::int64_t fallback, std::int64_t min, std::int64_t max,
                    const std::string& file) {
  // Read without a fallback, so a missing key and an empty one both come out empty and take the
  // default, which is not itself checked against min and max.
  const std::string t = text(s, key);
  if (t.empty()) return fallback;
  bool ok = false;
  const qlonglong v = QString::fromStdString(t).toLongLong(&ok);
  // ok is also false when the digits overflow 64 bits.
  if (!ok || v < min || v > max)
    throw std::runtime_error(file + ": " + key + " must be a whole number from " + std::to_string(min) + " to " +
                             std::to_string(max));
  return v;
}

}  // namespace

ServerConfig loadServerConfig(const std::string& iniPath) {
  const QFileInfo info(QString::fromStdString(iniPath));
  // QSettings treats a missing file as empty settings without reporting an error, so the file is
  // checked first.
  if (!info.isFile() || !info.isReadable())
    throw std::runtime_error("Cannot read the configuration file " + iniPath);
  QSettings s(info.absoluteFilePath(), QSettings::IniFormat);
  if (s.status() != QSettings::NoError) throw std::runtime_error(iniPath + ": not a valid INI file");
  const QDir base = info.absoluteDir();
  ServerConfig c;

  c.listenAddress = text(s, "Server/ListenAddress", c.listenAddress);
  bool ok = false;
  // Parsed here and not through number(), so an empty Port= is an error and does not take the
  // default.
  c.port = QString::fromStdString(text(s, "Server/Port", "214")).toInt(&ok);
  if (!ok || c.port < 0 || c.port > 65535) throw std::runtime_error(iniPath + ": Server/Port must be 0 to 65535");
  c.storageFolder = path(s, base, "Server/StorageFolder");
  if (c.storageFolder.empty()) throw std::runtime_error(iniPath + ": Server/StorageFolder is required");
  // The storage folder is already absolute, so base does not alter the two defaults built on it.
  // With /srv/q/storage the log default /srv/q/storage/../activity.sqlite is cleaned to
  // /srv/q/activity.sqlite.
  c.scriptsFolder = path(s, base, "Server/ScriptsFolder", c.storageFolder + "/Scripts");
  c.activityLogFile = path(s, base, "Server/ActivityLog", c.storageFolder + "/../activity.sqlite");
  c.tlsCertificateFile = path(s, base, "Server/TLSCertificate");
  c.tlsKeyFile = path(s, base, "Server/TLSKey");
  // The two tests differ when exactly one file is set; both or neither is accepted.
  if (c.tlsCertificateFile.empty() != c.tlsKeyFile.empty())
    throw std::runtime_error(iniPath + ": Server/TLSCertificate and Server/TLSKey go together");
  if (!text(s, "Server/ClientKey").empty())
    throw std::runtime_error(iniPath + ": Server/ClientKey would keep the key in the clear; set "
                                       "Server/ClientKeySHA256 to its SHA-256 digest instead");
  // Lowered before the check, so upper-case digits pass and the stored digest has the lower case
  // that ServerConfig promises. An empty digest is left empty.
  c.clientKeyDigest = QString::fromStdString(text(s, "Server/ClientKeySHA256")).toLower().toStdString();
  if (!c.clientKeyDigest.empty() &&
      !QRegularExpression(QStringLiteral("^[0-9a-f]{64}$")).match(QString::fromStdString(c.clientKeyDigest)).hasMatch())
    throw std::runtime_error(iniPath + ": Server/ClientKeySHA256 must be 64 hexadecimal digits");

  // The upper limit also keeps the value within int, so the cast loses nothing; the connection
  // counts below rely on the same.
  c.headerTimeoutSeconds = static_cast<int>(number(s, "Server/HeaderTimeout", c.headerTimeoutSeconds, 1, 3600, iniPath));
  c.bodyTimeoutSeconds = static_cast<int>(number(s, "Server/BodyTimeout", c.bodyTimeoutSeconds, 1, 3600, iniPath));
  c.bodyMinBytesPerSecond = number(s, "Server/BodyMinRate", c.bodyMinBytesPerSecond, 1, 1ll << 40, iniPath);
  c.maxConnections = static_cast<int>(number(s, "Server/MaxConnections", c.maxConnections, 1, 100000, iniPath));
  c.maxConnectionsPerAddress =
      static_cast<int>(number(s, "Server/MaxConnectionsPerAddress", c.maxConnectionsPerAddress, 1, 100000, iniPath));
  // The key counts megabytes and the field bytes: the default is shifted down to 256 to serve as
  // the fallback, and a setting of 10 becomes 10485760. The largest setting, 1 << 20, gives 2^40
  // bytes, which needs the 64-bit type.
  c.maxRequestBytes = number(s, "Server/MaxRequestMB", c.maxRequestBytes >> 20, 1, 1 << 20, iniPath) << 20;
  c.maxBodiesInFlightBytes =
      number(s, "Server/MaxBodiesInFlightMB", c.maxBodiesInFlightBytes >> 20, 1, 1 << 24, iniPath) << 20;

  // Taken as written and not through path(), because Database may be a PostgreSQL name that must
  // not turn into a file path. Missing keys stay empty and are not refused here.
  c.mainDatabase = {text(s, "MainDatabase/Server"), text(s, "MainDatabase/Instance"),
                    text(s, "MainDatabase/Database")};
  c.postcodeEnabled = boolean(s, "PostcodeDatabase/Enabled", iniPath);
  c.postcodeDatabase = {text(s, "PostcodeDatabase/Server"), text(s, "PostcodeDatabase/Instance"),
                        text(s, "PostcodeDatabase/Database")};
  return c;
}

// The defaults in this text are typed by hand and have to change along with ServerConfig:
// BodyMinRate=32768 is its 32 * 1024, and MaxRequestMB=256 its 256ll << 20 bytes.
std::string serverUsageText() {
  return R"(Usage: quenlow-server --config FILE

Runs the application server: it names the main and postcode databases to clients, keeps
the operator activity log, stores files and hands out the organisation's scripts.
Methods are answered at POST /datasnap/rest/TServerModule_QVX/<method>.

Options:
  --config FILE   the INI configuration (required)
  --help          this text

Configuration (relative paths are taken from the configuration file's folder):
  [Server]
  ListenAddress=127.0.0.1        ; loopback unless set otherwise
  Port=214
  StorageFolder=storage          ; required; stored files live below it
  ScriptsFolder=scripts          ; default StorageFolder/Scripts; read only
  ActivityLog=activity.sqlite    ; default beside the storage folder
  TLSCertificate=                ; PEM certificate and key: set both to serve TLS
  TLSKey=
  ClientKeySHA256=               ; SHA-256 of the client key (printf %s KEY | sha256sum):
                                 ; when set, clients must send that key
  HeaderTimeout=5                ; seconds a request's headers may take
  BodyTimeout=10                 ; seconds its body may take, plus one second
  BodyMinRate=32768              ; for each this many bytes of it
  MaxConnections=256             ; open connections in all
  MaxConnectionsPerAddress=32    ; open connections from one client address
  MaxRequestMB=256               ; the largest request; larger ones are refused
  MaxBodiesInFlightMB=1024       ; requests being received at once, in all; beyond: busy

  [MainDatabase]
  Server=localhost
  Instance=SQLITE                ; SQLITE: Database is the file's absolute path
  Database=/srv/quenlow/main.sqlite

  [PostcodeDatabase]
  Enabled=false
  Server=localhost
  Instance=SQLITE
  Database=/srv/quenlow/paf.sqlite

  ; A PostgreSQL database for several workstations: Server is the host, Instance POSTGRES
  ; (or POSTGRES:port), Database the database's name, e.g.
  ;   Server=dbhost
  ;   Instance=POSTGRES:5432
  ;   Database=quenlow
)";
}

}  // namespace qvxserver
