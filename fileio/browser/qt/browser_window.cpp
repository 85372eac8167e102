/*
 * Shows one folder's drawings as a painted thumbnail grid or a text report, beside a folder tree.
 * Selecting a folder runs LoadFolder, which fills entries_, labels_, pictures_ and order_; the
 * first three share entry numbers, while order_ maps display positions to entry numbers. The grid
 * holds no drawing data but reads the window's, and passes clicks back to it. Menu commands go
 * through Action, which saves the settings before it returns. BrowserWindows keeps the open
 * windows by slot and learns from the closed signal when one goes.
 */
#include "fileio/browser/qt/browser_window.h"

#include <QtCore/QBuffer>
#include <QtCore/QDir>
#include <QtCore/QPersistentModelIndex>
#include <QtCore/QTimer>
#include <QtGui/QCloseEvent>
#include <QtGui/QContextMenuEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QWheelEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QStatusBar>
#include <QtWidgets/QTreeView>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

#include "fileio/browser/file_type_dialog.h"
#include "fileio/browser/qt/folder_tree.h"
#include "platform/atomic_file.h"
#include "platform/cp932.h"
#include "platform/messages.h"
#include "platform/qt/screen_fit.h"
#include "platform/settings_store.h"
#include "ui/qt/small_controls.h"

namespace fileio::browser {
namespace {

constexpr char kSection[] = "BrowseDlg";

QString FromCp932(const std::string& text) {
  return QString::fromStdString(platform::Cp932ToUtf8(text));
}

std::string FolderText(const std::filesystem::path& folder) {
  std::string text = folder.string();
  // Ends the text with a slash so that a file name can be appended directly; an empty folder gives
  // "/". The test for empty also guards back(), which needs at least one character.
  if (text.empty() || text.back() != '/') text += '/';
  return text;
}

// The progress of the thumbnail pass: the status bar's text and progress
// window 323 with a Cancel button, shown from the third drawing on.
class WindowProgress : public ThumbnailProgress {
 public:
  WindowProgress(QWidget* owner, QStatusBar* bar) : dialog_(owner), bar_(bar) {
    auto* cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), &dialog_);
    dialog_.layout()->addWidget(cancel);
    // A click only sets a flag; the running pass stops when it next asks Cancelled(). The flag is
    // not reset by End, so each pass needs a new object, as LoadFolder makes.
    QObject::connect(cancel, &QPushButton::clicked, [this] { cancelled_ = true; });
  }
  ~WindowProgress() override { End(); }
  void Begin(int range) override { range_ = range; }
  void Show(int position) override {
    // The window is created on the first Show, so a pass that ends without calling it puts up no
    // window.
    if (!shown_) {
      shown_ = true;
      dialog_.Create(QString::fromStdString(std::string(platform::MessageText(40021))));
    }
    dialog_.SetProgress(position, range_);
  }
  bool Cancelled() override { return cancelled_; }
  void End() override {
    // May run twice, once from the pass and once from the destructor; shown_ makes the second call
    // do nothing.
    if (shown_) dialog_.Close();
    shown_ = false;
  }
  void SetStatus(const std::string& utf8) override {
    bar_->showMessage(QString::fromStdString(utf8));
  }

 private:
  ui::ProgressDialog dialog_;
  QStatusBar* bar_;
  int range_ = 1;
  bool shown_ = false;
  bool cancelled_ = false;
};

}  // namespace

