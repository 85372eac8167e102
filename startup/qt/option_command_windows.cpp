/*
 * Carries out what option commands ask of the program's windows, turning document references and
 * view handles into the Qt widgets of the main frame. Two objects, one for drawing windows and one
 * for ray-trace windows, are registered with the command side at installation and withdrawn before
 * they are destroyed. They keep no widget pointers: a request searches the frame's present
 * children for its handle, so a closed window ends in null, false or no action. Identities that
 * commands hold for views and documents are dropped separately, through the destroyed signal of
 * the views being tracked.
 */
#include "startup/qt/option_command_windows.h"

#include <QGuiApplication>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>

#include <filesystem>
#include <map>
#include <memory>

#include "app/orvane_app.h"
#include "app/qt/command_popup_window.h"
#include "app/qt/main_window.h"
#include "commands/optcmd/optcmd_program_windows.h"
#include "commands/optcmd/optcmd_raytrace_windows.h"
#include "fileio/drawing_documents.h"
#include "fileio/save_commands.h"
#include "fileio/new_drawing.h"
#include "render/qt/raytrace_window.h"
#include "view/navigation/drafter.h"
#include "view/pick/pick_view.h"
#include "view/qt/drawing_view.h"
#include "view/qt/drawing_view_input.h"
#include "view/qt/drawing_view_picking.h"

namespace {

using command::CommandView;
using document::COrvaneDoc;

// A view is known to commands by the address of its input object, not of its widget. InputOf makes
// that handle and ViewOf finds the widget for it again.
class OptionCommandWindows : public command::optcmd::OptionCommandProgramWindows {
 public:
  explicit OptionCommandWindows(COrvaneApp* app) : app_(app) {}

  std::vector<COrvaneDoc*> OpenDrawings() override {
    std::vector<COrvaneDoc*> out;
    if (CMainFrame* frame = Frame())
      for (const auto& held : frame->documents().drawings())
        if (held->doc && held->state && held->state->reference_mode == 0 && held->visible)
          out.push_back(held->doc.get());
    return out;
  }
  std::vector<CommandView*> DrawingViews(COrvaneDoc& doc) override {
    std::vector<CommandView*> out;
    for (view::DrawingView* v : Views())
      if (&v->document() == &doc) out.push_back(InputOf(v));
    return out;
  }
  CommandView* MainView(COrvaneDoc& doc) override {
    // The main view is simply the first one the child search finds; a drawing without views gives
    // null.
    const std::vector<CommandView*> views = DrawingViews(doc);
    return views.empty() ? nullptr : views.front();
  }
  std::string Title(COrvaneDoc& doc) override {
    fileio::DrawingFileState* state = StateOf(doc);
    return state ? state->title : std::string();
  }
  std::string PathName(COrvaneDoc& doc) override {
    fileio::DrawingFileState* state = StateOf(doc);
    return state ? state->path.string() : std::string();
  }
  std::string Caption(CommandView& view) override {
    QWidget* frame = FrameOf(view);
    return frame ? frame->windowTitle().toStdString() : std::string();
  }
  bool ViewVisible(CommandView& view) override {
    view::DrawingView* v = ViewOf(view);
    // Qt's isVisible is also false when a parent is hidden, so a view inside a hidden frame counts
    // as not visible.
    return v && v->isVisible();
  }
  void ActivateFrame(CommandView& view) override {
    QWidget* frame = FrameOf(view);
    if (!frame) return;
    // HideView hides just the view inside its frame, while OpenFurtherWindow can hide the whole
    // window. Both are therefore shown before the window is made active.
    frame->show();
    if (view::DrawingView* v = ViewOf(view)) v->show();
    auto* sub = qobject_cast<QMdiSubWindow*>(frame);
    if (sub && sub->mdiArea()) sub->mdiArea()->setActiveSubWindow(sub);
  }
  void HideView(CommandView& view) override {
    if (view::DrawingView* v = ViewOf(view)) v->hide();
  }
  COrvaneDoc* ActiveDrawing() override {
    CMainFrame* frame = Frame();
    return frame ? frame->ActiveDocument() : nullptr;
  }
  CommandView* ActiveView() override {
    CMainFrame* frame = Frame();
    QMdiSubWindow* active = frame ? frame->mdi_area()->activeSubWindow() : nullptr;
    if (!active) return nullptr;
    // The active window may hold no drawing view, for instance when it is a ray-trace window; the
    // answer is then null.
    const QList<view::DrawingView*> views = active->findChildren<view::DrawingView*>();
    return views.isEmpty() ? nullptr : InputOf(views.front());
  }

