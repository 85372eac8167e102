/*
 * Puts the picture of a render core on screen and carries user commands back to it. The core calls
 * the window through its host methods, which refresh the caption, repaint rows or move a series on
 * to its next frame, while key, menu and close events become calls on the core. Painting, copying
 * and printing all reach the picture through the engine's DrawPicture. Two scroll offsets, kept in
 * step with the scroll bars, decide which part is shown. Opening a window runs in a fixed order:
 * set the request on the core, open it, add the window to the frame, fit the size, then start.
 */
#include "render/qt/raytrace_window.h"

#include <algorithm>

#include <QtCore/QBuffer>
#include <QtCore/QMetaObject>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPdfWriter>
#include <QtGui/QScreen>
#include <QtPrintSupport/QPrinter>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStyle>

#include "app/input_method_off.h"
#include "app/app_access.h"
#include "app/app_settings.h"
#include "command/command_app.h"
#include "command/command_frame.h"
#include "app/qt/main_window.h"
#include "document/orvane_doc.h"
#include "exchange/raster/qt/dib_image_qt.h"
#include "fileio/document_file.h"
#include "platform/atomic_file.h"
#include "platform/messages.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"
#include "render/render_dialogs.h"
#include "ui/dialog_model.h"
#include "ui/modal_dialog.h"
#include "ui/qt/file_filters.h"
#include "render/raytrace/picture_print.h"
#include "view/print/header_footer.h"
#include "view/print/qt/print_commands.h"
#include "view/print/qt/print_output.h"
#include "view/qt/drawing_view.h"

namespace render {

namespace {

// The length is passed explicitly because a string_view need not end in a null character.
QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A cancelled dialog yields an empty path, which callers take as "do not save".
std::filesystem::path AskSavePath(const QString& title, const QString& filter,
                                  const QString& default_name) {
  const QString chosen = QFileDialog::getSaveFileName(nullptr, title, default_name, filter);
  return chosen.isEmpty() ? std::filesystem::path() : std::filesystem::path(chosen.toStdString());
}

}  // namespace

// The object for user-interface calls is declared before the core in the class, so it already
// exists when the core is built with this window as its host. The document may be null; the window
// then registers with none.
CRayTraceWindow::CRayTraceWindow(document::COrvaneDoc* doc, const QString& title, QWidget* parent,
                                 std::unique_ptr<engine::RenderEngine> engine)
    : QWidget(parent),
      ui_calls_(new platform::UiThreadCalls(this)),
      core_(std::make_unique<RayTraceView>(this, doc, std::move(engine))),
      doc_(doc),
      title_(title),
      horizontal_(new QScrollBar(Qt::Horizontal, this)),
      vertical_(new QScrollBar(Qt::Vertical, this)),
      corner_(new QWidget(this)) {
  // Only a default: a caller may replace the prompt once the window is built.
  save_path_prompt = AskSavePath;
  setFocusPolicy(Qt::StrongFocus);
  // Qt no longer erases the background before a paint event, so paintEvent has to cover the whole
  // picture area itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
  horizontal_->hide();
  vertical_->hide();
  corner_->hide();
  corner_->setAutoFillBackground(true);
  // The comparison ends the echo when LayoutScrollBars writes back an offset that is already
  // stored; without it each layout could ask for a needless repaint.
  connect(horizontal_, &QScrollBar::valueChanged, this, [this](int value) {
    if (value == scroll_x_) return;
    scroll_x_ = value;
    update();
  });
  connect(vertical_, &QScrollBar::valueChanged, this, [this](int value) {
    if (value == scroll_y_) return;
    scroll_y_ = value;
    update();
  });
  if (doc_) doc_->AddView(this);
}

CRayTraceWindow::~CRayTraceWindow() {
  // The thread ends (stopped) before the document forgets the window.
  core_.reset();
  if (doc_) doc_->RemoveView(this);
}

// Falls back to the opening title both when no file_state function is set and when it returns
// null.
QString CRayTraceWindow::DrawingTitle() const {
  // The drawing's name as it is now: saved under another name since the
  // window opened, its picture is that drawing's, not the old file's.
  if (const fileio::DrawingFileState* state = file_state ? file_state() : nullptr)
    return QString::fromStdString(fileio::ShownName(*state));
  return title_;
}

// The numbered name wins over the opening title. For example, the name "Plan:2" with the status
// "42%" gives "Plan:2 - 42%", and with an empty status just "Plan:2".
QString CRayTraceWindow::Caption() const {
  const std::string& status = core_->status_text();
  const QString& name = numbered_title_.isEmpty() ? title_ : numbered_title_;
  return status.empty() ? name : name + QStringLiteral(" - ") + FromUtf8(status);
}

void CRayTraceWindow::SetDrawingTitle(const QString& title) {
  // An unchanged title stops here, so captionChanged is not emitted for nothing.
  if (title == numbered_title_) return;
  numbered_title_ = title;
  StatusChanged();
}

void CRayTraceWindow::Post(std::function<void()> call) {
  // Dropped if the window is gone by then.
  ui_calls_->Post(std::move(call));
}

void CRayTraceWindow::StatusChanged() {
  const QString caption = Caption();
  // The parent is a subwindow only once the frame has taken the window in. Before that, or without
  // a frame, just the widget's own title and the signal carry the caption.
  if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget())) frame->setWindowTitle(caption);
  setWindowTitle(caption);
  emit captionChanged(caption);
}

