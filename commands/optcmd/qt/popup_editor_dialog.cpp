/*
 * Runs the popup editor window around a PopupEditorModel, the working copy in which cells are
 * edited. The page area paints its cells from that model and turns presses and drops into dialog
 * calls, which change the model and end in AfterEdit for the buttons and the repaint. Drags from
 * the page area, the file list and the icon combo are told apart by MIME type. Page check boxes
 * and names are different: they stay in the widgets until TakePageControls copies them, before a
 * tab change and at OK. OK then runs the registration pass and writes the model into the popup,
 * which is not written before that.
 */
#include "commands/optcmd/qt/popup_editor_dialog.h"

#include <algorithm>

#include <QtCore/QDataStream>
#include <QtCore/QMimeData>
#include <QtGui/QDrag>
#include <QtGui/QDragMoveEvent>
#include <QtGui/QDropEvent>
#include <QtGui/QFileSystemModel>
#include <QtGui/QImage>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QProgressDialog>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStyle>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTreeView>
#include <QtWidgets/QVBoxLayout>

#include "app/command_id_table.h"
#include "app/command_texts.h"
#include "app/option_command_slots.h"
#include "app/qt/tool_bars.h"
#include "app/qt/tool_pictures.h"
#include "platform/messages.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"

namespace command::optcmd {

namespace {

// The type alone tells a drop what to do. The command and cell types carry a decimal number that
// the drop reads back; the files type carries a count that the drop does not read, as it goes by
// the list's selection.
const QString kCommandMime = QStringLiteral("application/x-orvane-popup-command");
const QString kFilesMime = QStringLiteral("application/x-orvane-popup-files");
const QString kCellMime = QStringLiteral("application/x-orvane-popup-cell");
constexpr int kIdRole = Qt::UserRole;
constexpr int kPathRole = Qt::UserRole + 1;

QString Q(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<int>(text.size())); }

// Handed to the model as its question callback. Whatever is answered other than Yes counts as No.
bool Ask(int message_id) {
  return platform::ShowMessage(message_id, platform::kMbYesNo | platform::kMbIconQuestion) == platform::kIdYes;
}

// The range is half open. An id inside it, less kFirstId, is the index of its record, which
// CellPicture relies on.
bool IsOptionCommandId(int id) {
  return id >= OptionCommandRecord::kFirstId && id < OptionCommandRecord::kFirstId + OptionCommandRecord::kSlots;
}

// A picture in a raised button box of `cell` pixels.
QPixmap ButtonBox(const QPixmap& picture, int cell, bool pressed) {
  QPixmap box(cell, cell);
  const QPalette palette = QApplication::palette();
  box.fill(palette.color(QPalette::Button));
  QPainter painter(&box);
  const QColor outer_light = palette.color(QPalette::Light), outer_dark = palette.color(QPalette::Shadow);
  const QColor inner_light = palette.color(QPalette::Midlight), inner_dark = palette.color(QPalette::Dark);
  // Draws one ring of the bevel, `inset` pixels in from the border. With a 22-pixel cell the outer
  // ring runs from 0 to 21 and the inner one from 1 to 20. The lower right lines come second and
  // so own the two corners they share with the upper left ones.
  auto edge = [&](int inset, QColor top_left, QColor bottom_right) {
    const int last = cell - 1 - inset;
    painter.setPen(top_left);
    painter.drawLine(inset, inset, last, inset);
    painter.drawLine(inset, inset, inset, last);
    painter.setPen(bottom_right);
    painter.drawLine(inset, last, last, last);
    painter.drawLine(last, inset, last, last);
  };
  // Swapping light and dark in both rings makes the box look pushed in.
  edge(0, pressed ? outer_dark : outer_light, pressed ? outer_light : outer_dark);
  edge(1, pressed ? inner_dark : inner_light, pressed ? inner_light : inner_dark);
  if (!picture.isNull())
    painter.drawPixmap((cell - picture.width()) / 2, (cell - picture.height()) / 2, picture);
  return box;
}

}  // namespace

// ---- The page area ---------------------------------------------------------

