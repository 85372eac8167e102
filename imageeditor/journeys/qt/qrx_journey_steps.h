// The steps the QRX journeys share: typing into a dialog's edit, answering
// the file dialogs and the save question, and pictures as Pillow reads them
// compared with what the user did.
#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <QtCore/QProcess>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMessageBox>
#include <gtest/gtest.h>

#include "imageeditor/journeys/qt/qrx_journey.h"
#include "imageeditor/qrx_doc.h"
#include "imageeditor/qt/image_window.h"
#include "imageeditor/qt/main_frame.h"
#include "imageeditor/tools/qt/tool_palette.h"
#include "imageeditor/tools/tool_dispatch.h"
#include "platform/qt/typed_keys.h"
#include "ui/qt/dialog_widget.h"

namespace imageeditor {

// Runs a Python script with Pillow; its standard output.
inline std::string RunPython(const QString& script, const QStringList& arguments) {
  QProcess python;
  python.start("/usr/bin/python3", QStringList{"-c", script} + arguments);
  if (!python.waitForFinished(30000) || python.exitCode() != 0) {
    ADD_FAILURE() << "python failed: " << python.readAllStandardError().toStdString();
    return {};
  }
  return python.readAllStandardOutput().toStdString();
}

inline const QString kFlip = QString::fromUtf8("ｲﾒｰｼﾞ(&I)/上下反転(&F)");
inline const QString kClose = QString::fromUtf8("ﾌｧｲﾙ(&F)/閉じる(&C)");
inline const QString kExit = QString::fromUtf8("ﾌｧｲﾙ(&F)/終了(&X)");
// The width and height boxes of the new-image dialog.
constexpr int kNewImageWidth = 1011, kNewImageHeight = 1012;
// The left, top, right and bottom boxes of the selection tool's range dialog.
constexpr int kRangeLeft = 1070, kRangeTop = 1218, kRangeRight = 1005, kRangeBottom = 1219;

// Types `text` over the text of a dialog's edit as a user does: a click into
// it, Ctrl+A, the keys (full-width text through the input method).
inline void TypeOver(QWidget* control, const QString& text) {
  auto* edit = qobject_cast<QLineEdit*>(control);
  if (!edit && control) edit = control->findChild<QLineEdit*>();
  ASSERT_NE(edit, nullptr) << "no edit to type " << text.toStdString() << " into";
  QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, edit->rect().center());
  QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
  platform::TypeKeys(edit, text);
}

// A list box given the focus as the keyboard gives it: a click (which opens
// its list, closed again with Escape), then Home; the arrow keys go on from
// its first entry.
inline void ChooseWithKeys(QComboBox* box) {
  QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, box->rect().center());
  if (QWidget* list = QApplication::activePopupWidget()) QTest::keyClick(list, Qt::Key_Escape);
  QTest::keyClick(box, Qt::Key_Home);
}

// Types `name` into a file dialog, picks the filter whose text starts with
// `filter` (its list opened with a click, the arrow keys, Return) and
// presses Return.
inline void AnswerFileDialog(QWidget& dialog, const QString& name, const QString& filter = QString()) {
  auto* edit = dialog.findChild<QLineEdit*>("fileNameEdit");
  ASSERT_NE(edit, nullptr) << dialog.windowTitle().toStdString();
  if (!filter.isEmpty()) {
    auto* types = dialog.findChild<QComboBox*>("fileTypeCombo");
    ASSERT_NE(types, nullptr);
    int wanted = -1;
    for (int i = 0; i < types->count() && wanted < 0; ++i)
      if (types->itemText(i).startsWith(filter)) wanted = i;
    ASSERT_GE(wanted, 0) << filter.toStdString();
    QTest::mouseClick(types, Qt::LeftButton, Qt::NoModifier, types->rect().center());
    QAbstractItemView* list = types->view();
    ASSERT_TRUE(QrxJourney::WaitFor([list] { return list->isVisible(); }, 5000));
    // From the type shown to the one wanted, then Return.
    const Qt::Key step = types->currentIndex() < wanted ? Qt::Key_Down : Qt::Key_Up;
    for (int i = types->currentIndex(); i != wanted; i += step == Qt::Key_Down ? 1 : -1)
      QTest::keyClick(list, step);
    QTest::keyClick(list, Qt::Key_Return);
    ASSERT_TRUE(QrxJourney::WaitFor([&] { return types->currentText().startsWith(filter); }, 5000))
        << types->currentText().toStdString() << " chosen, the list at " << list->currentIndex().row()
        << " of " << wanted;
  }
  TypeOver(edit, name);
  QTest::keyClick(edit, Qt::Key_Return);
}