// Encodes into memory. The result is a byte string that can hold zeros, so it is built with its
// length and must not be treated as C text.
std::string ThumbnailPng(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// Bytes that are not a readable PNG give a null image. LoadFolder still adds a pixmap for it,
// which keeps later pictures at their entry numbers.
QImage ThumbnailFromPng(const std::string& png) {
  QImage image;
  if (!image.loadFromData(reinterpret_cast<const uchar*>(png.data()), static_cast<int>(png.size()),
                          "PNG"))
    return QImage();
  return image;
}

std::string BrowserCaption(int slot) {
  return std::string(kBrowserCaption) + " " + std::to_string(slot + 1);
}

// The painted grid: one thumbnail frame per entry with its text lines.
class BrowserGrid : public QWidget {
 public:
  explicit BrowserGrid(BrowserWindow* window) : QWidget(window), window_(window) {
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
  }

  int LineHeight() const { return fontMetrics().height(); }
  ThumbnailGeometry Geometry() const {
    ThumbnailGeometry g;
    g.width = window_->settings().thumb_width;
    g.height = window_->settings().thumb_height;
    return g;
  }
  GridLayout Layout(int width, int height) const {
    const BrowserViewSettings& s = window_->settings();
    // The count comes from order(), not entries(), because the grid shows one thumbnail for each
    // display position.
    return ComputeGridLayout(width, height, Geometry(), LineHeight(), s.number_line != 0,
                             s.comment_line != 0, static_cast<int>(window_->order().size()));
  }
  // Grows to the scrolled height for the viewport's width.
  void Relayout(int viewport_width, int viewport_height) {
    const GridLayout g = Layout(viewport_width, viewport_height);
    const int scroll =
        ScrollHeight(g, Geometry(), static_cast<int>(window_->order().size()), viewport_height);
    // When everything fits, the grid takes the viewport's height instead of 0, so it covers the
    // whole area and receives clicks below the last row.
    resize(viewport_width, scroll > 0 ? scroll : viewport_height);
    update();
  }
  // The place of display position p.
  ItemPlace PlaceOf(int p) const {
    // The grid's own width is the one Relayout gave it, so these columns match the scroll range.
    // With 5 columns, position 7 lies in column 2, row 1.
    const GridLayout g = Layout(width(), height());
    return PlaceItem(p % g.columns, p / g.columns, Geometry(), g.text_block, LineHeight(),
                     window_->settings().number_line != 0);
  }
  // The entry whose comment line holds the point, or −1.
  int CommentAt(QPoint point) const {
    // With the comment line off, PlaceItem still returns a place for it, so the switch has to be
    // tested here.
    if (!window_->settings().comment_line) return -1;
    const auto& order = window_->order();
    for (std::size_t p = 0; p < order.size(); ++p) {
      // Binding a reference to a member of the returned ItemPlace keeps that whole temporary alive
      // until the end of the loop step.
      const Rect& r = PlaceOf(static_cast<int>(p)).comment;
      // Returns the entry number, not the position p; after a sort the two differ.
      if (QRect(r.x, r.y, r.width, r.height).contains(point)) return order[p];
    }
    return -1;
  }
  // The entry whose thumbnail holds the point, or −1.
  int EntryAt(QPoint point) const {
    // Worked out once before the loop, as the layout is the same for all positions; calling
    // PlaceOf would compute it again for each.
    const GridLayout g = Layout(width(), height());
    const ThumbnailGeometry thumb = Geometry();
    const auto& order = window_->order();
    for (std::size_t p = 0; p < order.size(); ++p) {
      const ItemPlace place = PlaceItem(static_cast<int>(p) % g.columns, static_cast<int>(p) / g.columns,
                                        thumb, g.text_block, LineHeight(),
                                        window_->settings().number_line != 0);
      const Rect& r = place.thumbnail;
      if (QRect(r.x, r.y, r.width, r.height).contains(point)) return order[p];
    }
    return -1;
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const GridLayout g = Layout(width(), height());
    const ThumbnailGeometry thumb = Geometry();
    const BrowserViewSettings& s = window_->settings();
    const auto& order = window_->order();
    const QPalette& pal = palette();
    for (std::size_t p = 0; p < order.size(); ++p) {
      const int entry = order[p];
      const ItemPlace place = PlaceItem(static_cast<int>(p) % g.columns,
                                        static_cast<int>(p) / g.columns, thumb, g.text_block,
                                        LineHeight(), s.number_line != 0);
      const Rect& r = place.thumbnail;
      // The current entry is an entry number, so the mark follows its drawing through a sort; -1
      // matches none.
      const int state = entry == window_->current() ? kFrameSelected : kFrameRaised;
      // The frame: open corners, the face, then the state's bars.
      painter.fillRect(r.x + 1, r.y, r.width - 2, 1, pal.color(QPalette::WindowText));
      painter.fillRect(r.x + 1, r.y + r.height - 1, r.width - 2, 1, pal.color(QPalette::WindowText));
      painter.fillRect(r.x, r.y + 1, 1, r.height - 2, pal.color(QPalette::WindowText));
      painter.fillRect(r.x + r.width - 1, r.y + 1, 1, r.height - 2, pal.color(QPalette::WindowText));
      painter.fillRect(r.x + 1, r.y + 1, r.width - 2, r.height - 2, pal.color(QPalette::Button));
      if (state == kFrameSelected) {
        const QColor caption = pal.color(QPalette::Highlight);
        // The four bars are 6 pixels thick and lie just inside the one pixel border. The picture
        // is drawn after them and covers them where it reaches that far.
        painter.fillRect(r.x + 1, r.y + 1, r.width - 2, 6, caption);
        painter.fillRect(r.x + 1, r.y + 1, 6, r.height - 2, caption);
        painter.fillRect(r.x + r.width - 7, r.y + 1, 6, r.height - 2, caption);
        painter.fillRect(r.x + 1, r.y + r.height - 7, r.width - 2, 6, caption);
      } else {
        painter.fillRect(r.x + 1, r.y + 1, 1, r.height - 3, pal.color(QPalette::Light));
        painter.fillRect(r.x + 1, r.y + 1, r.width - 3, 1, pal.color(QPalette::Light));
        painter.fillRect(r.x + r.width - 2, r.y + 1, 1, r.height - 2, pal.color(QPalette::Dark));
        painter.fillRect(r.x + 1, r.y + r.height - 2, r.width - 2, 1, pal.color(QPalette::Dark));
      }
      // Checks the number of pictures separately, since an entry may have none; its frame and
      // texts are still drawn.
      if (entry >= 0 && entry < static_cast<int>(window_->pictures().size())) {
        const QPixmap& picture = window_->pictures()[entry];
        // The offset counts from inside the border, hence the + 1 below. A picture 80 wide in a
        // frame 100 wide gets (100 - 2 - 80 - 1) >> 1 = 8 and starts 9 pixels from the frame's
        // left edge.
        const Offset o = PictureOffset(r.width, r.height, picture.width(), picture.height());
        painter.drawPixmap(r.x + 1 + o.dx, r.y + 1 + o.dy, picture);
      }
      painter.setPen(pal.color(QPalette::Text));
      auto line = [&painter](const Rect& at, const QString& text) {
        painter.drawText(QRect(at.x, at.y, at.width, at.height), Qt::AlignHCenter | Qt::AlignVCenter,
                         text);
      };
      const auto& texts = window_->entries()[entry].texts;
      // Numbers the display position, so labels run on from 1 in whatever order is shown.
      if (s.number_line) line(place.number, QString::fromStdString(NumberLabel(static_cast<int>(p))));
      line(place.name, FromCp932(texts[kNameText]));
      // The edited entry's line is left out, because the editor lies over that place.
      if (s.comment_line && entry != editing_) line(place.comment, FromCp932(window_->CommentLabel(entry)));
    }
  }
  void mousePressEvent(QMouseEvent* event) override {
    // Finishes a running edit first, so its text is stored before another line takes over the
    // single editor.
    window_->EndCommentEdit();
    const QPoint at = event->position().toPoint();
    const int comment = CommentAt(at);
    // A press on a comment line opens the editor and leaves the current entry alone. Elsewhere the
    // entry under the pointer becomes current, and a press beside the thumbnails clears it.
    if (comment >= 0 && window_->BeginCommentEdit(comment)) return;
    window_->SetCurrent(EntryAt(at));
  }
  void contextMenuEvent(QContextMenuEvent* event) override {
    const int entry = EntryAt(event->pos());
    // Must come before the menu: Action takes the file from the current entry, not from the point
    // clicked.
    window_->SetCurrent(entry);
    if (entry < 0) return;
    QMenu menu(this);
    QAction* open = menu.addAction(QString::fromUtf8(kMenuOpen));
    QAction* overlay = menu.addAction(QString::fromUtf8(kMenuAddOverlay));
    menu.addSeparator();
    // These lines only inform. Choosing one closes the menu without effect, since only open and
    // overlay are compared below.
    for (const std::string& line : InfoMenuLines(window_->entries()[entry]))
      menu.addAction(FromCp932(line));
    // Closing the menu without a choice returns null, which equals neither action.
    QAction* chosen = menu.exec(event->globalPos());
    if (chosen == open) window_->Action(kBrowseOpen);
    if (chosen == overlay) window_->Action(kBrowseAddOverlay);
  }
  void mouseDoubleClickEvent(QMouseEvent* event) override {
    window_->EndCommentEdit();
    const int entry = EntryAt(event->position().toPoint());
    if (entry >= 0) window_->OpenEntry(entry);
  }

 public:
  // Mirrors the window's editing_; BeginCommentEdit and EndCommentEdit set both together, and
  // paintEvent reads this one.
  int editing_ = -1;

 private:
  BrowserWindow* window_;
};

// The grid's scroll area: a wheel notch moves the grid by half a row of
// thumbnails (forward scrolls up) instead of the desktop's line count.
// Wheels that report finer steps move once a whole notch has gathered.
class BrowserScrollArea : public QScrollArea {
 public:
  BrowserScrollArea(QWidget* parent, BrowserGrid* grid) : QScrollArea(parent), grid_(grid) {}

 protected:
  void wheelEvent(QWheelEvent* event) override {
    QScrollBar* bar = verticalScrollBar();
    // With nothing to scroll the event goes to the base class, and no partial turn is gathered.
    if (bar->maximum() <= 0) {
      QScrollArea::wheelEvent(event);
      return;
    }
    pending_ += event->angleDelta().y();
    // A step is 120 units, and turning forward is positive, hence the minus. Two events of 60 give
    // 0 notches with 60 pending, then 1 notch, counted as -1, with 0 pending.
    const int notches = -(pending_ / QWheelEvent::DefaultDeltasPerStep);
    pending_ %= QWheelEvent::DefaultDeltasPerStep;
    if (notches != 0) {
      // Measured from the viewport; WheelScrollPosition needs only the text block from it, which
      // does not depend on the size.
      const GridLayout layout = grid_->Layout(viewport()->width(), viewport()->height());
      // The desktop has no page-per-notch wheel setting: one step a notch.
      bar->setValue(WheelScrollPosition(bar->value(), notches, false, layout, grid_->Geometry()));
    }
    event->accept();
  }

 private:
  BrowserGrid* grid_;
  // The part of a turn not yet used, between -119 and 119 after each event.
  int pending_ = 0;
};

BrowserWindow::BrowserWindow(int slot, BrowserProgram* program, platform::Profile* profile)
    : QWidget(nullptr, Qt::Window), slot_(slot), program_(program), profile_(profile) {
  // The window deletes itself once closed, so whoever keeps a pointer to it must drop it at the
  // closed signal.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QString::fromStdString(BrowserCaption(slot)));
  // Read before the widgets are made, because the grid asks for the thumbnail size and the column
  // setup below uses the stored widths.
  settings_ = LoadBrowserViewSettings(*profile_);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* bar = new QMenuBar(this);
  BuildMenu(bar);
  layout->setMenuBar(bar);

  splitter_ = new QSplitter(Qt::Horizontal, this);
  folders_ = new FolderTreeModel(QDir::homePath().toStdString(), this);
  tree_ = new QTreeView(splitter_);
  tree_->setModel(folders_);
  tree_->setHeaderHidden(true);
  // The folder the user selects (by click or keys) is loaded; the view
  // moving its current item by itself loads nothing.
  tree_->setSelectionMode(QAbstractItemView::SingleSelection);
  connect(tree_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
    // Clearing the selection also raises this signal; there is then no folder to load.
    const QModelIndexList chosen = tree_->selectionModel()->selectedRows();
    if (chosen.isEmpty()) return;
    const std::filesystem::path path = folders_->PathOf(chosen.front());
    // Selecting the folder already shown does not reload it; the reload command is the way to do
    // that.
    if (path != folder_) LoadFolder(path, false);
  });

  auto* right = new QWidget(splitter_);
  auto* right_layout = new QVBoxLayout(right);
  right_layout->setContentsMargins(0, 0, 0, 0);
  grid_ = new BrowserGrid(this);
  scroll_ = new BrowserScrollArea(right, grid_);
  scroll_->setWidget(grid_);
  // A child of the grid, so it scrolls along and its geometry can be taken straight from PlaceOf.
  editor_ = new QLineEdit(grid_);
  editor_->setObjectName(QStringLiteral("id1470"));
  editor_->hide();
  connect(editor_, &QLineEdit::editingFinished, this, &BrowserWindow::EndCommentEdit);
  scroll_->setWidgetResizable(false);
  report_ = new QTreeWidget(right);
  report_->setRootIsDecorated(false);
  report_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  QStringList titles;
  for (const char* title : kReportColumns) titles << QString::fromUtf8(title);
  report_->setHeaderLabels(titles);
  report_->headerItem()->setTextAlignment(2, Qt::AlignRight);
  // A column click sorts by that column; the same column again reverses.
  connect(report_->header(), &QHeaderView::sectionClicked, this, [this](int column) {
    static int last_key = 0;  // shared by all browser windows
    last_key = ColumnClickKey(column, last_key);
    SortReport(last_key);
    // Columns and sort keys share their numbers (size is 2 in both), so the column can be stored
    // as a key. A following sort command with that key then flips the direction held in sort_.
    sort_.key = column;
  });
  connect(report_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
    program_->OpenDocumentFile(folder_ / item->text(0).toStdString());
  });
  right_layout->addWidget(scroll_);
  right_layout->addWidget(report_);
  layout->addWidget(splitter_, 1);
  status_ = new QStatusBar(this);
  layout->addWidget(status_);

  // Placement: the stored rectangle, cascaded by slot.
  const int left = profile_->GetInt(kSection, "DlgL", 100);
  const int top = profile_->GetInt(kSection, "DlgT", 100);
  const int right_edge = profile_->GetInt(kSection, "DlgR", left + 800);
  const int bottom = profile_->GetInt(kSection, "DlgB", top + 560);
  // Slot 3 opens 30 pixels right of and below the stored corner; slot 10 starts again at 0.
  // closeEvent takes the same shift off.
  const int shift = (slot % 10) * 10;
  // The stored rectangle is the window's own area; on a screen too small
  // for it the window is cut to the room and moved in, frame included.
  resize(QSize(std::max(200, right_edge - left), std::max(150, bottom - top))
             .boundedTo(platform::RoomForWindow(this)));
  const QMargins frame = platform::WindowFrameMargins(this);
  // move() places the outer frame while the stored corner is that of the inner area, so the
  // frame's margins are subtracted.
  move(platform::FrameCornerInWorkArea(this, QPoint(left + shift - frame.left(), top + shift - frame.top())));
  // The tree pane's width and the report's columns as last left.
  const int list_width = profile_->GetInt(kSection, "Listwidth", width() / 2);
  // Both panes keep at least a positive share: a stored tree width beyond the window leaves 1 for
  // the right side.
  splitter_->setSizes({list_width, std::max(1, width() - list_width)});
  for (int c = 0; c < 4; ++c)
    report_->setColumnWidth(c, settings_.column_widths[c] > 0 ? settings_.column_widths[c]
                                                               : std::max(40, width() / 8));
  ShowKind();

  const std::string start = profile_->GetString(kSection, "startPath", "");
  if (!start.empty()) {
    // Opened as far as the path is found; only the folder itself is loaded.
    bool whole = false;
    // whole tells whether the complete path was found; otherwise the index is that of the deepest
    // folder reached.
    const QModelIndex index = folders_->IndexOf(start, &whole);
    if (index.isValid()) {
      if (!whole) tree_->expand(index);
      tree_->scrollTo(index);
      // The window comes up at once; the folder, whose drawings may take a
      // while to picture, is loaded once it is up (selecting it loads it),
      // unless the user has chosen a folder by then.
      if (whole) {
        // The persistent index follows changes of the tree until the timer fires and turns invalid
        // if its row goes. Naming this as context drops the call if the window is destroyed first.
        QTimer::singleShot(0, this, [this, kept = QPersistentModelIndex(index)] {
          if (kept.isValid() && folder_.empty()) tree_->setCurrentIndex(kept);
        });
      }
    }
  }
}

