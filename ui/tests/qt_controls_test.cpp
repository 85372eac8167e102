/*
 * Runs the Qt widgets of the ui library: the file dialog label, the byte-limited edit, spin
 * controls, edit buttons, combos, pickers, swatches and lists. Input is sent as key, mouse and
 * focus events straight to a widget, and the outcome is read from its text, its logic object, its
 * signals or an image grabbed from it. Tests whose widgets need settings install a local Profile
 * for the whole application and take it out again at the end. These tests need a running
 * QApplication.
 */
#include <gtest/gtest.h>

#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOption>

#include "platform/settings_store.h"
#include "platform/user_services.h"
#include "ui/qt/cp932_length_validator.h"
#include "ui/qt/file_filters.h"
#include "ui/qt/picker_windows.h"
#include "ui/qt/small_controls.h"
#include "ui/qt/spin_widgets.h"

namespace ui {
namespace {

// sendEvent delivers at once and does not take the event over, so it can live on the stack and the
// effect can be checked on the next line. Only the press is sent, without a release.
void Key(QWidget* widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QKeyEvent press(QEvent::KeyPress, key, modifiers);
  QApplication::sendEvent(widget, &press);
}

// x and y are relative to the widget; the global position is worked out from them because the
// event carries both. As with Key, no release follows.
void Click(QWidget* widget, int x, int y) {
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(x, y), widget->mapToGlobal(QPointF(x, y)),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(widget, &press);
}

TEST(QtFileDialogLabel, TheAcceptButtonKeepsItsLabelWhateverIsSelected) {
  // The toolkit's dialog calls its button "Open" while a folder is
  // selected, as it is once the name box is emptied; a dialog whose button
  // starts something keeps saying so.
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("sub")));
  QFile file(folder.filePath(QStringLiteral("a.bmp")));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  for (const QFileDialog::FileMode mode : {QFileDialog::ExistingFiles, QFileDialog::Directory}) {
    SCOPED_TRACE(static_cast<int>(mode));
    QFileDialog dialog;
    // The label can be inspected only in Qt's own dialog: a native one offers no child widgets for
    // findChild.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setFileMode(mode);
    dialog.setDirectory(folder.path());
    const QString label = QString::fromUtf8("開始(&S)");
    KeepAcceptLabel(dialog, label);
    dialog.show();
    // Qt's own object name for the name box.
    auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    auto* box = dialog.findChild<QDialogButtonBox*>();
    ASSERT_NE(name, nullptr);
    ASSERT_NE(box, nullptr);
    QPushButton* accept = box->button(QDialogButtonBox::Open);
    ASSERT_NE(accept, nullptr);
    // The empty texts after a file and after a folder bring back the state in which the dialog
    // would rename its button.
    for (const QString& typed : {QStringLiteral("a.bmp"), QString(), QStringLiteral("sub"), QString()}) {
      name->setText(typed);
      // Lets updates queued by the text change run first; otherwise the label could be read before
      // the dialog touched it.
      QCoreApplication::processEvents();
      EXPECT_EQ(accept->text(), label) << typed.toStdString();
    }
  }
}

