/*
 * Turns a post code, given directly or read from an address row, into a web link and hands it to
 * the desktop to open. The link templates come from the organisation options, and each marker in
 * them is replaced by an encoded post code before the finished link is checked. Every refusal ends
 * in one of two error boxes, which differ only in their caption. Directions for an address go
 * through the same routine as directions for a typed post code, so the checks on both ends are
 * made in one place.
 */
#include "contacts/addressmap.h"

#include <QDesktopServices>
#include <QUrl>

#include <optional>
#include <string>

#include "core/datamodule_sqlserver.h"
#include "core/remoteoptions.h"
#include "database/databaseerror.h"
#include "platform/messagebox.h"
#include "platform/qtext.h"

namespace {

void cannotDisplayMap(const std::string& text) { showMessageBox("Cannot Display Map", text, MsgIcon::Error); }

void cannotDisplayDirections(const std::string& text) {
  showMessageBox("Cannot Display Directions", text, MsgIcon::Error);
}

// A post code as a value inside a link, never a part of its structure.
QString encoded(const std::string& postCode) {
  // Blanks and characters such as & or # are escaped, so "AB1 2CD" goes into the link as
  // "AB1%202CD" and cannot start a new parameter.
  return QString::fromLatin1(QUrl::toPercentEncoding(toQ(postCode)));
}

// The link when it is a web address: http or https with a host.
bool isWebLink(const QUrl& url) {
  const QString scheme = url.scheme().toLower();
  return url.isValid() && (scheme == "http" || scheme == "https") && !url.host().isEmpty();
}

// The address's post code; nothing, after the refusal, when the address is not there or the
// read fails.
std::optional<std::string> readPostCode(int addressId, void (*refuse)(const std::string&), const char* notFound) {
  try {
    DataSet ds;
    if (!mainDatabase().selectRow(ds, "select PostCode from addresses where AddressId=?", {db::Value(addressId)})) {
      refuse(notFound);
      return std::nullopt;
    }
    return ds.fieldByName("PostCode").asString();
  } catch (const DatabaseError& e) {
    refuse(e.what());
    return std::nullopt;
  }
}

}  // namespace

void openAddressMap(int addressId) {
  if (addressId == -1 || addressId == remoteOptions.NoAddressId) return;
  const std::optional<std::string> found = readPostCode(addressId, &cannotDisplayMap, "Address not found in database.");
  if (!found) return;
  const std::string& postCode = *found;
  if (postCode.empty()) return cannotDisplayMap("No post code");

  QString link = toQ(remoteOptions.MapURL);
  link.replace("<POST_CODE>", encoded(postCode));
  const QUrl url(link);
  if (!isWebLink(url))
    return cannotDisplayMap("The map link is not a web address:\n\n" + remoteOptions.MapURL);
  QDesktopServices::openUrl(url);
}

void openAddressDirections(int addressId) {
  if (addressId == -1 || addressId == remoteOptions.NoAddressId) return;
  const std::optional<std::string> postCode =
      readPostCode(addressId, &cannotDisplayDirections, "Destination address not found in database.");
  // An empty post code is passed on too, because the checks on both ends are made there.
  if (postCode) openPostCodeDirections(*postCode);
}

void openPostCodeDirections(const std::string& postCode) {
  if (sitePostcode.empty()) return cannotDisplayDirections("No source post code specified.");
  if (postCode.empty()) return cannotDisplayDirections("No post code entered.");
  QString link = toQ(remoteOptions.MapDirectionsURL);
  link.replace("<SOURCE_POST_CODE>", encoded(sitePostcode));
  // The encoded site post code cannot contain "<", so this second replacement finds only markers
  // that stood in the template.
  link.replace("<DEST_POST_CODE>", encoded(postCode));
  const QUrl url(link);
  if (!isWebLink(url))
    return cannotDisplayDirections("The directions link is not a web address:\n\n" + remoteOptions.MapDirectionsURL);
  QDesktopServices::openUrl(url);
}