class PopupEditorPageArea : public QWidget {
 public:
  PopupEditorPageArea(CPopupEditorDialog* dialog, QTabBar* tabs) : QWidget(dialog), dialog_(dialog), tabs_(tabs) {
    setAcceptDrops(true);
    // As a child of the area the tab bar shares its coordinates, so dragMoveEvent can compare its
    // geometry with the drag position directly.
    tabs_->setParent(this);
  }

  // Uses the size hint because the dialog's constructor needs the height before the bar has its
  // geometry. Painting, hit testing and the page headers must all use this same height, or clicks
  // would miss the drawn cells.
  int tab_height() const { return tabs_->sizeHint().height(); }
  QRect CellRect(int tab_page, int cell) const {
    const EditorRect r = EditorCellRect(tab_page, cell, dialog_->sizes(), tab_height());
    return {r.x, r.y, r.width, r.height};
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const int cell_side = dialog_->sizes().cell;
    for (int tab_page = 0; tab_page < kPagesPerTab; ++tab_page) {
      const int page = dialog_->PageOf(tab_page);
      for (int cell = 0; cell < app::kPopupCells; ++cell) {
        // While a cell is dragged its box is drawn pressed, and empty as well when the drag is a
        // move. The model is not touched until the drop, so an abandoned drag only needs a
        // repaint.
        const bool source = dragging_ && drag_page_ == page && drag_cell_ == cell;
        const int id = source && !drag_copy_ ? kEmptyPopupCell : dialog_->model().Cell(page, cell);
        painter.drawPixmap(CellRect(tab_page, cell).topLeft(),
                           ButtonBox(dialog_->CellPicture(id), cell_side, source));
      }
    }
  }

  void mousePressEvent(QMouseEvent* event) override {
    const EditorCellHit hit = Hit(event->position().toPoint());
    // Cell 0 is the page turn, so it can be neither described, cleared nor dragged.
    if (hit.tab_page < 0 || hit.cell == 0) return;
    const int page = dialog_->PageOf(hit.tab_page);
    // Comes before the right button's clearing, so the description list still tells what was
    // removed.
    dialog_->ShowCellDescription(dialog_->model().Cell(page, hit.cell));
    if (event->button() == Qt::RightButton) {
      dialog_->ClearCellAt(hit.tab_page, hit.cell);
      return;
    }
    if (event->button() != Qt::LeftButton) return;
    press_ = event->position().toPoint();
    // Keeps the page number of the whole popup, not the one within the tab, since the tab may turn
    // while the drag is under way.
    drag_page_ = page;
    drag_cell_ = hit.cell;
  }

  void mouseMoveEvent(QMouseEvent* event) override {
    if (drag_cell_ < 0 || !(event->buttons() & Qt::LeftButton)) return;
    // Small movements of a click do not start a drag.
    if ((event->position().toPoint() - press_).manhattanLength() < QApplication::startDragDistance()) return;
    auto* data = new QMimeData;
    // Page and cell travel as one number. With 20 cells to a page, cell 5 of page 17 is 17 * 20 +
    // 5 = 345, and dropEvent gets them back as 345 / 20 = 17 and 345 % 20 = 5.
    data->setData(kCellMime, QByteArray::number(drag_page_ * app::kPopupCells + drag_cell_));
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    const int id = dialog_->model().Cell(drag_page_, drag_cell_);
    drag->setPixmap(ButtonBox(dialog_->CellPicture(id), dialog_->sizes().cell, false));
    drag->setHotSpot(QPoint(dialog_->sizes().cell / 2, dialog_->sizes().cell / 2));
    // Both flags must be set before exec, which returns only when the drag has ended; paintEvent
    // reads them in the meantime.
    dragging_ = true;
    drag_copy_ = (event->modifiers() & Qt::ControlModifier) != 0;
    update();
    drag->exec(Qt::MoveAction | Qt::CopyAction, Qt::MoveAction);
    dragging_ = false;
    // The drag takes the mouse release for itself, so the pressed cell is forgotten here rather
    // than in mouseReleaseEvent.
    drag_cell_ = -1;
    update();
  }