// A negative top stands for the whole picture; that path repaints everything and emits no
// rowPainted.
void CRayTraceWindow::RowsChanged(int top, int bottom) {
  if (top < 0) {
    update();
    return;
  }
  // Rows are counted in the picture, and both ends are included. With scroll_y_ at 40, rows 100 to
  // 103 become a strip at y 60 that is 4 pixels high.
  update(QRect(0, top - scroll_y_, layout_.area_width, bottom - top + 1));
  emit rowPainted(top);
}

// Other ray-trace windows on the same document answer false to IsDrawingView, so they stay usable
// while the drawing windows are switched off.
void CRayTraceWindow::EnableOtherViews(bool enable) {
  if (!doc_) return;
  for (document::DocumentView* view : doc_->views()) {
    if (view == this || !view->IsDrawingView()) continue;
    if (auto* widget = dynamic_cast<QWidget*>(view)) widget->setEnabled(enable);
  }
}

void CRayTraceWindow::RenderingEnded() {
  emit renderingEnded();
  // The series saves the frame and starts the next one from here, on the
  // user-interface thread, so nothing ever waits for a frame.
  if (series_ && !series_->finished()) series_->FrameEnded();
}

// A call while the core is busy is ignored without a message. The series works through a raw
// pointer to series_window_, so that adapter is a member and has to live as long as the series
// does.
void CRayTraceWindow::RenderSeries(std::vector<SeriesFrame> frames, SeriesSettings settings) {
  if (core_->busy()) return;
  series_window_ = std::make_unique<RayTraceSeriesWindow>(core_.get(), &platform::AppProfile());
  series_ = std::make_unique<ContinuousRendering>(series_window_.get(), std::move(frames),
                                                  std::move(settings));
  // Begin comes after series_ is set because RenderingEnded looks there for the series to advance.
  series_->Begin();
}

int CRayTraceWindow::ShowErrorLog(const std::string& log, int continue_flag) {
  CRenderErrorLogDlg dialog;
  dialog.log = log;
  dialog.continue_flag = continue_flag;
  return ui::RunModalDialog(dialog);
}

int CRayTraceWindow::ShowMessageBox(std::string_view text, int flags) {
  return platform::UserServices().MessageBox(text, {}, static_cast<unsigned>(flags));
}

