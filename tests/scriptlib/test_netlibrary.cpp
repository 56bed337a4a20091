// The net table: its SMTP settings, e-mail through a real SMTP server that upgrades with
// STARTTLS, the red lines of a failed send, addresses opened by the desktop, and a server script
// that builds a workbook and sends a notice at log-in.
#include <QByteArray>
#include <QDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "core/localoptions.h"
#include "scriptfixture.h"
#include "scriptlib/netlibrary.h"
#include "scriptlib/smtpclient.h"
#include "support/loggedinwindow.h"
#include "support/scriptedlistener.h"
#include "support/smtpserver.h"
#include "support/linkrecorder.h"

namespace {

using scriptTest::Line;
using scriptTest::ScriptLibraryTest;

// Puts the SMTP settings and the client's seams back however a test ends.
struct SmtpSeams {
  // These settings outlive a single test, and a destructor runs even when an ASSERT leaves the
  // test early. Without it the next test would start with the port, certificate and credentials of
  // a server that is gone.
  ~SmtpSeams() {
    clearSmtpServerSettings();
    setSmtpPort(0);
    setSmtpExtraTrustedCertificates("");
    setSmtpTimeouts(std::chrono::seconds(15), std::chrono::seconds(60));
  }
};

class NetTable : public ScriptLibraryTest {
 protected:
  // Sends one message through net.sendEmail; the red lines it wrote.
  std::vector<Line> sendEmail(const std::string& senderName, const std::string& body, bool html) {
    // Earlier lines are cleared, so the result belongs to this one send, and an empty vector means
    // that nothing was reported. The body stands in level-two long brackets and may hold newlines,
    // quotes and "]]"; the sender's name stands in single quotes and must not contain one.
    output.clearLines();
    EXPECT_TRUE(runScriptText("net.sendEmail('shop@example.org', '" + senderName +
                              "', 'donor@example.org', 'Your receipt', [==[" + body + "]==], " +
                              (html ? "true" : "false") + ")"));
    return lines();
  }
  // As a member it outlives the servers that are local to a test body, so the settings are put
  // back after those have stopped.
  SmtpSeams seams;
};

TEST_F(NetTable, WithoutSettingsNothingIsSent) {
  // The listener is there to be left alone: a connection would raise its count, so accepted()
  // staying at 0 proves that no attempt was made.
  testsupport::ScriptedListener server({{"220 scripted.test\r\n"}});
  setSmtpPort(server.port());
  const std::vector<Line> noServer = {{"Cannot send email, no SMTP server set", true}};
  EXPECT_EQ(sendEmail("Shop", "body", false), noServer);
  EXPECT_EQ(server.accepted(), 0);

  // Emptied by a script, and by the host before every reload of the server's scripts.
  ASSERT_TRUE(runScriptText("net.setSmtpServerSettings('127.0.0.1', 'user', 'pass'); net.clearSmtpServerSettings()"));
  EXPECT_EQ(sendEmail("Shop", "body", false), noServer);
  ASSERT_TRUE(runScriptText("net.setSmtpServerSettings('127.0.0.1', 'user', 'pass')"));
  // Reloading drops the settings made just above, so a script that sends mail has to set them
  // again each time it is loaded.
  loadServerScripts();
  EXPECT_EQ(sendEmail("Shop", "body", false), noServer);
  EXPECT_EQ(server.accepted(), 0);

  // Every argument is read, with a server or without.
  EXPECT_TRUE(raisesArgumentError("net.sendEmail('a', 'b', 'c', 'd')", "#5 to 'sendEmail'"));
  EXPECT_TRUE(raisesArgumentError("net.setSmtpServerSettings('a', 'b')", "#3 to 'setSmtpServerSettings'"));
}

TEST_F(NetTable, AFailedSendIsARedLineAsTheServerWroteIt) {
  // Each inner list answers one step in turn: the greeting, the client's hello, the log-in with
  // its two prompts, the refusal and the goodbye. The refusal contains percent signs and format
  // specifiers, which must reach the output as plain text.
  testsupport::ScriptedListener server({{"220 scripted.test\r\n"},
                                        {"250 scripted.test\r\n"},
                                        {"334 VXNlcm5hbWU6\r\n"},
                                        {"334 UGFzc3dvcmQ6\r\n"},
                                        {"535 5.7.8 Bad credentials: 100% wrong %s %d\r\n"},
                                        {"221 Bye\r\n"}});
  setSmtpPort(server.port());
  ASSERT_TRUE(runScriptText("net.setSmtpServerSettings('127.0.0.1', 'user', 'wrong')"));
  // The line is the server's reply without its line ending, and nothing is added to it.
  EXPECT_EQ(sendEmail("Shop", "body", false),
            (std::vector<Line>{{"535 5.7.8 Bad credentials: 100% wrong %s %d", true}}));
  // The send stopped at the refused log-in, before a sender was named.
  EXPECT_EQ(server.waitForConnections(1).at(0).find("MAIL FROM"), std::string::npos);
  // sendEmail returns no value, so a script learns of a failure only through the red line.
  EXPECT_EQ(eval("select('#', net.sendEmail('a', 'b', 'c', 'd', 'e', false))"), "integer:0");
}

TEST_F(NetTable, MessagesReachARealServerOverTls) {
  testsupport::SmtpServer server("shop", "s3cret");
  setSmtpPort(server.port());
  // The server's certificate has to be added to the trusted ones, or the send would end before the
  // log-in, as the next test shows.
  setSmtpExtraTrustedCertificates(server.certificateFile());
  ASSERT_TRUE(runScriptText("net.setSmtpServerSettings('127.0.0.1', 'shop', 's3cret')"));
  // In SMTP a line holding a single dot ends the message, so leading dots are doubled on the way
  // and restored by the server. The lone dot and ".end" must both arrive whole, and each "\n" as
  // "\r\n".
  EXPECT_EQ(sendEmail("Ardmere Shop", "<p>Thank you</p>\n.\n.end", true), std::vector<Line>{});
  // With an empty sender name the From header is the bare address, without quotes or angle
  // brackets. Plain text also goes without the three MIME headers.
  EXPECT_EQ(sendEmail("", "Plain text", false), std::vector<Line>{});
  const std::vector<std::string> messages = server.waitForMessages(2);
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0],
            "MIME-Version: 1.0\r\n"
            "Content-Transfer-Encoding: 8bit\r\n"
            "Content-Type: text/html; charset=\"UTF-8\"\r\n"
            "Subject: Your receipt\r\n"
            "From: \"Ardmere Shop\" <shop@example.org>\r\n"
            "To: donor@example.org\r\n"
            "\r\n"
            "<p>Thank you</p>\r\n"
            ".\r\n"
            ".end\r\n");
  EXPECT_EQ(messages[1],
            "Subject: Your receipt\r\n"
            "From: shop@example.org\r\n"
            "To: donor@example.org\r\n"
            "\r\n"
            "Plain text\r\n");
  // The envelope holds the bare addresses, sender first; the display name appears only in the
  // header.
  EXPECT_EQ(server.envelope(1), "shop@example.org\ndonor@example.org\n");
}