  void mouseReleaseEvent(QMouseEvent*) override { drag_cell_ = -1; }

  void dragEnterEvent(QDragEnterEvent* event) override {
    if (Ours(event->mimeData())) event->acceptProposedAction();
  }

  void dragMoveEvent(QDragMoveEvent* event) override {
    const QPoint at = event->position().toPoint();
    // Moving over a tab's title turns to that tab.
    if (tabs_->geometry().contains(at)) {
      // Answers -1 beside the titles, in which case the tab stays.
      const int tab = tabs_->tabAt(tabs_->mapFrom(this, at));
      if (tab >= 0 && tab != dialog_->tab()) dialog_->SetTab(tab);
    }
    if (Ours(event->mimeData())) event->acceptProposedAction();
  }

  void dropEvent(QDropEvent* event) override {
    const EditorCellHit hit = Hit(event->position().toPoint());
    const QMimeData* data = event->mimeData();
    if (hit.tab_page < 0) return;  // released elsewhere: nothing changes
    event->acceptProposedAction();
    if (data->hasFormat(kCellMime)) {
      const int from = data->data(kCellMime).toInt();
      // Ctrl held at the start of the drag or at the drop is enough for a copy; letting go of it
      // on the way does not turn the copy into a move.
      const bool copy = (event->modifiers() & Qt::ControlModifier) != 0 || drag_copy_;
      // The source is a page of the whole popup, while the target is a page of the tab now shown,
      // which DropCellOn converts.
      dialog_->DropCellOn(from / app::kPopupCells, from % app::kPopupCells, hit.tab_page, hit.cell, copy);
    } else if (data->hasFormat(kCommandMime)) {
      dialog_->DropCommandOn(hit.tab_page, hit.cell, data->data(kCommandMime).toInt());
    } else if (data->hasFormat(kFilesMime)) {
      dialog_->DropSelectedFilesOn(hit.tab_page, hit.cell);
    }
  }

 private:
  static bool Ours(const QMimeData* data) {
    return data && (data->hasFormat(kCellMime) || data->hasFormat(kCommandMime) || data->hasFormat(kFilesMime));
  }
  EditorCellHit Hit(QPoint at) const { return HitEditorCell(at.x(), at.y(), dialog_->sizes(), tab_height()); }

  CPopupEditorDialog* dialog_;
  QTabBar* tabs_;
  QPoint press_;
  int drag_page_ = -1, drag_cell_ = -1;
  bool dragging_ = false, drag_copy_ = false;
};

namespace {

// The plug-in files: several may be dragged onto a cell at once.
class PluginFileList : public QListWidget {
 public:
  explicit PluginFileList(int cell) : cell_(cell) {}

 protected:
  void startDrag(Qt::DropActions) override {
    const QList<QListWidgetItem*> items = selectedItems();
    if (items.isEmpty()) return;
    auto* data = new QMimeData;
    // The drop needs only the type, because DropSelectedFilesOn reads the selection again.
    data->setData(kFilesMime, QByteArray::number(items.size()));
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    const QIcon icon = currentItem() ? currentItem()->icon() : items.front()->icon();
    const QPoint hot_spot = DragPicture(static_cast<int>(items.size()), icon, drag);
    drag->setHotSpot(hot_spot);
    drag->exec(Qt::CopyAction);
  }