  COrvaneDoc* OpenDrawing(const std::string& path, int first, int second) override {
    CMainFrame* frame = Frame();
    if (!frame) return nullptr;
    // An empty path lets the user choose. The dialog's outcome is read from the change of active
    // document, so null comes back both when it is cancelled and when the same drawing stays
    // active.
    if (path.empty()) {
      COrvaneDoc* before = frame->ActiveDocument();
      frame->OpenFilesFromDialog();
      COrvaneDoc* after = frame->ActiveDocument();
      return after != before ? after : nullptr;
    }
    fileio::OpenedDrawing* opened = app_->OpenDocumentByPath(path, first != 0, second != 0, true, 0);
    return opened && opened->doc ? opened->doc.get() : nullptr;
  }
  bool OpenFurtherWindow(bool visible) override {
    CMainFrame* frame = Frame();
    if (!frame || !frame->mdi_area()->activeSubWindow()) return false;
    // Success is judged by the number of drawing views before and after: if NewWindow adds none,
    // the request has failed.
    const auto before = Views().size();
    frame->NewWindow();
    if (Views().size() == before) return false;
    // The window active after NewWindow is taken to be the new one.
    if (!visible)
      if (QMdiSubWindow* made = frame->mdi_area()->activeSubWindow()) made->hide();
    return true;
  }
  void CloseView(CommandView& view) override {
    if (QWidget* frame = FrameOf(view)) frame->close();
  }
  void CloseDrawing(COrvaneDoc& doc) override {
    // Each window asks as its own close does; the identities go with the
    // views that close.
    std::vector<QWidget*> frames;
    // The frames are gathered before the first is closed, since closing can destroy views that the
    // list still points to.
    for (view::DrawingView* v : Views())
      if (&v->document() == &doc)
        if (QWidget* frame = FrameOf(*InputOf(v))) frames.push_back(frame);
    for (QWidget* frame : frames) frame->close();
  }
  bool SaveDrawing(COrvaneDoc& doc, const std::string& path) override {
    fileio::DrawingFileState* state = StateOf(doc);
    if (!state) return false;
    if (!fileio::DoSave(path, true, &doc, state)) return false;
    // The path is read from the state after the save, and an empty one stays out of the recent
    // list.
    if (!state->path.empty()) app_->AddToRecentFileList(state->path.string());
    UpdateCaptions(doc);
    return true;
  }
  bool SaveDrawingCopy(COrvaneDoc& doc, const std::string& path) override {
    fileio::DrawingFileState* state = StateOf(doc);
    // Unlike SaveDrawing, this leaves the recent list and the captions alone.
    return state && fileio::SaveCopyAs(path, &doc, state);
  }
  void SetPathName(COrvaneDoc& doc, const std::string& path, bool add_to_recent) override {
    fileio::DrawingFileState* state = StateOf(doc);
    if (!state) return;
    // This renames the drawing in memory and writes no file. The title is the last part of the
    // path: /jobs/house.dat gives house.dat.
    state->path = path;
    state->title = state->path.filename().string();
    if (add_to_recent) app_->AddToRecentFileList(path);
    UpdateCaptions(doc);
  }
  // Linked items are kept with the drawing; its views show them again.
  void EditLinks(COrvaneDoc& doc) override {
    for (view::DrawingView* v : Views())
      if (&v->document() == &doc) v->InvalidateView();
  }