BrowserWindow::~BrowserWindow() = default;

// Defined here because BrowserGrid is a complete type only in this source, which the conversion to
// QWidget needs.
QWidget* BrowserWindow::grid() const { return grid_; }

void BrowserWindow::BuildMenu(QMenuBar* bar) {
  auto add = [this](QMenu* menu, const char* text, int id) {
    QAction* action = menu->addAction(QString::fromUtf8(text));
    connect(action, &QAction::triggered, this, [this, id] {
      // Closing is left to the caller of Action, so the command finishes and saves its settings
      // before the window starts to go.
      if (Action(id) == 2) close();
    });
  };
  QMenu* file = bar->addMenu(QStringLiteral("ファイル(&F)"));
  add(file, "再読込(&R)", kBrowseReload);
  add(file, "CSV形式で保存(&S)...", kBrowseExportCsv);
  file->addSeparator();
  add(file, "開く(&O)", kBrowseOpen);
  add(file, "全て開く(&A)", kBrowseOpenAll);
  file->addSeparator();
  add(file, "オーバーレイに追加する(&Y)", kBrowseAddOverlay);
  file->addSeparator();
  add(file, "終了(&X)", kBrowseClose);
  QMenu* show = bar->addMenu(QStringLiteral("表示(&V)"));
  add(show, "リスト形式(&L)", kBrowseReport);
  add(show, "サムネイル形式(&T)", kBrowseThumbnails);
  show->addSeparator();
  add(show, "番号表示(&N)", kBrowseNumbers);
  add(show, "コメント表示(&C)", kBrowseComments);
  show->addSeparator();
  add(show, "ファイル種別の選択(&F)...", kBrowseTypes);
  QMenu* sort = bar->addMenu(QStringLiteral("ソート(&S)"));
  add(sort, "ファイル名順(&F)", kBrowseSortName);
  add(sort, "コメント順(&C)", kBrowseSortComment);
  add(sort, "日付順(&D)", kBrowseSortDate);
  add(sort, "サイズ順(&S)", kBrowseSortSize);
  QMenu* size = bar->addMenu(QStringLiteral("サイズ(&Z)"));
  add(size, "大アイコン(&L)", kBrowseLarge);
  add(size, "中アイコン(&M)", kBrowseMedium);
  add(size, "小アイコン(&S)", kBrowseSmall);
}