 private:
  // The file's picture in a cell, with a stack of cell outlines below it
  // that grows with 2, 4 and 7 selected files. Answers the hot spot.
  QPoint DragPicture(int files, const QIcon& icon, QDrag* drag) const {
    // All offsets come from the cell side. For 22 pixels d is 5 and e is 11, the canvas is 70 by
    // 63 and the centre is (35, 13). The outermost outlines then run from x = 6 to about 64 and
    // down to about 59, so they stay inside the canvas.
    const int d = cell_ / 4, e = cell_ / 2;
    const QPoint centre(4 * d + cell_ / 2 + 4, cell_ / 2 + 2);
    QPixmap canvas(8 * d + cell_ + 8, 3 * e + cell_ + 8);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    painter.setPen(palette().color(QPalette::WindowText));
    std::vector<QPoint> stack;
    // The tests add up: 3 files give two outlines, 5 give five and 7 or more give all nine.
    if (files >= 2) stack.insert(stack.end(), {{-d + 1, e - 1}, {d + 1, e + 1}});
    if (files >= 4) stack.insert(stack.end(), {{-2 * d - 2, 2 * e - 2}, {0, 2 * e + 2}, {2 * d + 2, 2 * e}});
    if (files >= 7)
      stack.insert(stack.end(), {{-4 * d + 2, 3 * e - 4}, {-d + 1, 3 * e + 2}, {d - 1, 3 * e}, {4 * d - 2, 3 * e - 4}});
    // drawRect with a one-pixel pen covers one pixel more than the given size, hence cell_ - 1 for
    // an outline as wide as a cell.
    for (const QPoint& at : stack)
      painter.drawRect(QRect(centre + at - QPoint(cell_ / 2, cell_ / 2), QSize(cell_ - 1, cell_ - 1)));
    // Drawn last, so that the picture lies over the outlines.
    painter.drawPixmap(centre - QPoint(cell_ / 2, cell_ / 2), ButtonBox(icon.pixmap(iconSize()), cell_, false));
    // Painting has to be finished before the pixmap is handed to the drag.
    painter.end();
    drag->setPixmap(canvas);
    return centre;
  }

  int cell_;
};

// The all-icons combo: a press on its shown item and a move start a drag
// of that command; a press and release without moving opens the list.
class IconComboDragger : public QObject {
 public:
  // The combo owns the filter, so both go together.
  explicit IconComboDragger(QComboBox* combo) : QObject(combo), combo_(combo) {}

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    switch (event->type()) {
      case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton) return false;
        press_ = mouse->position().toPoint();
        pressed_ = true;
        // Swallowing the press keeps the combo from opening its list at once; the release does
        // that if no drag came of it.
        return true;
      }
      case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (!pressed_ || (mouse->position().toPoint() - press_).manhattanLength() < QApplication::startDragDistance())
          return pressed_;
        // Cleared before the drag, so that a release afterwards does not open the list.
        pressed_ = false;
        // addItem stores its user data under Qt::UserRole, which is kIdRole. Rows without a
        // picture hold an id too and can be dragged; 0 means that no row is current.
        const int id = combo_->currentData(kIdRole).toInt();
        if (id == 0) return true;
        auto* data = new QMimeData;
        data->setData(kCommandMime, QByteArray::number(id));
        auto* drag = new QDrag(combo_);
        drag->setMimeData(data);
        drag->setPixmap(combo_->itemIcon(combo_->currentIndex()).pixmap(combo_->iconSize()));
        drag->exec(Qt::CopyAction);
        return true;
      }
      case QEvent::MouseButtonRelease:
        if (!pressed_) return false;
        pressed_ = false;
        combo_->showPopup();
        return true;
      default:
        return false;
    }
  }

 private:
  QComboBox* combo_;
  QPoint press_;
  bool pressed_ = false;
};

}  // namespace

// ---- The dialog ------------------------------------------------------------

