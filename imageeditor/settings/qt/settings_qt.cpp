/*
 * Asks the system's folder and colour dialogs for the preference pages and paints the browser
 * page's colour swatch. A dialog left without a choice comes back as nullopt, so a caller can tell
 * Cancel from a real folder or from black, which is 0. The swatch keeps a reference to its page
 * and reads the colour at every paint, so the page must outlive it and a repaint is enough to show
 * a new colour.
 */
#include "imageeditor/settings/qt/settings_qt.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtGui/QPainter>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QWidget>

#include "imageeditor/settings/preferences_pages.h"
#include "ui/qt/color_dialogs.h"
#include "ui/qt/dialog_widget.h"

namespace imageeditor {

namespace {

// A one-pixel frame, black at the left and top and light grey at the right
// and bottom, around the selection colour.
class SelectionSwatch : public QWidget {
 public:
  SelectionSwatch(CPreferencesPage5& page, QWidget* parent) : QWidget(parent), page_(page) {
    setMinimumSize(48, 20);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const QRect r = rect();
    painter.fillRect(r, QColor(224, 224, 224));
    // Both black lines stop one pixel short, so the top right and bottom left corners stay grey.
    painter.fillRect(QRect(r.left(), r.top(), r.width() - 1, 1), Qt::black);
    painter.fillRect(QRect(r.left(), r.top(), 1, r.height() - 1), Qt::black);
    const std::uint32_t c = page_.selection_colour;
    // Red is the low byte: 0x00FF8000 gives red 0, green 128, blue 255.
    painter.fillRect(r.adjusted(1, 1, -1, -1), QColor(c & 0xFF, c >> 8 & 0xFF, c >> 16 & 0xFF));
  }

 private:
  CPreferencesPage5& page_;
};

}  // namespace

std::string FolderDialogStart(const std::string& start) {
  const QFileInfo info(QString::fromStdString(start));
  if (!start.empty() && info.isDir()) return info.absoluteFilePath().toStdString();
  return QDir::homePath().toStdString();
}

std::optional<std::string> QtSettingsChoosers::PickFolder(const std::string& start,
                                                          const std::string& title) {
  const QString chosen = QFileDialog::getExistingDirectory(
      parent_, QString::fromStdString(title), QString::fromStdString(FolderDialogStart(start)));
  if (chosen.isEmpty()) return std::nullopt;
  return QDir::cleanPath(chosen).toStdString();
}

std::optional<std::uint32_t> QtSettingsChoosers::PickColour(std::uint32_t start,
                                                            CustomColours& custom) {
  // The store is set only around the call, since `custom` belongs to the caller and may not live
  // longer than it.
  ui::SetCustomColorStore(&custom);
  const std::optional<ui::Rgb> chosen = ui::ChooseSystemColor(start, parent_);
  ui::SetCustomColorStore(nullptr);
  if (!chosen) return std::nullopt;
  return *chosen;
}

void InstallSettingsPictures() {
  ui::DialogWidget::SetPictureFactory(
      kBrowserPageTemplate,
      [](const ui::ControlDecl& control, ui::DialogModel& model, QWidget* parent) -> QWidget* {
        auto* page = dynamic_cast<CPreferencesPage5*>(&model);
        // Other controls of the template, and models of another class, get no picture from here.
        if (!page || control.id != CPreferencesPage5::kSwatch) return nullptr;
        return new SelectionSwatch(*page, parent);
      });
}

}  // namespace imageeditor
