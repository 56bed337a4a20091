#include "scriptlib/smtpclient.h"

#include <QByteArray>

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <initializer_list>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

std::string smtpLastError;
int portSetting = 0;
std::chrono::milliseconds connectTimeout{15000};
std::chrono::milliseconds replyTimeout{60000};
std::string extraTrustedCertificates;

const char* const kNoAnswer = "SMTP server did not answer";
// A reply longer than this is not an SMTP reply.
constexpr size_t kMaxReply = 64 * 1024;

// OpenSSL writes to the socket with write(), which raises SIGPIPE when the server has gone; the
// signal is held back while the connection writes, and one that came is taken away.
class SigpipeBlock {
 public:
  SigpipeBlock() {
    sigemptyset(&pipe_);
    sigaddset(&pipe_, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe_, &old_);
  }
  ~SigpipeBlock() {
    sigset_t pending;
    sigpending(&pending);
    if (sigismember(&pending, SIGPIPE)) {
      const timespec none{0, 0};
      sigtimedwait(&pipe_, nullptr, &none);
    }
    pthread_sigmask(SIG_SETMASK, &old_, nullptr);
  }
  SigpipeBlock(const SigpipeBlock&) = delete;
  SigpipeBlock& operator=(const SigpipeBlock&) = delete;

 private:
  sigset_t pipe_;
  sigset_t old_;
};

int smtpPort() {
  if (portSetting != 0) return portSetting;
  const servent* entry = getservbyname("mail", nullptr);
  return entry ? ntohs(static_cast<uint16_t>(entry->s_port)) : 25;
}

// The length of the first whole reply at the start of the text (its last line is one whose
// code is not followed by "-"), or 0 while it is not whole.
size_t wholeReplyLength(const std::string& text) {
  size_t pos = 0;
  for (size_t end; (end = text.find('\n', pos)) != std::string::npos; pos = end + 1)
    if (end - pos < 4 || text[pos + 3] != '-') return end + 1;
  return 0;
}

int replyCode(const std::string& reply) {
  if (reply.size() < 3 || !std::isdigit(static_cast<unsigned char>(reply[0])) ||
      !std::isdigit(static_cast<unsigned char>(reply[1])) || !std::isdigit(static_cast<unsigned char>(reply[2])))
    return 0;
  return (reply[0] - '0') * 100 + (reply[1] - '0') * 10 + (reply[2] - '0');
}

// A reply as the output window shows it: its lines joined by line feeds, no line end after the last.
std::string shownReply(const std::string& reply) {
  std::string out;
  for (size_t i = 0; i < reply.size(); ++i) {
    if (reply[i] == '\r' && i + 1 < reply.size() && reply[i + 1] == '\n') continue;
    out += reply[i];
  }
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out;
}

std::string withoutLineBreaks(std::string text) {
  std::erase_if(text, [](char c) { return c == '\r' || c == '\n'; });
  return text;
}