// The question a modified window asks, answered with `button`; its text is
// kept in `asked`.
inline std::function<void(QWidget&)> Answer(const QString& button, QStringList* asked) {
  return [button, asked](QWidget& dialog) {
    if (auto* box = qobject_cast<QMessageBox*>(&dialog)) asked->append(box->text());
    QrxJourney::ClickButton(dialog, button);
  };
}

// The mode and the extremes of the alpha channel of a file, as Pillow reads
// them ("RGBA 255 255"); the mode alone for a file without one.
inline std::string AlphaWithPillow(const std::string& path) {
  QProcess reader;
  reader.start(QStringLiteral("/usr/bin/python3"),
               {QStringLiteral("-c"),
                QStringLiteral("import sys\nfrom PIL import Image\nim = Image.open(sys.argv[1])\n"
                               "a = im.getchannel('A').getextrema() if 'A' in im.getbands() else ()\n"
                               "print(' '.join([im.mode] + [str(v) for v in a]))"),
                QString::fromStdString(path)});
  if (!reader.waitForFinished(30000) || reader.exitCode() != 0)
    return "Pillow failed: " + reader.readAllStandardError().toStdString();
  return reader.readAllStandardOutput().trimmed().toStdString();
}

// The mask channel's menu items.
inline const QString kMaskNewBlank = QString::fromUtf8("編集(&E)/ﾏｽｸ(&M)/新規作成(&N)/ﾌﾞﾗﾝｸ(&E)");
inline const QString kMaskEdit = QString::fromUtf8("編集(&E)/ﾏｽｸ(&M)/編集(&E)");
inline const QString kMaskInvert = QString::fromUtf8("編集(&E)/ﾏｽｸ(&M)/反転(&I)");

// A picture as Pillow reads it: RGB rows from the top.
struct Picture {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgb;
  bool operator==(const Picture&) const = default;
};

inline Picture Read(const std::string& path) {
  Picture picture;
  QrxJourney::ReadWithPillow(path, &picture.width, &picture.height, &picture.rgb);
  return picture;
}

// Where `got` differs from `want`: empty when it does not, else the sizes
// or the first pixel that differs and how many do.
inline std::string Differences(const Picture& got, const Picture& want) {
  if (got.width != want.width || got.height != want.height || got.rgb.size() != want.rgb.size())
    return "a picture of " + std::to_string(got.width) + " x " + std::to_string(got.height) + ", not " +
           std::to_string(want.width) + " x " + std::to_string(want.height);
  std::string first;
  int count = 0;
  for (std::size_t i = 0; i < got.rgb.size(); i += 3) {
    if (std::equal(got.rgb.begin() + i, got.rgb.begin() + i + 3, want.rgb.begin() + i)) continue;
    if (count++ == 0) {
      const std::size_t pixel = i / 3;
      const auto rgb = [](const std::vector<std::uint8_t>& v, std::size_t at) {
        return std::to_string(v[at]) + "," + std::to_string(v[at + 1]) + "," + std::to_string(v[at + 2]);
      };
      first = "pixel " + std::to_string(pixel % want.width) + "," + std::to_string(pixel / want.width) + " is " +
              rgb(got.rgb, i) + ", not " + rgb(want.rgb, i);
    }
  }
  return count == 0 ? std::string() : first + " (" + std::to_string(count) + " pixels differ)";
}

