#pragma once
// The text and the first page image of a PDF file, through the poppler
// command-line tools (pdftotext, pdftoppm).
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

namespace testsupport {

inline bool pdfToolsThere() {
  return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty() &&
         !QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty();
}

// The text of a PDF with its layout kept; empty when it cannot be read.
inline QString pdfText(const QString& pdf) {
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
  if (!p.waitForFinished(120000) || p.exitCode() != 0) return {};
  return QString::fromUtf8(p.readAllStandardOutput());
}

// The first page at dpi dots per inch.
inline QImage pdfPage(const QString& pdf, int dpi = 50) {
  const QString stem = pdf + QStringLiteral("-page");
  QProcess p;
  p.start(QStringLiteral("pdftoppm"),
          {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"),
           QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"),
           QStringLiteral("-singlefile"), pdf, stem});
  if (!p.waitForFinished(120000) || p.exitCode() != 0) return {};
  return QImage(stem + QStringLiteral(".png"));
}

// The number of pages of a PDF (pdfinfo is not needed: pages are counted by
// the form feeds pdftotext puts between them).
inline int pdfPageCount(const QString& pdf) {
  const QString text = pdfText(pdf);
  if (text.isEmpty()) return 0;
  int n = static_cast<int>(text.count(QLatin1Char('\f')));
  return text.endsWith(QLatin1Char('\f')) ? n : n + 1;
}

}  // namespace testsupport
