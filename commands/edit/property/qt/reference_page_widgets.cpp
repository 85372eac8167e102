/*
 * Connects the reference pages to Qt: file, folder and colour dialogs are handed over as callable
 * defaults, so the page code can ask for a choice without using Qt itself. A picture factory also
 * puts a self-refreshing colour button on the image page.
 */
#include "commands/edit/property/qt/reference_page_widgets.h"

#include <QtCore/QDir>
#include <QtWidgets/QFileDialog>

#include "commands/edit/property/reference_pages.h"
#include "ui/qt/color_dialogs.h"
#include "ui/qt/dialog_widget.h"
#include "ui/qt/file_filters.h"
#include "ui/qt/small_controls.h"

namespace commands::edit::property {

namespace {

// Gives no value when the dialog is cancelled. The dialog starts at folder joined with name, so
// "C:/img" and "a.png" give "C:/img/a.png"; without a folder the name stands alone. Strings pass
// as UTF-8 both ways.
std::optional<std::string> ChooseFile(const std::string& filter, const std::string& folder,
                                      const std::string& name) {
  const QString start = folder.empty() ? QString::fromStdString(name)
                                       : QDir(QString::fromStdString(folder))
                                             .filePath(QString::fromStdString(name));
  const QString chosen =
      QFileDialog::getOpenFileName(nullptr, QString(), start, ui::QtFilter(filter));
  if (chosen.isEmpty()) return std::nullopt;
  return chosen.toStdString();
}

std::optional<std::string> ChooseFolder(const std::string& start) {
  const QString chosen = QFileDialog::getExistingDirectory(
      nullptr, QString(), QString::fromStdString(start), QFileDialog::ShowDirsOnly);
  // Qt returns an empty string on cancel, which becomes no value.
  if (chosen.isEmpty()) return std::nullopt;
  return chosen.toStdString();
}

// The mask-colour button: shows the page's colour as it is when drawn (the
// page fills it after the widgets are made) and opens its chooser.
class MaskColorButton : public ui::ColorButton {
 public:
  MaskColorButton(CImagePropPage& page, QWidget* parent) : ui::ColorButton(parent), page_(page) {
    color = page_.shown_mask_color();
    setFixedWidth(40);
    // PressButton may change the page's colour; update() then schedules a repaint, and paintEvent
    // fetches the new one.
    connect(this, &QPushButton::clicked, this, [this] {
      page_.PressButton(kImageMaskColor);
      update();
    });
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    color = page_.shown_mask_color();
    ui::ColorButton::paintEvent(event);
  }

 private:
  // Not owned; the page must outlive any painting or click of the button.
  CImagePropPage& page_;
};

QWidget* MakeMaskColorButton(const ui::ControlDecl& control, ui::DialogModel& model,
                             QWidget* parent) {
  auto* page = dynamic_cast<CImagePropPage*>(&model);
  // Null leaves the control to the dialog kit.
  if (page == nullptr || control.id != kImageMaskColor) return nullptr;
  return new MaskColorButton(*page, parent);
}

}  // namespace

void InstallReferencePageWidgets() {
  // A second run would overwrite choosers that were replaced in the meantime.
  static bool installed = false;
  if (installed) return;
  installed = true;
  ReferenceChoosers& choosers = DefaultReferenceChoosers();
  choosers.file = ChooseFile;
  choosers.folder = ChooseFolder;
  choosers.color = [](ui::Rgb start) { return ui::ChooseSystemColor(start); };
  ui::DialogWidget::SetPictureFactory(CImagePropPage::kTemplateId, MakeMaskColorButton);
}

}  // namespace commands::edit::property
