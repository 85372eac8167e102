#include "startup/qt/drawing_views.h"

#include <array>

#include "app/setting_items.h"
#include "view/navigation/navigation_target.h"
#include "view/view_state.h"

#include <QtCore/QCoreApplication>
#include <algorithm>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QCursor>
#include <QtGui/QFontDatabase>
#include <QtGui/QGuiApplication>
#include <QtPrintSupport/QPrinter>
#include <QtWidgets/QColorDialog>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>

#include <cstring>
#include <memory>
#include <ctime>
#include <vector>

#include "app/orvane_app.h"
#include "app/qt/drawing_pictures.h"
#include "startup/qt/picture_rasterizer.h"
#include "app/qt/drawing_window.h"
#include "app/qt/main_window.h"
#include "startup/qt/option_command_windows.h"
#include "app/qt/placeholder_items.h"
#include "app/qt/print_lists.h"
#include "commands/optcmd/optcmd_view_window.h"
#include "app/qt/printer_setup.h"
#include "app/view_input_adapters.h"
#include "document/orvane_doc.h"
#include "document/references.h"
#include "document/view_redraw.h"
#include "fileio/document_file.h"
#include "fileio/drawing_documents.h"
#include "fileio/linked_file_cache.h"
#include "text/glyph_outline.h"
#include "text/qt/qt_text_measure.h"
#include "platform/user_services.h"
#include "view/navigation/display_services.h"
#include "view/navigation/projection_drawing.h"
#include "view/navigation/view_menu.h"
#include "view/navigation/view_steps.h"
#include "view/new_view.h"
#include "view/qt/drawing_view.h"
#include "view/qt/drawing_view_input.h"
#include "view/qt/drawing_view_navigation.h"
#include "commands/navigation/qt/navigation_dialogs.h"
#include "view/print/print_range.h"
#include "view/print/print_drawing_access.h"
#include "display3d/qt/display3d_install.h"
#include "view/print/print_settings_dialog.h"
#include "view/print/print_settings_import.h"
#include "ui/modal_dialog.h"
#include "view/print/qt/print_commands.h"

