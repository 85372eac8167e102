/*
 * Runs the text dialogs' models inside real Qt widgets and checks what the widgets show and what
 * they pass back. The fixture's tests open the model first, build a DialogWidget on it, show it,
 * process events and detach it when done. ListHost supplies a table of two styles, and the fixture
 * installs the Qt parts of the text dialogs, a profile and recording user services.
 */
#include "text/dialogs/qt/text_dialog_widgets.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtGui/QFontMetrics>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QListWidget>

#include <memory>

#include "platform/cp932.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"
#include "text/dialogs/num_text_dialog.h"
#include "text/dialogs/style_clash_dialogs.h"
#include "text/dialogs/style_import_dialog.h"
#include "text/dialogs/style_list_dialog.h"
#include "text/dialogs/style_register_dialog.h"
#include "text/dialogs/text_dialog_templates.h"
#include "text/dialogs/text_size_dialog.h"
#include "text/font_list.h"
#include "ui/qt/dialog_widget.h"

namespace text {
namespace {

namespace sf = style_field;

// The width is half the height, so a style of height 10 is 5 wide. The face is the vector font
// until a test sets another.
TextStyle Named(const std::string& name, double height) {
  TextStyle style{};
  style.set_name(name);
  SetStyleDouble(&style, sf::kHeight, height);
  SetStyleDouble(&style, sf::kWidth, height / 2);
  SetStyleFaceName(&style, kVectorFontFace);
  return style;
}

// A host whose only working change is AddTextStyle, which appends without looking for the same
// name. Update, rename and delete report failure, and the questions and file choices answer no.
class ListHost : public StyleDialogHost {
 public:
  void GetDefaultTextStyle(TextStyle* style) const override { *style = Named("", 3); }
  int GetTextStyle(int index, TextStyle* style) const override {
    if (index < 0 || index >= static_cast<int>(table.size()) || table[index].name().empty()) return -1;
    *style = table[index];
    return index;
  }
  int TextStyleCount() const override { return static_cast<int>(table.size()); }
  int FindTextStyle(std::string_view name) const override {
    for (std::size_t i = 0; i < table.size(); ++i)
      if (!name.empty() && platform::EqualsCp932NoCase(table[i].name(), name)) return static_cast<int>(i);
    return -1;
  }
  int AddTextStyle(const TextStyle& style) override {
    table.push_back(style);
    return static_cast<int>(table.size()) - 1;
  }
  int UpdateTextStyle(const TextStyle&) override { return -3; }
  int RenameTextStyle(std::string_view, std::string_view) override { return 1; }
  int DeleteTextStyle(std::string_view) override { return 1; }
  bool ChooseDrawingFile(const std::string&, std::string*) override { return false; }
  bool ReadDrawingStyles(const std::string&, DrawingStyles*) override { return false; }
  bool ActivePaperScale(double*) const override { return false; }
  void ShowMessage(int) override {}
  bool AskYesNo(int) override { return false; }
  // Stored against the sort order: the list shows "Note" in row 0 and "Title", table index 0, in
  // row 1.
  std::vector<TextStyle> table{Named("Title", 5), Named("Note", 2)};
};

class TextDialogWidgetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetAppProfile(&profile);
    InstallQtTextDialogs();
  }
  // The profile is a member, so the global pointer to it is cleared before the member goes.
  void TearDown() override { platform::SetAppProfile(nullptr); }

  // The order of these members matters: profile is built on store and scoped points at services,
  // so each comes after what it uses and is destroyed before it.
  platform::SettingsStore store;
  platform::Profile profile{store, "Software\\Test"};
  platform::RecordingUserServices services;
  platform::ScopedUserServices scoped{&services};
  ListHost host;
};

TEST_F(TextDialogWidgetsTest, EveryDialogOpensOffscreen) {
  std::vector<std::unique_ptr<ui::DialogModel>> models;
  models.push_back(std::make_unique<CStyleListDlg>(host));
  models.push_back(std::make_unique<CTextSizeDlg>(host));
  models.push_back(std::make_unique<CStyleRegisterDlg>());
  models.push_back(std::make_unique<CNumTextDlg>());
  models.push_back(std::make_unique<CStyleImportDlg>(host));
  models.push_back(std::make_unique<CStyleLoadOptionDlg>());
  models.push_back(std::make_unique<CStyleRenameDlg>(host));
  // Ties the list above to the templates: a template added without a model here fails the test.
  ASSERT_EQ(models.size(), TextDialogTemplates().size());
  for (auto& model : models) {
    SCOPED_TRACE(model->template_id());
    model->Open();
    ui::DialogWidget widget(*model);
    widget.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(widget.isVisible());
    EXPECT_EQ(widget.windowTitle().toStdString(), model->caption());
    widget.Detach();
  }
}

