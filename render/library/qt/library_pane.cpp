/*
 * Builds the pane shared by the light and material library windows: a splitter with the folder
 * tree and a file list made from a template over the dialog type. The dialog's `files` holds the
 * folder's content; user actions go to it or to the dialog, and Rebuild makes the items anew from
 * the result. In the other direction the dialog reaches the pane through refresh_files and
 * reset_and_select. The dialog has to outlive the pane, as the file list keeps a reference to it.
 */
#include "render/library/qt/library_pane.h"

#include <QtCore/QFile>
#include <QtCore/QMimeData>
#include <QtCore/QPointer>
#include <QtCore/QStandardPaths>
#include <QtCore/QUrl>
#include <QtGui/QDrag>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMenu>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QVBoxLayout>

#include <map>

#include "platform/settings_store.h"
#include "render/library/qt/folder_tree_widget.h"
#include "render/library/qt/record_drag_data.h"
#include "render/library/qt/window_place_keeper.h"
#include "render/files/library_files.h"
#include "render/library/record_lists.h"
#include "render/lights/light_library.h"
#include "render/materials/material_library.h"
#include "render/preview/qt/picture_file_dialog.h"
#include "render/preview/qt/preview_painting.h"
#include "ui/qt/color_dialogs.h"
#include "ui/qt/dialog_widget.h"
#include "ui/spin.h"