void BrowserWindow::LoadFolder(const std::filesystem::path& folder, bool rebuild) {
  // Has to run before the lists are cleared: it needs the edited entry's path and label to store
  // what was typed.
  EndCommentEdit();
  // A rebuild request stays set until a pass runs to its end. After a cancelled rebuild the next
  // load rebuilds too, even when called with false.
  if (rebuild) rebuild_ = true;
  folder_ = folder;
  entries_.clear();
  pictures_.clear();
  // With order_ empty, a paint that happens while the progress window is up draws no thumbnails
  // and so touches none of the lists being replaced.
  order_.clear();
  current_ = -1;
  ThumbnailBuildOptions options;
  options.types = settings_.types;
  options.geometry.width = settings_.thumb_width;
  options.geometry.height = settings_.thumb_height;
  // The two settings are added as numbers, so they must be 0 or 1; the last 1 is the name line.
  // With both on, a 16 pixel line gives 3 × 16 + 8 = 56.
  options.geometry.text_height =
      TextBlockHeight(settings_.number_line + settings_.comment_line + 1, grid_->LineHeight());
  options.rebuild = rebuild_;
  options.write_cache = program_->WriteCaches();
  WindowProgress progress(this, status_);
  ThumbnailBuildResult built = BuildThumbnails(folder_, ListFolder(folder_, settings_.types),
                                               options, &program_->thumbnails(), &progress);
  if (!built.cancelled) rebuild_ = false;
  entries_ = std::move(built.entries);
  labels_.clear();
  // labels_ starts as a copy of the comments and takes later edits, while entries_ keeps what was
  // loaded. Action compares the two to see whether anything was edited.
  for (const BrowserCacheEntry& entry : entries_) labels_.push_back(entry.texts[kCommentText]);
  for (const std::string& png : built.images)
    pictures_.push_back(QPixmap::fromImage(ThumbnailFromPng(png)));
  // After every load the grid is in name order in the current direction.
  order_ = GridOrder(entries_, kSortName, sort_.descending);
  profile_->WriteString(kSection, "startPath", folder_.string());
  FillReport();
  ShowKind();
}