CPopupEditorDialog::CPopupEditorDialog(app::CommandPopupMenu& popup, app::OptionCommandRecords& records,
                                       PluginRegistry& registry, PopupEditorOptions options, QWidget* parent)
    : QDialog(parent),
      popup_(popup),
      records_(records),
      registry_(registry),
      options_(std::move(options)),
      model_(popup),
      title_(QStringLiteral("ポップアップメニュー編集")) {
  const QRect screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry() : QRect(0, 0, 1280, 1024);
  sizes_ = PopupEditorSizesFor(options_.icon_size, screen.width());
  // A stored number outside the tabs is brought to the nearest one: with four tabs, 7 becomes 3
  // and -1 becomes 0.
  tab_ = std::clamp(platform::AppProfile().GetInt("OptionPopUpEdit", "SheetPage", 0), 0, kEditorTabs - 1);

  tabs_ = new QTabBar;
  for (int tab = 0; tab < kEditorTabs; ++tab) tabs_->addTab(Q(EditorTabTitle(tab)));
  page_area_ = new PopupEditorPageArea(this, tabs_);
  const int tab_height = page_area_->tab_height();
  tabs_->setGeometry(0, 0, EditorPageAreaWidth(sizes_), tab_height);
  page_area_->setFixedSize(EditorPageAreaWidth(sizes_), EditorPageAreaBottom(sizes_, tab_height) + 4);
  // One set of 16 header controls serves every tab; LoadPageControls refills it when the tab
  // changes.
  for (int tab_page = 0; tab_page < kPagesPerTab; ++tab_page) {
    const EditorRect header = EditorPageHeader(tab_page, sizes_, tab_height);
    auto* check_2d = new QCheckBox(page_area_);
    auto* check_3d = new QCheckBox(page_area_);
    auto* name = new QLineEdit(page_area_);
    check_2d->setGeometry(header.x, header.y, 16, 16);
    check_3d->setGeometry(header.x + 16, header.y, 16, 16);
    name->setGeometry(header.x + 32, header.y, header.width - 32, 18);
    name->setFrame(true);
    // With use_3d 0 only the 2D box shows, with 3 only the 3D box, otherwise both. A hidden box is
    // still loaded and read back, so its flag keeps its value.
    check_2d->setVisible(options_.use_3d != 3);
    check_3d->setVisible(options_.use_3d != 0);
    check_2d->setToolTip(QStringLiteral("2D"));
    check_3d->setToolTip(QStringLiteral("3D"));
    checks_2d_.push_back(check_2d);
    checks_3d_.push_back(check_3d);
    names_.push_back(name);
  }
  // Selected before the signal is connected, so the first tab does not come back through SetTab.
  tabs_->setCurrentIndex(tab_);
  connect(tabs_, &QTabBar::currentChanged, this, [this](int tab) { SetTab(tab); });

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(page_area_);
  // Must precede ShowFolder and AfterEdit, which use the lists and buttons made here.
  BuildLower();
  LoadPageControls();
  // Without a folder of the caller's, the editor opens where plug-ins are installed.
  std::filesystem::path start = options_.folder;
  if (start.empty()) start = PrepareOptionCommandPluginFolder();
  // Taken when the plug-in folder could not be made either.
  if (start.empty()) start = std::filesystem::current_path();
  ShowFolder(start);
  AfterEdit();
}

CPopupEditorDialog::~CPopupEditorDialog() = default;

