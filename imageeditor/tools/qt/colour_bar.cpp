/*
 * Paints the colour bar and turns mouse input on it into changes of app_.colours. A child widget
 * does the painting and passes its mouse events to the bar, which asks the layout what part was
 * hit and then picks, swaps or edits a colour. The widget stores no colours itself: it reads the
 * bar's state at each painting, so a change shows only after update(). Picking reads the same
 * spectrum bitmap that the first painting creates.
 */
#include "imageeditor/tools/qt/colour_bar.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QColorDialog>

#include "imageeditor/processing/colour/colour_helpers.h"
#include "imageeditor/qrx_app_state.h"
#include "imageeditor/qrx_doc.h"
#include "imageeditor/tools/qt/tool_cursors.h"
#include "imageeditor/tools/tool_dispatch.h"
#include "platform/user_services.h"

namespace imageeditor {
namespace {

// The bar's controls in pixels (its template scaled to the bar's font).
constexpr DibRect kSpectrumControl{6, 6, 64, 124};
constexpr DibRect kSwatchControl{6, 128, 64, 173};
constexpr DibRect kPanelGroup{6, 174, 64, 276};
constexpr DibRect kSample{13, 237, 57, 270};
constexpr int kRows[4] = {184, 197, 210, 223};  // R, G, B, I
constexpr int kLabelX = 15, kValueX = 30;

// DibRect excludes its right and bottom edges, so the plain difference is the size: kSample runs
// from 13 to 57 and is 44 pixels wide.
QRect Q(const DibRect& r) { return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top); }
QColor Q(RgbColour c) { return QColor(c.red, c.green, c.blue); }

// The colour as the active image would show it: its nearest table entry
// when it has a colour table.
RgbColour AsShownIn(const CQRXDoc* doc, RgbColour c) {
  // Below 24 bits per pixel the image has a colour table. The call replaces the channels of the
  // local copy c, so the colour stored in app_.colours stays as the user chose it.
  if (doc && doc->image && LayoutOf(doc->image).bits < 24)
    FindNearestPaletteIndex(doc->image, c.red, c.green, c.blue, true);
  return c;
}

}  // namespace

