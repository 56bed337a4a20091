#include "contacts/addressmap.h"

#include <QDesktopServices>
#include <QUrl>

#include <string>

#include "core/datamodule_sqlserver.h"
#include "core/remoteoptions.h"
#include "database/databaseerror.h"
#include "platform/messagebox.h"
#include "platform/qtext.h"

namespace {

void cannotDisplayMap(const std::string& text) { showMessageBox("Cannot Display Map", text, MsgIcon::Error); }

}  // namespace

void openAddressMap(int addressId) {
  if (addressId == -1 || addressId == remoteOptions.NoAddressId) return;
  std::string postCode;
  try {
    DataSet ds;
    if (!mainDatabase().selectRow(ds, "select PostCode from addresses where AddressId=?", {db::Value(addressId)}))
      return cannotDisplayMap("Address not found in database.");
    postCode = ds.fieldByName("PostCode").asString();
  } catch (const DatabaseError& e) {
    return cannotDisplayMap(e.what());
  }
  if (postCode.empty()) return cannotDisplayMap("No post code");

  // The post code is a value inside the link, never a part of its structure.
  QString link = toQ(remoteOptions.MapURL);
  link.replace("<POST_CODE>", QString::fromLatin1(QUrl::toPercentEncoding(toQ(postCode))));
  const QUrl url(link);
  const QString scheme = url.scheme().toLower();
  if (!url.isValid() || (scheme != "http" && scheme != "https") || url.host().isEmpty())
    return cannotDisplayMap("The map link is not a web address:\n\n" + remoteOptions.MapURL);
  QDesktopServices::openUrl(url);
}