// Adds four columns below the page area: folders, plug-in files with the icon combo, descriptions,
// and buttons.
void CPopupEditorDialog::BuildLower() {
  auto* lower = new QHBoxLayout;
  static_cast<QVBoxLayout*>(layout())->addLayout(lower);

  auto* folder_column = new QVBoxLayout;
  auto* folder_label = new QLabel(QStringLiteral("ﾃﾞｨﾚｸﾄﾘ(&D)"));
  folders_ = new QFileSystemModel(this);
  folders_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
  folders_->setRootPath(QStringLiteral("/"));
  folder_tree_ = new QTreeView;
  folder_tree_->setModel(folders_);
  for (int column = 1; column < folders_->columnCount(); ++column) folder_tree_->hideColumn(column);
  folder_tree_->setHeaderHidden(true);
  folder_label->setBuddy(folder_tree_);
  // A click only names the folder in the label and drops the file selection; the files listed
  // change when the folder is activated.
  connect(folder_tree_, &QTreeView::clicked, this, [this, folder_label](const QModelIndex& index) {
    folder_label->setText(QStringLiteral("ﾃﾞｨﾚｸﾄﾘ(&D)") + QStringLiteral(" ") + folders_->fileName(index));
    file_list_->clearSelection();
  });
  connect(folder_tree_, &QTreeView::activated, this, [this](const QModelIndex& index) {
    ShowFolder(folders_->filePath(index).toStdString());
  });
  folder_column->addWidget(folder_label);
  folder_column->addWidget(folder_tree_);
  lower->addLayout(folder_column, 1);

  auto* icon_column = new QVBoxLayout;
  auto* files_label = new QLabel(QStringLiteral("ｵﾌﾟｼｮﾝｺﾏﾝﾄﾞｱｲｺﾝ(&I)"));
  file_list_ = new PluginFileList(sizes_.cell);
  file_list_->setViewMode(QListView::IconMode);
  file_list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  file_list_->setDragEnabled(true);
  file_list_->setIconSize(QSize(sizes_.image, sizes_.image));
  file_list_->setSortingEnabled(true);
  files_label->setBuddy(file_list_);
  // The item is null when the list is cleared or ShowCellDescription removes the current item.
  // Returning then leaves the lines already shown alone.
  connect(file_list_, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
    if (!item) return;
    ShowLines(PluginFileDescription(ReadPluginFileTexts(item->data(kPathRole).toString().toStdString())));
  });
  auto* icons_label = new QLabel(QStringLiteral("全てのｱｲｺﾝ(&A)"));
  all_icons_ = new QComboBox;
  all_icons_->setIconSize(QSize(sizes_.image, sizes_.image));
  const CommandIdRow* rows = CommandIdTable();
  // Rows count from 1 here, so row 0 is not listed and the last index is the count itself.
  for (std::size_t row = 1; row <= kCommandIdRowCount; ++row) {
    const int id = rows[row].id;
    // Commands without a button image stay blank rows; choosing one still
    // describes it.
    if (app::CurrentButtonImageTable().FindImageIndex(id) < 0) {
      all_icons_->addItem(QString(), id);
      continue;
    }
    all_icons_->addItem(QIcon(CellPicture(id)), Q(CommandDescription(id)), id);
  }
  all_icons_->installEventFilter(new IconComboDragger(all_icons_));
  // Connected only after the rows are in: the first row added becomes current, and the handler
  // would then write to descriptions_, which is created further down.
  connect(all_icons_, &QComboBox::currentIndexChanged, this,
          [this](int index) {
            // The whole text, its line break included, on one line.
            std::string text = CommandStringText(all_icons_->itemData(index, kIdRole).toInt());
            std::replace(text.begin(), text.end(), '\n', ' ');
            ShowLines({text});
          });
  icons_label->setBuddy(all_icons_);
  icon_column->addWidget(files_label);
  icon_column->addWidget(file_list_, 1);
  icon_column->addWidget(icons_label);
  icon_column->addWidget(all_icons_);
  lower->addLayout(icon_column, 1);

  auto* description_column = new QVBoxLayout;
  auto* description_label = new QLabel(QStringLiteral("ｱｲｺﾝの説明(&E)"));
  descriptions_ = new QListWidget;
  description_label->setBuddy(descriptions_);
  description_column->addWidget(description_label);
  description_column->addWidget(descriptions_);
  lower->addLayout(description_column, 2);

  auto* buttons = new QVBoxLayout;
  auto* ok = new QPushButton(QStringLiteral("OK"));
  auto* cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"));
  auto* defaults = new QPushButton(QStringLiteral("初期状態(&S)"));
  undo_ = new QPushButton(QStringLiteral("&UNDO"));
  redo_ = new QPushButton(QStringLiteral("&REDO"));
  // Enter reaches OK from other controls through this, which is why accept looks at the folder
  // tree's focus first.
  ok->setDefault(true);
  for (QPushButton* button : {ok, cancel, defaults, undo_, redo_}) buttons->addWidget(button);
  buttons->addStretch();
  connect(ok, &QPushButton::clicked, this, &CPopupEditorDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &CPopupEditorDialog::reject);
  connect(defaults, &QPushButton::clicked, this, &CPopupEditorDialog::RestoreDefaults);
  connect(undo_, &QPushButton::clicked, this, &CPopupEditorDialog::Undo);
  connect(redo_, &QPushButton::clicked, this, &CPopupEditorDialog::Redo);
  lower->addLayout(buttons);
}

// Reached from the tab bar's signal and from a drag over a title. The controls must be taken while
// tab_ still names the old tab and loaded after it has changed, or texts and flags would land on
// the wrong pages. tab_ is set before the tab bar is, so the signal that setCurrentIndex sends
// finds the tab already current and returns.
void CPopupEditorDialog::SetTab(int tab) {
  if (tab < 0 || tab >= kEditorTabs || tab == tab_) return;
  TakePageControls();
  tab_ = tab;
  if (tabs_->currentIndex() != tab) tabs_->setCurrentIndex(tab);
  LoadPageControls();
  page_area_->update();
}