// What the client's upgrade is for: the server takes AUTH only after STARTTLS, and a certificate
// that nothing trusts stops the send before anything is said in the clear.
TEST_F(NetTable, AuthenticationWaitsForTheUpgrade) {
  testsupport::SmtpServer server("shop", "s3cret");
  // The first half speaks to the server over a plain socket, to show that it really refuses an
  // early log-in. Without that, the client's success elsewhere would say nothing about when it
  // authenticates.
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(server.port()));
  ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  // Reads one whole reply, which may have several lines and come in pieces. In SMTP a dash after
  // the code means that more lines follow, and a space marks the last one.
  auto reply = [&] {
    std::string text;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
      // Waiting in steps of 100 ms lets the loop look at its deadline again, so a silent server
      // costs 20 seconds at most.
      pollfd p{fd, POLLIN, 0};
      if (::poll(&p, 1, 100) <= 0) continue;
      char buffer[1024];
      const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
      if (n <= 0) break;
      text.append(buffer, static_cast<size_t>(n));
      // The search starts before the final newline and so finds the end of the line before. In
      // "250-a\r\n250 b\r\n" that is index 6, the last line starts at 7, and the space at index 10
      // ends the reply. The size check keeps that index inside the text.
      const size_t last = text.rfind('\n', text.size() - 2);
      const size_t start = last == std::string::npos ? 0 : last + 1;
      if (text.back() == '\n' && text.size() - start > 3 && text[start + 3] == ' ') break;
    }
    return text;
  };
  EXPECT_EQ(reply().substr(0, 3), "220");
  // MSG_NOSIGNAL turns a closed connection into a failed send instead of a signal that would end
  // the test program. The lengths count the "\r\n".
  ASSERT_GT(::send(fd, "EHLO client\r\n", 13, MSG_NOSIGNAL), 0);
  EXPECT_NE(reply().find("STARTTLS"), std::string::npos);
  ASSERT_GT(::send(fd, "AUTH LOGIN\r\n", 12, MSG_NOSIGNAL), 0);
  // Only the first digit is compared: any 5xx code is a permanent refusal.
  EXPECT_EQ(reply().substr(0, 1), "5") << "refused in the clear";
  ::close(fd);

  // The certificate is deliberately not added to the trusted ones here; the credentials are right,
  // so the certificate alone can stop the send.
  setSmtpPort(server.port());
  ASSERT_TRUE(runScriptText("net.setSmtpServerSettings('127.0.0.1', 'shop', 's3cret')"));
  const std::vector<Line> refused = sendEmail("Shop", "body", false);
  ASSERT_EQ(refused.size(), 1u);
  EXPECT_TRUE(refused[0].red);
  // rfind from position 0 tests for a prefix. What follows it is the detailed reason, which is
  // left open.
  EXPECT_EQ(refused[0].text.rfind("The SMTP server's certificate was not accepted: ", 0), 0u) << refused[0].text;
  EXPECT_EQ(server.envelope(1), "") << "nothing was delivered";
}

