/*
 * Puts Qt windows over the picture services: a plain open dialog, and a save dialog with extra
 * controls bound to a model. User events go from the controls into the model, whose rules adjust
 * it, and the result is written back to the controls. Accepting the save dialog copies the final
 * values and path into the model, so the model must outlive the dialog.
 */
#include "commands/picture/qt/picture_widgets.h"

#include <QtCore/QFileInfo>
#include <QtGui/QCursor>
#include <QtGui/QGuiApplication>
#include <QtGui/QIntValidator>
#include <QtGui/QScreen>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QWidget>

#include <string>

#include "commands/picture/image_insert_command.h"
#include "commands/picture/image_save_command.h"
#include "commands/picture/image_save_dialog.h"
#include "commands/picture/picture_services.h"
#include "platform/messages.h"
#include "ui/qt/file_filters.h"

namespace commands::picture {

namespace {

QString Text(int id) { return QString::fromStdString(std::string(platform::MessageText(id))); }

bool ChoosePicture(std::string* path) {
  QFileDialog dialog(nullptr);
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setNameFilters(
      ui::QtNameFilters(std::string(platform::MessageText(CImgInsert::kFileFilter))));
  // The output path is written only after this test, so a cancelled dialog leaves the caller's
  // string as it was.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  *path = dialog.selectedFiles().front().toStdString();
  return true;
}

// The extra controls under the standard ones, kept in step with the model.
class ImageSaveControls : public QWidget {
 public:
  ImageSaveControls(CImageSaveDlg& model, QFileDialog* dialog)
      : QWidget(dialog), model_(model), dialog_(dialog) {
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    area_ = new QCheckBox(QStringLiteral("範囲指定(&A)"), this);
    area_->setObjectName(QStringLiteral("area"));
    display_ = new QCheckBox(QStringLiteral("表示画面を保存(&D)"), this);
    display_->setObjectName(QStringLiteral("display"));
    resolution_ = new QLineEdit(this);
    resolution_->setObjectName(QStringLiteral("resolution"));
    // The validator holds back editingFinished while the text is outside 1 to 100000, so an empty
    // field does not reach the model through that signal.
    resolution_->setValidator(new QIntValidator(1, 100000, resolution_));
    colours_ = new QComboBox(this);
    colours_->setObjectName(QStringLiteral("colours"));
    // The item order must match ImageColours, because the index is used directly as the colour
    // value: 0 black and white, 1 full colour.
    colours_->addItem(QStringLiteral("白黒(1bit)"));
    colours_->addItem(QStringLiteral("フルカラー(24bit)"));
    compress_ = new QCheckBox(QStringLiteral("圧縮する(&M)"), this);
    compress_->setObjectName(QStringLiteral("compress"));
    memory_ = new QLabel(this);
    memory_->setObjectName(QStringLiteral("memory"));
    auto* dpi_label = new QLabel(QStringLiteral("DPI(&I)："), this);
    dpi_label->setBuddy(resolution_);
    auto* colour_label = new QLabel(QStringLiteral("色数(&C)："), this);
    colour_label->setBuddy(colours_);
    grid->addWidget(area_, 0, 0);
    grid->addWidget(dpi_label, 0, 1);
    grid->addWidget(resolution_, 0, 2);
    grid->addWidget(memory_, 0, 3);
    grid->addWidget(display_, 1, 0);
    grid->addWidget(colour_label, 1, 1);
    grid->addWidget(colours_, 1, 2);
    grid->addWidget(compress_, 1, 3);
    // Fills the controls from the model before any signal is connected.
    Show();
    connect(display_, &QCheckBox::toggled, this, [this](bool on) {
      // The area and compression boxes have no handler of their own. Take stores their ticks
      // before Show rewrites them from the model, otherwise a fresh tick would be lost here.
      Take();
      model_.OnDisplayClicked(on);
      Show();
    });
    // activated fires on the user's choice only, not when Show sets the index.
    connect(colours_, &QComboBox::activated, this, [this](int index) {
      Take();
      model_.OnColoursChanged(index);
      Show();
    });
    connect(resolution_, &QLineEdit::editingFinished, this, [this] {
      model_.OnResolutionKillFocus(resolution_->text().toInt());
      Show();
    });
    connect(dialog_, &QFileDialog::filterSelected, this, [this](const QString& filter) {
      // The filters must stand in the order of ImageFileType. The list counts from 0 and the model
      // from 1, so picking the third filter passes 3, which the model stores as kTypeTiff (2).
      const int index = dialog_->nameFilters().indexOf(filter);
      if (index < 0) return;
      Take();
      // Fetches the name as it now stands in the dialog, so the extension is changed on what the
      // user typed and not on an older path.
      model_.path = CurrentPath();
      model_.OnTypeChanged(index + 1);
      // Only the file name is handed back, so the dialog stays in the folder it is showing.
      dialog_->selectFile(QFileInfo(QString::fromStdString(model_.path)).fileName());
      Show();
    });
  }

