// The net table: the SMTP settings that scripts give, e-mail through the SMTP client, the
// server of the connection profile, and addresses opened by the desktop.
#include <QDesktopServices>
#include <QDir>
#include <QUrl>

#include <string>

#include "core/localoptions.h"
#include "platform/qtext.h"
#include "scriptlib/librarytables.h"
#include "scriptlib/netlibrary.h"
#include "scriptlib/scriptconventions.h"
#include "scriptlib/smtpclient.h"
#include "ui/scripthost.h"

namespace {

using namespace scriptlib;

// Never written to the settings, a file or the database.
std::string smtpServer;
std::string smtpUser;
std::string smtpPassword;

int setSmtpServerSettings(lua_State* L) {
  std::string server = checkText(L, 1);
  std::string user = checkText(L, 2);
  std::string password = checkText(L, 3);
  smtpServer = std::move(server);
  smtpUser = std::move(user);
  smtpPassword = std::move(password);
  return noResult();
}

int getServerName(lua_State* L) { return pushText(L, getCurrentServerName()); }

int clearSettings(lua_State*) {
  clearSmtpServerSettings();
  return noResult();
}

// A script learns of a failure only from the output window.
int sendEmail(lua_State* L) {
  const std::string senderAddress = checkText(L, 1);
  const std::string senderName = checkText(L, 2);
  const std::string recipientAddress = checkText(L, 3);
  const std::string subject = checkText(L, 4);
  const std::string body = checkText(L, 5);
  const bool html = toBoolean(L, 6);
  if (smtpServer.empty()) {
    luaPrintError("Cannot send email, no SMTP server set");
    return noResult();
  }
  if (!sendSmtpEmail(senderAddress, senderName, recipientAddress, smtpServer, smtpUser, smtpPassword, subject, body,
                     html))
    luaPrintError(getLastSmtpError());
  return noResult();
}

// A web address opens in the browser, a file or folder (a relative one from the working folder)
// in its program; the outcome is not looked at.
int openUrl(lua_State* L) {
  const std::string text = checkText(L, 1);
  QDesktopServices::openUrl(QUrl::fromUserInput(toQ(text), QDir::currentPath()));
  return noResult();
}

}  // namespace

void clearSmtpServerSettings() {
  smtpServer.clear();
  smtpUser.clear();
  smtpPassword.clear();
}

const luaL_Reg netFunctions[] = {
    {"setSmtpServerSettings", scriptFunction<setSmtpServerSettings>},
    {"getServerName", scriptFunction<getServerName>},
    {"clearSmtpServerSettings", scriptFunction<clearSettings>},
    {"sendEmail", scriptFunction<sendEmail>},
    {"openUrl", scriptFunction<openUrl>},
    {nullptr, nullptr},
};