void BrowserWindow::FillReport() {
  report_->clear();
  for (const BrowserCacheEntry& entry : entries_) AddReportItem(ReportRowOf(entry));
}

// Reads the rows back from the widget, so the result has the order on screen, including that of a
// column sort. The texts return to CP932, which the comparison and the export work in.
std::vector<ReportRow> BrowserWindow::ReportRows() const {
  std::vector<ReportRow> rows;
  for (int i = 0; i < report_->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* item = report_->topLevelItem(i);
    ReportRow row;
    row.name = platform::Utf8ToCp932(item->text(0).toStdString());
    row.comment = platform::Utf8ToCp932(item->text(1).toStdString());
    row.size = platform::Utf8ToCp932(item->text(2).toStdString());
    row.date = platform::Utf8ToCp932(item->text(3).toStdString());
    rows.push_back(std::move(row));
  }
  return rows;
}

void BrowserWindow::AddReportItem(const ReportRow& row) {
  // Constructing the item with the report as parent appends it, so rows appear in the order of the
  // calls.
  auto* item = new QTreeWidgetItem(report_);
  for (int c = 0; c < 4; ++c) item->setText(c, FromCp932(row.Column(c)));
  item->setTextAlignment(2, Qt::AlignRight);
}

void BrowserWindow::SortReport(int key) {
  std::vector<ReportRow> rows = ReportRows();
  // The comparison is strict, as std::sort requires; rows with equal texts may come out in either
  // order.
  std::sort(rows.begin(), rows.end(), [key](const ReportRow& a, const ReportRow& b) {
    return CompareReportRows(a, b, key) < 0;
  });
  // The items are made anew, so a selection in the report is lost by sorting.
  report_->clear();
  for (const ReportRow& row : rows) AddReportItem(row);
}