// Fits the bars, their ranges and the scroll offsets to the present widget and picture sizes. It
// has to run again whenever either changes, since paintEvent relies on layout_ and the offsets
// agreeing with each other.
void CRayTraceWindow::LayoutScrollBars() {
  const engine::RenderEngine& e = core_->engine();
  const int bar_width = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  // The render:: prefix is needed: inside the class the plain name would find this method instead
  // of the free function that does the arithmetic.
  layout_ = render::LayoutScrollBars(width() - 1, height() - 1, e.picture.width(),
                                     e.picture.height(), bar_width, bar_width);
  horizontal_->setVisible(layout_.horizontal);
  vertical_->setVisible(layout_.vertical);
  corner_->setVisible(layout_.horizontal && layout_.vertical);
  // Each bar gives up one bar width when the other is shown, which leaves the square that corner_
  // covers.
  const int h_width = width() - (layout_.vertical ? bar_width : 0);
  horizontal_->setGeometry(0, height() - bar_width, h_width, bar_width);
  vertical_->setGeometry(width() - bar_width, 0, bar_width,
                         height() - (layout_.horizontal ? bar_width : 0));
  corner_->setGeometry(width() - bar_width, height() - bar_width, bar_width, bar_width);
  // A page is a tenth of the range.
  horizontal_->setRange(0, layout_.range_x);
  // The lower bound of 1 matters for short ranges: a range of 250 pages by 25, but a range of 5
  // would divide to 0 and paging would not move.
  horizontal_->setPageStep(std::max(layout_.range_x / 10, 1));
  horizontal_->setSingleStep(1);
  vertical_->setRange(0, layout_.range_y);
  vertical_->setPageStep(std::max(layout_.range_y / 10, 1));
  vertical_->setSingleStep(1);
  // When the window grows or the picture shrinks, an old offset may lie past the new range: 300
  // with a range of 120 ends at 120. The offsets are settled before setValue so that the bars'
  // handlers find nothing to change.
  scroll_x_ = std::clamp(scroll_x_, 0, layout_.range_x);
  scroll_y_ = std::clamp(scroll_y_, 0, layout_.range_y);
  horizontal_->setValue(scroll_x_);
  vertical_->setValue(scroll_y_);
}

void CRayTraceWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  LayoutScrollBars();
}

// Draws the visible part of the picture at its own size and fills the rest of the area with the
// window colour. The picture's size is taken inside the callback, so the bands filled afterwards
// match what was drawn.
void CRayTraceWindow::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  const QColor window_colour = palette().color(QPalette::Window);
  const int aw = layout_.area_width, ah = layout_.area_height;
  bool painted = false;
  int pw = 0, ph = 0;
  core_->engine().DrawPicture([&](const exchange::raster::CDibImage& picture) {
    if (picture.empty()) return;
    pw = picture.width(), ph = picture.height();
    // The drawn part is limited by both the area and what is left of the picture after scrolling.
    // A picture 500 wide in an area of 800, not scrolled, draws 500 and leaves a band of 300 on
    // the right.
    const int w = std::min(aw, pw - scroll_x_), h = std::min(ah, ph - scroll_y_);
    if (w <= 0 || h <= 0) return;
    painted = exchange::raster::Draw(picture, painter, QRect(0, 0, w, h),
                                     QRect(scroll_x_, scroll_y_, w, h));
  });
  // Covers an empty picture, a callback that was not called and a failed draw alike; the stale
  // pixels would otherwise remain.
  if (!painted) {
    painter.fillRect(event->rect(), window_colour);
    return;
  }
  // Only the bands right of and below the picture are erased.
  const int right = pw - scroll_x_, bottom = ph - scroll_y_;
  // The right band ends at the picture's lower edge and the bottom band runs the full width, so
  // together they cover the corner without overlapping.
  if (right < aw) painter.fillRect(QRect(right, 0, aw - right, bottom), window_colour);
  if (bottom < ah) painter.fillRect(QRect(0, bottom, aw, ah - bottom), window_colour);
}

void CRayTraceWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    OnRenderStop();
    event->accept();
    return;
  }
  QWidget::keyPressEvent(event);
}

void CRayTraceWindow::mousePressEvent(QMouseEvent* event) {
  command::CommandApp* app = command::TheCommandApp();
  // The application and its frame are both tested before use. Only the value 1 turns the menu off;
  // any other leaves it on.
  if (event->button() == Qt::RightButton && app && app->Frame() &&
      TheAppSettings()->RButtonPMenu != 1) {
    const QPoint at = event->globalPosition().toPoint();
    app->Frame()->ShowPopupMenu(at.x(), at.y());
    event->accept();
    return;
  }
  QWidget::mousePressEvent(event);
}

void CRayTraceWindow::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  update();
}

void CRayTraceWindow::OnRenderStart() { core_->Start(platform::AppProfile()); }

void CRayTraceWindow::OnRenderResume() { core_->Resume(platform::AppProfile()); }

// Asks for the file first and the colours second, and returns true only when the picture was
// written. QueryClose depends on that: a cancel or a failed write gives false and keeps the window
// open.
bool CRayTraceWindow::OnFileSaveAs() {
  // CommandEnabled returns an optional, so comparing with true refuses both a disabled command and
  // one the core has no answer for.
  if (core_->CommandEnabled(kCmdSaveAs) != true) return false;
  const QString filter = ui::QtFilter(std::string(platform::MessageText(kMsgPictureFilter)));
  const QString default_name =
      FromUtf8(RayTraceView::DefaultPictureName(DrawingTitle().toStdString()));
  const std::filesystem::path path =
      save_path_prompt(FromUtf8(platform::MessageText(kMsgSaveAsTitle)), filter, default_name);
  CRenderColorDlg colour;
  // An empty path short-circuits the test, so the colour dialog does not appear after a cancelled
  // file dialog. The result 1 is the one that confirms.
  const bool confirmed = !path.empty() && ui::RunModalDialog(colour) == 1;
  // Whichever button closed the dialogs, the keys typed next go in directly.
  CloseInputMethodAfterDialog();
  if (!confirmed) return false;
  if (core_->SavePicture(colour.bit_count, path, colour.palette)) return true;
  // The picture stays unsaved, so closing still offers to save it.
  platform::ShowMessage(kMsgWriteFailed, platform::kMbOk | platform::kMbIconExclamation);
  return false;
}

// Stays false when DrawPicture does not call back or the clipboard refuses the picture.
bool CRayTraceWindow::OnEditCopy() {
  bool copied = false;
  core_->engine().DrawPicture([&](const exchange::raster::CDibImage& picture) {
    copied = exchange::raster::CopyToClipboard(picture);
  });
  return copied;
}

// The result says whether the id belongs to this window, not whether anything happened: a disabled
// or failed command still returns true, and only an unlisted id returns false.
bool CRayTraceWindow::HandleCommand(int id) {
  // The window's own commands; a greyed one is taken without effect (the
  // frame beeps for the shared commands the window greys).
  const bool enabled = core_->CommandEnabled(id) != false;
  switch (id) {
    case kCmdRenderStart:
      if (enabled) OnRenderStart();
      return true;
    case kCmdRenderStop:
      if (enabled) OnRenderStop();
      return true;
    case kCmdRenderResume:
      if (enabled) OnRenderResume();
      return true;
    case kCmdSaveAs:
      if (enabled) OnFileSaveAs();
      return true;
    case kCmdCopy:
      if (enabled) OnEditCopy();
      return true;
    case kCmdPrint:
    case kCmdPrintDirect:
      // No picture to print while it is being made.
      if (core_->busy() || !core_->has_picture()) platform::ErrorBeep();
      else OnFilePrint(id == kCmdPrint);
      return true;
    case kCmdPrintPreview:
      if (core_->busy() || !core_->has_picture()) platform::ErrorBeep();
      else OnFilePrintPreview();
      return true;
    default:
      return false;
  }
}