namespace render::library {

namespace {

constexpr int kNewFile = 33230, kDeleteFile = 33231, kRenameFile = 33232;

std::optional<std::string> MoveToTrash(const std::filesystem::path& file) {
  QString in_trash;
  if (QFile::moveToTrash(QString::fromStdString(file.string()), &in_trash)) return std::nullopt;
  return std::string("ごみ箱に移動できません: ") + file.filename().string();
}

QIcon IconOf(const ui::Picture& picture) { return QIcon(QPixmap::fromImage(preview::PictureToImage(picture))); }

// The picture of a file item: the light's kind icon.
QIcon ItemIcon(lights::CLightLibraryDlg&, const LibraryFileItem& file, std::map<int, QIcon>&) {
  return file.picture >= 0 ? IconOf(LightKindPicture(file.picture)) : QIcon();
}

// The material's thumbnail, drawn once per slot when the list shows it
// (again after a save of that file); a file that does not read gives a
// white square.
QIcon ItemIcon(materials::CMaterialLibraryDlg& dialog, const LibraryFileItem& file, std::map<int, QIcon>& made) {
  LibraryFileList& files = dialog.files;
  if (file.slot < 0) return QIcon();
  auto found = made.find(file.slot);
  // Both tests are needed: the map belongs to the view but the mark to the dialog's file list, so
  // a new view has an empty map even where slots are marked. For slot 5 the first call loads the
  // file, marks 5 and stores the icon; later calls return it while the mark stands.
  if (found != made.end() && files.ThumbnailMade(file.slot)) return found->second;
  MaterialRecord material{};
  const int item = files.Find(file.name);
  // A name that Find does not know is treated like a file that fails to read. The white picture is
  // stored as well, so such a file is not read again at each Rebuild.
  const bool read = item >= 0 && LoadMaterialLibrary(files.PathOf(item), files.folder(), &material, false);
  const QIcon icon = IconOf(read ? MaterialIcon(material, preview::DefaultPictureLoader())
                                 : ui::Picture(64, 64, ui::kWhite));
  files.SetThumbnailMade(file.slot);
  made[file.slot] = icon;
  return icon;
}

template <class Dialog>
class LibraryFileView : public QListWidget {
 public:
  explicit LibraryFileView(Dialog& dialog, QWidget* parent)
      : QListWidget(parent), dialog_(dialog) {
    setViewMode(QListView::IconMode);
    setResizeMode(QListView::Adjust);
    // Static movement also turns drag and drop off in the view, so setDragEnabled and the
    // setAcceptDrops calls have to stay below this line.
    setMovement(QListView::Static);
    const int icon = dialog.files.kind() == LibraryKind::kLight ? 32 : 64;
    setIconSize(QSize(icon, icon));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::EditKeyPressed);
    setDragEnabled(true);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDropIndicatorShown(false);
    dialog_.files.services.move_to_trash = MoveToTrash;
    connect(this, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) { LabelEdited(item); });
    connect(this, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem*) { dialog_.ApplyToOwner(); });
    Rebuild();
  }

  void Rebuild() {
    // Setting the icon and flags of an inserted item signals itemChanged just as a finished label
    // edit does; the flag keeps LabelEdited from taking these for renames.
    building_ = true;
    clear();
    for (const LibraryFileItem& file : dialog_.files.items()) {
      auto* item = new QListWidgetItem(QString::fromStdString(file.name), this);
      item->setIcon(ItemIcon(dialog_, file, thumbnails_));
      item->setFlags(item->flags() | Qt::ItemIsEditable | Qt::ItemIsDragEnabled);
    }
    if (dialog_.selected_file >= 0 && dialog_.selected_file < count()) setCurrentRow(dialog_.selected_file);
    building_ = false;
  }

  void NewFile() {
    const int item = dialog_.files.CreateNewFile();
    // The list is rebuilt before editing starts, because Rebuild deletes the items and would take
    // an open editor with them. `this->` reaches the method that the local `item` hides.
    Rebuild();
    if (item >= 0) editItem(this->item(item));
  }
  void DeleteSelected(bool for_good) {
    const int row = currentRow();
    if (row < 0) return;
    // After a deletion the rows behind it shift, so the old selection is dropped instead of
    // pointing at another file. A refused deletion keeps it.
    if (dialog_.files.Delete(row, for_good)) dialog_.selected_file = -1;
    Rebuild();
  }

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    const int row = indexAt(event->position().toPoint()).row();
    if (event->button() == Qt::LeftButton) {
      // The record's unsaved change is asked about before the click acts.
      if (row != dialog_.selected_file && !dialog_.ClickFile(row)) return;
      // ClickFile can change the dialog's state, so the items are made again before Qt handles the
      // press and selects by position. When ClickFile refuses, the press is not passed on and the
      // highlight stays.
      Rebuild();
    }
    QListWidget::mousePressEvent(event);
  }
  void contextMenuEvent(QContextMenuEvent* event) override {
    if (dialog_.ConfirmDiscard() == 0) return;
    const int row = indexAt(event->pos()).row();
    if (row >= 0) dialog_.ClickFile(row);
    Rebuild();
    QMenu menu(this);
    if (row < 0) {
      menu.addAction("新規作成(&N)", this, [this] { NewFile(); });
    } else {
      menu.addAction("削除(&D)", this, [this] { DeleteSelected(false); });
      menu.addAction("名前の変更(&M)", this, [this] {
        if (currentItem()) editItem(currentItem());
      });
    }
    menu.exec(event->globalPos());
  }
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_Delete) {
      DeleteSelected(event->modifiers() & Qt::ShiftModifier);
      return;
    }
    if (event->key() == Qt::Key_F2 && currentItem()) {
      editItem(currentItem());
      return;
    }
    QListWidget::keyPressEvent(event);
  }
  void startDrag(Qt::DropActions) override {
    const int row = currentRow();
    const std::string text = dialog_.files.DragText(row);
    if (text.empty()) return;
    auto* drag = new QDrag(this);
    drag->setMimeData(MakeLibraryDragData(text, dialog_.files.PathOf(row)));
    // exec returns when the drag is over, with the action the target reported; after a copy the
    // folder is unchanged and nothing needs reading again.
    if (drag->exec(Qt::CopyAction | Qt::MoveAction) == Qt::MoveAction) {
      // The target moved the file away.
      dialog_.files.ShowFolder(std::filesystem::path(dialog_.files.folder()));
      dialog_.selected_file = -1;
      Rebuild();
    }
  }
  void dragEnterEvent(QDragEnterEvent* event) override { Accept(event); }
  void dragMoveEvent(QDragMoveEvent* event) override { Accept(event); }
  void dropEvent(QDropEvent* event) override {
    const QMimeData* data = event->mimeData();
    const bool copy = (event->modifiers() & Qt::ControlModifier) != 0;
    bool taken = false;
    // URLs are looked at first, since a library drag carries both the file and its record text;
    // the file itself is then taken, and no new one is made from the text.
    if (data->hasUrls()) {
      std::vector<std::filesystem::path> files;
      for (const QUrl& url : data->urls())
        if (url.isLocalFile()) files.emplace_back(url.toLocalFile().toStdString());
      taken = dialog_.files.DropFiles(files, copy);
    } else if (std::optional<std::string> text = RecordTextOf(data)) {
      taken = dialog_.files.DropText(*text);
    }
    Rebuild();
    if (taken) {
      event->setDropAction(copy ? Qt::CopyAction : Qt::MoveAction);
      event->accept();
    } else {
      event->ignore();
    }
  }

 private:
  // Serves both enter and move events, so pressing or releasing Ctrl during the drag changes the
  // action that is shown.
  void Accept(QDropEvent* event) {
    const QMimeData* data = event->mimeData();
    // A file of this very folder is not dropped on itself.
    if (event->source() == this || !(data->hasUrls() || data->hasText())) {
      event->ignore();
      return;
    }
    event->setDropAction((event->modifiers() & Qt::ControlModifier) ? Qt::CopyAction : Qt::MoveAction);
    event->accept();
  }
  void LabelEdited(QListWidgetItem* item) {
    if (building_) return;
    const int row = this->row(item);
    const std::string text = item->text().toStdString();
    // A refusal is answered through the event queue: Rebuild deletes all items, and this one is
    // still in use by the signal that called here.
    if (!dialog_.files.Rename(row, text)) {
      // A refused name: the label goes back.
      QMetaObject::invokeMethod(this, [this] { Rebuild(); }, Qt::QueuedConnection);
      return;
    }
    dialog_.selected_file = row;
    dialog_.LoadSelectedFile();
  }

  Dialog& dialog_;
  bool building_ = false;
  std::map<int, QIcon> thumbnails_;
};

