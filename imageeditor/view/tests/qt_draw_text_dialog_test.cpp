/*
 * Drives the draw-text dialog through its real controls and checks what goes into and comes out of
 * the settings profile. Control finds a widget by its numeric id, and AskWithEdits answers the
 * modal dialog from inside its own event loop. The fixture gives each test an empty store and a
 * recorder that collects messages instead of showing them.
 */
#include <gtest/gtest.h>

#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

#include "imageeditor/view/qt/draw_text_dialog.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"

namespace {

using imageeditor::DrawTextSettings;

// The dialog's widgets carry their control id in decimal as object name. The result is null when
// no child has both that name and the type W.
template <typename W>
W* Control(QWidget* dialog, int id) {
  return dialog->findChild<W*>(QString::number(id));
}

// Members are destroyed in reverse order, so the profile and the scope end before the store and
// the recorder they were given.
class DrawTextDialogTest : public ::testing::Test {
 protected:
  platform::SettingsStore store_;
  platform::Profile profile_{store_, "Software\\Test\\QRX"};
  platform::RecordingUserServices messages_;
  platform::ScopedUserServices scoped_{&messages_};
};

TEST_F(DrawTextDialogTest, OpensWithTheStoredChoicesAndReadsTheControlsBack) {
  DrawTextSettings stored;
  // Text outside ASCII and a line break show that the conversion to QString and back loses
  // nothing.
  stored.text = "見出し\nline two";
  stored.alignment = 2;
  stored.anti_alias = false;
  stored.floating = true;
  stored.underline = true;
  stored.weight = 700;
  // The size is a negative pixel height at 96 pixels per inch: 24 * 96 / 72 = 32. The combo box
  // shows points, so reading it back has to undo this exactly.
  stored.size = -32;  // 24 points
  CDrawTextDlg dialog(stored);
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("ﾃｷｽﾄ ﾂｰﾙ"));
  EXPECT_TRUE(Control<QRadioButton>(&dialog, CDrawTextDlg::kRight)->isChecked());
  EXPECT_FALSE(Control<QRadioButton>(&dialog, CDrawTextDlg::kLeft)->isChecked());
  EXPECT_EQ(Control<QPlainTextEdit>(&dialog, CDrawTextDlg::kText)->toPlainText(),
            QStringLiteral("見出し\nline two"));
  EXPECT_FALSE(Control<QCheckBox>(&dialog, CDrawTextDlg::kAntiAlias)->isChecked());
  EXPECT_TRUE(Control<QCheckBox>(&dialog, CDrawTextDlg::kFloating)->isChecked());
  EXPECT_EQ(Control<QComboBox>(&dialog, CDrawTextDlg::kSize)->currentText(), "24");
  EXPECT_EQ(Control<QComboBox>(&dialog, CDrawTextDlg::kStyle)->currentIndex(), 2);  // bold
  const DrawTextSettings read = dialog.settings();
  EXPECT_EQ(read.text, stored.text);
  EXPECT_EQ(read.alignment, 2);
  EXPECT_EQ(read.size, -32);
  EXPECT_EQ(read.weight, 700);
  EXPECT_TRUE(read.underline);
  EXPECT_FALSE(read.italic);
  // A size that is not a number keeps the font's size.
  Control<QComboBox>(&dialog, CDrawTextDlg::kSize)->setCurrentText("abc");
  EXPECT_EQ(dialog.settings().size, -32);
  Control<QPushButton>(&dialog, CDrawTextDlg::kHelp)->click();
  ASSERT_EQ(messages_.messages.size(), 1u);
  EXPECT_NE(messages_.messages[0].text.find("131275"), std::string::npos);  // 0x20000 + 203
}