// Width and height are in device pixels, while the margins in the settings are in millimetres.
// Without a file state the default settings place the picture, and no header or footer is drawn.
void CRayTraceWindow::PaintPrintedPage(QPainter& painter, int width, int height, double dpi_x,
                                       double dpi_y, bool preview) {
  const fileio::DrawingFileState* state = file_state ? file_state() : nullptr;
  const fileio::DrawingSettings settings = state ? state->settings : fileio::DrawingSettings{};
  const fileio::PrintSettings& print = settings.print;
  PicturePrintSettings placing;
  placing.margins_on = print.margins_on != 0;
  placing.margin_left = print.margin_left, placing.margin_top = print.margin_top;
  placing.margin_right = print.margin_right, placing.margin_bottom = print.margin_bottom;
  placing.placement_on = print.align_reference != 0;
  placing.placement = print.align_position;
  // Pixels per millimetre: at 254 dpi this is 10, so a margin of 15 mm takes 150 pixels. The two
  // axes are kept apart because a printer's resolutions may differ.
  const double mm_x = dpi_x / 25.4, mm_y = dpi_y / 25.4;
  core_->engine().DrawPicture([&](const exchange::raster::CDibImage& picture) {
    const PixelBox r =
        PicturePrintRect({0, 0, width, height}, placing, mm_x, mm_y, picture.width(),
                         picture.height());
    // Margins that leave no room skip only the picture; the header, footer and margin lines below
    // are still drawn.
    if (r.empty()) return;
    const QRect target(r.left, r.top, r.right - r.left, r.bottom - r.top);
    exchange::raster::Draw(picture, painter, target,
                           QRect(0, 0, picture.width(), picture.height()));
  });
  if (state) {
    fileio::PageFieldContext fields;
    fields.path = state->path;
    fields.title = state->title;
    const std::time_t now = std::time(nullptr);
    localtime_r(&now, &fields.now);
    view::print::DrawHeaderFooter(
        painter, view::print::LayOutHeaderFooter(settings, fields, width, height,
                                                 static_cast<int>(std::lround(dpi_y))));
  }
  // The guides are drawn last, over the picture, and only in a preview with margins on. On a page
  // 2100 pixels wide at 254 dpi, a right margin of 20 mm puts its line at 1900.
  if (preview && placing.margins_on) {
    const int l = static_cast<int>(std::lround(print.margin_left * mm_x));
    const int r = width - static_cast<int>(std::lround(print.margin_right * mm_x));
    const int t = static_cast<int>(std::lround(print.margin_top * mm_y));
    const int b = height - static_cast<int>(std::lround(print.margin_bottom * mm_y));
    // A pen of width 0 is cosmetic in Qt: it stays one pixel wide whatever the scaling.
    painter.setPen(QPen(Qt::black, 0, Qt::DotLine));
    painter.drawLine(l, 0, l, height);
    painter.drawLine(r, 0, r, height);
    painter.drawLine(0, t, width, t);
    painter.drawLine(0, b, width, b);
  }
}

// The common path of printer, preview and PDF, producing a single page. It fails without a
// picture, during a rendering, or when the device cannot be opened.
bool CRayTraceWindow::PrintOn(QPagedPaintDevice* device, bool preview) {
  if (!core_->has_picture() || core_->busy()) return false;
  QPainter painter;
  if (!painter.begin(device)) return false;
  PaintPrintedPage(painter, device->width(), device->height(), device->logicalDpiX(),
                   device->logicalDpiY(), preview);
  // The painter is ended by hand because its result tells whether the output was finished; leaving
  // that to the destructor would lose it.
  return painter.end();
}

