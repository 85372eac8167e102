// What a widget shows as text, read back by poppler: the widget is drawn
// into a PDF and pdftotext reads the words off the page, so pictures that
// paint their own figures are read as the user sees them.
#pragma once

#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QStringList>
#include <QtGui/QPdfWriter>
#include <QtGui/QPainter>
#include <QtWidgets/QWidget>

namespace housecheck::testing {

// The words (separated by white space) of `widget` drawn into the PDF
// `pdf_path`; empty when pdftotext is missing or fails.
inline QStringList WordsShownBy(QWidget& widget, const QString& pdf_path) {
  {
    QPdfWriter pdf(pdf_path);
    pdf.setResolution(96);
    pdf.setPageSize(QPageSize(widget.size() + QSize(20, 20), QPageSize::Point));
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&pdf);
    widget.render(&painter);
  }
  QProcess tool;
  tool.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf_path,
                                           QStringLiteral("-")});
  if (!tool.waitForFinished(60000) || tool.exitCode() != 0) return {};
  return QString::fromUtf8(tool.readAllStandardOutput())
      .split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

}  // namespace housecheck::testing