namespace {

// The drawing's own grid, work-plane and drafter values, kept in its file
// state and the document.
view::DrawingViewValues DrawingValuesOf(document::COrvaneDoc* doc, COrvaneApp* app) {
  view::DrawingViewValues values;
  if (!doc) return values;
  values.grid.spacing_x = doc->grid_x();
  values.grid.spacing_y = doc->grid_y();
  values.grid.color = app->settings.GridColor;
  auto* frame = dynamic_cast<CMainFrame*>(app->Frame());
  if (const fileio::DrawingFileState* state = frame ? frame->FileStateOf(doc) : nullptr) {
    const fileio::DrawingSettings& s = state->settings;
    values.grid.origin_x = s.grid_origin[0];
    values.grid.origin_y = s.grid_origin[1];
    values.grid.origin_z = s.grid_origin[2];
    values.grid.spacing_z = s.grid_pitch[2];
    values.grid.kind = s.workplane_choice;
    for (int i = 0; i < 9; ++i) values.grid.axes[i] = s.workplane_axes[i];
    values.drafter_mode = s.drafter_mode;
    values.drafter_angle = s.drafter_angle;
  }
  return values;
}

// Menu ids of printing that a drawing view answers.
constexpr int kIdPrint = 57607, kIdPrintDirect = 57608, kIdPrintPreview = 57609,
              kIdPrinterSetup = 57606, kIdPrintRangeClear = 32969, kIdPrintSettings = 32967,
              kIdPrintAll = 33046, kIdPrintList = 33054;

// The drawing's print settings dialog (32967) on copies of its settings and
// colour table; true when OK stored them. `from_preview` disables its print
// and preview buttons; a press of one of them is given in *posted.
bool RunPrintSettings(COrvaneApp& app, view::DrawingView& view, fileio::DrawingFileState& state,
                      bool from_preview, int* posted) {
  namespace vp = view::print;
  document::COrvaneDoc& doc = view.document();
  vp::PrintSettingsValues values = vp::PrintSettingsValuesOf(state.settings, doc.color_table());
  const AppSettings& s = app.settings;
  values.step_top = s.RoomTopSpinInc;
  values.step_bottom = s.RoomBottomSpinInc;
  values.step_left = s.RoomLeftSpinInc;
  values.step_right = s.RoomRightSpinInc;
  const QSizeF printable = AppPrinter(app).pageLayout().paintRect(QPageLayout::Millimeter).size();
  vp::PrintSettingsDialog dialog(&values, std::min(printable.width(), printable.height()));
  dialog.from_preview = from_preview;
  dialog.choose_color = [&view](std::uint32_t current, std::uint32_t* chosen) {
    const QColor c = QColorDialog::getColor(
        QColor(current & 0xFF, (current >> 8) & 0xFF, (current >> 16) & 0xFF), &view);
    if (!c.isValid()) return false;
    *chosen = 0x02000000u | static_cast<std::uint32_t>(c.red()) |
              (static_cast<std::uint32_t>(c.green()) << 8) |
              (static_cast<std::uint32_t>(c.blue()) << 16);
    return true;
  };
  for (const QString& family : QFontDatabase::families()) dialog.fonts.push_back(family.toStdString());
  dialog.choose_code = [&view] {
    QMenu menu(&view);
    const char* items[8] = {"&F ファイル名(%f)", "&L ファイルパス(%l)", "&D 印刷日(%d)",
                            "&T 印刷時刻(%t)",   "&P ページ番号(%p)",   "&C コメント(%c)",
                            "&A ファイルの保存日(%a)", "&B ファイルの保存時刻(%b)"};
    for (int i = 0; i < 8; ++i) menu.addAction(QString::fromUtf8(items[i]))->setData(i);
    QAction* chosen = menu.exec(QCursor::pos());
    return chosen ? chosen->data().toInt() : -1;
  };
  // Import takes a drawing the program holds under the chosen path before
  // the file itself.
  dialog.read_drawing = [&app](const std::filesystem::path& path, vp::PrintSettingsValues* out) {
    return vp::ReadPrintSettingsOfDrawing(&app.drawing_documents(), path, out);
  };
  dialog.import_rotation = s.bPrReadRotate90 != 0;
  dialog.printer_setup = [&app, &view] { RunPrinterSetup(app, &view); };
  if (ui::RunModalDialog(dialog) != 1) return false;
  vp::StorePrintSettingsValues(values, &state.settings, doc.color_table());
  AppSettings& steps = app.settings;
  steps.RoomTopSpinInc = values.step_top;
  steps.RoomBottomSpinInc = values.step_bottom;
  steps.RoomLeftSpinInc = values.step_left;
  steps.RoomRightSpinInc = values.step_right;
  doc.SetModifiedFlag(true);
  if (posted) *posted = dialog.posted_command;
  return true;
}

// File > Print, print without the dialog, the preview, the printer setup
// and releasing the print range, for the drawing of the active view.
bool HandlePrintMenu(COrvaneApp& app, view::DrawingView& view, int id) {
  if (id != kIdPrint && id != kIdPrintDirect && id != kIdPrintPreview &&
      id != kIdPrinterSetup && id != kIdPrintRangeClear && id != kIdPrintSettings &&
      id != kIdPrintAll && id != kIdPrintList)
    return false;
  if (id == kIdPrintAll || id == kIdPrintList) {
    if (id == kIdPrintAll) PrintAllOpenDrawings(app, &view);
    else PrintDrawingsFromList(app, &view);
    return true;
  }
  auto* frame = dynamic_cast<CMainFrame*>(app.Frame());
  fileio::DrawingFileState* state = frame ? frame->FileStateOf(&view.document()) : nullptr;
  if (state == nullptr) {
    platform::ErrorBeep();
    return true;
  }
  namespace vp = view::print;
  QPrinter& printer = AppPrinter(app);
  switch (id) {
    case kIdPrinterSetup:
      RunPrinterSetup(app, &view);
      return true;
    case kIdPrintRangeClear:
      vp::ReleasePrintRange(&state->settings);
      vp::GetPrintDrawingAccess()->RedrawViews(view.document());
      return true;
    case kIdPrintSettings: {
      int posted = 0;
      if (RunPrintSettings(app, view, *state, false, &posted) && posted != 0)
        return HandlePrintMenu(app, view, posted);
      return true;
    }
    case kIdPrintPreview: {
      // The running command ends first, as for the print dialog.
      if (app.current_command()) app.current_command()->End();
      vp::RunPrintPreview(
          DrawingToPrintOf(app, view.document(), *state, &view), &printer,
          [&app, &view, state] { return RunPrintSettings(app, view, *state, true, nullptr); },
          &view);
      view.InvalidateView();
      return true;
    }
    default: {
      if (id == kIdPrint && app.current_command()) app.current_command()->End();
      // A print that fails says so itself.
      vp::PrintDrawing(DrawingToPrintOf(app, view.document(), *state, &view), printer,
                       id == kIdPrint, &view);
      view.InvalidateView();
      return true;
    }
  }
}

// Every drawing view of the drawing in the program's frame draws it again.
void RedrawDrawingViewsOf(COrvaneApp* app, document::COrvaneDoc& doc) {
  auto* frame = dynamic_cast<CMainFrame*>(app->Frame());
  if (!frame) return;
  for (view::DrawingView* v : frame->findChildren<view::DrawingView*>())
    if (&v->document() == &doc) v->InvalidateView();
}

// The print range and paper frame of a drawing live in its file state; its
// views draw them again when they change.
class FramePrintAccess : public view::print::PrintDrawingAccess {
 public:
  explicit FramePrintAccess(COrvaneApp* app) : app_(app) {}
  fileio::DrawingSettings* SettingsOf(document::COrvaneDoc& doc) override {
    auto* frame = dynamic_cast<CMainFrame*>(app_->Frame());
    fileio::DrawingFileState* state = frame ? frame->FileStateOf(&doc) : nullptr;
    return state ? &state->settings : &spare_;
  }
  void RedrawViews(document::COrvaneDoc& doc) override { RedrawDrawingViewsOf(app_, doc); }