  // The values of the controls into the model.
  void Take() {
    model_.area = area_->isChecked() ? 1 : 0;
    model_.display = display_->isChecked() ? 1 : 0;
    model_.compress = compress_->isChecked() ? 1 : 0;
    model_.colours = colours_->currentIndex();
    model_.resolution = resolution_->text().toInt();
  }

  std::string CurrentPath() const {
    const QStringList files = dialog_->selectedFiles();
    // Without a selection the model's path stands.
    return files.isEmpty() ? model_.path : files.front().toStdString();
  }

 private:
  void Show() {
    // Setting a box would emit toggled, and the display box's handler calls Show again; the
    // blockers stop that loop. The resolution field needs none, as setText does not emit
    // editingFinished.
    const QSignalBlocker b1(area_), b2(display_), b3(colours_), b4(compress_);
    area_->setChecked(model_.area != 0);
    display_->setChecked(model_.display != 0);
    compress_->setChecked(model_.compress != 0);
    colours_->setCurrentIndex(model_.colours);
    resolution_->setText(QString::number(model_.resolution));
    memory_->setText(QString::fromStdString(model_.memory_text));
    resolution_->setEnabled(model_.resolution_enabled());
    compress_->setEnabled(model_.compress_enabled());
    colours_->setEnabled(model_.colours_enabled());
  }

  CImageSaveDlg& model_;
  QFileDialog* dialog_;
  QCheckBox *area_, *display_, *compress_;
  QLineEdit* resolution_;
  QComboBox* colours_;
  QLabel* memory_;
};

}  // namespace

QFileDialog* MakeImageSaveDialog(CImageSaveDlg& model) {
  auto* dialog = new QFileDialog(nullptr, Text(CImageSave::kTitle));
  dialog->setOption(QFileDialog::DontUseNativeDialog, true);
  dialog->setAcceptMode(QFileDialog::AcceptSave);
  dialog->setFileMode(QFileDialog::AnyFile);
  const QStringList filters =
      ui::QtNameFilters(std::string(platform::MessageText(CImageSave::kFilter)));
  dialog->setNameFilters(filters);
  // A type outside the filter list leaves the dialog's own default filter selected.
  if (model.file_type >= 0 && model.file_type < filters.size())
    dialog->selectNameFilter(filters[model.file_type]);
  const QFileInfo path(QString::fromStdString(model.path));
  dialog->setDirectory(path.absolutePath());
  dialog->selectFile(path.fileName());
  auto* controls = new ImageSaveControls(model, dialog);
  // The non-native dialog lays itself out in a grid, and the controls take a new row across all
  // its columns. A native dialog would offer no such layout, hence the option set above.
  if (auto* grid = qobject_cast<QGridLayout*>(dialog->layout()))
    grid->addWidget(controls, grid->rowCount(), 0, 1, grid->columnCount());
  // Runs while the dialog still exists, so the controls can be read; after deletion the model is
  // all that remains of the choice.
  QObject::connect(dialog, &QFileDialog::accepted, dialog, [dialog, controls, &model] {
    controls->Take();
    model.path = controls->CurrentPath();
  });
  // Its top-left corner at the cursor, kept on the screen.
  const QPoint at = QCursor::pos();
  // With the cursor on no screen the dialog keeps its default place.
  if (QScreen* screen = QGuiApplication::screenAt(at)) {
    const QRect work = screen->availableGeometry();
    const QSize size = dialog->sizeHint();
    // The outer max wins when the dialog is larger than the screen, so its top-left corner stays
    // visible. On a work area ending at x = 1919, a dialog 600 wide opened at 1900 moves to 1319.
    dialog->move(std::max(work.left(), std::min(at.x(), work.right() - size.width())),
                 std::max(work.top(), std::min(at.y(), work.bottom() - size.height())));
  }
  return dialog;
}

bool RunImageSaveDialog(CImageSaveDlg& model) {
  QFileDialog* dialog = MakeImageSaveDialog(model);
  const bool ok = dialog->exec() == QDialog::Accepted;
  // Deleting the dialog also deletes the controls, which are its children.
  delete dialog;
  return ok;
}

// Sets the two dialog entries only; the rasterizer and the other services keep their values.
void InstallPictureDialogWidgets() {
  PictureServices& services = InstalledPictureServices();
  services.choose_picture = ChoosePicture;
  services.run_save_dialog = RunImageSaveDialog;
}

}  // namespace commands::picture