bool CRayTraceWindow::PrintToPdf(const std::filesystem::path& path, const QPageLayout& layout,
                                 int dpi) {
  // Printed into memory and written over the target only when whole.
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  bool printed = false;
  {
    QPdfWriter writer(&buffer);
    writer.setPageLayout(layout);
    writer.setResolution(dpi);
    printed = PrintOn(&writer);
  }
  // A failed print skips the write, which leaves an existing file at the path as it was.
  return printed && platform::WriteFileAtomically(
                        path, std::string_view(buffer.data().constData(),
                                               static_cast<std::size_t>(buffer.data().size())));
}

void CRayTraceWindow::OnFilePrint(bool ask) {
  QPrinter& printer = view::print::ApplicationPrinter();
  // Cancelling the print dialog ends quietly; only a failure in PrintOn brings up the message.
  if (ask && !view::print::GetPrintDialogs().AskPrint(&printer, this)) return;
  if (!PrintOn(&printer))
    platform::ShowMessage(view::print::kMsgCommandFailed,
                          platform::kMbOk | platform::kMbIconExclamation);
}

// Both callbacks capture this window, so the dialog must not outlive it. It is made a child of the
// window, yet the caller owns it through the returned pointer.
std::unique_ptr<view::print::PrintPreviewDialog> CRayTraceWindow::MakePrintPreview() {
  view::print::PreviewPages pages;
  // The returned number is the page count: 1 when the picture was painted, 0 when PrintOn refused.
  pages.paint = [this](QPrinter* printer) { return PrintOn(printer, true) ? 1 : 0; };
  // The bar's print button prints on the preview's printer, the one 57607 uses.
  pages.print = [this](QPrinter&, QWidget*) { OnFilePrint(true); };
  // The print settings belong to a drawing window: greyed here.
  return std::make_unique<view::print::PrintPreviewDialog>(
      std::move(pages), &view::print::ApplicationPrinter(), nullptr, this);
}

// exec blocks until the preview closes, and the temporary pointer then destroys the dialog at the
// end of the statement.
void CRayTraceWindow::OnFilePrintPreview() { MakePrintPreview()->exec(); }

// Returns true when the window may close. With nothing rendering and nothing unsaved it does so
// without a question.
bool CRayTraceWindow::QueryClose() {
  if (core_->busy()) {
    if (platform::ShowMessage(kMsgEndRendering, platform::kMbYesNo | platform::kMbIconQuestion) ==
        platform::kIdYes)
      core_->Stop();
    // The window stays open even after a Yes: the answer only stops the rendering, and closing has
    // to be asked for again.
    return false;
  }
  if (core_->unsaved()) {
    const std::string text = ui::FormatMessage(kMsgSaveRendering, DrawingTitle().toStdString());
    const int answer = platform::UserServices().MessageBox(
        text, {}, platform::kMbYesNoCancel | platform::kMbIconQuestion);
    if (answer == platform::kIdCancel) return false;
    // Yes closes only if the save succeeds, and No falls through to the final true.
    if (answer == platform::kIdYes) return OnFileSaveAs();
  }
  return true;
}

