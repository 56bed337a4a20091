// The text of a PDF file as pdftotext lays it out, to read back what a job printed.
#pragma once

#include <QProcess>
#include <QString>

#include <gtest/gtest.h>

#include <string>

namespace testsupport {

inline std::string pdfText(const QString& file) {
  QProcess p;
  p.start("pdftotext", {"-layout", file, "-"});
  EXPECT_TRUE(p.waitForFinished(30000));
  return p.readAllStandardOutput().toStdString();
}

}  // namespace testsupport