class ColourBarSurface : public QWidget {
 public:
  explicit ColourBarSurface(CColorPaletteBar& bar) : bar_(bar) {
    // Without tracking Qt sends moves only while a button is held, and the panel could not follow
    // a hovering cursor.
    setMouseTracking(true);
    setFixedSize(70, 283);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const ColourBarLayout& l = bar_.layout_;
    // The callback is optional; without it, or without a document, the swatches show the stored
    // colours unchanged.
    CQRXDoc* doc = bar_.active_document ? bar_.active_document() : nullptr;
    const QrxAppState& app = bar_.app_;
    // The swatches: background first, the foreground over it.
    p.setPen(QPen(Qt::black, 1));
    for (const auto& [rect, colour] :
         {std::pair{l.background, app.colours.background}, {l.foreground, app.colours.foreground}}) {
      const QRect r = Q(rect);
      p.fillRect(r.adjusted(1, 1, 0, 0), Q(AsShownIn(doc, colour)));
      // With a one-pixel pen drawRect covers one pixel more than the rectangle's width and height,
      // so it gets one less: a 58 pixel wide control is passed as 57 and covers 58.
      p.drawRect(r.adjusted(0, 0, -1, -1));
    }
    // The swap arrow.
    const DibRect& s = l.swap;
    p.drawLine(s.left + 2, s.top, s.left + 2, s.bottom - 2);
    p.drawLine(s.left + 2, s.bottom - 2, s.right + 1, s.bottom - 2);
    p.drawLine(s.left + 1, s.top + 1, s.left + 4, s.top + 1);
    p.drawLine(s.left, s.top + 2, s.left + 5, s.top + 2);
    p.drawLine(s.right - 1, s.bottom - 3, s.right - 1, s.bottom);
    p.drawLine(s.right - 2, s.bottom - 4, s.right - 2, s.bottom + 1);
    if (l.thick_arrow) {
      p.drawLine(s.left - 1, s.top + 3, s.left + 6, s.top + 3);
      p.drawLine(s.right - 3, s.bottom - 5, s.right - 3, s.bottom + 2);
    }
    // The spectrum, made at the first painting.
    if (!bar_.spectrum_)
      BuildColourSpectrum(l.spectrum.right - l.spectrum.left, l.spectrum.bottom - l.spectrum.top,
                          &bar_.spectrum_);
    // Without a valid spectrum bitmap its area stays unpainted and the rest of the bar is still
    // drawn.
    if (const DibLayout sl = LayoutOf(bar_.spectrum_); sl.valid) {
      QImage image(static_cast<int>(sl.width), static_cast<int>(sl.height), QImage::Format_RGB32);
      for (std::uint32_t y = 0; y < sl.height; ++y)
        for (std::uint32_t x = 0; x < sl.width; ++x) {
          // Red is in the low byte, then green, then blue: 0x0080FF is red 255, green 128, blue 0.
          const std::uint32_t c = GetDIBPixelColor(x, y, bar_.spectrum_);
          image.setPixel(static_cast<int>(x), static_cast<int>(y),
                         qRgb(c & 0xFF, c >> 8 & 0xFF, c >> 16 & 0xFF));
        }
      p.drawImage(l.spectrum.left, l.spectrum.top, image);
    }
    p.drawRect(Q(kSpectrumControl).adjusted(0, 0, -1, -1));
    p.drawRect(Q(kSwatchControl).adjusted(0, 0, -1, -1));
    // The panel.
    p.setPen(palette().color(QPalette::Mid));
    p.drawRect(Q(kPanelGroup).adjusted(0, 0, -1, -1));
    const ColourPanelTexts t = ColourPanelFor(bar_.shown_.colour(), bar_.shown_.index(),
                                              app.tools.colour_mode, app.tools.display_mode);
    p.setPen(palette().color(QPalette::WindowText));
    // Rows 0 to 2 come from the R, G, B arrays, row 3 from the index texts. drawText takes the
    // baseline, hence the + 10: the row at 184 is written at 194.
    for (int k = 0; k < 4; ++k) {
      const std::string& label = k < 3 ? t.labels[k] : t.index_label;
      const std::string& value = k < 3 ? t.values[k] : t.index;
      p.drawText(kLabelX, kRows[k] + 10, QString::fromStdString(label));
      p.drawText(kValueX, kRows[k] + 10, QString::fromStdString(value));
    }
    const QRect sample = Q(kSample).adjusted(2, 2, -2, -2);
    if (const auto c = bar_.shown_.colour()) {
      p.fillRect(sample, Q(*c));
    } else {
      // The cross tells "no colour" from a real grey of 128, which fills the sample in the same
      // way.
      p.fillRect(sample, QColor(128, 128, 128));
      p.setPen(Qt::black);
      p.drawLine(sample.topLeft(), sample.bottomRight());
      p.drawLine(sample.bottomLeft(), sample.topRight());
    }
  }
  void mousePressEvent(QMouseEvent* e) override { bar_.Press(e->button(), e->position().toPoint()); }
  void mouseMoveEvent(QMouseEvent* e) override { bar_.Move(e->buttons(), e->position().toPoint()); }
  // No move event follows once the cursor is outside, so the last colour would otherwise stay in
  // the panel.
  void leaveEvent(QEvent*) override { bar_.ShowColorUnderCursor(false, {}, -1); }

 private:
  CColorPaletteBar& bar_;
};

CColorPaletteBar::CColorPaletteBar(QrxAppState& app, QWidget* parent)
    : QDockWidget(QString::fromUtf8("ｶﾗｰ"), parent), app_(app) {
  setObjectName(QStringLiteral("ColorPaletteBar"));
  layout_ = LayOutColourBar(kSpectrumControl, kSwatchControl);
  // Made without a parent; setWidget hands it to the dock, which deletes it together with the bar
  // it refers to.
  surface_ = new ColourBarSurface(*this);
  setWidget(surface_);
}

// Show and Clear tell whether the panel's content changed, so moving the mouse over an even colour
// causes no repainting. With show false the other two arguments are ignored.
void CColorPaletteBar::ShowColorUnderCursor(bool show, RgbColour colour, int index) {
  const bool changed = show ? shown_.Show(colour, index) : shown_.Clear();
  if (changed) surface_->update();
}

void CColorPaletteBar::InvalidateColorSwatches() { surface_->update(); }

// To be called after app_.colours has been written, since a receiver of the signal may read the
// new colours from there.
void CColorPaletteBar::Changed() {
  surface_->update();
  emit coloursChanged();
}

void CColorPaletteBar::Press(Qt::MouseButton button, QPoint at) {
  const ViewPoint p{at.x(), at.y()};
  const ColourBarPart part = ColourBarPartAt(layout_, p);
  // A right press can only set the background from the spectrum. It does not look at part, so on
  // the swatches it opens no editor.
  if (button == Qt::RightButton) {
    if (const auto c = SpectrumColourAt(spectrum_, layout_, p)) {
      app_.colours.background = *c;
      Changed();
    }
    return;
  }
  if (button != Qt::LeftButton) return;
  switch (part) {
    case ColourBarPart::kSpectrum:
      if (const auto c = SpectrumColourAt(spectrum_, layout_, p)) {
        app_.colours.foreground = *c;
        Changed();
      }
      break;
    case ColourBarPart::kForeground: EditColour(true); break;
    case ColourBarPart::kBackground: EditColour(false); break;
    case ColourBarPart::kSwap:
      SwapDrawColours(app_.colours);
      Changed();
      break;
    case ColourBarPart::kNone: break;
  }
}

