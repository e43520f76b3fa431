#pragma once

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <filesystem>

namespace tessaro::testing {

// The text lines of a PDF file as poppler's pdftotext reads them back (tools/setup.sh installs
// poppler-utils), without the empty lines; error says what went wrong when nothing was read.
inline QStringList PdfTextLines(const std::filesystem::path& pdf, QString& error) {
  const QString program = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
  if (program.isEmpty()) {
    error = QStringLiteral("pdftotext is missing: run tools/setup.sh (it installs poppler-utils)");
    return {};
  }
  QProcess process;
  process.start(program, {QString::fromStdString(pdf.string()), QStringLiteral("-")});
  if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit ||
      process.exitCode() != 0) {
    error =
        QStringLiteral("pdftotext failed: ") + QString::fromUtf8(process.readAllStandardError());
    return {};
  }
  QStringList lines;
  for (const QString& line : QString::fromUtf8(process.readAllStandardOutput()).split('\n')) {
    const QString text = line.trimmed().remove(QChar('\f'));
    if (!text.isEmpty()) lines << text;
  }
  return lines;
}

}  // namespace tessaro::testing
