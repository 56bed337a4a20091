#include "ui/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

#include "platform/qtext.h"
#include "platform/statusline.h"

void copyToClipboard(const std::string& text) {
  QGuiApplication::clipboard()->setText(toQ(text));
  showStatusLine("\"" + text + "\" copied to clipboard");
}
