/*
 * Sends real mouse events to the colour bar's surface and checks the application's foreground and
 * background colours, the information panel and the dialogs asked for. The fixture replaces the
 * colour chooser and the palette editor with functions that note what they were asked and return
 * one prepared answer. Whether the document holds an image decides between the two: without one a
 * swatch opens the chooser, with a palette image the palette editor.
 */
#include "imageeditor/tools/qt/colour_bar.h"

#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

#include "imageeditor/qrx_app_state.h"
#include "imageeditor/qrx_doc.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"

namespace imageeditor {
namespace {

class QtColourBarTest : public ::testing::Test {
 protected:
  // The members are built in the order of their declaration, so the bar and the application state
  // it refers to exist before the body connects them.
  QtColourBarTest() : profile_(store_, "Software\\TARQ\\Pixmere"), app_(profile_), doc_(app_) {
    app_.colours = {{10, 20, 30}, {200, 210, 220}};
    // Reports no document until a test creates an image, which keeps the first swatch clicks on
    // the plain colour dialog.
    bar_.active_document = [this] { return doc_.image ? &doc_ : nullptr; };
    bar_.choose_colour = [this](RgbColour initial) {
      asked_.push_back(initial);
      return answer_;
    };
    bar_.edit_palette = [this](CQRXDoc&, int index) {
      palette_indices_.push_back(index);
      return answer_;
    };
    // Has to come before the first press: a pick from the spectrum needs the picture that painting
    // creates.
    bar_.surface()->grab();  // paints once: the spectrum is made
  }
  void Press(Qt::MouseButton button, int x, int y) {
    QMouseEvent e(QEvent::MouseButtonPress, QPointF(x, y), QPointF(x, y), button, button,
                  Qt::NoModifier);
    QApplication::sendEvent(bar_.surface(), &e);
  }
  void Move(Qt::MouseButtons buttons, int x, int y) {
    // A move names no button of its own; the held ones go in the second argument, which is how a
    // drag differs from hovering.
    QMouseEvent e(QEvent::MouseMove, QPointF(x, y), QPointF(x, y), Qt::NoButton, buttons,
                  Qt::NoModifier);
    QApplication::sendEvent(bar_.surface(), &e);
  }
  ViewPoint Centre(const DibRect& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

  platform::SettingsStore store_;
  platform::Profile profile_;
  QrxAppState app_;
  CQRXDoc doc_;
  platform::RecordingUserServices messages_;
  // Takes the address of messages_, so it must stay declared after it; it is then also destroyed
  // first.
  platform::ScopedUserServices scoped_{&messages_};
  CColorPaletteBar bar_{app_};
  std::vector<RgbColour> asked_;
  std::vector<int> palette_indices_;
  // Shared by both replaced dialogs; empty stands for a cancelled one.
  std::optional<RgbColour> answer_;
};

TEST_F(QtColourBarTest, TheSwapCornerSwapsAndTheSpectrumPicksBothColours) {
  int changes = 0;
  QObject::connect(&bar_, &CColorPaletteBar::coloursChanged, [&] { ++changes; });
  const DibRect& s = bar_.layout_rects().swap;
  // A point just inside the lower left corner of the swap area.
  Press(Qt::LeftButton, s.left + 1, s.bottom - 1);
  EXPECT_EQ(app_.colours.foreground, (RgbColour{200, 210, 220}));
  EXPECT_EQ(app_.colours.background, (RgbColour{10, 20, 30}));
  const DibRect& sp = bar_.layout_rects().spectrum;
  Press(Qt::LeftButton, sp.left, sp.top + 5);  // the black column
  EXPECT_EQ(app_.colours.foreground, (RgbColour{0, 0, 0}));
  Press(Qt::RightButton, sp.right - 1, sp.top + 5);  // the white column
  EXPECT_EQ(app_.colours.background, (RgbColour{255, 255, 255}));
  // Dragging with the left button across the spectrum follows the cursor.
  Move(Qt::LeftButton, sp.right - 1, sp.top + 30);
  EXPECT_EQ(app_.colours.foreground, (RgbColour{255, 255, 255}));
  EXPECT_EQ(bar_.shown().colour(), (RgbColour{255, 255, 255}));
  // The swap, the two presses and the drag make four. The hovering moves that follow change only
  // the panel, not the colours.
  EXPECT_EQ(changes, 4);
  EXPECT_EQ(bar_.surface()->cursor().shape(), Qt::BitmapCursor);  // the picker's
  // Off the spectrum and the swatches the panel clears.
  Move(Qt::NoButton, 1, 1);
  EXPECT_FALSE(bar_.shown().shown());
  // Over a swatch the panel shows the stored colour.
  Move(Qt::NoButton, bar_.layout_rects().background.right - 2,
       bar_.layout_rects().background.bottom - 2);
  // The point lies near the lower right corner, in the part of the background swatch that the
  // foreground one does not cover.
  EXPECT_EQ(bar_.shown().colour(), app_.colours.background);
}

TEST_F(QtColourBarTest, ASwatchOpensTheColourDialogOrThePaletteEditorOfAPaletteImage) {
  // The covered part of the background swatch edits the foreground.
  const ViewPoint covered{bar_.layout_rects().background.left + 2,
                          bar_.layout_rects().background.top + 2};
  answer_ = RgbColour{1, 2, 3};
  Press(Qt::LeftButton, covered.x, covered.y);
  ASSERT_EQ(asked_.size(), 1u);
  // The dialog starts from the foreground, {10, 20, 30}, which proves which swatch was hit, as the
  // background would have given {200, 210, 220}.
  EXPECT_EQ(asked_[0], (RgbColour{10, 20, 30}));
  EXPECT_EQ(app_.colours.foreground, (RgbColour{1, 2, 3}));
  answer_.reset();  // cancelled: nothing changes
  const DibRect& g = bar_.layout_rects().background;
  // The lower right corner is uncovered, so this press asks for the background; the empty answer
  // must leave it as it was.
  Press(Qt::LeftButton, g.right - 2, g.bottom - 2);
  EXPECT_EQ(app_.colours.background, (RgbColour{200, 210, 220}));

  // From here on the document has an 8-bit image, so the same press takes the palette route.
  ASSERT_EQ(CreateDIB(&doc_.image, 4, 4, 8, false, 0, 0, 0), kOk);
  doc_.UpdateImageState();
  answer_ = RgbColour{255, 255, 255};
  Press(Qt::LeftButton, g.right - 2, g.bottom - 2);
  ASSERT_EQ(palette_indices_.size(), 1u);
  // Still the two requests from before the image existed.
  EXPECT_EQ(asked_.size(), 2u);  // no colour dialog this time
  EXPECT_EQ(app_.colours.background, (RgbColour{255, 255, 255}));
  // While a job reads the image the palette editor is refused.
  doc_.job_running = true;
  // The refusal is heard as one beep, and the editor's call count stays at 1.
  Press(Qt::LeftButton, g.right - 2, g.bottom - 2);
  EXPECT_EQ(palette_indices_.size(), 1u);
  EXPECT_EQ(messages_.beeps.size(), 1u);
  doc_.job_running = false;
}

TEST_F(QtColourBarTest, TheImagesColourUnderTheCursorShowsUntilCleared) {
  bar_.ShowColorUnderCursor(true, {9, 8, 7}, 12);
  EXPECT_EQ(bar_.shown().index(), 12);
  // Hiding needs no valid colour or index, hence the empty colour and -1.
  bar_.ShowColorUnderCursor(false, {}, -1);
  EXPECT_FALSE(bar_.shown().shown());
  bar_.surface()->grab();  // the dashes and the crossed sample paint
}

}  // namespace
}  // namespace imageeditor
