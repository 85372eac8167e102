/*
 * Exercises the style bar that shows the settings of the current tool: which controls it builds,
 * how typed and chosen values reach the stored profile, and how the zoom and fill controls call
 * back into the application. SetTool builds the controls and fills them from the profile, so a
 * test that needs a stored value writes it first. Controls are looked up by number, and the last
 * test checks the layout in a shown window.
 */
#include "imageeditor/tools/qt/style_bar.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QToolButton>

#include <cstdlib>

#include <gtest/gtest.h>

#include "imageeditor/qrx_app_state.h"
#include "imageeditor/tools/tool_dispatch.h"
#include "platform/settings_store.h"

namespace imageeditor {
namespace {

class QtStyleBarTest : public ::testing::Test {
 protected:
  QtStyleBarTest() : profile_(store_, "Software\\TARQ\\Pixmere"), app_(profile_) {
    // The main window owns the bar once it is added, so there is no delete here. Since window_ is
    // declared after the profile and the application state, it takes the bar down while both still
    // exist.
    bar_ = new CStyleBar(app_, &window_, "/nonexistent-papers");
    window_.addToolBar(Qt::TopToolBarArea, bar_);
  }
  // Gives null when the number is absent or belongs to another kind of control.
  QComboBox* Box(int id) { return qobject_cast<QComboBox*>(bar_->control(id)); }
  QLineEdit* Edit(int id) { return qobject_cast<QLineEdit*>(bar_->control(id)); }