// An edit limited to 10 bytes of Shift-JIS takes five Japanese characters
// or ten letters: what a key, a paste or the input method inserts past the
// limit is cut to the room left, and the text around it stays.
TEST(QtControls, EditLimitsCountShiftJisBytes) {
  struct Case {
    const char* name;
    QString start;
    int cursor;        // where the insertion goes
    QString inserted;  // typed, pasted or committed at once
    QString result;
  };
  // Two bytes each in Shift-JIS, 12 in all, so the first five fill a limit of 10. In the case with
  // four of them in the box, 8 bytes are used and "xyz" is cut to the 2 that remain.
  const QString kana = QString::fromUtf8("\u3042\u3044\u3046\u3048\u304a\u304b");  // six characters
  const std::vector<Case> cases = {
      {"letters to the limit", "", 0, "abcdefghij", "abcdefghij"},
      {"letters past it", "", 0, "abcdefghijkl", "abcdefghij"},
      {"Japanese past it", "", 0, kana, kana.left(5)},
      {"a Japanese character that would be split", "abcdefghi", 9, kana.left(1), "abcdefghi"},
      {"into the middle of a full box", kana.left(4), 2, QStringLiteral("xyz"),
       kana.left(2) + QStringLiteral("xy") + kana.mid(2, 2)},
      {"half-width kana count one byte", "", 0, QString::fromUtf8("\uff71\uff72\uff73\uff74\uff75\uff76\uff77\uff78\uff79\uff7a\uff7b"),
       QString::fromUtf8("\uff71\uff72\uff73\uff74\uff75\uff76\uff77\uff78\uff79\uff7a")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QLineEdit edit;
    // Qt's own limit counts characters, not bytes: it would let all six kana through. The
    // validator has to do the byte count.
    edit.setMaxLength(10);
    edit.setValidator(new Cp932LengthValidator(10, &edit));
    edit.setText(c.start);
    // Comes after setText, which puts the cursor at the end.
    edit.setCursorPosition(c.cursor);
    edit.insert(c.inserted);
    EXPECT_EQ(edit.text(), c.result);
  }
  // A text set longer than the limit (a name stored by another program)
  // takes no more, but gives up characters one by one.
  QLineEdit edit;
  auto* limit = new Cp932LengthValidator(10, &edit);
  edit.setValidator(limit);
  // SetTextWhole puts in all 12 bytes in spite of the limit of 10, so a stored name is shown
  // uncut.
  limit->SetTextWhole(&edit, kana);
  EXPECT_EQ(edit.text(), kana);
  // false moves the cursor without selecting; with the text selected, the insertion would replace
  // it instead of adding to it.
  edit.end(false);
  edit.insert(QStringLiteral("x"));
  EXPECT_EQ(edit.text(), kana);
  // Removing one kana brings the text from 12 bytes to 10, back within the limit.
  edit.backspace();
  EXPECT_EQ(edit.text(), kana.left(5));
}

TEST(QtSpin, EnterEvaluatesAndArrowsStep) {
  platform::SettingsStore store;
  platform::Profile profile(store, "Software\\TeskSystem\\VEL-MOR4");
  // Installed as a bare pointer to a local object, which is why the test ends by setting it back
  // to null.
  platform::SetAppProfile(&profile);
  SpinEdit edit;
  edit.state().SetValueType(kSpinReal);
  edit.setText("10+2.5");
  // Ctrl+Enter evaluates the expression in place: 10+2.5 becomes 12.5.
  Key(&edit, Qt::Key_Return, Qt::ControlModifier);
  EXPECT_EQ(edit.text(), "12.5");
  edit.state().SetValueType(kSpinInteger);
  edit.state().SetRange(-100, 3);
  edit.setText("5");
  SpinButton button;
  button.SetBuddy(&edit);
  // A delta of -1 steps up, and the result is held in the range -100 to 3, so 5 ends at 3. With
  // reverse set the same delta steps down, from 3 to 2.
  button.Delta(-1);
  EXPECT_EQ(edit.text(), "3");
  button.reverse = true;
  button.Delta(-1);
  EXPECT_EQ(edit.text(), "2");
  // Enter on an empty field is swallowed: the key does not reach a parent.
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  edit.setText("");
  QApplication::sendEvent(&edit, &enter);
  EXPECT_TRUE(enter.isAccepted());
  // "Auto FEP Activate": no input method in a numeric field while focused.
  profile.WriteInt("General", "Auto FEP Activate", 1);
  QFocusEvent focus_in(QEvent::FocusIn), focus_out(QEvent::FocusOut);
  QApplication::sendEvent(&edit, &focus_in);
  EXPECT_FALSE(edit.testAttribute(Qt::WA_InputMethodEnabled));
  QApplication::sendEvent(&edit, &focus_out);
  EXPECT_TRUE(edit.testAttribute(Qt::WA_InputMethodEnabled));
  // A character field wants text input, so focus leaves the input method on even with the setting
  // active.
  edit.state().SetValueType(kSpinCharacter);
  QApplication::sendEvent(&edit, &focus_in);
  EXPECT_TRUE(edit.testAttribute(Qt::WA_InputMethodEnabled));
  QApplication::sendEvent(&edit, &focus_out);
  SpinComboBox combo;
  combo.addItems({"a", "b", "c"});
  combo.setCurrentIndex(2);
  int notified = 0;
  QObject::connect(&combo, &SpinComboBox::selectionStepped, [&](int) { ++notified; });
  // Line up moves towards higher indexes. The combo is already on the last item, so nothing moves
  // and no signal is sent; line down then goes from 2 to 1 and signals once.
  combo.Step(kLineUp);
  EXPECT_EQ(combo.currentIndex(), 2);
  EXPECT_EQ(notified, 0);
  combo.Step(kLineDown);
  EXPECT_EQ(combo.currentIndex(), 1);
  EXPECT_EQ(notified, 1);
  platform::SetAppProfile(nullptr);
}

TEST(QtControls, EditButtonsActOnTheirTarget) {
  platform::RecordingUserServices services;
  // Puts the recording services in place while this object lives, so beeps are counted and not
  // sounded.
  platform::ScopedUserServices scoped(&services);
  QLineEdit target, source;
  EditButton evaluate(EditButton::Kind::Evaluate);
  evaluate.SetTarget(&target);
  target.setText("1+1");
  evaluate.click();
  // The evaluated value is written with six decimals.
  EXPECT_EQ(target.text(), "2.000000");
  target.setText("1+");
  // An expression that cannot be evaluated leaves the text alone and beeps; the single beep also
  // shows that the valid one before it was silent.
  evaluate.click();
  EXPECT_EQ(target.text(), "1+");
  EXPECT_EQ(services.beeps.size(), 1u);
  EditButton sign(EditButton::Kind::Sign);
  sign.SetTarget(&target);
  target.setText("-12");
  sign.click();
  EXPECT_EQ(target.text(), "12");
  EditButton copy(EditButton::Kind::CopyValue);
  copy.SetTarget(&target);
  copy.SetSource(&source);
  source.setText("");
  // An empty source is not copied, so the target keeps "12".
  copy.click();
  EXPECT_EQ(target.text(), "12");
  source.setText("7");
  copy.click();
  EXPECT_EQ(target.text(), "7");
  EditButton zero(EditButton::Kind::Zero);
  zero.SetTarget(&target);
  zero.click();
  EXPECT_EQ(target.text(), "0");
  EXPECT_FALSE(zero.grab().isNull());
}

TEST(QtControls, OriginControlClickAndLinkedButton) {
  OriginControl origin;
  origin.resize(60, 60);
  QRadioButton linked;
  origin.SetLinkedButton(&linked);
  Click(&origin, 8, 8);
  EXPECT_EQ(origin.logic.code(), 8);
  EXPECT_TRUE(linked.isChecked());
  OriginControl small;
  small.resize(39, 39);
  small.logic.SetCode(6);
  // At 39 x 39 this click near the corner leaves the code at 6, while the 60 x 60 control above
  // takes its click and also checks the linked button.
  Click(&small, 3, 3);
  EXPECT_EQ(small.logic.code(), 6);
}

TEST(QtControls, AttributeCombosLabelTheirItems) {
  AttributeCombo colors(AttributeCombo::Kind::NumberColor);
  colors.SetValues(std::vector<unsigned>(252, 0x0000FF));
  // Number labels start at 1, so item 251 reads "252:".
  EXPECT_EQ(colors.itemText(0), "001:");
  EXPECT_EQ(colors.itemText(251), "252:");
  AttributeCombo none(AttributeCombo::Kind::NoneColor);
  none.SetValues(std::vector<unsigned>(254, 0));
  // Here item 0 stands for no colour, which shifts the numbering: item 5 is labelled "005:", its
  // own index, where the number list would say "006:".
  EXPECT_EQ(none.itemText(0), QString::fromUtf8("  なし  "));
  EXPECT_EQ(none.itemText(5), "005:");
  none.resize(160, 24);
  EXPECT_FALSE(none.grab().isNull());
}

// The closed box paints its current item as the list does: the label at the
// left, the swatch or line pattern from 30 pixels in (looked at beyond the
// longest label, "  なし  ").
TEST(QtControls, ClosedAttributeCombosShowTheSwatchOfTheirItem) {
  struct Case {
    const char* name;
    AttributeCombo::Kind kind;
    std::vector<unsigned> values;
    int current;
    bool picture;      // a swatch or pattern beside the label
    QColor expected;   // the swatch's colour (invalid for a line pattern)
  };
  // Values hold red in the lowest byte: 0x0000FF is expected as red and 0xFF0000 as blue. In the
  // "no colour" case the first value is red as well, yet no swatch may appear, so it is the item's
  // position that counts.
  const Case cases[] = {
      {"colour 3 is red", AttributeCombo::Kind::NumberColor, {0xFFFFFF, 0x00FF00, 0x0000FF}, 2, true,
       QColor(255, 0, 0)},
      {"colour 1 is blue", AttributeCombo::Kind::NumberColor, {0xFF0000, 0x00FF00}, 0, true, QColor(0, 0, 255)},
      {"no colour shows none", AttributeCombo::Kind::NoneColor, {0x0000FF, 0x0000FF}, 0, false, QColor()},
      {"a solid line type", AttributeCombo::Kind::LineType, {0, 1, 2}, 0, true, QColor()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AttributeCombo combo(c.kind);
    combo.SetValues(c.values);
    combo.setCurrentIndex(c.current);
    combo.resize(180, 24);
    const QImage picture = combo.grab().toImage();
    QStyleOptionComboBox option;
    option.initFrom(&combo);
    // Asks the style for the field's place, because the frame and arrow differ from one style to
    // another.
    const QRect field =
        combo.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &combo);
    const QColor base = combo.palette().base().color();
    // The pixels of the picture's area that differ from the box's ground.
    int marked = 0;
    QColor seen;
    // The few pixels left out at the right, top and bottom keep the box's border from being
    // counted as a mark.
    for (int x = field.left() + 60; x < field.right() - 2; ++x) {
      for (int y = field.top() + 3; y < field.bottom() - 2; ++y) {
        const QColor pixel = picture.pixelColor(x, y);
        if (pixel == base) continue;
        ++marked;
        // Only the last differing pixel is kept, the one furthest right. That is enough for a
        // swatch of one colour.
        seen = pixel;
      }
    }
    EXPECT_EQ(marked > 0, c.picture) << "pixels beside the label: " << marked;
    // A line pattern has no expected colour, so for it the presence of marks is the whole check.
    if (c.expected.isValid()) EXPECT_EQ(seen.name().toStdString(), c.expected.name().toStdString());
  }
}

TEST(QtControls, ProgressAndPickers) {
  QWidget owner;
  owner.resize(300, 200);
  owner.show();
  ProgressDialog progress(&owner);
  // Create disables the owner for as long as the progress is shown; Close enables it again.
  progress.Create("作業中");
  EXPECT_FALSE(owner.isEnabled());
  progress.SetProgress(0, 10);
  // Positions run from 1 to 101, as in ProgressPosition, so 0 of 10 shows 1 and 10 of 10 asks for
  // 101.
  EXPECT_EQ(progress.bar()->value(), 1);
  progress.SetProgress(10, 10);
  EXPECT_EQ(progress.requested_position(), 101);
  progress.Close();
  EXPECT_TRUE(owner.isEnabled());

  // Created on the heap with owner as its argument and not deleted here. Return ends its use:
  // after that key only chosen is read.
  auto* picker = new NumberPickerWindow(&owner);
  picker->logic.count = 252;
  picker->logic.current = 250;
  int chosen = -1;
  picker->on_choose = [&](int value) { chosen = value; };
  picker->Popup(10, 10);
  EXPECT_EQ(picker->width(), 16 * 22);
  // The key reaches the same logic as in the picker tests: 250 + 16 is past 252, so the cell
  // stays.
  Key(picker, Qt::Key_Down);
  EXPECT_EQ(picker->logic.current, 250);
  Key(picker, Qt::Key_End);
  Key(picker, Qt::Key_Return);
  // End went to the last cell, 252, and Return reported it through on_choose.
  EXPECT_EQ(chosen, 252);
}

TEST(QtControls, SwatchPaintsItsGradient) {
  ColorSwatch swatch;
  swatch.resize(40, 101);
  swatch.gradient = true;
  swatch.color_a = kBlack;
  swatch.color_b = kWhite;
  const QImage image = swatch.grab().toImage();
  // The gradient runs from color_a at the top to color_b at the bottom. Row 5 of 101 should be
  // near 5% grey, about 13, and row 95 about 242; the bounds of 40 and 215 leave room for rounding
  // and a border.
  EXPECT_LT(qGray(image.pixel(20, 5)), 40);
  EXPECT_GT(qGray(image.pixel(20, 95)), 215);
}

}  // namespace
}  // namespace ui

