#pragma once
// The SMTP client behind net.sendEmail: one message to one recipient per connection, over a
// POSIX socket, upgraded with STARTTLS (OpenSSL, the server's certificate checked against the
// system's trust store and the server's name) whenever the server offers it, then AUTH LOGIN,
// the envelope and the message. Every reply is read whole (all lines of a multi-line reply,
// however the network splits it) and checked; the first one refused ends the send after QUIT,
// and becomes the last error. Connecting and every reply have a time-out.
//
// Runs on the GUI thread and blocks it while it talks to the server.
#include <chrono>
#include <string>

// Sends the message; false, with the reason in getLastSmtpError(), when the server did not
// take it. Carriage returns and line feeds are removed from the server name, the addresses,
// the sender name and the subject; the body's line ends become CR LF and its lines that begin
// with "." get a second one. The sender name is a quoted string (its quotes and backslashes
// escaped); a name or subject with 8-bit bytes is sent as UTF-8 encoded words (RFC 2047).
// With html the message says it is UTF-8 HTML.
bool sendSmtpEmail(const std::string& senderAddress, const std::string& senderName, const std::string& recipientAddress,
                   const std::string& server, const std::string& user, const std::string& password,
                   const std::string& subject, const std::string& body, bool html);
// The reason of the last send that failed; emptied when a send starts.
std::string getLastSmtpError();

// One connection to an SMTP server, plain or upgraded to TLS.
class SmtpConnection;
// Sends the text; with waitForReply, reads and returns the server's whole reply (the empty text
// when none came in time or the connection failed), otherwise the empty text.
std::string smtpCommand(SmtpConnection& connection, const std::string& text, bool waitForReply);

// The text's bytes in standard Base64, as one line.
std::string encodeBase64(const std::string& text);

// Seams for the tests. The port: 0 (the default) takes the services database's "mail" entry,
// 25 when it has none; any other value is used as it is.
void setSmtpPort(int port);
// The longest waits for a connection and for each reply (15 and 60 seconds by default).
void setSmtpTimeouts(std::chrono::milliseconds connect, std::chrono::milliseconds reply);
// A PEM certificate file whose certificates are trusted beside the system's; empty for none.
void setSmtpExtraTrustedCertificates(const std::string& pemFile);