TEST_F(TextDialogWidgetsTest, SamplePaintsTheStylesTextAndTheListTakesItsKeys) {
  CTextSizeDlg dialog(host);
  dialog.Style = Named("", 10);
  dialog.Open();
  ui::DialogWidget widget(dialog);
  widget.show();
  QCoreApplication::processEvents();
  QWidget* sample = widget.ControlWidget(kTsSample);
  ASSERT_NE(sample, nullptr);
  const QImage before = sample->grab().toImage();
  bool any_ink = false;
  // One pixel darker than half lightness is enough, so the check does not depend on the exact
  // shape of the strokes.
  for (int y = 0; y < before.height() && !any_ink; ++y)
    for (int x = 0; x < before.width() && !any_ink; ++x)
      any_ink = before.pixelColor(x, y).lightness() < 128;
  EXPECT_TRUE(any_ink);  // "VEL-MOR" is written
  widget.Detach();

  CStyleListDlg list(host);
  list.Open();
  ui::DialogWidget list_widget(list);
  list_widget.show();
  QCoreApplication::processEvents();
  auto* rows = qobject_cast<QListWidget*>(list_widget.ControlWidget(kSlList));
  ASSERT_NE(rows, nullptr);
  ASSERT_EQ(rows->count(), 2);
  // Only Qt's current row is moved here. The list opens with no row selected, so the copy made
  // below also proves that the change reached the model.
  rows->setCurrentRow(1);  // "Title"
  QKeyEvent ctrl_d(QEvent::KeyPress, Qt::Key_D, Qt::ControlModifier);
  // sendEvent delivers the key before it returns, so the table can be checked at once.
  QCoreApplication::sendEvent(rows, &ctrl_d);
  ASSERT_EQ(host.table.size(), 3u);
  EXPECT_EQ(host.table[2].name(), "Title~1");
  list_widget.Detach();
}

TEST_F(TextDialogWidgetsTest, VerticalWritingListsTheAtFaces) {
  ScopedFontList fonts{{{"Gothic", kTrueTypeFontType, 128, 1}, {"@Gothic", kTrueTypeFontType, 128, 1}}};
  CTextSizeDlg dialog(host);
  TextStyle style = Named("", 4);
  SetStyleFaceName(&style, "Gothic");
  dialog.Style = style;
  dialog.Open();
  ui::DialogWidget widget(dialog);
  widget.show();
  QCoreApplication::processEvents();
  auto* faces = qobject_cast<QComboBox*>(widget.ControlWidget(kTsFont));
  ASSERT_NE(faces, nullptr);
  // Two faces, not three: the vector font and one of "Gothic" and "@Gothic", depending on the
  // writing direction.
  ASSERT_EQ(faces->count(), 2);
  EXPECT_EQ(faces->itemText(1).toStdString(), "Gothic");
  // The change is made on the model, and the combo box must follow both in its list and in its
  // current text.
  dialog.UserSetChecked(kTsVertical, true);
  EXPECT_EQ(faces->itemText(1).toStdString(), "@Gothic");
  EXPECT_EQ(faces->currentText().toStdString(), "@Gothic");
  widget.Detach();
}

TEST(FontSampleFontTest, RequestBecomesAQFontOfItsPixelSize) {
  SampleFont request;
  request.draw = true;
  request.face = "Liberation Sans";
  request.pixel_height = 24;
  request.pixel_width = 12;
  request.weight = 700;
  request.italic = true;
  const QFont font = SampleQFont(request);
  EXPECT_EQ(font.pixelSize(), 24);
  EXPECT_TRUE(font.bold());
  EXPECT_TRUE(font.italic());
  // 100 is Qt's value for an unstretched font.
  EXPECT_EQ(font.stretch(), 100);
}

}  // namespace
}  // namespace text
