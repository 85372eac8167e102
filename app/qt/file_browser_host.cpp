/*
 * Connects the file browser's windows to the running program. One host object, owned here, serves
 * the windows both as the program they act on and as the source of their thumbnails. BROWSE asks
 * the host for a window, and the window's requests come back through the host to the frame, the
 * active document or the application's list of drawings. To describe a file, the host finds or
 * opens its drawing, copies the facts, paints it into an image and encodes that as PNG.
 * InstallFileBrowser must run before BROWSE can open anything.
 */
#include "app/qt/file_browser_host.h"

#include <QtGui/QPainter>
#include <QtWidgets/QFileDialog>

#include <cstring>

#include "app/command_dispatch.h"
#include "app/orvane_app.h"
#include "app/qt/main_window.h"
#include "command/command.h"
#include "document/orvane_doc.h"
#include "document/dialogs/overlay_manage.h"
#include "document/expanded_copy.h"
#include "document/references.h"
#include "fileio/browser/file_comment.h"
#include "fileio/document_file.h"
#include "fileio/drawing_documents.h"
#include "fileio/linked_file_cache.h"
#include "fileio/file_hooks.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"
#include "view/navigation/view_menu.h"
#include "view/paint_pass.h"
#include "view/qt/drawing_view.h"
#include "view/qt/qpainter_canvas.h"
#include "view/render/view_furniture.h"
#include "view/view_transform.h"

namespace {

// Null before InstallFileBrowser and after RemoveFileBrowser, so users of it have to test it.
std::unique_ptr<FileBrowserHost> g_host;

// BROWSE: a browser window in the first free slot; the command ends at once.
class CFileBrowse : public command::CCommand {
 public:
  const char* GetRuntimeClass() const override { return "CFileBrowse"; }
  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override {
    CCommand::Start(view, document, mode);
    // Without a host no window opens, but the command still ends normally.
    if (g_host) g_host->windows().Open();
    End();
    return 1;
  }
};

// The drawing on the image as its first window shows it, with its paper.
void PaintDrawing(COrvaneApp& app, const document::COrvaneDoc& doc, const fileio::DrawingFileState* state,
                  QImage* image) {
  view::QPainterCanvas canvas(image);
  canvas.FillRect({0, 0, image->width(), image->height()}, app.settings.BackColor);
  // Painting needs the non-const document: the extents are recalculated in it and its reference
  // expansion supplies the light table. The recalculation comes before extents() is used for the
  // fit.
  auto& mutable_doc = const_cast<document::COrvaneDoc&>(doc);
  mutable_doc.CalcExtents(1);
  const double* e = doc.extents();
  // The drawing is shown as its first window shows it (a 3D projection, the
  // drafter's turn), on a copy of that window's transform, so the window
  // keeps its own view; a drawing without a window is shown as a plan.
  view::ViewTransform transform = view::ViewTransform::Initial(
      app.settings.PaperSizeX, app.settings.PaperSizeY, app.settings.PlotScale);
  for (document::DocumentView* shown : doc.views()) {
    auto* window = dynamic_cast<view::DrawingView*>(shown);
    if (window && window->IsDrawingView()) {
      transform = window->transform();
      break;
    }
  }
  // A transform copied from a window carries that window's screen size, so it gets the image's
  // size before the extents are fitted to it.
  transform.SetScreenRect(0, 0, image->width(), image->height());
  view::navigation::FitTransformToExtent(&transform, {e[0], e[1], e[2], e[3], e[4], e[5]});
  view::PrimitivePainter painter(app, transform, view::DrawingTables::FromDocument(doc));
  painter.document = &doc;
  painter.linked_files = &app.linked_file_caches();
  painter.light_table = &mutable_doc.reference_expansion().tables;
  painter.record_extents = [&doc](const geometry::PrimitiveRecord* r, double box[6]) {
    doc.GetRecordExtents(r, box[0], box[1], box[2], box[3], box[4], box[5]);
  };
  // Polylines draw without their boxes while the picture is made.
  const auto box_draw = app.settings.PolylineBoxDraw;
  // This setting belongs to the whole program, so the old value is kept and put back once the pass
  // has finished.
  app.settings.PolylineBoxDraw = 0;
  {
    view::PaintPass pass(painter, doc, canvas);
    // A pass can return before it is done. The loop runs it until it no longer reports running, so
    // the caller waits for the whole picture.
    while (pass.Run(nullptr) == view::PaintPass::State::kRunning) {
    }
  }
  app.settings.PolylineBoxDraw = box_draw;
  // The page settings come from the file state, so a null state gives a picture without the paper
  // frame.
  if (state) view::DrawPaperFrame(canvas, painter, view::MakePaperFrame(doc, state->settings), false);
}

}  // namespace

QImage RenderDrawingThumbnail(COrvaneApp& app, const document::COrvaneDoc& doc,
                              const fileio::DrawingFileState* state, int width, int height) {
  // A QImage with a zero side is null and cannot be painted on, so a width or height of 0 or less
  // becomes 1.
  QImage image(std::max(1, width), std::max(1, height), QImage::Format_RGB32);
  // The outline comes once the drawing's canvas has let go of the image,
  // which takes one painter at a time.
  PaintDrawing(app, doc, state, &image);
  QPainter outline(&image);
  outline.setPen(Qt::black);
  const int w = image.width(), h = image.height();
  // In an image of 160 by 120 the right side runs at x 159 and the bottom at y 119, the last
  // pixels inside.
  outline.drawPolyline(QPolygon({QPoint(w, 0), QPoint(0, 0), QPoint(0, h - 1), QPoint(w - 1, h - 1),
                                 QPoint(w - 1, 0)}));
  return image;
}

