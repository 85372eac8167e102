/*
 * Formats a score with FormatScore, reading the default QLocale's decimal point anew at each call.
 */
#include "housecheck/qt/score_text.h"

#include <QtCore/QLocale>

#include "housecheck/self_check.h"

namespace housecheck {

QString ScoreText(double score) {
  const std::string point = QLocale().decimalPoint().toStdString();
  return QString::fromStdString(FormatScore(score, point));
}

}  // namespace housecheck
