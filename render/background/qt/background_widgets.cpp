/*
 * Builds the Qt widgets for the picture controls of the background dialog and its two pages,
 * through one factory per dialog template. A factory casts the model to its own class and returns
 * null for a control it does not draw. Models reach their widgets only through repaint callbacks
 * stored in the model, and these hold guarded pointers, so a callback that outlives its widget
 * does nothing. Colours and pictures are read from the model when a repaint is asked for, not
 * pushed into the widgets.
 */
#include "render/background/qt/background_widgets.h"

#include <QtCore/QPointer>
#include <QtGui/QPainter>

#include <filesystem>
#include <tuple>

#include "render/background/background_dialog.h"
#include "render/preview/qt/image_preview_widget.h"
#include "render/preview/qt/picture_file_dialog.h"
#include "render/preview/qt/preview_painting.h"
#include "ui/qt/color_dialogs.h"
#include "ui/qt/dialog_widget.h"
#include "ui/qt/small_controls.h"

namespace render::background {

namespace {

// The preview of the whole background: the command renders, this paints.
class BackgroundPreviewWidget : public QWidget {
 public:
  BackgroundPreviewWidget(CBackGroundDlg& dialog, QWidget* parent) : QWidget(parent), dialog_(dialog) {
    // Qt does not clear the background of an opaque widget, so paintEvent fills it with black
    // itself when there is no picture.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(96, 96);
  }

 protected:
  void resizeEvent(QResizeEvent*) override {
    if (dialog_.preview_resized) dialog_.preview_resized(width(), height());
  }
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    // The picture is asked for inside the paint, so a plain update() is enough to show a changed
    // record, and several updates before the next paint usually cost one rendering.
    const ui::Picture* picture = dialog_.preview_picture ? dialog_.preview_picture() : nullptr;
    if (picture && !picture->empty())
      painter.drawImage(0, 0, preview::PictureToImage(*picture));
    else
      painter.fillRect(rect(), Qt::black);
  }

 private:
  CBackGroundDlg& dialog_;
};

ui::Rgb RgbOf(const ColorBlock& c) { return ui::MakeRgb(c.R, c.G, c.B); }

void UseProgramDialogs(CBackGroundDlg& dialog) {
  // Only empty services are filled in, so those set beforehand, as by a test, stay in force.
  if (!dialog.services.choose_color)
    dialog.services.choose_color = [](ui::Rgb start) { return ui::ChooseSystemColor(start); };
  if (!dialog.services.choose_picture)
    dialog.services.choose_picture = [](const std::string& start) -> std::optional<std::string> {
      const std::optional<std::filesystem::path> chosen =
          preview::OpenPictureFile(std::filesystem::path(start).parent_path());
      if (!chosen) return std::nullopt;
      return chosen->string();
    };
}

QWidget* PicturePreview(preview::ImagePreview& shown, std::function<void()>* repaint, QWidget* parent) {
  auto* widget = new preview::ImagePreviewWidget(shown, parent);
  widget->setMinimumSize(80, 80);
  QPointer<QWidget> guard(widget);
  // The callback set so far is kept and called after this widget's own update, so that one call
  // repaints every preview in the chain.
  std::function<void()> before = *repaint;
  *repaint = [guard, before] {
    if (guard) guard->update();
    if (before) before();
  };
  return widget;
}

QWidget* MakeDialogWidget(const ui::ControlDecl& control, ui::DialogModel& model, QWidget* parent) {
  auto* dialog = dynamic_cast<CBackGroundDlg*>(&model);
  if (!dialog || control.id != kBackgroundPreview) return nullptr;
  UseProgramDialogs(*dialog);
  auto* widget = new BackgroundPreviewWidget(*dialog, parent);
  QPointer<QWidget> guard(widget);
  // There is one such preview per dialog, so the callback is replaced, not chained.
  dialog->update_preview = [guard] {
    if (guard) guard->update();
  };
  return widget;
}

// A swatch that shows what `colours` gives whenever `repaint` is called.
QWidget* Swatch(bool gradient, std::function<std::pair<ui::Rgb, ui::Rgb>()> colours,
                std::function<void()>* repaint, QWidget* parent) {
  auto* swatch = new ui::ColorSwatch(parent);
  swatch->gradient = gradient;
  swatch->setMinimumSize(60, 24);
  // Read once here for the first paint; the callback below reads the colours again at each
  // repaint.
  std::tie(swatch->color_a, swatch->color_b) = colours();
  QPointer<ui::ColorSwatch> guard(swatch);
  std::function<void()> before = *repaint;
  *repaint = [guard, colours, before] {
    if (guard) {
      std::tie(guard->color_a, guard->color_b) = colours();
      guard->update();
    }
    if (before) before();
  };
  return swatch;
}

QWidget* MakeColorPageWidget(const ui::ControlDecl& control, ui::DialogModel& model, QWidget* parent) {
  auto* page = dynamic_cast<CBackColorPage*>(&model);
  if (!page) return nullptr;
  if (control.id == kBackPictureFrame) {
    // PicturePreview chains onto what it finds, so without this reset a page shown again would
    // gather one dead link per opening.
    page->repaint_picture = nullptr;
    return PicturePreview(page->picture, &page->repaint_picture, parent);
  }
  if (control.id == kBackSwatch) {
    page->repaint_swatch = nullptr;
    CBackGroundDlg* dialog = &page->owner();
    return Swatch(false, [dialog] {
      const ui::Rgb c = RgbOf(dialog->record.BackColor);
      return std::pair{c, c};
    }, &page->repaint_swatch, parent);
  }
  return nullptr;
}

// The repaint chains are reset when the upper hemisphere's first picture frame is made, so that
// control has to be created before the page's other previews and swatches, or their links would be
// lost.
QWidget* MakeEnvPageWidget(const ui::ControlDecl& control, ui::DialogModel& model, QWidget* parent) {
  auto* page = dynamic_cast<CEnvMapPage*>(&model);
  if (!page) return nullptr;
  CBackGroundDlg* dialog = &page->owner();
  // The first widget of the page starts the chains of repaints afresh.
  if (control.id == kUpperIds.frame[0]) page->repaint_pictures = page->repaint_swatches = nullptr;
  for (int h = 0; h < 2; ++h) {
    const HemisphereIds& k = h == 0 ? kUpperIds : kLowerIds;
    for (int i = 0; i < 2; ++i)
      if (control.id == k.frame[i]) return PicturePreview(page->pictures[h][i], &page->repaint_pictures, parent);
    // The hemisphere is captured by value because the swatch callbacks run long after this loop
    // has ended.
    auto colour = [dialog, h](int i) {
      return RgbOf(h == 0 ? dialog->record.UpperColor[i] : dialog->record.LowerColor[i]);
    };
    if (control.id == k.swatch)
      return Swatch(false, [colour] { return std::pair{colour(0), colour(0)}; }, &page->repaint_swatches,
                    parent);
    if (control.id == k.gradient_swatch)
      return Swatch(true, [colour] { return std::pair{colour(0), colour(1)}; }, &page->repaint_swatches,
                    parent);
  }
  return nullptr;
}

}  // namespace

void InstallBackgroundWidgets() {
  ui::DialogWidget::SetPictureFactory(kBackgroundDialog, MakeDialogWidget);
  ui::DialogWidget::SetPictureFactory(kColorPageTemplate, MakeColorPageWidget);
  ui::DialogWidget::SetPictureFactory(kEnvMapPageTemplate, MakeEnvPageWidget);
}

}  // namespace render::background