void BrowserWindow::ShowKind() {
  const bool report = settings_.view_kind == 1;
  report_->setVisible(report);
  scroll_->setVisible(!report);
  // Showing and hiding takes effect on sizes only when the layout runs. It is forced here so that
  // the viewport measured next has its final size.
  if (QLayout* right = report_->parentWidget()->layout()) right->activate();
  grid_->Relayout(scroll_->viewport()->width(), scroll_->viewport()->height());
}

bool BrowserWindow::BeginCommentEdit(int entry) {
  // The grid alone has an editor, and false lets mousePressEvent go on to select an entry instead.
  if (settings_.view_kind != 0 || entry < 0 || entry >= static_cast<int>(entries_.size()))
    return false;
  // Turns the entry number back into its display position, which PlaceOf needs.
  int position = -1;
  for (std::size_t p = 0; p < order_.size(); ++p)
    if (order_[p] == entry) position = static_cast<int>(p);
  if (position < 0) return false;
  const Rect r = grid_->PlaceOf(position).comment;
  editing_ = entry;
  grid_->editing_ = entry;
  // Starts from labels_, so a second edit shows the first one's result although entries_ still
  // holds the loaded comment.
  editor_->setText(FromCp932(labels_[entry]));
  // Two pixels higher above and below than the text line, to make room for the editor's border.
  editor_->setGeometry(r.x, r.y - 2, r.width, r.height + 4);
  editor_->show();
  editor_->setFocus();
  grid_->update();
  return true;
}

void BrowserWindow::EndCommentEdit() {
  if (editing_ < 0) return;
  const int entry = editing_;
  // Cleared before the editor is hidden. Hiding it can take away the focus and raise
  // editingFinished, which calls this method again; that call then returns at the first line and
  // the comment is stored once.
  editing_ = -1;
  grid_->editing_ = -1;
  editor_->hide();
  const std::string typed = platform::Utf8ToCp932(editor_->text().toStdString());
  editor_->clear();
  // An entry number past the end is dropped, and an unchanged text does not cause the drawing to
  // be written.
  if (entry < static_cast<int>(entries_.size()) &&
      !platform::EqualsCp932NoCase(typed, labels_[entry])) {
    const std::filesystem::path path = platform::Cp932ToUtf8(entries_[entry].texts[kPathText]);
    // The line keeps its text when the comment was not stored.
    if (program_->SetFileComment(path, typed)) labels_[entry] = typed;
  }
  grid_->update();
}