bool hasEightBitBytes(const std::string& text) {
  for (const char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return true;
  return false;
}

// RFC 2047 encoded words (UTF-8, base64) for a header text with 8-bit bytes: each word at most
// 75 characters and never splitting a character, words folded onto lines of their own.
std::string encodedWords(const std::string& text) {
  constexpr size_t kMaxBytes = 45;  // 60 base64 characters, 75 with "=?UTF-8?B?" and "?="
  std::string out;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = std::min(text.size(), pos + kMaxBytes);
    // Back off to the start of a character (a continuation byte is 10xxxxxx).
    while (end < text.size() && end > pos + 1 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    if (!out.empty()) out += "\r\n ";
    out += "=?UTF-8?B?" + encodeBase64(text.substr(pos, end - pos)) + "?=";
    pos = end;
  }
  return out;
}

// The sender's display name as RFC 5322 writes it: a quoted string with its quotes and
// backslashes escaped, or encoded words when it has 8-bit bytes, so that no name can add a
// mailbox of its own.
std::string displayName(const std::string& name) {
  if (hasEightBitBytes(name)) return encodedWords(name);
  std::string out = "\"";
  for (const char c : name) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

std::string headerText(const std::string& text) { return hasEightBitBytes(text) ? encodedWords(text) : text; }

// Whether an EHLO reply lists the STARTTLS extension.
bool offersStartTls(const std::string& reply) {
  size_t pos = 0;
  while (pos < reply.size()) {
    size_t end = reply.find('\n', pos);
    if (end == std::string::npos) end = reply.size();
    std::string keyword;
    for (size_t i = pos + 4; i < end && !std::isspace(static_cast<unsigned char>(reply[i])); ++i)
      keyword += static_cast<char>(std::toupper(static_cast<unsigned char>(reply[i])));
    if (keyword == "STARTTLS") return true;
    pos = end + 1;
  }
  return false;
}

// The body with every line end made CR LF and a "." put before each line that begins with one,
// so that no line of it can end the message.
std::string dataOfBody(const std::string& body) {
  std::string out;
  out.reserve(body.size() + body.size() / 32 + 8);
  bool lineStart = true;
  for (size_t i = 0; i < body.size(); ++i) {
    const char c = body[i];
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < body.size() && body[i + 1] == '\n') ++i;
      out += "\r\n";
      lineStart = true;
      continue;
    }
    if (lineStart && c == '.') out += '.';
    out += c;
    lineStart = false;
  }
  return out;
}

}  // namespace

class SmtpConnection {
 public:
  SmtpConnection() = default;
  ~SmtpConnection() { close(); }
  SmtpConnection(const SmtpConnection&) = delete;
  SmtpConnection& operator=(const SmtpConnection&) = delete;

  enum class Opened { Yes, NoSocket, Refused, TimedOut };

