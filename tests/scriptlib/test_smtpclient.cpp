// The SMTP client against a scripted server of the test's own: the dialogue byte for byte,
// every refused reply, replies read whole however they arrive, time-outs and failed connections.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>

#include <chrono>
#include <string>
#include <vector>

#include "scriptlib/smtpclient.h"
#include "support/loopback.h"
#include "support/scriptedlistener.h"

namespace {

using testsupport::ScriptedListener;
using Replies = std::vector<ScriptedListener::Reply>;

// A server that takes everything, offering no STARTTLS.
Replies acceptingServer() {
  return {{"220 scripted.test ESMTP\r\n"},
          {"250-scripted.test\r\n250-AUTH LOGIN PLAIN\r\n250 8BITMIME\r\n"},
          {"334 VXNlcm5hbWU6\r\n"},
          {"334 UGFzc3dvcmQ6\r\n"},
          {"235 2.7.0 Authentication successful\r\n"},
          {"250 2.1.0 Ok\r\n"},
          {"250 2.1.5 Ok\r\n"},
          {"354 End data with <CR><LF>.<CR><LF>\r\n"},
          {"250 2.0.0 Ok: queued\r\n"},
          {"221 2.0.0 Bye\r\n"}};
}

const std::string kGreetingToData =
    "EHLO 127.0.0.1\r\n"
    "AUTH LOGIN\r\n"
    "dXNlcg==\r\n"
    "cGFzcw==\r\n"
    "MAIL FROM:<shop@example.org>\r\n"
    "RCPT TO:<donor@example.org>\r\n"
    "DATA\r\n";

class SmtpClient : public ::testing::Test {
 protected:
  void TearDown() override {
    setSmtpPort(0);
    setSmtpTimeouts(std::chrono::seconds(15), std::chrono::seconds(60));
  }
  bool send(int port, const std::string& body = "Thank you", const std::string& subject = "Your receipt",
            const std::string& senderName = "Ardmere Shop") {
    setSmtpPort(port);
    return sendSmtpEmail("shop@example.org", senderName, "donor@example.org", "127.0.0.1", "user", "pass", subject, body,
                         false);
  }
  // What the server received on its one connection.
  static std::string received(ScriptedListener& server) {
    const std::vector<std::string> connections = server.waitForConnections(1);
    return connections.empty() ? "(no connection ended)" : connections[0];
  }
};

TEST_F(SmtpClient, AServerWithoutStartTlsGetsThePlainDialogue) {
  ScriptedListener server(acceptingServer());
  ASSERT_TRUE(send(server.port(), "Thank you\n.\n..twice\r\nlone\rend", "Your\r\n receipt", "Ardmere\n Shop"))
      << getLastSmtpError();
  EXPECT_EQ(getLastSmtpError(), "");
  // Line breaks leave the headers; the body's lines end in CR LF and its dots are doubled.
  EXPECT_EQ(received(server), kGreetingToData +
                                  "Subject: Your receipt\r\n"
                                  "From: \"Ardmere Shop\" <shop@example.org>\r\n"
                                  "To: donor@example.org\r\n"
                                  "\r\n"
                                  "Thank you\r\n"
                                  "..\r\n"
                                  "...twice\r\n"
                                  "lone\r\n"
                                  "end\r\n"
                                  ".\r\n"
                                  "QUIT\r\n");
}

TEST_F(SmtpClient, RepliesAreReadWholeHoweverTheyArrive) {
  Replies replies = acceptingServer();
  replies[0] = {"22", "0 scripted.test ESMTP\r\n"};
  replies[1] = {"250-scripted.test\r\n250-AUTH", " LOGIN\r\n", "250 8BITMIME\r\n"};
  replies[4] = {"235 2.7.0 Auth", "entication successful\r\n"};
  ScriptedListener server(replies);
  ASSERT_TRUE(send(server.port(), "", "s", "")) << getLastSmtpError();
  EXPECT_EQ(received(server), kGreetingToData + "Subject: s\r\nFrom: shop@example.org\r\nTo: donor@example.org\r\n\r\n\r\n.\r\nQUIT\r\n");
}

// The headers a sender name and a subject give: a quote or a backslash cannot end the name
// (nor add a second mailbox), 8-bit texts go as UTF-8 encoded words.
TEST_F(SmtpClient, SenderNamesAreQuotedAndEightBitHeadersEncoded) {
  struct Case {
    const char* name;
    const char* subject;
    const char* headers;  // Subject and From
  } cases[] = {
      {"Shop\" <evil@example.net>, \"Other", "s",
       "Subject: s\r\nFrom: \"Shop\\\" <evil@example.net>, \\\"Other\" <shop@example.org>\r\n"},
      {"Back\\slash \\\"", "s", "Subject: s\r\nFrom: \"Back\\\\slash \\\\\\\"\" <shop@example.org>\r\n"},
      {"Caf\u00e9 \"Ard\"", "Re\u00e7u \u2014 merci",
       "Subject: =?UTF-8?B?UmXDp3Ug4oCUIG1lcmNp?=\r\nFrom: =?UTF-8?B?Q2Fmw6kgIkFyZCI=?= <shop@example.org>\r\n"},
  };
  for (const Case& c : cases) {
    ScriptedListener server(acceptingServer());
    ASSERT_TRUE(send(server.port(), "", c.subject, c.name)) << getLastSmtpError();
    EXPECT_EQ(received(server), kGreetingToData + c.headers + "To: donor@example.org\r\n\r\n\r\n.\r\nQUIT\r\n") << c.name;
  }

  // A long 8-bit subject: words of at most 75 characters on lines of their own, no character
  // split between two words, the whole text given back by decoding them.
  std::string subject;
  for (int i = 0; i < 20; ++i) subject += "Re\u00e7u n\u00ba " + std::to_string(i) + " \u20ac ";
  ScriptedListener server(acceptingServer());
  ASSERT_TRUE(send(server.port(), "", subject, "")) << getLastSmtpError();
  const std::string bytes = received(server);
  const size_t begin = bytes.find("Subject: ") + 9, end = bytes.find("\r\nFrom: ");
  ASSERT_LT(begin, end);
  std::string decoded;
  size_t words = 0;
  for (size_t at = begin; at < end;) {
    size_t stop = bytes.find("\r\n ", at);
    if (stop == std::string::npos || stop > end) stop = end;
    const std::string word = bytes.substr(at, stop - at);
    ++words;
    EXPECT_LE(word.size(), 75u) << word;
    ASSERT_EQ(word.rfind("=?UTF-8?B?", 0), 0u) << word;
    ASSERT_EQ(word.substr(word.size() - 2), "?=") << word;
    const QByteArray piece = QByteArray::fromBase64(QByteArray::fromStdString(word.substr(10, word.size() - 12)));
    EXPECT_TRUE(QString::fromUtf8(piece).toUtf8() == piece) << "a character split in " << word;
    decoded += piece.toStdString();
    at = stop == end ? end : stop + 3;
  }
  EXPECT_GT(words, 1u);
  EXPECT_EQ(decoded, subject);
}

TEST_F(SmtpClient, HeloWhenEhloIsRefused) {
  Replies replies = acceptingServer();
  replies[1] = {"502 5.5.2 Error: command not recognized\r\n"};
  replies.insert(replies.begin() + 2, {"250 scripted.test\r\n"});
  ScriptedListener server(replies);
  ASSERT_TRUE(send(server.port())) << getLastSmtpError();
  EXPECT_EQ(received(server).rfind("EHLO 127.0.0.1\r\nHELO 127.0.0.1\r\nAUTH LOGIN\r\n", 0), 0u);
}

// The first refused reply ends the send after QUIT and is the last error; nothing after it is
// sent.
TEST_F(SmtpClient, ARefusedReplyEndsTheSend) {
  struct Case {
    const char* name;
    size_t step;  // the reply replaced
    const char* reply;
    const char* sentLast;  // the last command before QUIT
  } cases[] = {
      {"greeting", 0, "554 5.3.2 Not now\r\n", nullptr},
      {"password", 4, "535 5.7.8 Authentication credentials invalid\r\n", "cGFzcw==\r\n"},
      {"sender", 5, "553 5.7.1 Sender address rejected\r\n", "MAIL FROM:<shop@example.org>\r\n"},
      {"recipient", 6, "550 5.1.1 Recipient address rejected: 50% of nothing\r\n", "RCPT TO:<donor@example.org>\r\n"},
      {"data", 7, "451 4.3.0 Try again later\r\n", "DATA\r\n"},
      {"message", 8, "554 5.7.1 Message refused\r\n", ".\r\n"},
  };
  for (const Case& c : cases) {
    Replies replies = acceptingServer();
    replies[c.step] = {c.reply};
    replies.resize(c.step + 1);
    replies.push_back({"221 Bye\r\n"});
    ScriptedListener server(replies);
    EXPECT_FALSE(send(server.port())) << c.name;
    std::string expected = c.reply;
    expected.resize(expected.size() - 2);
    EXPECT_EQ(getLastSmtpError(), expected) << c.name;
    const std::string bytes = received(server);
    const std::string tail = std::string(c.sentLast ? c.sentLast : "") + "QUIT\r\n";
    EXPECT_EQ(bytes.size() >= tail.size() ? bytes.substr(bytes.size() - tail.size()) : bytes, tail) << c.name;
    if (c.step < 8) {
      EXPECT_EQ(bytes.find("Subject:"), std::string::npos) << c.name << ": no message sent";
    }
  }
  // With the end of data refused, the earlier replies are not the error.
  Replies replies = acceptingServer();
  replies[8] = {"554 5.7.1 Spam: %d %s 100%\r\n"};
  ScriptedListener server(replies);
  EXPECT_FALSE(send(server.port()));
  EXPECT_EQ(getLastSmtpError(), "554 5.7.1 Spam: %d %s 100%");
}

TEST_F(SmtpClient, ASilentServerFailsWithinTheTimeOut) {
  setSmtpTimeouts(std::chrono::seconds(2), std::chrono::seconds(2));
  ScriptedListener silent({});
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(send(silent.port()));
  EXPECT_EQ(getLastSmtpError(), "SMTP server did not answer");
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));

  // One that stops answering in the middle of the dialogue.
  Replies replies = acceptingServer();
  replies.resize(3);
  ScriptedListener stopping(replies);
  EXPECT_FALSE(send(stopping.port()));
  EXPECT_EQ(getLastSmtpError(), "SMTP server did not answer");
}

TEST_F(SmtpClient, UnknownHostsAndClosedPortsAreNamed) {
  EXPECT_FALSE(sendSmtpEmail("a@example.org", "", "b@example.org", "no-such-host.invalid", "u", "p", "s", "b", false));
  EXPECT_EQ(getLastSmtpError(), "SMTP server not found!");
  EXPECT_FALSE(send(testsupport::freeLoopbackPort()));
  EXPECT_EQ(getLastSmtpError(), "Error connecting to Server socket!");
  // A send empties the last error first.
  ScriptedListener server(acceptingServer());
  EXPECT_TRUE(send(server.port()));
  EXPECT_EQ(getLastSmtpError(), "");
}

TEST(SmtpBase64, IsStandardAndOneLine) {
  EXPECT_EQ(encodeBase64(""), "");
  EXPECT_EQ(encodeBase64("user"), "dXNlcg==");
  EXPECT_EQ(encodeBase64("pässwörd"), "cMOkc3N3w7ZyZA==");
  EXPECT_EQ(encodeBase64(std::string(100, 'x')).find('\n'), std::string::npos);
}

}  // namespace
