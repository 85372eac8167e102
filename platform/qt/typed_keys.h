// Widget tests and journeys: text typed into a control as a Japanese user
// enters it. What a keyboard types arrives as key presses (a line break as
// Return); the rest (kana, kanji, full-width digits and letters) as the
// input method's commit, the way it reaches a field on a real desktop.
#pragma once

#include <QtGui/QInputMethodEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

namespace platform {

inline void TypeKeys(QWidget* control, const QString& text) {
  for (qsizetype at = 0; at < text.size();) {
    const bool keyed = text[at].unicode() < 0x80;
    qsizetype end = at;
    while (end < text.size() && (text[end].unicode() < 0x80) == keyed) ++end;
    const QString run = text.mid(at, end - at);
    if (keyed) {
      const QStringList lines = run.split(QLatin1Char('\n'));
      for (qsizetype line = 0; line < lines.size(); ++line) {
        if (line > 0) QTest::keyClick(control, Qt::Key_Return);
        QTest::keyClicks(control, lines[line]);
      }
    } else {
      QInputMethodEvent commit;
      commit.setCommitString(run);
      QApplication::sendEvent(control, &commit);
    }
    at = end;
  }
}

}  // namespace platform