  Opened open(const sockaddr_in& address) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd_ < 0) return Opened::NoSocket;
    if (::connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) return Opened::Yes;
    if (errno != EINPROGRESS) return Opened::Refused;
    if (!wait(POLLOUT, Clock::now() + connectTimeout)) return Opened::TimedOut;
    int error = 0;
    socklen_t length = sizeof error;
    if (::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0) return Opened::Refused;
    return Opened::Yes;
  }

  // Upgrades the connection; the server's certificate must be trusted and name the server.
  bool startTls(const std::string& serverName, std::string& error) {
    buffer_.clear();  // nothing the server sent before the upgrade counts after it
    ERR_clear_error();
    ctx_ = SSL_CTX_new(TLS_client_method());
    if (!ctx_) {
      error = "Cannot start TLS with the SMTP server";
      return false;
    }
    SSL_CTX_set_min_proto_version(ctx_, TLS1_2_VERSION);
    SSL_CTX_set_default_verify_paths(ctx_);
    if (!extraTrustedCertificates.empty())
      SSL_CTX_load_verify_locations(ctx_, extraTrustedCertificates.c_str(), nullptr);
    SSL_CTX_set_verify(ctx_, SSL_VERIFY_PEER, nullptr);
    ssl_ = SSL_new(ctx_);
    if (!ssl_ || SSL_set_fd(ssl_, fd_) != 1) {
      error = "Cannot start TLS with the SMTP server";
      return false;
    }
    in_addr ip{};
    if (inet_pton(AF_INET, serverName.c_str(), &ip) == 1) {
      X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(ssl_), serverName.c_str());
    } else {
      SSL_set_tlsext_host_name(ssl_, serverName.c_str());
      SSL_set1_host(ssl_, serverName.c_str());
    }
    const Clock::time_point deadline = Clock::now() + replyTimeout;
    for (;;) {
      SigpipeBlock block;
      const int result = SSL_connect(ssl_);
      if (result == 1) return true;
      const int reason = SSL_get_error(ssl_, result);
      if ((reason == SSL_ERROR_WANT_READ || reason == SSL_ERROR_WANT_WRITE) &&
          wait(reason == SSL_ERROR_WANT_READ ? POLLIN : POLLOUT, deadline))
        continue;
      const long verified = SSL_get_verify_result(ssl_);
      if (verified != X509_V_OK)
        error = std::string("The SMTP server's certificate was not accepted: ") + X509_verify_cert_error_string(verified);
      else if (reason == SSL_ERROR_WANT_READ || reason == SSL_ERROR_WANT_WRITE)
        error = kNoAnswer;
      else
        error = "Cannot start TLS with the SMTP server";
      SSL_free(ssl_);
      ssl_ = nullptr;
      return false;
    }
  }

  // False when the text could not be sent in time.
  bool write(const std::string& text) {
    const Clock::time_point deadline = Clock::now() + replyTimeout;
    size_t done = 0;
    while (done < text.size()) {
      const char* data = text.data() + done;
      const size_t left = text.size() - done;
      if (ssl_) {
        SigpipeBlock block;
        const int n = SSL_write(ssl_, data, static_cast<int>(std::min<size_t>(left, 1 << 20)));
        if (n > 0) {
          done += static_cast<size_t>(n);
          continue;
        }
        const int reason = SSL_get_error(ssl_, n);
        if ((reason == SSL_ERROR_WANT_READ || reason == SSL_ERROR_WANT_WRITE) &&
            wait(reason == SSL_ERROR_WANT_READ ? POLLIN : POLLOUT, deadline))
          continue;
        return false;
      }
      const ssize_t n = ::send(fd_, data, left, MSG_NOSIGNAL);
      if (n > 0) {
        done += static_cast<size_t>(n);
        continue;
      }
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) && wait(POLLOUT, deadline)) continue;
      return false;
    }
    return true;
  }

  // The next whole reply; false when none came in time or the server closed the connection.
  bool readReply(std::string& reply) {
    const Clock::time_point deadline = Clock::now() + replyTimeout;
    for (;;) {
      if (const size_t length = wholeReplyLength(buffer_)) {
        reply = buffer_.substr(0, length);
        buffer_.erase(0, length);
        return true;
      }
      if (buffer_.size() > kMaxReply || !receive(deadline)) return false;
    }
  }

  void close() {
    if (ssl_) {
      SigpipeBlock block;
      SSL_shutdown(ssl_);
      SSL_free(ssl_);
      ssl_ = nullptr;
    }
    if (ctx_) {
      SSL_CTX_free(ctx_);
      ctx_ = nullptr;
    }
    if (fd_ >= 0) {
      ::close(fd_);
      fd_ = -1;
    }
  }

 private:
  bool wait(short events, Clock::time_point deadline) {
    for (;;) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (left <= 0) return false;
      pollfd p{fd_, events, 0};
      const int n = ::poll(&p, 1, static_cast<int>(left));
      if (n > 0) return true;
      if (n == 0 || errno != EINTR) return false;
    }
  }

  bool receive(Clock::time_point deadline) {
    char data[4096];
    for (;;) {
      if (ssl_) {
        const int n = SSL_read(ssl_, data, sizeof data);
        if (n > 0) {
          buffer_.append(data, static_cast<size_t>(n));
          return true;
        }
        const int reason = SSL_get_error(ssl_, n);
        if ((reason == SSL_ERROR_WANT_READ || reason == SSL_ERROR_WANT_WRITE) &&
            wait(reason == SSL_ERROR_WANT_READ ? POLLIN : POLLOUT, deadline))
          continue;
        return false;
      }
      const ssize_t n = ::recv(fd_, data, sizeof data, 0);
      if (n > 0) {
        buffer_.append(data, static_cast<size_t>(n));
        return true;
      }
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) && wait(POLLIN, deadline)) continue;
      return false;
    }
  }

  int fd_ = -1;
  SSL_CTX* ctx_ = nullptr;
  SSL* ssl_ = nullptr;
  std::string buffer_;
};

std::string smtpCommand(SmtpConnection& connection, const std::string& text, bool waitForReply) {
  if (!connection.write(text) || !waitForReply) return {};
  std::string reply;
  return connection.readReply(reply) ? reply : std::string();
}

std::string encodeBase64(const std::string& text) {
  return QByteArray(text.data(), static_cast<qsizetype>(text.size())).toBase64().toStdString();
}