void BrowserWindow::SetCurrent(int entry) {
  // Any number outside the entries, normally -1, means nothing is current and empties the status
  // bar.
  current_ = entry;
  if (entry >= 0 && entry < static_cast<int>(entries_.size()))
    status_->showMessage(QString::fromStdString(FolderText(folder_)) +
                         FromCp932(entries_[entry].texts[kNameText]));
  else
    status_->clearMessage();
  grid_->update();
}

void BrowserWindow::OpenEntry(int entry) {
  if (entry < 0 || entry >= static_cast<int>(entries_.size())) return;
  // The folder with the name text is the second try, used when the listed path no longer exists.
  // If neither exists nothing is opened.
  const std::filesystem::path path =
      folder_ / platform::Cp932ToUtf8(entries_[entry].texts[kNameText]);
  std::error_code error;
  // The name text carries the extension upper-cased: the file on disk is
  // found by its listed path.
  const std::filesystem::path listed = platform::Cp932ToUtf8(entries_[entry].texts[kPathText]);
  if (std::filesystem::exists(listed, error)) program_->OpenDocumentFile(listed);
  else if (std::filesystem::exists(path, error)) program_->OpenDocumentFile(path);
}

void BrowserWindow::SortGrid(int key) {
  sort_ = ChooseSort(sort_, key);
  // The grid's order is renewed even while the report is shown, so it is ready when the view
  // changes back.
  order_ = GridOrder(entries_, sort_.key, sort_.descending);
  // The report sorts ascending by the chosen key.
  if (settings_.view_kind == 1) SortReport(key + 1);
  grid_->update();
}

void BrowserWindow::ExportCsv() {
  std::filesystem::path path;
  if (!program_->ChooseCsvFile(&path)) return;
  // Converted because the export joins it byte by byte with names already in CP932.
  const std::string folder = platform::Utf8ToCp932(FolderText(folder_));
  std::string bytes;
  // Each view exports what it shows: the report its rows as sorted on screen, the grid its entries
  // in order_ with four more columns.
  if (settings_.view_kind == 1) {
    const std::vector<ReportRow> rows = ReportRows();
    bytes = ReportCsv(folder, rows);
  } else {
    bytes = GridCsv(folder, entries_, order_);
  }
  // A file that cannot be written is left as it was; nothing is said.
  platform::WriteFileAtomically(path, bytes);
}

// Carries out one command and returns 2 when the window should close, 1 after the two open
// commands and 0 otherwise. Except for a command that breaks off inside a lambda, the switch is
// left by break, so the settings are saved after each.
int BrowserWindow::Action(int id) {
  int result = 0;
  auto selected_paths = [this] {
    std::vector<std::filesystem::path> paths;
    // The report allows several rows to be selected, the grid one current entry, so the list may
    // hold many, one or no paths.
    if (settings_.view_kind == 1) {
      for (QTreeWidgetItem* item : report_->selectedItems())
        paths.push_back(folder_ / item->text(0).toStdString());
    } else if (current_ >= 0 && current_ < static_cast<int>(entries_.size())) {
      paths.push_back(platform::Cp932ToUtf8(entries_[current_].texts[kPathText]));
    }
    return paths;
  };
  auto resize_thumbnails = [this](int size) {
    // Without a change of size, or in the report view, the question is not asked. Both sides are
    // compared because width and height are stored separately.
    if (settings_.view_kind != 0 || (settings_.thumb_width == size && settings_.thumb_height == size))
      return;
    if (!program_->Ask(kResizeQuestion)) return;
    settings_.thumb_width = settings_.thumb_height = size;
    // Rebuilds, as the pictures at hand were made for the old size.
    LoadFolder(folder_, true);
  };
  switch (id) {
    case 2:
    case kBrowseClose:
      result = 2;
      break;
    case kBrowseReload:
      LoadFolder(folder_, false);
      // The folder has already been read again by now; the question decides only whether the
      // thumbnails are made anew as well.
      if (program_->Ask(kRebuildQuestion)) LoadFolder(folder_, true);
      break;
    case kBrowseExportCsv:
      ExportCsv();
      break;
    case kBrowseOpen:
      // The paths are gathered in full before the first file is opened, so the loop does not
      // depend on the selection staying as it is.
      for (const auto& path : selected_paths()) {
        std::error_code error;
        if (std::filesystem::exists(path, error)) program_->OpenDocumentFile(path);
      }
      SetCurrent(-1);
      result = 1;
      break;
    case kBrowseOpenAll:
      if (program_->Ask(kOpenAllQuestion))
        for (std::size_t i = 0; i < entries_.size(); ++i) OpenEntry(static_cast<int>(i));
      result = 1;
      break;
    case kBrowseAddOverlay:
      for (const auto& path : selected_paths()) program_->AddOverlay(path);
      SetCurrent(-1);
      break;
    case kBrowseReport:
    case kBrowseThumbnails: {
      const int kind = id == kBrowseReport ? 1 : 0;
      if (kind == settings_.view_kind) break;
      // Must come before the comparison of labels_ with entries_, or a comment still in the editor
      // would not count as edited.
      EndCommentEdit();
      settings_.view_kind = kind;
      // Comments edited in place reach the report and the cache through a
      // fresh load.
      bool edited = false;
      for (std::size_t i = 0; i < entries_.size(); ++i)
        edited = edited || labels_[i] != entries_[i].texts[kCommentText];
      if (edited) LoadFolder(folder_, false);
      ShowKind();
      break;
    }
    case kBrowseNumbers:
      settings_.number_line = settings_.number_line ? 0 : 1;
      // Switching a text line changes the height of each grid row, so the grid has to be laid out
      // again, not just repainted.
      ShowKind();
      break;
    case kBrowseComments:
      settings_.comment_line = settings_.comment_line ? 0 : 1;
      ShowKind();
      break;
    case kBrowseTypes: {
      CFileTypeDialog dialog(settings_.types);
      if (dialog.DoModal() != 1) break;
      // OK with the same types leaves the folder as it is and spares a full rebuild.
      if (dialog.switches().on == settings_.types.on) break;
      settings_.types = dialog.switches();
      LoadFolder(folder_, true);
      break;
    }
    case kBrowseSortName:
      SortGrid(kSortName);
      break;
    case kBrowseSortComment:
      SortGrid(kSortComment);
      break;
    case kBrowseSortDate:
      SortGrid(kSortDate);
      break;
    case kBrowseSortSize:
      SortGrid(kSortSize);
      break;
    case kBrowseLarge:
      resize_thumbnails(200);
      break;
    case kBrowseMedium:
      resize_thumbnails(100);
      break;
    case kBrowseSmall:
      resize_thumbnails(50);
      break;
    default:
      break;
  }
  SaveSettings();
  return result;
}