TEST_F(NetTable, AddressesOpenOnTheDesktopAndTheServerNameIsTheProfiles) {
  // Both schemes are recorded, so no browser or file manager opens during the test.
  testsupport::LinkRecorder opened({"https", "file"});
  ASSERT_TRUE(runScriptText("net.openUrl('https://example.org/a?b=1&c=\"; rm -rf /')"));
  ASSERT_TRUE(runScriptText("net.openUrl('" + fromQ(QDir::tempPath()) + "')"));
  ASSERT_EQ(opened.links.size(), 2u);
  // The link is parsed back and compared by its parts, so the way it was percent-encoded does not
  // matter. The quote, semicolon and spaces must all still be in the query, which they would not
  // be if a shell had split the line.
  const QUrl web = QUrl::fromEncoded(QByteArray::fromStdString(opened.links[0]));
  EXPECT_EQ(web.scheme(), "https");
  EXPECT_EQ(web.host(), "example.org");
  EXPECT_EQ(web.query(QUrl::FullyDecoded).toStdString(), "b=1&c=\"; rm -rf /");
  // A plain path without a scheme is opened as a file address.
  EXPECT_EQ(QUrl::fromEncoded(QByteArray::fromStdString(opened.links[1])).toLocalFile(), QDir::tempPath());
  EXPECT_EQ(eval("net.getServerName()"), "string:" + getCurrentServerName());
}

// A server script, run at log-in, builds a workbook, saves it in the documents folder and sends a
// notice through the SMTP server it names.
class ServerScript : public testsupport::LoggedInMainWindow {
 protected:
  void SetUp() override {
    // Everything the script relies on is set up before the base SetUp, whose log-in runs it: the
    // folder it saves to, the mail port, the trusted certificate and the script itself.
    QDir().mkpath(QDir::homePath() + "/Documents");
    setSmtpPort(mail.port());
    setSmtpExtraTrustedCertificates(mail.certificateFile());
    // setCell takes the sheet, then the column, then the row: 1, 2, 1 is cell B1. The mail goes to
    // the profile's own server name, where the test's SMTP server has to answer on the port set
    // above.
    server.addScript("returns.lua", R"(
local book = excel.create()
excel.setCell(book, 1, 1, 1, "Item")
excel.setCell(book, 1, 2, 1, "Count")
excel.setCell(book, 1, 1, 2, "Lamps")
excel.setCell(book, 1, 2, 2, "3")
local file = os.getenv("HOME") .. "/Documents/returns.xlsx"
if excel.saveAs(book, file) then app.log("Saved " .. file) end
excel.close(book)
net.setSmtpServerSettings(net.getServerName(), "shop", "s3cret")
net.sendEmail("shop@example.org", "Ardmere Shop", "manager@example.org", "Returns ready",
              "The returns are in " .. file, false)
app.log("Notice sent")
)");
    LoggedInMainWindow::SetUp();
  }

  // Built before SetUp, so the output window already takes the script's log lines and the mail
  // server already has its port.
  TForm_Output output;
  SmtpSeams seams;
  testsupport::SmtpServer mail{"shop", "s3cret"};
};

TEST_F(ServerScript, BuildsAWorkbookAndSendsANotice) {
  const std::string file = fromQ(QDir::homePath()) + "/Documents/returns.xlsx";
  // The test body triggers nothing itself; the message was caused by the log-in in SetUp.
  const std::vector<std::string> messages = mail.waitForMessages(1);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0],
            "Subject: Returns ready\r\n"
            "From: \"Ardmere Shop\" <shop@example.org>\r\n"
            "To: manager@example.org\r\n"
            "\r\n"
            "The returns are in " + file + "\r\n");
  // The count was given as the string "3" but is stored as a number, while the other cells stay
  // text.
  EXPECT_EQ(testsupport::readXlsxIndependently(file),
            (std::vector<std::string>{"sheet Sheet1", "A1\tstr\tItem", "B1\tstr\tCount", "A2\tstr\tLamps", "B2\tint\t3"}));
  const QString shown = output.RichEdit1->toPlainText();
  // The script logs this line only when saveAs returns true, so it also stands for a successful
  // save.
  EXPECT_TRUE(shown.contains(toQ("Saved " + file))) << shown.toStdString();
  EXPECT_TRUE(shown.contains("Notice sent")) << shown.toStdString();
}

}  // namespace
