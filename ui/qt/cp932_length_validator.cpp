#include "ui/qt/cp932_length_validator.h"

#include <algorithm>

#include "platform/cp932.h"

namespace ui {
namespace {

std::size_t Cp932Bytes(const QString& text) { return platform::Utf8ToCp932(text.toStdString()).size(); }

}  // namespace

Cp932LengthValidator::Cp932LengthValidator(int max_bytes, QLineEdit* edit)
    : QValidator(edit), max_bytes_(max_bytes), before_(edit->text()) {
  connect(edit, &QLineEdit::textChanged, this, [this](const QString& text) { before_ = text; });
}

QValidator::State Cp932LengthValidator::validate(QString& input, int& pos) const {
  const std::size_t limit = static_cast<std::size_t>(max_bytes_);
  if (whole_ || Cp932Bytes(input) <= limit) return Acceptable;
  // The inserted part lies between what the text before and after share
  // at their starts and at their ends.
  const QString& before = before_;
  qsizetype head = 0;
  while (head < before.size() && head < input.size() && before[head] == input[head]) ++head;
  qsizetype tail = 0;
  while (tail < before.size() - head && tail < input.size() - head &&
         before[before.size() - 1 - tail] == input[input.size() - 1 - tail])
    ++tail;
  const QString kept_head = input.left(head), kept_tail = input.right(tail);
  const QString inserted = input.mid(head, input.size() - head - tail);
  // A deletion is always taken, also from a text set longer than the limit.
  if (inserted.isEmpty()) return Acceptable;
  const std::size_t kept = Cp932Bytes(kept_head) + Cp932Bytes(kept_tail);
  if (kept > limit) return Invalid;
  QString taken;
  std::size_t room = limit - kept;
  for (qsizetype i = 0; i < inserted.size();) {
    // A character outside the basic plane comes as two halves.
    const qsizetype n = inserted[i].isHighSurrogate() && i + 1 < inserted.size() ? 2 : 1;
    const QString character = inserted.mid(i, n);
    const std::size_t bytes = Cp932Bytes(character);
    if (bytes > room) break;
    taken += character;
    room -= bytes;
    i += n;
  }
  input = kept_head + taken + kept_tail;
  pos = static_cast<int>(std::min<qsizetype>(head + taken.size(), input.size()));
  return Acceptable;
}

void Cp932LengthValidator::SetTextWhole(QLineEdit* edit, const QString& text) const {
  whole_ = true;
  edit->setText(text);
  whole_ = false;
}

}  // namespace ui