void BrowserWindow::SaveSettings() {
  // Taken at each save, but SaveBrowserViewSettings writes them only in report view, so the stored
  // widths outlast a session in thumbnail view.
  for (int c = 0; c < 4; ++c) settings_.column_widths[c] = report_->columnWidth(c);
  SaveBrowserViewSettings(settings_, profile_);
}

void BrowserWindow::closeEvent(QCloseEvent* event) {
  const QRect r = geometry();
  // Without taking off the slot's shift, a window in slot 3 would move 30 pixels further at each
  // opening.
  profile_->WriteInt(kSection, "DlgL", r.left() - (slot_ % 10) * 10);
  profile_->WriteInt(kSection, "DlgT", r.top() - (slot_ % 10) * 10);
  // QRect::right() is the last pixel inside, so 1 is added to get the edge: left 100 and width 800
  // give 899 + 1 = 900, and the constructor finds the width again as 900 - 100.
  profile_->WriteInt(kSection, "DlgR", r.right() + 1 - (slot_ % 10) * 10);
  profile_->WriteInt(kSection, "DlgB", r.bottom() + 1 - (slot_ % 10) * 10);
  profile_->WriteInt(kSection, "Listwidth", splitter_->sizes().front());
  SaveSettings();
  // Sent while the window still exists, so the receiver can clear its slot before the window is
  // deleted.
  emit closed(slot_);
  QWidget::closeEvent(event);
}

void BrowserWindow::keyPressEvent(QKeyEvent* event) {
  // Escape closes the window as 終了 does; while a comment is being edited
  // it stays the editor's.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && editing_ < 0) {
    if (Action(kBrowseClose) == 2) close();
    return;
  }
  QWidget::keyPressEvent(event);
}

BrowserWindows::~BrowserWindows() { DestroyAll(); }

// Uses the lowest free slot, so the number of a closed window is given out again. Returns null
// when every slot is taken.
BrowserWindow* BrowserWindows::Open() {
  for (int slot = 0; slot < kSlots; ++slot) {
    if (windows_[slot]) continue;
    auto* window = new BrowserWindow(slot, program_, profile_);
    // Stored before the window is shown, so the slot counts as taken from then on.
    windows_[slot] = window;
    // The closing window frees its slot (the main frame's message 33061).
    QObject::connect(window, &BrowserWindow::closed, window,
                     [this](int closed) { windows_[closed] = nullptr; });
    window->show();
    return window;
  }
  return nullptr;
}

int BrowserWindows::count() const {
  int n = 0;
  for (BrowserWindow* window : windows_) n += window ? 1 : 0;
  return n;
}

void BrowserWindows::DestroyAll() {
  // A reference, so that the array's own pointer is cleared. That happens before the delete, which
  // leaves no pointer to a dying window in windows_.
  for (BrowserWindow*& window : windows_) {
    if (!window) continue;
    BrowserWindow* closing = window;
    window = nullptr;
    // Drops the connection to the slot-clearing lambda as well, so nothing calls back into this
    // object during the delete, also when the destructor is the caller.
    closing->disconnect();
    delete closing;
  }
}

}  // namespace fileio::browser
