// The score as the user reads it, wherever the forms show one: the result
// label's form of it with the decimal separator of the user's locale.
#pragma once

#include <QtCore/QString>

namespace housecheck {

QString ScoreText(double score);

}  // namespace housecheck