  platform::SettingsStore store_;
  platform::Profile profile_;
  QrxAppState app_;
  QMainWindow window_;
  CStyleBar* bar_;
};

TEST_F(QtStyleBarTest, TheControlsAreRebuiltOnlyForAnotherTemplateAndTheBarKeepsItsState) {
  EXPECT_TRUE(bar_->SetTool(kToolPaintbrush));
  QWidget* size = bar_->control(1205);
  ASSERT_NE(size, nullptr);
  EXPECT_EQ(bar_->windowTitle(), QString::fromUtf8("ﾍﾟｲﾝﾄ ﾌﾞﾗｼ"));
  // The paper folder does not exist, yet the list still offers its first entry for no paper.
  EXPECT_EQ(Box(1206)->itemText(0), QString::fromUtf8("なし"));
  bar_->hide();
  EXPECT_TRUE(bar_->SetTool(kToolAirbrush));
  // The brush's controls are gone after the change, so a pointer such as size must not be used any
  // more.
  EXPECT_EQ(bar_->control(1205), nullptr);
  EXPECT_NE(bar_->control(1225), nullptr);
  EXPECT_TRUE(bar_->isHidden());  // the same bar: hidden stays hidden
  EXPECT_TRUE(bar_->SetTool(kToolZoom));
  QWidget* zoom = bar_->control(1213);
  // The picker shares the zoom tool's template: SetTool answers false and the very same widget
  // stays in place.
  EXPECT_FALSE(bar_->SetTool(kToolPicker));
  EXPECT_EQ(bar_->control(1213), zoom);
  // Labels above the controls only with titles.
  EXPECT_TRUE(bar_->SetTool(kToolLine));
  EXPECT_FALSE(bar_->findChildren<QLabel*>().isEmpty());
  profile_.WriteInt("StyleBar", "Titles", 0);
  // Another template is chosen on purpose, because the titles setting takes effect when the
  // controls are rebuilt.
  EXPECT_TRUE(bar_->SetTool(kToolShape));
  EXPECT_TRUE(bar_->findChildren<QLabel*>().isEmpty());
  EXPECT_EQ(bar_->windowTitle(), QString::fromUtf8("ｼｪｲﾌﾟ ﾂｰﾙ"));
}

TEST_F(QtStyleBarTest, TypedValuesAreStoredWithinRangeWhileTheEditKeepsTheText) {
  profile_.WriteInt("Brushes", "AirSize", 33);
  bar_->SetTool(kToolAirbrush);
  EXPECT_EQ(Edit(1225)->text(), QStringLiteral("33"));  // filling stores nothing new
  Edit(1225)->setText(QStringLiteral("500"));
  // The stored value is held to 1 to 200 while the edit keeps what was typed, so a number that is
  // out of range halfway through typing is not overwritten under the cursor.
  EXPECT_EQ(profile_.GetInt("Brushes", "AirSize", 0), 200);
  EXPECT_EQ(Edit(1225)->text(), QStringLiteral("500"));
  Edit(1225)->setText(QStringLiteral("0"));
  EXPECT_EQ(profile_.GetInt("Brushes", "AirSize", 0), 1);
  Edit(1225)->setText(QStringLiteral("x"));
  // Text that is no number leaves the 1 from the previous step in the profile.
  EXPECT_EQ(profile_.GetInt("Brushes", "AirSize", 0), 1);
  // A list's choice is stored as its index.
  Box(1226)->activated(3);
  // The signal is emitted directly, as a user's choice would do, without moving the list itself.
  EXPECT_EQ(profile_.GetInt("Brushes", "AirShape", 0), 3);
}

TEST_F(QtStyleBarTest, TheZoomBoxFollowsTheViewAndSetsItsStep) {
  // Empty means that no image view is active; the box then rests at index 15.
  std::optional<int> step;
  bar_->active_zoom_step = [&] { return step; };
  std::vector<int> asked;
  bool image_view = true;
  bar_->set_zoom = [&](int s) {
    asked.push_back(s);
    return image_view;
  };
  bar_->SetTool(kToolZoom);
  EXPECT_EQ(Box(1213)->currentIndex(), 15);
  step = -2;
  // The bar does not watch the view by itself here: the new step shows after its values are loaded
  // again.
  bar_->LoadValues(false);
  EXPECT_EQ(Box(1213)->currentIndex(), 16);
  Box(1213)->activated(0);
  // The top entry of the list stands for step 16, and the callback gets the step, not the list
  // index.
  EXPECT_EQ(asked, std::vector<int>{16});
  image_view = false;
  // Setting the index emits no activated signal, so the choice itself is made by the next line.
  Box(1213)->setCurrentIndex(20);
  Box(1213)->activated(20);
  // A refused zoom puts the box back to 15, even though step still holds -2, which would be index
  // 16.
  EXPECT_EQ(Box(1213)->currentIndex(), 15);
}

TEST_F(QtStyleBarTest, TheFillOptionsButtonPassesTheListedStyle) {
  std::vector<int> styles;
  bar_->fill_options = [&](int style) { styles.push_back(style); };
  bar_->SetTool(kToolFill);
  Box(1214)->setCurrentIndex(3);  // shown, not yet stored
  // The button has to read the style from the list, as the profile still holds 0 at this point.
  bar_->findChild<QPushButton*>()->click();
  EXPECT_EQ(styles, std::vector<int>{3});
  EXPECT_EQ(profile_.GetInt("FloodFill", "Style", 0), 0);
}

// On a bar as wide as the main window's top, each number keeps its up-down
// arrows right beside its edit (the bar's spare width is not spread between
// them).
TEST_F(QtStyleBarTest, TheArrowsOfANumberStayBesideItsEdit) {
  window_.resize(1000, 300);
  // The window must be shown and its events processed, or the layout would not have given the
  // controls their final places.
  window_.show();
  for (const int tool : {kToolLine, kToolPaintbrush, kToolAirbrush}) {
    SCOPED_TRACE(tool);
    bar_->SetTool(tool);
    QApplication::processEvents();
    const auto edits = bar_->findChildren<QLineEdit*>();
    ASSERT_FALSE(edits.isEmpty());
    for (QLineEdit* edit : edits) {
      // Edit and arrows are both mapped to the bar's coordinates, since their own positions are
      // relative to a parent.
      const QRect at(edit->mapTo(bar_, QPoint(0, 0)), edit->size());
      // Searching from the edit's parent finds just the two arrows that belong to this number.
      const QList<QToolButton*> arrows = edit->parentWidget()->findChildren<QToolButton*>();
      ASSERT_EQ(arrows.size(), 2);
      // QRect::right() is the last pixel inside, so right() + 1 is the first one after the edit; a
      // gap or overlap of up to 2 pixels is allowed.
      for (QToolButton* arrow : arrows)
        EXPECT_LE(std::abs(arrow->mapTo(bar_, QPoint(0, 0)).x() - (at.right() + 1)), 2)
            << "edit " << edit->objectName().toStdString() << " ends at " << at.right();
    }
  }
}

}  // namespace
}  // namespace imageeditor