namespace ui {
namespace {

TEST(QtControls, IconComboReportsFromItsButtonZone) {
  IconComboBox combo;
  combo.resize(120, 24);
  combo.addItems({"a", "b"});
  std::vector<int> reported;
  QObject::connect(&combo, &IconComboBox::selectionReported, [&](int index) { reported.push_back(index); });
  combo.setCurrentIndex(1);
  Click(&combo, 5, 5);
  // One entry after both setCurrentIndex and the click: the index change and the click together
  // report once, with the current index.
  EXPECT_EQ(reported, std::vector<int>{1});
  ToggleColorButton toggle;
  toggle.setText("ON");
  toggle.on = true;
  toggle.resize(40, 20);
  const QImage image = toggle.grab().toImage();
  // A point near the top edge, half way across, must be white while the button is on.
  EXPECT_EQ(QColor(image.pixel(20, 3)), QColor(255, 255, 255));
}

}  // namespace
}  // namespace ui

namespace ui {
namespace {

TEST(QtControls, FontComboAndFullRowList) {
  platform::SettingsStore store;
  platform::Profile profile(store, "Software\\TeskSystem\\VEL-MOR4");
  platform::SetAppProfile(&profile);
  const std::vector<FontEntry> fonts = {{"Arial", kTrueTypeFont}, {"Courier", kDeviceFont}};
  FontCombo combo(&fonts);
  // Order matters: FillFontList builds the rows in the logic, and Refill then brings them into the
  // widget. The built-in font and two installed ones make three.
  combo.logic.FillFontList();
  combo.Refill();
  ASSERT_EQ(combo.count(), 3);
  combo.setCurrentIndex(2);
  FontEntry chosen;
  // Choosing "Courier" puts it in the recent block, so the widget's first row changes too and the
  // name is stored as RecentFont1.
  EXPECT_EQ(combo.GetSelectedFont(&chosen), 1);
  EXPECT_EQ(chosen.face, "Courier");
  EXPECT_EQ(combo.itemText(0), "Courier");
  EXPECT_EQ(profile.GetString("General", "RecentFont1"), "Courier");
  combo.resize(200, 24);
  EXPECT_FALSE(combo.grab().isNull());
  platform::SetAppProfile(nullptr);

  FullRowList list;
  list.setColumnCount(2);
  auto* item = new QTreeWidgetItem(QStringList{"一行目", "とても長い説明の文字列"});
  item->setTextAlignment(1, Qt::AlignRight);
  // The list takes ownership of the item, so the test does not delete it.
  list.addTopLevelItem(item);
  list.resize(120, 80);
  list.setCurrentItem(item);
  EXPECT_TRUE(list.full_row_select());
  EXPECT_FALSE(list.grab().isNull());
  // Turning full rows off falls back to Qt's selection of single cells.
  EXPECT_TRUE(list.SetFullRowSelect(false));
  EXPECT_EQ(list.selectionBehavior(), QAbstractItemView::SelectItems);
}

}  // namespace
}  // namespace ui