std::string getLastSmtpError() { return smtpLastError; }

void setSmtpPort(int port) { portSetting = port; }

void setSmtpTimeouts(std::chrono::milliseconds connect, std::chrono::milliseconds reply) {
  connectTimeout = connect;
  replyTimeout = reply;
}

void setSmtpExtraTrustedCertificates(const std::string& pemFile) { extraTrustedCertificates = pemFile; }

bool sendSmtpEmail(const std::string& senderAddress, const std::string& senderName, const std::string& recipientAddress,
                   const std::string& server, const std::string& user, const std::string& password,
                   const std::string& subject, const std::string& body, bool html) {
  smtpLastError.clear();
  const std::string host = withoutLineBreaks(server);
  const std::string from = withoutLineBreaks(senderAddress);
  const std::string name = withoutLineBreaks(senderName);
  const std::string to = withoutLineBreaks(recipientAddress);

  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (host.empty() || getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || !found) {
    smtpLastError = "SMTP server not found!";
    return false;
  }
  sockaddr_in address{};
  std::memcpy(&address, found->ai_addr, sizeof address);
  freeaddrinfo(found);
  address.sin_port = htons(static_cast<uint16_t>(smtpPort()));

  SmtpConnection connection;
  switch (connection.open(address)) {
    case SmtpConnection::Opened::Yes: break;
    case SmtpConnection::Opened::NoSocket: smtpLastError = "Cannot open mail server socket!"; return false;
    case SmtpConnection::Opened::Refused: smtpLastError = "Error connecting to Server socket!"; return false;
    case SmtpConnection::Opened::TimedOut: smtpLastError = kNoAnswer; return false;
  }

  // One step of the dialogue: the command (none for the greeting) and the reply it needs. A
  // refused reply ends the send after QUIT and becomes the last error.
  std::string reply;
  auto step = [&](const std::string& command, std::initializer_list<int> accepted) {
    if (command.empty()) {
      if (!connection.readReply(reply)) reply.clear();
    } else {
      reply = smtpCommand(connection, command, true);
    }
    if (reply.empty()) {
      smtpLastError = kNoAnswer;
      return false;
    }
    for (int code : accepted)
      if (replyCode(reply) == code) return true;
    smtpLastError = shownReply(reply);
    smtpCommand(connection, "QUIT\r\n", true);
    return false;
  };

  if (!step({}, {220})) return false;
  reply = smtpCommand(connection, "EHLO " + host + "\r\n", true);
  if (reply.empty()) {
    smtpLastError = kNoAnswer;
    return false;
  }
  if (replyCode(reply) != 250) {
    if (!step("HELO " + host + "\r\n", {250})) return false;
  } else if (offersStartTls(reply)) {
    if (!step("STARTTLS\r\n", {220})) return false;
    std::string error;
    if (!connection.startTls(host, error)) {
      smtpLastError = error;
      return false;
    }
    if (!step("EHLO " + host + "\r\n", {250})) return false;
  }
  if (!step("AUTH LOGIN\r\n", {334}) || !step(encodeBase64(user) + "\r\n", {334}) ||
      !step(encodeBase64(password) + "\r\n", {235}))
    return false;
  if (!step("MAIL FROM:<" + from + ">\r\n", {250}) || !step("RCPT TO:<" + to + ">\r\n", {250, 251}) ||
      !step("DATA\r\n", {354}))
    return false;

  std::string message;
  if (html)
    message +=
        "MIME-Version: 1.0\r\n"
        "Content-Transfer-Encoding: 8bit\r\n"
        "Content-Type: text/html; charset=\"UTF-8\"\r\n";
  message += "Subject: " + headerText(withoutLineBreaks(subject)) + "\r\n";
  message += name.empty() ? "From: " + from + "\r\n" : "From: " + displayName(name) + " <" + from + ">\r\n";
  message += "To: " + to + "\r\n\r\n";
  message += dataOfBody(body);
  message += "\r\n.\r\n";
  if (!step(message, {250})) return false;
  smtpCommand(connection, "QUIT\r\n", true);
  return true;
}