// Runs AskDrawText with the open dialog's controls changed, then OK or Cancel.
bool AskWithEdits(QWidget* parent, platform::Profile& profile, bool ok, DrawTextSettings* chosen) {
  // AskDrawText blocks until the dialog closes, so the edits are queued first and run once its
  // event loop has started. They are made before Cancel as well, so that there is something to
  // discard.
  QTimer::singleShot(0, [ok] {
    auto* dialog = qobject_cast<CDrawTextDlg*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    Control<QPlainTextEdit>(dialog, CDrawTextDlg::kText)->setPlainText("Hello");
    Control<QRadioButton>(dialog, CDrawTextDlg::kCentre)->setChecked(true);
    Control<QCheckBox>(dialog, CDrawTextDlg::kFloating)->setChecked(false);
    Control<QComboBox>(dialog, CDrawTextDlg::kSize)->setCurrentText("36");
    if (ok)
      dialog->accept();
    else
      dialog->reject();
  });
  return AskDrawText(parent, profile, chosen);
}

TEST_F(DrawTextDialogTest, CancelKeepsTheStoredSettingsAndOkWritesAllNine) {
  // Only two of the nine keys exist beforehand. After Cancel, a missing "Float" therefore shows
  // that nothing was written, not just that old values were kept.
  profile_.WriteString("AddText", "Text", "before");
  profile_.WriteInt("AddText", "Alignment", 2);
  DrawTextSettings chosen;
  EXPECT_FALSE(AskWithEdits(nullptr, profile_, false, &chosen));
  EXPECT_EQ(profile_.GetString("AddText", "Text"), "before");
  EXPECT_EQ(profile_.GetInt("AddText", "Alignment", -1), 2);
  EXPECT_EQ(profile_.GetInt("AddText", "Float", -1), -1);  // nothing written
  EXPECT_TRUE(AskWithEdits(nullptr, profile_, true, &chosen));
  EXPECT_EQ(chosen.text, "Hello");
  const DrawTextSettings stored = imageeditor::ReadDrawTextSettings(profile_);
  EXPECT_EQ(stored.text, "Hello");
  // The centre button stands for 1 and replaces the 2 stored above.
  EXPECT_EQ(stored.alignment, 1);
  EXPECT_FALSE(stored.floating);
  EXPECT_TRUE(stored.anti_alias);
  EXPECT_EQ(stored.size, -48);  // 36 points
  // The store is asked directly because ReadDrawTextSettings puts a default in place of a missing
  // key and would hide one that was never written.
  for (const char* key : {"Text", "FaceName", "Size", "Weight", "Italic", "Underline", "Alignment",
                          "AntiAlias", "Float"})
    EXPECT_TRUE(store_.GetValue(profile_.SectionKey("AddText"), key).has_value()) << key;
}

TEST_F(DrawTextDialogTest, StoredValuesOutsideTheirRangesReadAsDefaults) {
  struct Case {
    const char* key;
    int value;
  };
  const Case cases[] = {{"Alignment", 3}, {"Alignment", -1}, {"Size", 0}, {"Size", 5000},
                        {"Weight", 0},    {"Weight", 2000}};
  const DrawTextSettings defaults;
  for (const Case& c : cases) {
    // A new store for each case leaves one bad value at a time, and the other two fields must keep
    // their defaults beside it.
    platform::SettingsStore store;
    platform::Profile profile(store, "Software\\Test\\QRX");
    profile.WriteInt("AddText", c.key, c.value);
    const DrawTextSettings s = imageeditor::ReadDrawTextSettings(profile);
    EXPECT_EQ(s.alignment, defaults.alignment) << c.key << " " << c.value;
    EXPECT_EQ(s.size, defaults.size) << c.key << " " << c.value;
    EXPECT_EQ(s.weight, defaults.weight) << c.key << " " << c.value;
  }
  // The dialog opens on such a value without failing.
  platform::SettingsStore store;
  platform::Profile profile(store, "Software\\Test\\QRX");
  // An alignment of 7 matches none of the three radio buttons; it is read as the default, which
  // checks the left one.
  profile.WriteInt("AddText", "Alignment", 7);
  CDrawTextDlg dialog(imageeditor::ReadDrawTextSettings(profile));
  EXPECT_TRUE(Control<QRadioButton>(&dialog, CDrawTextDlg::kLeft)->isChecked());
}

}  // namespace