void CColorPaletteBar::Move(Qt::MouseButtons buttons, QPoint at) {
  const ViewPoint p{at.x(), at.y()};
  const ColourBarPart part = ColourBarPartAt(layout_, p);
  // Over the spectrum the colour picker's cursor.
  if (part == ColourBarPart::kSpectrum)
    surface_->setCursor(ToolCursor(kToolPicker));
  else
    surface_->unsetCursor();
  switch (part) {
    case ColourBarPart::kSpectrum:
      if (const auto c = SpectrumColourAt(spectrum_, layout_, p)) {
        ShowColorUnderCursor(true, *c, -1);
        // Dragging picks continuously: each move with a button held stores the colour and emits
        // the signal. The left button wins when both are held.
        if (buttons & Qt::LeftButton) {
          app_.colours.foreground = *c;
          Changed();
        } else if (buttons & Qt::RightButton) {
          app_.colours.background = *c;
          Changed();
        }
      }
      break;
    // The panel gets the stored colour, while paintEvent draws the swatch in the nearest table
    // entry, so the two can differ for an image with a colour table.
    case ColourBarPart::kForeground: ShowColorUnderCursor(true, app_.colours.foreground, -1); break;
    case ColourBarPart::kBackground: ShowColorUnderCursor(true, app_.colours.background, -1); break;
    default: ShowColorUnderCursor(false, {}, -1); break;
  }
}

void CColorPaletteBar::EditColour(bool foreground) {
  // A reference into app_.colours, so the assignment at the end changes the stored colour
  // directly. Cancel returns before it.
  RgbColour& colour = foreground ? app_.colours.foreground : app_.colours.background;
  CQRXDoc* doc = active_document ? active_document() : nullptr;
  std::optional<RgbColour> chosen;
  if (doc && doc->image && LayoutOf(doc->image).bits < 24 && edit_palette) {
    // The palette editor changes the image's colour table in place: not
    // while a job of that document may be reading it.
    if (doc->IsBusy()) {
      platform::UserServices().Beep(platform::kBeepDefault);
      return;
    }
    // The search gets a copy, which keeps the stored colour untouched until the editor returns a
    // choice.
    RgbColour nearest = colour;
    const auto index = static_cast<int>(
        FindNearestPaletteIndex(doc->image, nearest.red, nearest.green, nearest.blue, false));
    chosen = edit_palette(*doc, index);
  } else {
    chosen = choose_colour ? choose_colour(colour)
                           : ChooseColourWithCustomColours(*app_.settings, colour);
  }
  if (!chosen) return;
  colour = *chosen;
  Changed();
}

// Qt keeps the custom colours in one static set shared by all its colour dialogs, so they are
// loaded before the dialog opens and read back afterwards.
std::optional<RgbColour> ChooseColourWithCustomColours(platform::Profile& settings,
                                                       RgbColour initial) {
  CustomColours custom{};
  LoadCustomColors(settings, custom);
  for (int i = 0; i < 16; ++i) {
    const std::uint32_t c = custom[static_cast<std::size_t>(i)];
    QColorDialog::setCustomColor(i, QColor(c & 0xFF, c >> 8 & 0xFF, c >> 16 & 0xFF));
  }
  const QColor picked = QColorDialog::getColor(Q(initial), nullptr, QString(),
                                               QColorDialog::DontUseNativeDialog);
  // Qt reports Cancel as an invalid colour. Returning here leaves the settings as they were, even
  // if custom colours were edited in the dialog.
  if (!picked.isValid()) return std::nullopt;
  for (int i = 0; i < 16; ++i) {
    const QColor c = QColorDialog::customColor(i);
    // Packs the channels in the order they were unpacked above: red 16, green 32, blue 48 become
    // 0x302010.
    custom[static_cast<std::size_t>(i)] = static_cast<std::uint32_t>(
        c.red() | c.green() << 8 | c.blue() << 16);
  }
  SaveCustomColors(settings, custom);
  return RgbColour{static_cast<std::uint8_t>(picked.red()), static_cast<std::uint8_t>(picked.green()),
                   static_cast<std::uint8_t>(picked.blue())};
}

}  // namespace imageeditor
