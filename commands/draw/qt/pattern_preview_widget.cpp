/*
 * Paints the pattern preview into an off-screen image that is then copied to the widget, and
 * supplies the Qt file and folder choosers for picking a pattern. The widget hangs a callback on
 * its source, so a changed preview leads to update(), then to paintEvent and Render. The source is
 * held by reference and has to outlive the widget, whose destructor still writes to it.
 */
#include "commands/draw/qt/pattern_preview_widget.h"

#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFileDialog>

#include <string>

#include "app/orvane_app.h"
#include "commands/draw/custom_hatch_dialog.h"
#include "fileio/dialogs/qt/comment_file_dialogs.h"
#include "platform/messages.h"
#include "platform/settings_store.h"
#include "view/qt/qpainter_canvas.h"

namespace commands::draw {

namespace {

constexpr int kFolderTitle = 46516;
// The drawing files a pattern can come from: MPZ ... DXF and all files.
constexpr int kPatternFilter = 40000;

class QtPatternChoosers : public PatternChoosers {
 public:
  bool ChooseDrawingFile(const std::filesystem::path& folder, int filter_index,
                         std::filesystem::path* chosen) override {
    COrvaneApp* app = TheApp();
    int show_comment = app ? app->settings.bDispCommentOnOpen
                           : platform::AppProfile().GetInt("General", "bDispCommentOnOpen", 1);
    const QStringList files = fileio::RunCommentOpenDialog(
        QApplication::activeWindow(), std::string(platform::MessageText(kPatternFilter)),
        folder.string(), &filter_index, &show_comment,
        app ? &app->drawing_documents() : nullptr);
    // Stored before the test for a cancelled dialog, so a changed switch is kept even when no file
    // is chosen.
    if (app) app->settings.bDispCommentOnOpen = show_comment;
    if (files.isEmpty()) return false;
    *chosen = files.front().toStdString();
    return true;
  }
  bool ChooseFolder(const std::filesystem::path& start, std::filesystem::path* chosen) override {
    // Any folder is taken, with or without pattern files in it.
    const QString folder = QFileDialog::getExistingDirectory(
        QApplication::activeWindow(), QString::fromStdString(std::string(platform::MessageText(kFolderTitle))),
        QString::fromStdString(start.string()));
    if (folder.isEmpty()) return false;
    *chosen = folder.toStdString();
    return true;
  }
};

}  // namespace

PatternPreviewWidget::PatternPreviewWidget(PatternPreviewSource& source, QWidget* parent)
    : QWidget(parent), source_(source) {
  setMinimumSize(120, 90);
  // Qt does not erase the background for this widget, so a paint has to cover all of it; Render
  // fills its image white for that.
  setAttribute(Qt::WA_OpaquePaintEvent);
  source_.on_preview_changed = [this] { update(); };
}

PatternPreviewWidget::~PatternPreviewWidget() { source_.on_preview_changed = nullptr; }

QImage PatternPreviewWidget::Render() const {
  // A QImage with a zero side is null and cannot be painted on, so a 0 x 0 widget still gets a 1 x
  // 1 image.
  QImage image(std::max(width(), 1), std::max(height(), 1), QImage::Format_RGB32);
  image.fill(Qt::white);
  COrvaneApp* app = TheApp();
  if (app == nullptr) return image;
  {
    // The canvas draws its last batch of lines when it goes.
    view::QPainterCanvas canvas(&image);
    PaintPatternPreview(*app, canvas, image.width(), image.height(), source_.preview());
  }
  return image;
}

void PatternPreviewWidget::paintEvent(QPaintEvent*) {
  const QImage image = Render();
  QPainter painter(this);
  painter.drawImage(0, 0, image);
}

void InstallPatternChoosers() {
  // Static because SetPatternChoosers is handed a bare pointer that has to stay valid after this
  // function returns.
  static QtPatternChoosers choosers;
  SetPatternChoosers(&choosers);
}

}  // namespace commands::draw