void CPopupEditorDialog::TakePageControls() {
  for (int tab_page = 0; tab_page < kPagesPerTab; ++tab_page) {
    const int page = PageOf(tab_page);
    model_.SetPageFlags(page, checks_2d_[tab_page]->isChecked(), checks_3d_[tab_page]->isChecked());
    model_.SetPageName(page, names_[tab_page]->text().toStdString());
  }
}

void CPopupEditorDialog::LoadPageControls() {
  for (int tab_page = 0; tab_page < kPagesPerTab; ++tab_page) {
    const int page = PageOf(tab_page);
    checks_2d_[tab_page]->setChecked(model_.working().shown_2d[page] != 0);
    checks_3d_[tab_page]->setChecked(model_.working().shown_3d[page] != 0);
    names_[tab_page]->setText(Q(model_.working().page_names[page]));
  }
}

// Fills the file list anew and moves the tree to the folder. Each item is given its data before
// addItem, which passes its ownership to the list.
void CPopupEditorDialog::ShowFolder(const std::filesystem::path& folder) {
  folder_ = folder;
  setWindowTitle(title_ + QStringLiteral(" : ") + QString::fromStdString(folder.string()));
  descriptions_->clear();
  file_list_->clear();
  files_ = ListPluginFiles(folder);
  for (const PluginFileEntry& entry : files_) {
    // A bitmap that cannot be read leaves the file listed without a picture.
    const QImage image(QString::fromStdString(entry.bitmap.string()));
    auto* item = new QListWidgetItem(QString::fromStdString(entry.base_name));
    if (!image.isNull())
      item->setIcon(QIcon(QPixmap::fromImage(
          image.scaled(sizes_.image, sizes_.image, Qt::IgnoreAspectRatio, Qt::SmoothTransformation))));
    // The list sorts its items itself, so a row is no index into files_; the path goes with the
    // item instead.
    item->setData(kPathRole, QString::fromStdString(entry.path.string()));
    item->setToolTip(QString::fromStdString(entry.path.string()));
    file_list_->addItem(item);
  }
  if (folders_) folder_tree_->setCurrentIndex(folders_->index(QString::fromStdString(folder.string())));
}

// Gives a null pixmap for an empty cell, which ButtonBox draws as a bare box.
QPixmap CPopupEditorDialog::CellPicture(int id) const {
  if (id == kEmptyPopupCell || id == 0) return {};
  if (IsOptionCommandId(id)) {
    // The plug-in's own bitmap beside its file, else the built-in picture.
    const OptionCommandRecord& record = records_[id - OptionCommandRecord::kFirstId];
    std::filesystem::path bitmap = record.Path;
    // A record for "/plug/trim.so" looks for "/plug/trim.bmp".
    bitmap.replace_extension(".bmp");
    const QImage image(QString::fromStdString(bitmap.string()));
    // The path is tested as well because an empty one has become ".bmp", which would name a file
    // in the current folder.
    if (!record.Path.empty() && !image.isNull())
      return QPixmap::fromImage(image.scaled(sizes_.image, sizes_.image));
    return FallbackPicture(sizes_.image);
  }
  return ButtonPixmap(id, sizes_.image, options_.program_folder, app::IconSetFor(options_.icon_size, false));
}

void CPopupEditorDialog::ShowLines(const std::vector<std::string>& lines) {
  descriptions_->clear();
  for (const std::string& line : lines) descriptions_->addItem(Q(line));
}

void CPopupEditorDialog::ShowCellDescription(int id) {
  if (id == kEmptyPopupCell || id == 0) {
    descriptions_->clear();
  } else {
    ShowLines(CellDescription(id, records_));
  }
  // Shows that the description belongs to a cell and not to a file. The handler ignores the null
  // item, so the lines set above stay.
  file_list_->setCurrentItem(nullptr);
  file_list_->clearSelection();
}