 private:
  COrvaneApp* app_;
  fileio::DrawingSettings spare_;  // for a drawing without a window
};

void InstallDrawingValuesAccess(COrvaneApp* app) {
  auto state_of = [app](document::COrvaneDoc* doc) -> fileio::DrawingFileState* {
    auto* frame = dynamic_cast<CMainFrame*>(app->Frame());
    return frame && doc ? frame->FileStateOf(doc) : nullptr;
  };
  view::DrawingValuesAccess access;
  access.load = [app](document::COrvaneDoc* doc) { return DrawingValuesOf(doc, app); };
  access.save = [state_of](document::COrvaneDoc* doc, const view::DrawingViewValues& v) {
    if (!doc) return;
    doc->set_grid_spacing(v.grid.spacing_x, v.grid.spacing_y);
    fileio::DrawingFileState* state = state_of(doc);
    if (!state) return;
    fileio::DrawingSettings& s = state->settings;
    s.grid_origin[0] = v.grid.origin_x;
    s.grid_origin[1] = v.grid.origin_y;
    s.grid_origin[2] = v.grid.origin_z;
    s.grid_pitch[0] = v.grid.spacing_x;
    s.grid_pitch[1] = v.grid.spacing_y;
    s.grid_pitch[2] = v.grid.spacing_z;
    s.workplane_choice = v.grid.kind;
    for (int i = 0; i < 9; ++i) s.workplane_axes[i] = v.grid.axes[i];
    s.drafter_mode = v.drafter_mode;
    s.drafter_angle = v.drafter_angle;
  };
  // The stored views are the first nine of the drawing's view records.
  access.load_views = [state_of](document::COrvaneDoc* doc) {
    view::navigation::StoredViews views{};
    const fileio::DrawingFileState* state = state_of(doc);
    if (!state) return views;
    for (int i = 0; i < view::navigation::kStoredViewSlots; ++i) {
      const std::size_t at = static_cast<std::size_t>(i) * view::kViewStateSize;
      if (at + view::kViewStateSize > state->view_states.size()) break;
      std::copy_n(state->view_states.begin() + at, view::kViewStateSize, views[i].bytes.begin());
    }
    return views;
  };
  access.save_views = [state_of](document::COrvaneDoc* doc,
                                 const view::navigation::StoredViews& views) {
    fileio::DrawingFileState* state = state_of(doc);
    if (!state) return;
    for (int i = 0; i < view::navigation::kStoredViewSlots; ++i) {
      const std::size_t at = static_cast<std::size_t>(i) * view::kViewStateSize;
      if (at + view::kViewStateSize > state->view_states.size()) break;
      std::copy_n(views[i].bytes.begin(), view::kViewStateSize, state->view_states.begin() + at);
    }
  };
  view::SetDrawingValuesAccess(std::move(access));
}

// A new window with the plan drawing of what a 3D view shows. The view's
// 3D display converts it; without one, or when it fails, the error beep
// answers and no window stays open.
void MakeProjectionDrawing(COrvaneApp& app, view::DrawingView& view) {
  if (view.transform().m_nProjection == view::kPlan2D) return;  // the item is off in a plan
  auto* frame = dynamic_cast<CMainFrame*>(app.Frame());
  view::navigation::Display3DServices* display = view.display3d_services;
  std::vector<geometry::PrimitiveRecord> records;
  if (!frame || !display || !display->ConvertToPlan(&records)) {
    platform::ErrorBeep();
    return;
  }
  const bool perspective = view.transform().m_nProjection == view::kPerspective;
  document::COrvaneDoc& source = view.document();
  if (!frame->NewDocument()) return;
  document::COrvaneDoc* made = frame->ActiveDocument();
  QMdiSubWindow* window = frame->mdi_area()->activeSubWindow();
  if (!made || !view::navigation::FillProjectionDrawing(source, records, perspective, made)) {
    platform::ErrorBeep();
    if (made) made->SetModifiedFlag(false);
    if (window) window->close();
    return;
  }
  // After the new window has taken its first range.
  for (int id : view::navigation::kFollowUpIds2D) frame->PostCommand(id);
  if (app.settings.Mode3D != 0) frame->PostCommand(view::navigation::kFollowUp3DEditing);
}

}  // namespace