  void RebuildToolbarBitmaps() override {
    if (CMainFrame* frame = Frame()) frame->RebuildToolBars();
  }
  // The modifier keys and mouse buttons the window system reports; other
  // keys count as up.
  bool KeyDown(int key) override {
    // The modifiers are asked for afresh, but Qt updates the mouse buttons as it handles events,
    // so a loop that polls for a button has to let events run.
    const Qt::KeyboardModifiers mods = QGuiApplication::queryKeyboardModifiers();
    const Qt::MouseButtons buttons = QGuiApplication::mouseButtons();
    switch (key) {
      case 1: return buttons & Qt::LeftButton;
      case 2: return buttons & Qt::RightButton;
      case 4: return buttons & Qt::MiddleButton;
      case 16: return mods & Qt::ShiftModifier;
      case 17: return mods & Qt::ControlModifier;
      case 18: return mods & Qt::AltModifier;
      default: return false;
    }
  }
  void ClearTypedText() override {
    if (CMainFrame* frame = Frame()) frame->command_line().SetText("");
  }
  // The frame answers these notices of changed settings by painting again,
  // as it does when a setting item sends one.
  void SendFrameMessage(std::uint32_t, std::int32_t, std::int32_t) override {
    if (CMainFrame* frame = Frame()) {
      frame->Refresh();
      frame->update();
    }
  }
  void ShowCommandPopup(bool show) override {
    CMainFrame* frame = Frame();
    if (frame && frame->popup_window()) frame->popup_window()->setVisible(show);
  }

  void SetDrafterMode(CommandView& view, int mode) override {
    view::DrawingView* v = ViewOf(view);
    if (!v) return;
    view::ViewTransform& t = v->transform();
    // The present angle and on/off state are passed back in, so that the mode is the one setting
    // this call asks to change.
    const view::navigation::DrafterEffects effects = view::navigation::SetDrafter(&t, t.m_DraftAngle, mode, t.m_bDrafter);
    if (effects.repaint) v->InvalidateView();
  }
  // When no view matches, *cx and *cy are left untouched, so the caller should give them values
  // beforehand. ClientToWorld treats *x and *y the same way.
  void WorldToClient(CommandView& view, double x, double y, double* cx, double* cy, bool drafter) override {
    if (view::DrawingView* v = ViewOf(view)) v->transform().WorldToScreenF(x, y, cx, cy, drafter ? 1 : 0);
  }
  void ClientToWorld(CommandView& view, double cx, double cy, double* x, double* y, bool drafter) override {
    if (view::DrawingView* v = ViewOf(view)) v->transform().ScreenToWorldF(cx, cy, x, y, drafter ? 1 : 0);
  }
  // Only the transform's screen rectangle changes; the widget is neither resized nor repainted
  // here.
  void SetClientRect(CommandView& view, int left, int top, int right, int bottom) override {
    if (view::DrawingView* v = ViewOf(view)) v->transform().SetScreenRect(left, top, right, bottom);
  }
  void DrawInto(CommandView& view, void* pixels, int width, int height, int stride) override {
    view::DrawingView* v = ViewOf(view);
    if (!v) return;
    // The image wraps the caller's memory without copying it. The buffer must hold height rows of
    // stride bytes at 4 bytes a pixel, so a width of 100 needs a stride of at least 400.
    QImage image(static_cast<uchar*>(pixels), width, height, stride, QImage::Format_ARGB32);
    // Declared after the image so that it is destroyed first; Qt needs the painter finished before
    // its device goes. The view is drawn at its own size, not scaled to width and height.
    QPainter painter(&image);
    v->render(&painter);
  }
  int SelectInRectangle(CommandView& view, int how, double x1, double y1, double x2, double y2, int mode,
                        bool redraw) override {
    view::DrawingView* v = ViewOf(view);
    if (!v) return 0;
    const view::pick::SelectRect r{x1, y1, x2, y2, mode, redraw ? 1 : 0};
    view::pick::PickView& pick = v->picking().pick();
    // A value of how other than 0 or 1 selects by touching. The result 0 can also mean that the
    // view was not found.
    return how == 0 ? pick.SelectWindow(r) : how == 1 ? pick.SelectCrossing(r) : pick.SelectTouching(r);
  }
  int SelectInRectangleByFlags(CommandView& view, double x1, double y1, double x2, double y2, const bool flags[3],
                               int mode, bool redraw) override {
    view::DrawingView* v = ViewOf(view);
    if (!v) return 0;
    view::pick::SelectPointsRect r;
    r.x1 = x1, r.y1 = y1, r.x2 = x2, r.y2 = y2;
    // The flags are positional: both arc ends, text by its point, curve polylines.
    r.bothArcEnds = flags[0], r.textByPoint = flags[1], r.curvePolylines = flags[2];
    r.selectMode = mode, r.highlight = redraw ? 1 : 0;
    return v->picking().pick().SelectInRectEx(r);
  }