// The box opens in the folder of the present picture: for "/a/b.bmp" that is "/a". Cancelling it
// gives no value.
std::optional<std::string> ChoosePicture(const std::string& start) {
  const std::optional<std::filesystem::path> chosen =
      preview::OpenPictureFile(std::filesystem::path(start).parent_path());
  if (!chosen) return std::nullopt;
  return chosen->string();
}

// Only a service that is still empty is filled, so one that was set earlier stays in force.
void SetPageServices(lights::CLightLibraryDlg& dialog) {
  if (!dialog.page1().services.choose_color)
    dialog.page1().services.choose_color = [](ui::Rgb start) { return ui::ChooseSystemColor(start); };
}

void SetPageServices(materials::CMaterialLibraryDlg& dialog) {
  // Works on a copy taken from page 0 and hands it back through the dialog instead of changing
  // that one page.
  materials::MaterialPageServices services = dialog.page(0).services;
  if (!services.choose_color) services.choose_color = [](ui::Rgb start) { return ui::ChooseSystemColor(start); };
  if (!services.choose_picture) services.choose_picture = ChoosePicture;
  dialog.SetServices(services);
}

template <class Dialog>
QWidget* MakeLibraryPane(Dialog& given, QWidget* parent) {
  // A pointer for the lambdas below: they copy it, while capturing `given` by value would copy the
  // dialog.
  Dialog* dialog = &given;
  const LibraryKind kind = dialog->files.kind();
  const char* section = dialog->SettingsSection();
  SetPageServices(*dialog);
  auto* splitter = new QSplitter(Qt::Horizontal, parent);
  splitter->setMinimumHeight(180);
  const std::filesystem::path user =
      QStandardPaths::writableLocation(QStandardPaths::AppDataLocation).toStdString();
  auto* tree = new FolderTreeWidget(kind, ui::ProgramFolder(), user, dialog, splitter);
  auto* files = new LibraryFileView<Dialog>(*dialog, splitter);
  splitter->addWidget(tree);
  splitter->addWidget(files);
  const platform::Profile& profile = platform::AppProfile();
  splitter->setSizes({profile.GetInt(section, "Tree", 200), profile.GetInt(section, "List", 200)});
  QPointer<LibraryFileView<Dialog>> guard(files);
  dialog->refresh_files = [guard] {
    if (guard) guard->Rebuild();
  };
  QPointer<FolderTreeWidget> tree_guard(tree);
  dialog->reset_and_select = [tree_guard](const std::filesystem::path& folder, const std::string& file) {
    if (tree_guard) tree_guard->tree().ResetAndSelect(folder, file);
  };
  // Empties the dialog's functions along with the pane. They are written through the raw pointer,
  // so the dialog must still exist at this moment.
  QObject::connect(splitter, &QObject::destroyed, [dialog] {
    dialog->refresh_files = nullptr;
    dialog->reset_and_select = nullptr;
  });
  // The pane widths are kept when the window goes.
  QObject::connect(splitter, &QSplitter::splitterMoved, splitter, [splitter, section] {
    // Saved at each move of the handle, so widths the user does not change are not written.
    const QList<int> sizes = splitter->sizes();
    platform::Profile& p = platform::AppProfile();
    if (sizes.size() == 2) {
      p.WriteInt(section, "Tree", sizes[0]);
      p.WriteInt(section, "List", sizes[1]);
    }
  });
  KeepWindowPlace(splitter, &dialog->window_place);
  return splitter;
}

QWidget* MakeLightLibraryPane(const ui::ControlDecl& control, ui::DialogModel& model, QWidget* parent) {
  auto* dialog = dynamic_cast<lights::CLightLibraryDlg*>(&model);
  // Null for a control that is not the pane's place, or for a dialog of another type.
  if (!dialog || control.id != lights::kLibraryPane) return nullptr;
  return MakeLibraryPane(*dialog, parent);
}

QWidget* MakeMaterialLibraryPane(const ui::ControlDecl& control, ui::DialogModel& model, QWidget* parent) {
  auto* dialog = dynamic_cast<materials::CMaterialLibraryDlg*>(&model);
  if (!dialog || control.id != materials::kMatLibraryPane) return nullptr;
  return MakeLibraryPane(*dialog, parent);
}

}  // namespace

void InstallLightLibraryWidgets() {
  ui::DialogWidget::SetPictureFactory(lights::kLightLibraryDialog, MakeLightLibraryPane);
}

void InstallMaterialLibraryWidgets() {
  ui::DialogWidget::SetPictureFactory(materials::kMaterialLibraryDialog, MakeMaterialLibraryPane);
}

}  // namespace render::library