// The view services option commands ask for: the history of previous
// views, and the view's frame window in the main frame's window area.
class OptionCommandViews : public command::optcmd::OptionCommandViewWindow {
 public:
  explicit OptionCommandViews(COrvaneApp* app) : app_(app) {}
  void PushViewHistory(command::CommandView& view) override {
    if (view::DrawingView* v = ViewOf(view)) v->history().Push(v->transform());
  }
  bool StepViewHistoryBack(command::CommandView& view, int steps) override {
    view::DrawingView* v = ViewOf(view);
    if (!v) return false;
    document::COrvaneDoc& doc = v->document();
    doc.CalcExtents(1);
    const double* e = doc.extents();
    const view::Box3 extent{e[0], e[1], e[2], e[3], e[4], e[5]};
    if (!view::navigation::StepViewHistoryBack(&v->history(), steps, extent, &v->transform())) return false;
    v->InvalidateView();
    return true;
  }
  void ShowFrame(command::CommandView& view) override {
    if (QWidget* frame = FrameOf(view)) frame->show();
  }
  void SizeClientArea(command::CommandView& view, int width, int height) override {
    view::DrawingView* v = ViewOf(view);
    QWidget* frame = FrameOf(view);
    if (!v || !frame) return;
    // The frame's borders, title and whatever lies around the view inside
    // it are the difference of the two sizes; they stay as they are.
    const QSize around = frame->size() - v->size();
    frame->move(0, 0);
    frame->resize(width + around.width(), height + around.height());
  }

 private:
  view::DrawingView* ViewOf(command::CommandView& view) const {
    auto* frame = dynamic_cast<CMainFrame*>(app_->Frame());
    if (!frame) return nullptr;
    for (view::DrawingView* v : frame->findChildren<view::DrawingView*>())
      if (static_cast<command::CommandView*>(&v->input()) == &view) return v;
    return nullptr;
  }
  // The window that frames the view: its window-area child, else its own
  // top-level window.
  QWidget* FrameOf(command::CommandView& view) const {
    view::DrawingView* v = ViewOf(view);
    if (!v) return nullptr;
    for (QWidget* w = v; w; w = w->parentWidget())
      if (auto* sub = qobject_cast<QMdiSubWindow*>(w)) return sub;
    return v->window();
  }
  COrvaneApp* app_;
};