 private:
  // Null when the application has no frame or one of another type, which is why callers test it.
  CMainFrame* Frame() const { return dynamic_cast<CMainFrame*>(app_->Frame()); }
  // The search goes through all levels below the frame and includes hidden views.
  QList<view::DrawingView*> Views() const {
    CMainFrame* frame = Frame();
    return frame ? frame->findChildren<view::DrawingView*>() : QList<view::DrawingView*>();
  }
  // The conversion to the base class can shift the address, so handles are given out and compared
  // through this one function.
  static CommandView* InputOf(view::DrawingView* v) { return static_cast<CommandView*>(&v->input()); }
  view::DrawingView* ViewOf(CommandView& view) const {
    // Only addresses are compared, and nothing is read through the handle.
    for (view::DrawingView* v : Views())
      if (InputOf(v) == &view) return v;
    return nullptr;
  }
  QWidget* FrameOf(CommandView& view) const {
    view::DrawingView* v = ViewOf(view);
    if (!v) return nullptr;
    // The climb starts at the view itself and stops at the nearest window-area child; a view
    // outside the window area answers with its top-level window.
    for (QWidget* w = v; w; w = w->parentWidget())
      if (auto* sub = qobject_cast<QMdiSubWindow*>(w)) return sub;
    return v->window();
  }
  fileio::DrawingFileState* StateOf(COrvaneDoc& doc) const {
    CMainFrame* frame = Frame();
    return frame ? frame->FileStateOf(&doc) : nullptr;
  }
  // The drawing's windows show its new name (with their numbers and
  // projections, as the frame titles every drawing window).
  void UpdateCaptions(COrvaneDoc&) {
    // The document is not needed, because the frame retitles its drawing windows together.
    if (CMainFrame* frame = Frame()) frame->RetitleDrawingWindows();
  }

  // Not owned; the application must outlive this object.
  COrvaneApp* app_;
};

// Owns the object whose plain pointer the command side holds, so it may be reset only after that
// pointer has been withdrawn.
std::unique_ptr<OptionCommandWindows> g_windows;

// The ray-trace windows of the frame as option commands reach them.
class OptionCommandRayTraceWindows : public command::optcmd::OptionCommandRayTraceWindows {
 public:
  using Handle = command::optcmd::RayTraceViewHandle;
  explicit OptionCommandRayTraceWindows(COrvaneApp* app) : app_(app) {}

