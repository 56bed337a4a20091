#pragma once
// Program text is std::string holding UTF-8; QString appears only at Qt calls.
#include <QString>
#include <string>
#include <string_view>

inline QString toQ(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
// Text that comes from a control loses any NUL character: none can be meant, and one would cut a
// statement or a search value short.
inline std::string fromQ(const QString& s) {
  if (!s.contains(QChar(u'\0'))) return s.toUtf8().toStdString();
  QString clean = s;
  clean.remove(QChar(u'\0'));
  return clean.toUtf8().toStdString();
}