void InstallDrawingViews(COrvaneApp& app) {
  InstallDrawingValuesAccess(&app);
  static std::unique_ptr<OptionCommandViews> option_command_views;
  option_command_views = std::make_unique<OptionCommandViews>(&app);
  command::optcmd::SetOptionCommandViewWindow(option_command_views.get());
  InstallOptionCommandWindows(app);
  static std::unique_ptr<FramePrintAccess> print_access;
  print_access = std::make_unique<FramePrintAccess>(&app);
  view::print::SetPrintDrawingAccess(print_access.get());
  // The layer flags changed by a command show at once.
  document::SetViewRedrawer([owner = &app](document::COrvaneDoc& doc) { RedrawDrawingViewsOf(owner, doc); });
  view::InstallNavigationDialogWidgets();
  InstallPictureRasterizer();
  // Texts in outline fonts are measured with the fonts the views draw them in.
  static text::QtTextMeasurer measurer;
  text::SetTextMeasurer(&measurer);
  // Texts turned into lines read the glyphs of the same fonts.
  static text::FreeTypeGlyphOutlines outlines(text::QtFaceFamily);
  text::SetGlyphOutlineSource(&outlines);
  COrvaneApp* owner = &app;
  SetDrawingWidgetMaker([owner](document::COrvaneDoc* doc, QWidget* parent) -> QWidget* {
    auto* view = new view::DrawingView(*owner, *doc, parent);
    view->setMinimumSize(200, 150);
    // The view menu's 3D display and the Z-buffer drawing of projections.
    display3d::InstallDisplay3D(*view, owner->settings);
    TrackOptionCommandIdentities(view);
    // A full repaint first reloads what changed on disk (the view runs
    // these for the kinds whose update setting asks for it): the symbol and
    // overlay caches of the whole program and the pictures of this drawing.
    view->reload_symbols = [owner] { owner->ReloadChangedSymbols(); };
    view->reload_overlays = [owner] { owner->ReloadChangedOverlays(); };
    // The drawing's pictures come through its own references, kept with the
    // drawing; the view paints its image references with them.
    if (auto* frame = dynamic_cast<CMainFrame*>(owner->Frame()))
      if (fileio::OpenedDrawing* opened = frame->documents().Find(doc))
        AttachDrawingReferences(*opened, &owner->linked_file_caches());
    InstallPictureRenderer(view->painter());
    view->reload_images = [doc] {
      if (document::DocumentReferences* references = document::DocumentReferences::For(*doc))
        references->ReloadChangedImages();
    };
    // Embedded items are placeholders here; the item tracker moves them.
    InstallPlaceholderTracker(view, owner);
    InstallDrawingDrops(view, owner);
    // Keys and characters typed in the view reach the frame's command line.
    if (auto* frame = dynamic_cast<CMainFrame*>(owner->Frame()))
      view->input().SetInputPartners(
          std::make_unique<view::input::AppInputAdapter>(*owner, &frame->command_line()),
          std::make_unique<view::input::FrameInputAdapter>(owner->Frame(), &frame->command_line()));
    // The paper frame, print range and axis icon follow the drawing's own
    // settings in its file state.
    view->drawing_settings = [owner, doc]() -> const fileio::DrawingSettings* {
      auto* frame = dynamic_cast<CMainFrame*>(owner->Frame());
      const fileio::DrawingFileState* state = frame ? frame->FileStateOf(doc) : nullptr;
      return state ? &state->settings : nullptr;
    };
    // The saved window of the drawing's header, else its paper; after the
    // window's layout, so the range fits the size it shows.
    QPointer<view::DrawingView> guard(view);
    QTimer::singleShot(0, view, [guard, owner, doc] {
      if (!guard) return;
      // The drawing's own grid and drafter, and its path, from its file state.
      const view::DrawingViewValues values = DrawingValuesOf(doc, owner);
      std::string path;
      auto* frame = dynamic_cast<CMainFrame*>(owner->Frame());
      if (const fileio::DrawingFileState* state = frame ? frame->FileStateOf(doc) : nullptr)
        path = state->path.string();
      guard->InitialUpdate(values, path);
    });
    return view;
  });
  DrawingWidgetProbe probe;
  probe.projection = [](QWidget* widget) {
    auto* view = qobject_cast<view::DrawingView*>(widget);
    return view ? view->transform().m_nProjection : 0;
  };
  probe.projection_name = [](int kind) { return std::string(view::ProjectionName(kind)); };
  probe.command_view = [](QWidget* widget) -> command::CommandView* {
    if (auto* view = qobject_cast<view::DrawingView*>(widget)) return &view->input();
    return dynamic_cast<command::CommandView*>(widget);
  };
  probe.follow_3d_editing = [](QWidget* widget, bool editing_3d) {
    auto* view = qobject_cast<view::DrawingView*>(widget);
    if (!view) return;
    view::navigation::NavigationTarget& target = view->navigation().target();
    // A view that already shows what the mode wants stays as it is.
    const bool plan = target.Transform().m_nProjection == view::kPlan2D;
    if (editing_3d ? !plan : plan) return;
    view::ViewHistory& history = target.History();
    constexpr int n = view::kViewHistorySlots;
    std::array<app::ViewRingEntry, n> ring;
    for (int i = 0; i < n; ++i) {
      const view::ViewState& entry = history.ring[(history.next - 1 - i + 2 * n) % n];
      ring[i].empty = entry.x1() == entry.x2();
      ring[i].plan = entry.projection() == view::kPlan2D;
    }
    const int found = app::FindViewForEditing(ring, editing_3d);
    if (found >= 0) {
      const view::ViewState entry = history.ring[(history.next - 1 - found + 2 * n) % n];
      if (view::RestoreViewState(entry, target.DrawingExtent(), &target.Transform())) {
        target.PushViewHistory();
        target.InvalidateView();
        return;
      }
    }
    DrawingViewMenu(widget, editing_3d ? app::kSouthWestAxonometric : app::kPlanView2D);
  };
  probe.view_menu = [owner](QWidget* widget, int id) {
    auto* view = qobject_cast<view::DrawingView*>(widget);
    if (!view) return false;
    if (HandlePrintMenu(*owner, *view, id)) return true;
    if (id == view::navigation::kViewProjectionDrawing) {
      MakeProjectionDrawing(*owner, *view);
      return true;
    }
    const AppSettings& s = owner->settings;
    view::navigation::ViewMenuSettings settings;
    settings.zoom_ratio = s.ZoomRatio;
    settings.pan_ratio = s.PanRatio;
    settings.forward = QGuiApplication::queryKeyboardModifiers() &
                       (Qt::ControlModifier | Qt::ShiftModifier);
    settings.hidden_surface_default = s.nHideSurface;
    return view::navigation::HandleViewMenu(id, view->navigation().target(), settings);
  };
  probe.view_menu_state = [owner](QWidget* widget, int id) -> DrawingMenuItemState {
    auto* view = qobject_cast<view::DrawingView*>(widget);
    if (!view) return {};
    const view::ViewTransform& t = view->transform();
    view::navigation::ViewMenuContext c;
    c.projection = t.m_nProjection;
    c.grid_on = t.grid.on != 0;
    c.drafter_on = t.m_bDrafter != 0;
    if (const view::navigation::Display3DServices* d = view->display3d_services) {
      using view::navigation::HiddenSurfaceMethod;
      c.dialog_open = d->Has3DDialog();
      c.zbuffer_on = d->MethodOn(HiddenSurfaceMethod::kZBuffer);
      c.bsp_on = d->MethodOn(HiddenSurfaceMethod::kBsp);
      c.opengl_on = d->MethodOn(HiddenSurfaceMethod::kOpenGL);
    }
    c.use_3d = owner->settings.nUse3d;
    c.mode_3d = owner->settings.Mode3D;
    const view::navigation::ViewMenuItemState s = view::navigation::ViewMenuState(id, c);
    DrawingMenuItemState state;
    if (s.enabled) state.enabled = *s.enabled ? 1 : 0;
    if (s.checked) state.checked = *s.checked ? 1 : 0;
    return state;
  };
  SetDrawingWidgetProbe(std::move(probe));
}

void CompleteDrawingViews(QWidget* root) {
  // The events of a turn may start a pass anew (the window's layout
  // settling resizes its views): painted until a turn leaves none running.
  // A view that cannot finish (a stoppable drawing holds its picture) is
  // left as it is rather than waited on.
  for (int turn = 0; turn < 100; ++turn) {
    QCoreApplication::processEvents();
    bool finished_one = false;
    for (view::DrawingView* view : root->findChildren<view::DrawingView*>())
      if (view->IsPassRunning() && view->FinishPass()) finished_one = true;
    if (!finished_one) return;
  }
}

void RemoveDrawingViews() {
  command::optcmd::SetOptionCommandViewWindow(nullptr);
  RemoveOptionCommandWindows();
  view::print::SetPrintDrawingAccess(nullptr);
  document::SetViewRedrawer({});
  view::SetDrawingValuesAccess({});
  text::SetTextMeasurer(nullptr);
  text::SetGlyphOutlineSource(nullptr);
  SetDrawingWidgetMaker({});
  SetDrawingWidgetProbe({});
}

