#pragma once

#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <filesystem>
#include <vector>

namespace tessaro::testing {

// Poppler's command-line tools (tools/setup.sh installs poppler-utils) read a PDF back as a real
// viewer does. Each returns an empty result and sets error when the tool is missing or fails.

inline QByteArray RunPoppler(const char* tool, const QStringList& arguments, QString& error) {
  const QString program = QStandardPaths::findExecutable(QString::fromLatin1(tool));
  if (program.isEmpty()) {
    error = QStringLiteral("%1 is missing: run tools/setup.sh (it installs poppler-utils)")
                .arg(QString::fromLatin1(tool));
    return {};
  }
  QProcess process;
  process.start(program, arguments);
  if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
      process.exitCode() != 0) {
    error = QStringLiteral("%1 failed: %2")
                .arg(QString::fromLatin1(tool), QString::fromUtf8(process.readAllStandardError()));
    return {};
  }
  return process.readAllStandardOutput();
}

inline QString PdfPath(const std::filesystem::path& pdf) {
  return QString::fromStdString(pdf.string());
}

struct PdfPageSize {
  double width = 0;  // points
  double height = 0;
};

// The number of pages and each page's size, as pdfinfo gives them.
inline std::vector<PdfPageSize> PdfPageSizes(const std::filesystem::path& pdf, QString& error) {
  const QString info =
      QString::fromUtf8(RunPoppler("pdfinfo",
                                   {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                    QStringLiteral("9999"), PdfPath(pdf)},
                                   error));
  std::vector<PdfPageSize> sizes;
  const QRegularExpression line(QStringLiteral(R"(Page\s+\d+\s+size:\s+([\d.]+) x ([\d.]+) pts)"));
  for (auto match = line.globalMatch(info); match.hasNext();) {
    const QRegularExpressionMatch found = match.next();
    sizes.push_back({found.captured(1).toDouble(), found.captured(2).toDouble()});
  }
  return sizes;
}

// One page rendered in grey at dpi dots per inch, as pdftoppm draws it.
inline QImage RenderPdfPage(const std::filesystem::path& pdf, int page, int dpi,
                            const std::filesystem::path& folder, QString& error) {
  const QString stem = QString::fromStdString((folder / "page").string());
  RunPoppler(
      "pdftoppm",
      {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page),
       QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-gray"), QStringLiteral("-png"),
       QStringLiteral("-singlefile"), PdfPath(pdf), stem},
      error);
  if (!error.isEmpty()) return {};
  return QImage(stem + QStringLiteral(".png")).convertToFormat(QImage::Format_Grayscale8);
}

// The page's text as pdftotext reads it, in reading order.
inline QString PdfPageText(const std::filesystem::path& pdf, int first, int last, QString& error) {
  return QString::fromUtf8(RunPoppler(
      "pdftotext",
      {QStringLiteral("-f"), QString::number(first), QStringLiteral("-l"), QString::number(last),
       QStringLiteral("-layout"), PdfPath(pdf), QStringLiteral("-")},
      error));
}

// The text lines of the whole PDF as pdftotext reads them back, without the empty lines.
inline QStringList PdfTextLines(const std::filesystem::path& pdf, QString& error) {
  const QString text =
      QString::fromUtf8(RunPoppler("pdftotext", {PdfPath(pdf), QStringLiteral("-")}, error));
  QStringList lines;
  for (const QString& line : text.split('\n')) {
    const QString trimmed = line.trimmed().remove(QChar('\f'));
    if (!trimmed.isEmpty()) lines << trimmed;
  }
  return lines;
}

// A word pdftotext finds on a page, with its box in points from the page's top-left corner.
struct PdfWord {
  QString text;
  double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
  double centreX() const { return (xMin + xMax) / 2; }
  double centreY() const { return (yMin + yMax) / 2; }
};

inline std::vector<PdfWord> PdfPageWords(const std::filesystem::path& pdf, int page,
                                         QString& error) {
  const QString html = QString::fromUtf8(RunPoppler(
      "pdftotext",
      {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page),
       QStringLiteral("-bbox"), PdfPath(pdf), QStringLiteral("-")},
      error));
  std::vector<PdfWord> words;
  const QRegularExpression word(QStringLiteral(
      R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
  for (auto match = word.globalMatch(html); match.hasNext();) {
    const QRegularExpressionMatch found = match.next();
    words.push_back({found.captured(5), found.captured(1).toDouble(), found.captured(2).toDouble(),
                     found.captured(3).toDouble(), found.captured(4).toDouble()});
  }
  return words;
}

}  // namespace tessaro::testing