// The picture an image window holds, in the same rows.
inline Picture Held(const CQRXDoc& doc) {
  const DibLayout layout = LayoutOf(doc.image);
  return {static_cast<int>(layout.width), static_cast<int>(layout.height), QrxJourney::RgbRows(doc.image)};
}

// Starts the program on a 24-bit PNG of `width` x `height` that Pillow
// writes to `png` (its picture as Pillow reads it in `original`) and makes
// its window a blank mask channel through the menu; its document, or none
// after a failure.
inline CQRXDoc* StartWithBlankMask(QrxJourney& journey, const std::string& png, int width, int height,
                                   Picture* original) {
  EXPECT_TRUE(QrxJourney::WritePngWithPillow(png, width, height));
  *original = Read(png);
  journey.Start({png});
  EXPECT_EQ(journey.ImageWindows().size(), 1u);
  if (journey.ImageWindows().size() != 1u) return nullptr;
  CQRXDoc& doc = journey.ActiveImageWindow()->document();
  journey.Choose(kMaskNewBlank);
  if (!QrxJourney::WaitFor([&] { return static_cast<bool>(doc.mask_channel); })) {
    ADD_FAILURE() << "no mask channel was made";
    return nullptr;
  }
  return &doc;
}

// The picture turned over top to bottom.
inline Picture UpsideDown(const Picture& picture) {
  Picture turned = picture;
  const std::size_t row = static_cast<std::size_t>(picture.width) * 3;
  for (int y = 0; y < picture.height; ++y)
    std::copy_n(picture.rgb.begin() + static_cast<std::ptrdiff_t>(row * y), row,
                turned.rgb.begin() + static_cast<std::ptrdiff_t>(row * (picture.height - 1 - y)));
  return turned;
}

// Chooses `tool` with a click on its button in the tool palette.
inline void ChooseTool(QrxJourney& journey, int tool) {
  auto* palette = journey.frame().findChild<CToolPalette*>();
  ASSERT_NE(palette, nullptr);
  QWidget* button = palette->widgetForAction(palette->action(tool));
  ASSERT_NE(button, nullptr);
  QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
  ASSERT_TRUE(QrxJourney::WaitFor([&] { return palette->current_tool() == tool; }, 5000));
}

// Selects the rectangle from (`left`, `top`) to (`right`, `bottom`) of the
// active picture as a user types it: the selection tool's button on the
// palette, a double click on the palette beside its buttons, the four
// numbers typed into the range dialog, OK.
inline void SelectRangeWithTheDialog(QrxJourney& journey, int left, int top, int right, int bottom) {
  ASSERT_NO_FATAL_FAILURE(ChooseTool(journey, kToolSelect));
  auto* palette = journey.frame().findChild<CToolPalette*>();
  QPoint free;
  for (int x = 0; x < palette->width() && free.isNull(); ++x)
    for (int y = 0; y < palette->height() && free.isNull(); ++y)
      if (!palette->childAt(x, y)) free = QPoint(x, y);
  ASSERT_FALSE(free.isNull()) << "the palette has no place beside its buttons";
  bool answered = false;
  journey.OnNextDialog([&](QWidget& dialog) {
    auto* widget = qobject_cast<ui::DialogWidget*>(&dialog);
    ASSERT_NE(widget, nullptr) << dialog.windowTitle().toStdString();
    TypeOver(widget->ControlWidget(kRangeLeft), QString::number(left));
    TypeOver(widget->ControlWidget(kRangeTop), QString::number(top));
    TypeOver(widget->ControlWidget(kRangeRight), QString::number(right));
    TypeOver(widget->ControlWidget(kRangeBottom), QString::number(bottom));
    QrxJourney::ClickButton(dialog, "OK");
    answered = true;
  });
  QTest::mouseDClick(palette, Qt::LeftButton, Qt::NoModifier, free);
  ASSERT_TRUE(QrxJourney::WaitFor([&] { return answered && QApplication::activeModalWidget() == nullptr; }));
}

// Nothing modal is left showing: the question asked has been answered and
// has gone.
inline bool NoDialogShows() { return QApplication::activeModalWidget() == nullptr; }

}  // namespace imageeditor