// Checks the source, prepares the core, and only then gives the window to the frame; each failure
// on the way returns null. A null source matches neither cast and is refused too.
CRayTraceWindow* OpenRayTraceWindow(CMainFrame& frame, QWidget* source, document::COrvaneDoc* doc,
                                    const RayTraceOpenRequest& request,
                                    std::unique_ptr<engine::RenderEngine> engine) {
  auto* drawing = qobject_cast<view::DrawingView*>(source);
  auto* other = qobject_cast<CRayTraceWindow*>(source);
  if (!doc || (!drawing && !other)) return nullptr;
  QString title;
  if (const fileio::DrawingFileState* state = frame.FileStateOf(doc))
    title = QString::fromStdString(fileio::ShownName(*state));
  auto window = std::make_unique<CRayTraceWindow>(doc, title, nullptr, std::move(engine));
  RayTraceView& core = window->core();
  // The request has to be on the core before it is opened from the source.
  core.reduction = request.reduction;
  core.section = request.section;
  core.section_window = request.section_window;
  const platform::Profile& profile = platform::AppProfile();
  const bool opened =
      drawing ? core.OpenFromView(drawing->transform(), drawing->width(), drawing->height(), profile)
              : core.OpenFromRayTraceView(other->core(), profile);
  if (!opened) return nullptr;
  CRayTraceWindow* shown = window.get();
  // The state is looked up on each call instead of being stored, so a later rename is seen. The
  // frame is captured by reference and must outlive the window.
  window->file_state = [&frame, doc]() -> const fileio::DrawingFileState* {
    return frame.FileStateOf(doc);
  };
  // Ownership is released before the outcome is known, so on failure the window is deleted here
  // through the plain pointer kept above. This relies on the frame not having deleted it.
  if (!frame.AddDocumentWindow(window.release(), doc, title)) {
    delete shown;
    return nullptr;
  }
  // The frame fits the picture where the area allows.
  if (auto* sub = qobject_cast<QMdiSubWindow*>(shown->parentWidget()); sub && !sub->isMaximized()) {
    // The difference is what the subwindow's border and title bar take. If the subwindow is 500 by
    // 400 around a content of 492 by 370, the extra is 8 by 30, and a picture of 640 by 480 asks
    // for 648 by 510.
    const QSize extra = sub->size() - shown->size();
    const QSize picture(core.engine().picture.width(), core.engine().picture.height());
    QSize wanted = picture + extra;
    QWidget* area = sub->parentWidget();
    // The room is the part of the area the screen shows: a main window
    // larger than the screen (its placement kept from a larger one, or the
    // whole work area taken for its inside) reaches past the screen's edges.
    QRect room = area ? area->rect() : QRect();
    if (area && area->screen()) {
      const QRect work = area->screen()->availableGeometry();
      // The screen's work area is in global coordinates and is mapped into the area's own before
      // the two are intersected. If nothing of the area is on screen, the whole area stays the
      // room.
      const QRect visible = room.intersected(QRect(area->mapFromGlobal(work.topLeft()), work.size()));
      if (!visible.isEmpty()) room = visible;
    }
    if (area) wanted = wanted.boundedTo(room.size());
    sub->resize(wanted);
    // A window placed for a smaller size (cascaded) is moved back into the
    // room, so that the whole picture is on screen.
    if (area) {
      // The right limit is applied first and the left one last, so a window too wide for the room
      // keeps its left edge visible. With a room 1000 wide starting at 0, a window of 648 at x 400
      // moves to 352. The sum is used because QRect::right() is one less than left plus width.
      const int x = std::max(room.left(), std::min(sub->x(), room.left() + room.width() - sub->width()));
      const int y = std::max(room.top(), std::min(sub->y(), room.top() + room.height() - sub->height()));
      sub->move(x, y);
    }
  }
  // Called directly because the resize above may be skipped or may leave the size unchanged, in
  // which case no resize event would lay out the bars.
  shown->LayoutScrollBars();
  // Key events go to the focused widget, so this lets Escape stop the rendering at once.
  shown->setFocus();
  // Started last, when the window already has its frame, size and scroll bars to receive status
  // and row updates.
  if (request.start) core.Start(profile);
  return shown;
}

void InstallRayTraceWindows() {
  SetChildWindowOpener(kCmdRenderStart,
                       [](CMainFrame& frame, QWidget* content, document::COrvaneDoc* doc) {
                         // False declines any content that is not a drawing view. For a drawing
                         // view the command counts as taken even if no window could be opened.
                         if (!qobject_cast<view::DrawingView*>(content)) return false;
                         OpenRayTraceWindow(frame, content, doc);
                         return true;
                       });
}

}  // namespace render
