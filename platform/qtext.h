#pragma once
// Program text is std::string holding UTF-8; QString appears only at Qt calls.
#include <QString>
#include <string>

inline QString toQ(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
inline std::string fromQ(const QString& s) { return s.toUtf8().toStdString(); }
