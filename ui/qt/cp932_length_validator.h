// The limit of an edit counted as the program's own edits count it: in
// bytes of Shift-JIS, two for each Japanese character. A text field of a
// record holds that many bytes, so a box limited by characters took a
// Japanese name the record then cut short.
#pragma once

#include <QtGui/QValidator>
#include <QtWidgets/QLineEdit>

namespace ui {

class Cp932LengthValidator : public QValidator {
 public:
  // `edit` owns the validator; its text before each change tells what the
  // change inserted.
  Cp932LengthValidator(int max_bytes, QLineEdit* edit);

  // What a key, a paste or the input method inserts is cut to the room
  // left, as a full edit takes no more; the rest of the text stays.
  State validate(QString& input, int& pos) const override;
  // Shows a text the program gives, whole even when it is longer than the
  // limit (a name another program stored): the limit holds the user's
  // typing only.
  void SetTextWhole(QLineEdit* edit, const QString& text) const;

 private:
  int max_bytes_;
  // The edit's text as it stood before the change being validated: the
  // edit has already taken the change when it asks.
  QString before_;
  mutable bool whole_ = false;
};

}  // namespace ui