// AfterEdit runs whether or not the model took the command; after a refusal it merely repaints.
void CPopupEditorDialog::DropCommandOn(int tab_page, int cell, int id) {
  model_.DropCommand(PageOf(tab_page), cell, id, Ask);
  AfterEdit();
}

void CPopupEditorDialog::DropSelectedFilesOn(int tab_page, int cell) {
  std::vector<PluginFileTexts> texts;
  // Walks the rows instead of asking for the selected items, so the files are handed over in the
  // order the list shows, whatever order they were selected in.
  for (int row = 0; row < file_list_->count(); ++row) {
    QListWidgetItem* item = file_list_->item(row);
    if (item->isSelected()) texts.push_back(ReadPluginFileTexts(item->data(kPathRole).toString().toStdString()));
  }
  model_.DropFiles(PageOf(tab_page), cell, texts, records_, Ask);
  AfterEdit();
}

void CPopupEditorDialog::DropCellOn(int from_page, int from_cell, int tab_page, int cell, bool copy) {
  model_.DropCell(from_page, from_cell, PageOf(tab_page), cell, copy);
  AfterEdit();
}

void CPopupEditorDialog::ClearCellAt(int tab_page, int cell) {
  model_.ClearCell(PageOf(tab_page), cell, Ask);
  AfterEdit();
}

// The shown tab stays as it is, even when the step belongs to a page of another tab.
void CPopupEditorDialog::Undo() {
  model_.Undo();
  AfterEdit();
}

void CPopupEditorDialog::Redo() {
  model_.Redo();
  AfterEdit();
}

void CPopupEditorDialog::RestoreDefaults() {
  if (!Ask(popup_editor_message::kRestoreDefaults)) return;
  model_.RestoreDefaults();
  // Needed because the widgets still hold the old flags and names, which the next TakePageControls
  // would write over the defaults.
  LoadPageControls();
  AfterEdit();
}

// Ends each edit, since the model sends no notice of its own changes.
void CPopupEditorDialog::AfterEdit() {
  undo_->setEnabled(model_.CanUndo());
  redo_->setEnabled(model_.CanRedo());
  page_area_->update();
}

void CPopupEditorDialog::accept() {
  // Enter in the folder tree opens the folder and keeps the editor open.
  if (folder_tree_->hasFocus()) {
    const QModelIndex index = folder_tree_->currentIndex();
    if (index.isValid()) ShowFolder(folders_->filePath(index).toStdString());
    return;
  }
  // Only the shown tab can hold flags and names the model lacks; SetTab took those of the others
  // when they were left.
  TakePageControls();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const int work = RegistrationWorkCount(records_, model_);
  // The null button text leaves out the cancel button, so the pass cannot be broken off. The extra
  // step keeps the range from being 0 to 0 when there is no work, which Qt shows as a busy bar.
  QProgressDialog progress(Q(platform::MessageText(popup_editor_message::kRegistering)), QString(), 0, work + 1,
                           this);
  // For a modal progress dialog setValue also handles pending events, so the bar moves although
  // the pass runs in this thread.
  progress.setWindowModality(Qt::WindowModal);
  progress.setMinimumDuration(0);
  int done = 0;
  RegisterPlacedOptionCommands(records_, model_, registry_, [&] { progress.setValue(++done); });
  progress.close();
  QApplication::restoreOverrideCursor();
  model_.WriteBack(popup_);
  // The tab is remembered only after OK; cancelling keeps the earlier one.
  platform::AppProfile().WriteInt("OptionPopUpEdit", "SheetPage", tab_);
  QDialog::accept();
}

int RunPopupEditorDialog(app::CommandPopupMenu& popup, app::OptionCommandRecords& records, PluginRegistry& registry,
                         PopupEditorOptions options, QWidget* parent) {
  CPopupEditorDialog dialog(popup, records, registry, std::move(options), parent);
  // 1 stands for OK; cancelling or closing the window gives 2.
  return dialog.exec() == QDialog::Accepted ? 1 : 2;
}

}  // namespace command::optcmd
