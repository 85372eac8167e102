/*
 * Supplies the custom widgets of the light and material property dialogs: the record icon lists,
 * and the previews and colour swatches on the pages. Each factory checks the type of the model and
 * the control id and returns null for what is not its own. The widgets show data owned by the
 * dialog or page, which in turn asks for redraws through callback functions set here. Those
 * callbacks hold guarded pointers, so a call after a widget has gone passes it over.
 */
#include "render/library/qt/property_dialog_widgets.h"

#include <QtCore/QPointer>

#include <filesystem>
#include <optional>
#include <string>

#include "render/library/qt/record_list_views.h"
#include "render/library/qt/window_place_keeper.h"
#include "render/lights/light_library.h"
#include "render/lights/light_property.h"
#include "render/lights/qt/light_editor_widgets.h"
#include "render/materials/material_property.h"
#include "render/preview/qt/image_preview_widget.h"
#include "render/preview/qt/picture_file_dialog.h"
#include "ui/qt/color_dialogs.h"
#include "ui/qt/dialog_widget.h"
#include "ui/qt/small_controls.h"

namespace render::library {

namespace {

// Adds a widget's update to a chain of repaints; a widget that is gone is
// passed over.
void ChainRepaint(std::function<void()>* slot, QWidget* widget) {
  QPointer<QWidget> guard(widget);
  // The earlier function is copied into the new one; calling through the slot instead would make
  // the function call itself. With previews on two pages of one dialog, a single call updates the
  // newer widget and then the older one.
  std::function<void()> before = *slot;
  *slot = [guard, before] {
    if (guard) guard->update();
    if (before) before();
  };
}

std::optional<ui::Rgb> SystemColor(ui::Rgb start) { return ui::ChooseSystemColor(start); }

std::optional<std::string> ChoosePicture(const std::string& start) {
  const std::optional<std::filesystem::path> chosen =
      preview::OpenPictureFile(std::filesystem::path(start).parent_path());
  if (!chosen) return std::nullopt;
  return chosen->string();
}

QWidget* MakeLightDialogWidget(const ui::ControlDecl& control, ui::DialogModel& model, QWidget* parent) {
  auto* dialog = dynamic_cast<lights::CLightPropertyDlg*>(&model);
  if (!dialog || control.id != lights::kLightList) return nullptr;
  if (!dialog->page1().services.choose_color) dialog->page1().services.choose_color = SystemColor;
  RecordIconView* view = MakeLightIconView(dialog->list(), parent);
  QPointer<RecordIconView> guard(view);
  dialog->show_item = [guard](int item) {
    if (guard) guard->ShowItem(item);
  };
  dialog->redraw_item = [guard](int item) {
    if (guard) guard->Redraw(item);
  };
  // The callbacks above only pass on later changes, so the present selection is shown once by
  // hand.
  view->ShowItem(dialog->selected_item());
  KeepWindowPlace(view, &dialog->window_place);
  return view;
}

QWidget* MakeLightPageWidget(const ui::ControlDecl& control, ui::DialogModel& model, QWidget* parent) {
  auto* page = dynamic_cast<lights::CLightPage*>(&model);
  if (!page) return nullptr;
  // The pages serve the property dialog and the library alike.
  lights::LightPreview* preview = nullptr;
  std::function<void()>* repaint = nullptr;
  // The owner decides which preview and which repaint function the page uses; both are set
  // together, so the null check on the preview covers the pair.
  if (auto* dialog = dynamic_cast<lights::CLightPropertyDlg*>(&page->owner())) {
    preview = &dialog->preview();
    repaint = &dialog->repaint_preview;
  } else if (auto* library = dynamic_cast<lights::CLightLibraryDlg*>(&page->owner())) {
    preview = &library->preview();
    repaint = &library->repaint_preview;
  }
  if (!preview) return nullptr;
  if (control.id == lights::kLightPreviewPlace) {
    auto* widget = new lights::LightPreviewWidget(*preview, parent);
    ChainRepaint(repaint, widget);
    return widget;
  }
  // Null when the page is of another type, which then gets no swatch.
  auto* page1 = dynamic_cast<lights::CLightPage1*>(page);
  if (page1 && control.id == lights::kLightSwatch) {
    auto* swatch = new ui::ColorSwatch(parent);
    swatch->setMinimumSize(60, 24);
    swatch->color_a = swatch->color_b = page1->swatch;
    QPointer<ui::ColorSwatch> guard(swatch);
    std::function<void()> before = page1->repaint_swatch;
    // The swatch holds a copy of the colour, so a repaint has to fetch it again before the update.
    // The page pointer needs no guard while the function is stored in that same page.
    page1->repaint_swatch = [guard, page1, before] {
      if (guard) {
        guard->color_a = guard->color_b = page1->swatch;
        guard->update();
      }
      if (before) before();
    };
    return swatch;
  }
  return nullptr;
}

QWidget* MakeMaterialDialogWidget(const ui::ControlDecl& control, ui::DialogModel& model, QWidget* parent) {
  auto* dialog = dynamic_cast<materials::CMaterialPropertyDlg*>(&model);
  if (!dialog || control.id != materials::kMaterialList) return nullptr;
  // Taken from the colour page, filled where empty and set through the dialog, so choosers that
  // were there before are kept.
  materials::MaterialPageServices services = dialog->color_page().services;
  if (!services.choose_color) services.choose_color = SystemColor;
  if (!services.choose_picture) services.choose_picture = ChoosePicture;
  dialog->SetServices(services);
  RecordIconView* view = MakeMaterialIconView(dialog->list(), parent);
  QPointer<RecordIconView> guard(view);
  dialog->show_item = [guard](int item) {
    if (guard) guard->ShowItem(item);
  };
  dialog->redraw_item = [guard](int item) {
    if (guard) guard->Redraw(item);
  };
  view->ShowItem(dialog->selected_item());
  KeepWindowPlace(view, &dialog->window_place);
  return view;
}

QWidget* MakeMaterialPageWidget(const ui::ControlDecl& control, ui::DialogModel& model, QWidget* parent) {
  auto* page = dynamic_cast<materials::CMaterialPage*>(&model);
  if (!page) return nullptr;
  // The pages live in the property dialog or in the material library.
  preview::ImagePreview* shown_preview = nullptr;
  std::function<void()>* repaint = nullptr;
  if (auto* dialog = dynamic_cast<materials::CMaterialPropertyDlg*>(&page->owner())) {
    shown_preview = &dialog->preview();
    repaint = &dialog->repaint_preview;
  } else if (auto* library = dynamic_cast<materials::CMaterialLibraryDlg*>(&page->owner())) {
    shown_preview = &library->preview();
    repaint = &library->repaint_preview;
  } else {
    return nullptr;
  }
  if (control.id == materials::kMaterialPreviewPlace) {
    auto* widget = new preview::ImagePreviewWidget(*shown_preview, parent);
    widget->setMinimumSize(96, 96);
    ChainRepaint(repaint, widget);
    return widget;
  }
  // Swatches are made only on the colour page; other material pages end here.
  auto* color = dynamic_cast<materials::CMaterialColorPage*>(page);
  if (!color) return nullptr;
  // Points at the page's own colour field, not a copy, so each later repaint reads the value of
  // that moment.
  ui::Rgb* shown = nullptr;
  switch (control.id) {
    case materials::kDiffuseSwatch: shown = &color->diffuse_swatch; break;
    case materials::kSpecularSwatch: shown = &color->specular_swatch; break;
    case materials::kEmissionSwatch: shown = &color->emission_swatch; break;
    case materials::kAmbientSwatch: shown = &color->ambient_swatch; break;
    default: return nullptr;
  }
  auto* swatch = new ui::ColorSwatch(parent);
  swatch->setMinimumSize(40, 24);
  swatch->color_a = swatch->color_b = *shown;
  QPointer<ui::ColorSwatch> guard(swatch);
  // Each swatch adds a link to the one repaint_swatches function: with all four made, a call
  // refreshes four swatches, starting with the one made last.
  std::function<void()> before = color->repaint_swatches;
  color->repaint_swatches = [guard, shown, before] {
    if (guard) {
      guard->color_a = guard->color_b = *shown;
      guard->update();
    }
    if (before) before();
  };
  return swatch;
}

}  // namespace

void InstallPropertyDialogWidgets() {
  // Pages are registered by their own template number, apart from the dialog that holds them, so
  // the same factory serves them in the property dialog and in the library window.
  ui::DialogWidget::SetPictureFactory(lights::kLightPropertyDialog, MakeLightDialogWidget);
  ui::DialogWidget::SetPictureFactory(lights::kLightPage1Template, MakeLightPageWidget);
  ui::DialogWidget::SetPictureFactory(lights::kLightPage2Template, MakeLightPageWidget);
  ui::DialogWidget::SetPictureFactory(materials::kMaterialPropertyDialog, MakeMaterialDialogWidget);
  // Five templates share one factory, which tells the controls apart by id and the page by its
  // type.
  for (int id : {materials::kColorPageTemplate, materials::kTransparencyPageTemplate,
                 materials::kTexturePageTemplate, materials::kAlphaPageTemplate, materials::kBumpPageTemplate})
    ui::DialogWidget::SetPictureFactory(id, MakeMaterialPageWidget);
}

}  // namespace render::library