  std::vector<Handle> RayTraceViews(COrvaneDoc& doc) override {
    std::vector<Handle> out;
    for (render::CRayTraceWindow* w : Windows())
      if (w->core().document() == &doc) out.push_back(w);
    return out;
  }
  // Opened from the drawing's active view, else from its first view.
  Handle OpenRayTraceFrame(COrvaneDoc& doc) override {
    CMainFrame* frame = Frame();
    if (!frame) return nullptr;
    view::DrawingView* source = nullptr;
    for (view::DrawingView* v : frame->findChildren<view::DrawingView*>()) {
      if (&v->document() != &doc) continue;
      // The first view of the drawing is taken and a focused one replaces it: with views A, B and
      // C and the focus in B, A is taken, B replaces it and C changes nothing. A drawing without a
      // view opens no ray-trace window.
      if (!source || v->hasFocus()) source = v;
    }
    return source ? render::OpenRayTraceWindow(*frame, source, &doc) : nullptr;
  }
  void StopRendering(Handle view) override {
    if (render::CRayTraceWindow* w = Find(view)) w->OnRenderStop();
  }
  void ResumeRendering(Handle view) override {
    if (render::CRayTraceWindow* w = Find(view)) w->OnRenderResume();
  }
  void CloseFrame(Handle view) override {
    // A handle that is no longer found gives null, which SubWindowOf accepts and returns as null.
    if (QMdiSubWindow* sub = SubWindowOf(Find(view))) sub->close();
  }
  void ActivateFrame(Handle view) override {
    CMainFrame* frame = Frame();
    if (QMdiSubWindow* sub = SubWindowOf(Find(view)); sub && frame) frame->mdi_area()->setActiveSubWindow(sub);
  }
  // The picture's own writer takes JPEG or BMP by the path's end, as the
  // event asks.
  bool SavePicture(Handle view, const std::string& path, bool) override {
    render::CRayTraceWindow* w = Find(view);
    // The path's bytes are read as UTF-8, whatever the system's own encoding is.
    return w && w->core().SavePicture(24, std::filesystem::u8path(path), 0);
  }

 private:
  CMainFrame* Frame() const { return dynamic_cast<CMainFrame*>(app_->Frame()); }
  QList<render::CRayTraceWindow*> Windows() const {
    CMainFrame* frame = Frame();
    return frame ? frame->findChildren<render::CRayTraceWindow*>() : QList<render::CRayTraceWindow*>();
  }
  render::CRayTraceWindow* Find(Handle view) const {
    // The handle is checked against the windows that exist now, and the pointer used afterwards is
    // the one from the list.
    for (render::CRayTraceWindow* w : Windows())
      if (w == view) return w;
    return nullptr;
  }
  static QMdiSubWindow* SubWindowOf(QWidget* w) {
    for (QWidget* p = w; p; p = p->parentWidget())
      if (auto* sub = qobject_cast<QMdiSubWindow*>(p)) return sub;
    return nullptr;
  }
  COrvaneApp* app_;
};

std::unique_ptr<OptionCommandRayTraceWindows> g_ray_trace_windows;

}  // namespace

// Each object is built before its pointer is registered, and the globals keep both alive until
// RemoveOptionCommandWindows.
void InstallOptionCommandWindows(COrvaneApp& app) {
  g_windows = std::make_unique<OptionCommandWindows>(&app);
  command::optcmd::SetOptionCommandProgramWindows(g_windows.get());
  g_ray_trace_windows = std::make_unique<OptionCommandRayTraceWindows>(&app);
  command::optcmd::SetOptionCommandRayTraceWindows(g_ray_trace_windows.get());
}

void TrackOptionCommandIdentities(view::DrawingView* view) {
  // Counts the tracked views of each document across calls. With two views the count is 2; closing
  // one leaves 1 and the document keeps its identity, closing the other brings 0 and the identity
  // is forgotten.
  static std::map<const COrvaneDoc*, int> views_of;
  const COrvaneDoc* doc = &view->document();
  const CommandView* input = static_cast<CommandView*>(&view->input());
  ++views_of[doc];
  // The addresses are captured beforehand because destroyed is sent from QObject's destructor,
  // when the DrawingView part is already gone and can't be asked for its document or input. Here
  // they serve only as keys and are not read through.
  QObject::connect(view, &QObject::destroyed, [doc, input] {
    command::optcmd::ForgetIdentity(input);
    if (--views_of[doc] > 0) return;
    views_of.erase(doc);
    command::optcmd::ForgetIdentity(doc);
  });
}

void RemoveOptionCommandWindows() {
  // The registration is cleared before the object is destroyed, so the command side is not left
  // with a dangling pointer; the ray-trace pair follows the same order.
  command::optcmd::SetOptionCommandProgramWindows(nullptr);
  g_windows.reset();
  command::optcmd::SetOptionCommandRayTraceWindows(nullptr);
  g_ray_trace_windows.reset();
}