FileBrowserHost::FileBrowserHost(CMainFrame* frame, COrvaneApp* app)
    : frame_(frame), app_(app), windows_(this, &platform::AppProfile()) {}

// The windows hold on to this host as their program, so they are destroyed while all of it still
// exists.
FileBrowserHost::~FileBrowserHost() { windows_.DestroyAll(); }

void FileBrowserHost::OpenDocumentFile(const std::filesystem::path& path) {
  if (frame_) frame_->OpenDocumentFile(path);
}

bool FileBrowserHost::AddOverlay(const std::filesystem::path& path) {
  document::COrvaneDoc* doc = frame_ ? frame_->ActiveDocument() : nullptr;
  if (!doc) return false;
  document::DocumentReferences* refs = document::DocumentReferences::For(*doc);
  std::optional<document::DocumentReferences> own;
  document::OverlayManageHost& host = document::GetOverlayManageHost();
  // A document without a references object gets a temporary one in "own", which lives until this
  // function returns; refs must not be kept longer.
  if (!refs) refs = &own.emplace(*doc, host.Caches(), nullptr);
  const int index = refs->AddOverlayReference(nullptr, path.string(), document::SymbolPlacement{});
  // A refused overlay returns here, before the document is marked as modified or its views are
  // updated.
  if (index < 0) return false;
  refs->GetOverlayDocument(index);
  doc->SetModifiedFlag();
  host.UpdateAllViews(*doc);
  return true;
}

bool FileBrowserHost::WriteCaches() {
  // A profile without this key counts as 1, so caches are written unless the user turned them off.
  return platform::AppProfile().GetInt("General", "bMakeThumbNailSaveAs", 1) != 0;
}

bool FileBrowserHost::Ask(const std::string& utf8) {
  return platform::UserServices().MessageBox(utf8, "", platform::kMbYesNo | platform::kMbIconQuestion) ==
         platform::kIdYes;
}

bool FileBrowserHost::ChooseCsvFile(std::filesystem::path* path) {
  QFileDialog dialog(frame_);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix(QStringLiteral("csv"));
  dialog.setNameFilters({QStringLiteral("CSVﾌｧｲﾙ(*.csv) (*.csv *.CSV)"),
                         QStringLiteral("すべてのﾌｧｲﾙ(*.*) (*)")});
  dialog.selectFile(QStringLiteral("*.csv"));
  // On cancel the caller's path keeps its old value.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  *path = dialog.selectedFiles().front().toStdString();
  return true;
}

bool FileBrowserHost::SetFileComment(const std::filesystem::path& path, const std::string& comment) {
  if (fileio::browser::SetFileComment(path, comment, &app_->drawing_documents())) return true;
  platform::ErrorBeep();
  return false;
}

bool FileBrowserHost::IsOpen(const std::filesystem::path& path) {
  return app_->drawing_documents().FindUserDrawing(path) != nullptr;
}

bool FileBrowserHost::Describe(const std::filesystem::path& path, int image_width,
                               int image_height, fileio::browser::DrawingFacts* facts,
                               std::string* png) {
  fileio::DrawingDocuments& documents = app_->drawing_documents();
  fileio::OpenedDrawing* drawing = documents.FindUserDrawing(path);
  // A drawing the user already has open is only borrowed and stays open; one opened here must be
  // closed again below.
  const bool borrowed = drawing != nullptr;
  if (!borrowed) {
    // A drawing that does not open gets no entry and no message.
    platform::RecordingUserServices silent;
    // The silent services last to the end of this block, so the usual ones are back before the
    // drawing is painted.
    platform::ScopedUserServices quiet(&silent);
    drawing = documents.OpenDocumentByPath(path, false, false, false, 0);
  }
  // On failure neither facts nor png has been touched.
  if (!drawing) return false;
  const document::COrvaneDoc& doc = *drawing->doc;
  facts->comment = fileio::CommentOf(*drawing->state);
  const document::PageSettings& page = doc.page_settings();
  facts->scale = page.drawing_scale;
  facts->paper = page.paper_size_index;
  facts->orientation = page.paper_orientation;
  facts->records = doc.used_count();
  const QImage image = RenderDrawingThumbnail(*app_, doc, drawing->state.get(), image_width, image_height);
  // Closing comes after the facts and the image are taken, because doc refers into the opened
  // drawing. The image holds its own pixels, so it can be encoded afterwards.
  if (!borrowed) documents.CloseDrawing(drawing->doc.get());
  *png = fileio::browser::ThumbnailPng(image);
  return true;
}

bool FileBrowserHost::Decodes(const std::string& png, int image_width, int image_height) {
  const QImage image = fileio::browser::ThumbnailFromPng(png);
  // Both sides must match exactly: a picture of 160 by 120 is refused when 120 by 90 is asked for.
  return image.width() == image_width && image.height() == image_height;
}

void InstallFileBrowser(CMainFrame* frame, COrvaneApp* app) {
  g_host = std::make_unique<FileBrowserHost>(frame, app);
  // The command looks the host up when it starts and does not capture it, so it may stay
  // registered after the host is gone.
  RegisterCommandClass("BROWSE", [] { return std::make_unique<CFileBrowse>(); });
}

// Destroying the host closes its windows and ends the life of pointers got from
// GetFileBrowserHost.
void RemoveFileBrowser() { g_host.reset(); }

FileBrowserHost* GetFileBrowserHost() { return g_host.get(); }
