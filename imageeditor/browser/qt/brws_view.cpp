/*
 * Shows a document's entries as a scrolling grid of raised cells and turns menus, keys and the
 * mouse into actions on that document. The menu items and several keys go through RunCommand,
 * which asks IsCommandEnabled again before it acts. UpdateLayout refits grid_ to the viewport and
 * the number of entries; painting, hit testing and scrolling rely on its result. The document
 * calls back into the view while it works, and its status callback handles waiting events, so
 * handlers can run in the middle of a scan.
 */
#include "imageeditor/browser/qt/brws_view.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QImage>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QMenu>
#include <QtWidgets/QScrollBar>
#include <QtPrintSupport/QPrintDialog>
#include <QtPrintSupport/QPrinter>

#include "imageeditor/browser/qt/contact_sheet_printer.h"
#include "imageeditor/browser/qt/thumbnail_qimage.h"
#include "imageeditor/common/qt/browser_look.h"
#include "imageeditor/printing/qt/image_print_commands.h"
#include "imageeditor/printing/qt/image_printing.h"
#include "imageeditor/printing/qt/page_setup_dialog.h"
#include "imageeditor/qt/folder_chooser.h"
#include "imageeditor/qt/main_frame.h"
#include "imageeditor/processing/colour/browser_palette.h"
#include "imageeditor/qt/trash.h"
#include "imageeditor/status_texts.h"
#include "platform/settings_store.h"

using namespace imageeditor;

namespace {

const QColor kFaceColour(192, 192, 192);

// The look the main frame installed, when its colour data was read.
const BrowserLook* LoadedLook() {
  // A look without loaded colour data counts as none, so font, inverse table, caption height and
  // drag cursor come from the look together or not at all.
  const BrowserLook* look = InstalledBrowserLook();
  return look && look->colour_data.loaded ? look : nullptr;
}

// The browser menu: id, text, shortcut, menu (0 "ﾌｧｲﾙ(&F)", 1 "検索(&N)");
// id 0 is a separator.
struct CommandRow {
  int id;
  const char* text;
  const char* shortcut;
  int menu;
};
// Rows are added from top to bottom, so their order here is the order in the menus. An id other
// than 0 may stand here only once, because commands_ keeps a single action per id.
const CommandRow kCommandRows[] = {
    {kCmdBrowseFolder, "新しいﾌｫﾙﾀﾞ(&E)...", "Ctrl+B", 0},
    {kCmdBrowserClose, "閉じる(&C)", nullptr, 0},
    {0, nullptr, nullptr, 0},
    {kCmdBrowserSave, "上書き保存(&S)", "Ctrl+S", 0},
    {0, nullptr, nullptr, 0},
    {kCmdBrowserSort, "並べ替え(&S)...", nullptr, 0},
    {kCmdBrowserSelect, "選択(&L)...", nullptr, 0},
    {kCmdBrowserRefresh, "更新(&D)", nullptr, 0},
    {0, nullptr, nullptr, 0},
    {kCmdBrowserCopy, "ｺﾋﾟｰ(&C)...", nullptr, 0},
    {kCmdBrowserDelete, "削除(&D)", "Ctrl+Del", 0},
    {kCmdBrowserMove, "移動(&M)...", nullptr, 0},
    {kCmdBrowserRename, "名前の変更(&R)...", nullptr, 0},
    {kCmdBrowserInfo, "情報(&I)...", "Shift+I", 0},
    {0, nullptr, nullptr, 0},
    {kCmdBrowserOpen, "画像を開く(&O)", nullptr, 0},
    {kCmdFitToThumbnails, "ｻﾑﾈｲﾙに合わせる(&F)", "Ctrl+W", 0},
    {0, nullptr, nullptr, 0},
    {kCmdPageSetup, "ﾍﾟｰｼﾞ設定(&U)...", nullptr, 0},
    {kCmdPrint, "印刷(&P)...", "Ctrl+P", 0},
    {kCmdPrintPreview, "印刷ﾌﾟﾚﾋﾞｭｰ(&V)", nullptr, 0},
    {0, nullptr, nullptr, 0},
    {kCmdBrowserPreferences, "一般設定(&G)...", nullptr, 0},
    {kCmdBrowserFind, "ﾌｧｲﾙ名(&F)...", "Alt+F3", 1},
    {kCmdBrowserFindNext, "検索の繰り返し(&R)", "F3", 1},
};

// A cell drawn as a raised button with the given face.
void DrawRaisedCell(QPainter& painter, const QRect& outer, const QColor& face) {
  const int x = outer.left(), y = outer.top();
  const int w = outer.width() - 1, h = outer.height() - 1;  // the cell without its shared edge
  painter.fillRect(QRect(x + 3, y + 3, w - 6, h - 6), face);
  painter.setPen(Qt::black);
  painter.drawRect(QRect(x, y, w - 1, h - 1));
  // Dark edges at the bottom and right, light ones at the left and top. The line ends are stepped
  // by a pixel, so the two meet along the corner without painting over each other.
  painter.setPen(QColor(128, 128, 128));
  painter.drawLine(x + 1, y + h - 2, x + w - 2, y + h - 2);
  painter.drawLine(x + 2, y + h - 3, x + w - 2, y + h - 3);
  painter.drawLine(x + w - 3, y + 3, x + w - 3, y + h - 3);
  painter.drawLine(x + w - 2, y + 2, x + w - 2, y + h - 3);
  painter.setPen(Qt::white);
  painter.drawLine(x + 1, y + 1, x + 1, y + h - 3);
  painter.drawLine(x + 2, y + 2, x + 2, y + h - 4);
  painter.drawLine(x + 1, y + 1, x + w - 2, y + 1);
  painter.drawLine(x + 1, y + 2, x + w - 3, y + 2);
}

}  // namespace

CBrwsView::CBrwsView(std::unique_ptr<CBrwsDoc> document, platform::Profile& settings, QWidget* parent)
    : CZScrollView(parent), document_(std::move(document)), settings_(settings) {
  setAttribute(Qt::WA_DeleteOnClose, false);
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setAutoFillBackground(true);
  QPalette background = viewport()->palette();
  background.setColor(QPalette::Window, kFaceColour);
  background.setColor(QPalette::Base, kFaceColour);
  viewport()->setPalette(background);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  document_->entries().SetObserver(this);
  // The look the main frame installed: the small caption font and the
  // colour data's table that maps thumbnails to the browser palette.
  // Without "QCD.DAT" the browser keeps the plain font and cursor.
  if (const BrowserLook* look = LoadedLook()) {
    setFont(look->small_font);
    document_->UseInverseTable(look->colour_data.browser_inverse);
  }
  // Waiting events are handled inside this callback, so commands, a close or another OpenFolder
  // can arrive in the middle of a scan. That is why IsCommandEnabled, closeEvent and OpenFolder
  // test IsBusy first.
  document_->status_text = [this](const std::string& text) {
    emit statusText(QString::fromStdString(text));
    // The window stays live during a scan: Esc reaches keyPressEvent, the
    // grid grows as thumbnails arrive.
    UpdateLayout();
    QCoreApplication::processEvents();
  };
  document_->album_error = [](Status status) { ReportError(status); };
  document_->progress = [this](int percent) { emit progressChanged(percent); };
  document_->choose_folder = [this](const std::string& title, const std::string& start) {
    return ChooseFolder(this, QString::fromStdString(title), QString::fromStdString(start)).toStdString();
  };
  CreateCommands();
  // Comes last: it gives the grid its first stamp size, reads the selection colour and ends in
  // UpdateLayout, which refreshes the actions made just above.
  ReloadSettings();
}

void CBrwsView::CreateCommands() {
  QMenu* file = new QMenu(QStringLiteral("ﾌｧｲﾙ(&F)"), this);
  file->setObjectName(QStringLiteral("browser_file"));
  QMenu* search = new QMenu(QStringLiteral("検索(&N)"), this);
  search->setObjectName(QStringLiteral("browser_search"));
  // The order matters: CommandRow::menu indexes this list, and InstallBrowserMenus takes the front
  // menu as the file menu.
  menus_ = {file, search};
  for (const CommandRow& row : kCommandRows) {
    QMenu* menu = menus_[static_cast<std::size_t>(row.menu)];
    if (row.id == 0) {
      menu->addSeparator();
      continue;
    }
    QAction* action = menu->addAction(QString::fromUtf8(row.text));
    action->setData(row.id);
    if (row.shortcut) {
      action->setShortcut(QKeySequence(QString::fromLatin1(row.shortcut)));
      // The keys work while the browser has the focus, not in image windows.
      action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
      // A shortcut with this context works from the widgets the action was added to, and being in
      // the menu does not cover focus in the grid, so the view gets the action too.
      addAction(action);
    }
    connect(action, &QAction::triggered, this, [this, id = row.id] { RunCommand(id); });
    commands_[row.id] = action;
  }
  for (QMenu* menu : menus_) connect(menu, &QMenu::aboutToShow, this, [this] { UpdateCommands(); });
  UpdateCommands();
}

// Gives null for ids without a row in the table, among them kCmdBrowse and the two context menu
// ids, although RunCommand carries those out.
QAction* CBrwsView::command(int id) const {
  const auto it = commands_.find(id);
  return it == commands_.end() ? nullptr : it->second;
}

void CBrwsView::UpdateCommands() {
  for (const auto& [id, action] : commands_) action->setEnabled(IsCommandEnabled(id));
}

bool CBrwsView::IsCommandEnabled(int id) const {
  // While a scan or a copy runs only Esc acts.
  if (document_->IsBusy()) return false;
  // Decided here and not in the document because it depends on the window: the command resizes the
  // frame, which does not suit a maximised one.
  if (id == kCmdFitToThumbnails) {
    const QWidget* frame = parentWidget() ? parentWidget() : this;
    return !frame->isMaximized();
  }
  return document_->IsCommandEnabled(id);
}

// The members cancelled and progress are left empty, which CBrwsFileList::DeleteFiles allows
// because it tests both before a call. The status lambda captures this view, so the result must
// not outlive it.
TrashServices CBrwsView::Trash() {
  TrashServices trash;
  trash.move_to_trash = &MoveFileToTrash;
  trash.status_text = [this](const std::string& text) { emit statusText(QString::fromStdString(text)); };
  return trash;
}

void CBrwsView::RunCommand(int id) {
  // Shortcuts, the keys in keyPressEvent and the context menu arrive here without a fresh look at
  // the action's state, so the test is repeated.
  if (!IsCommandEnabled(id)) return;
  BrowserEntryList& list = document_->entries();
  // Cases that end in break may have changed the entries and go on to the layout below; those that
  // return need no new layout or get it from the method they call.
  switch (id) {
    case kCmdBrowseFolder:
    case kCmdBrowse: {
      const QString start = QString::fromStdString(settings_.GetString("Browser", "BrowseDir", ""));
      const QString chosen =
          ChooseFolder(this, QString::fromStdString(BrowserString(kChooseFolderTitle)), start);
      if (chosen.isEmpty()) return;
      OpenFolder(chosen);
      if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) sub->setWindowTitle(windowTitle());
      return;
    }
    case kCmdBrowserClose:
      // The subwindow is closed rather than the view, so that it goes too; it closes the view
      // inside it and so runs closeEvent.
      if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) sub->close();
      else close();
      return;
    case kCmdBrowserSort: document_->OnSort(); break;
    case kCmdBrowserSelect:
      if (document_->OnSelect()) ShowEntry(list.current());
      break;
    case kCmdBrowserRefresh: document_->Refresh(); break;
    case kCmdBrowserFind:
      if (document_->OnFind()) ShowEntry(list.current());
      break;
    case kCmdBrowserFindNext:
      if (document_->OnFindNext()) ShowEntry(list.current());
      break;
    case kCmdBrowserCopy: document_->OnCopyOrMove(false); break;
    case kCmdBrowserMove: document_->OnCopyOrMove(true); break;
    case kCmdBrowserDelete: document_->DeleteSelected(true, Trash()); break;
    case kCmdBrowserRename: document_->OnRename(Trash()); break;
    case kCmdBrowserInfo:
    case kCmdContextInfo: document_->OnInfo(); break;
    case kCmdBrowserOpen:
    case kCmdContextOpen: OpenSelectedImages(); return;
    case kCmdBrowserPreferences: emit preferencesRequested(4); return;
    case kCmdFitToThumbnails: FitToThumbnails(); return;
    case kCmdPageSetup: PageSetup(); return;
    case kCmdPrint: Print(); return;
    case kCmdPrintPreview: PrintPreview(); return;
    default: return;
  }
  UpdateLayout();
  UpdateCommands();
}

QPrinter& CBrwsView::Printer() {
  // One printer and paper for the whole run, shared with the image windows.
  return ApplicationPrinter();
}

void CBrwsView::PageSetup() {
  if (!CheckDefaultPrinter()) return;
  QPrinter& printer = Printer();
  CPageSetupDlg dialog(printer.pageLayout(), ReadContactSheetMargins(settings_), LocaleUsesInches(), this);
  if (dialog.exec() != QDialog::Accepted) return;
  // Only paper size and orientation go to the shared printer. The margins belong to the contact
  // sheet and go to the settings, so the printer's own margins are not replaced by them.
  QPageLayout layout = printer.pageLayout();
  layout.setPageSize(dialog.page_layout().pageSize());
  layout.setOrientation(dialog.page_layout().orientation());
  printer.setPageLayout(layout);
  WriteContactSheetMargins(settings_, dialog.margins());
}

void CBrwsView::Print() {
  if (!CheckDefaultPrinter()) return;
  QPrinter& printer = Printer();
  QPrintDialog dialog(&printer, this);
  dialog.setOption(QAbstractPrintDialog::PrintSelection, document_->entries().GetSelectedCount() > 0);
  dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
  if (dialog.exec() != QDialog::Accepted) return;
  ContactSheetJob job;
  job.selection_only = printer.printRange() == QPrinter::Selection;
  if (printer.printRange() == QPrinter::PageRange) {
    job.first_page = printer.fromPage();
    job.last_page = printer.toPage();
  }
  // Esc in the browser stops the job between pages.
  document_->ClearCancel();
  // keyPressEvent requests a cancel even when nothing runs, so a request left from earlier had to
  // be cleared before the job could ask for it.
  job.cancelled = [this] {
    QCoreApplication::processEvents();
    return document_->cancel_requested();
  };
  emit statusText(QStringLiteral("印刷しています - ") + QString::fromStdString(document_->title()));
  window()->setEnabled(false);
  setEnabled(true);
  const Status status = PrintContactSheet(printer, *document_, ReadContactSheetMargins(settings_), job);
  window()->setEnabled(true);
  emit statusText(QString());
  if (StatusCodeOf(status) == kPrintNotStarted) ReportError(status);
}

void CBrwsView::PrintPreview() {
  if (!CheckDefaultPrinter()) return;
  QPrinter& printer = Printer();
  // "設定(&S)..." in the preview leads through the page setup and back.
  RunPrintPreview(
      this, printer,
      [this](QPrinter& target) {
        // Read on every drawing, because the page setup reached from the preview may have changed
        // them.
        const PageMargins margins = ReadContactSheetMargins(settings_);
        QPainter painter(&target);
        const int pages = ContactSheetPageCount(target, *document_, margins, false);
        for (int page = 1; page <= pages; ++page) {
          // The painter starts out on the first page, so a new page is begun before every page but
          // that one; otherwise a blank page would come first.
          if (page > 1) target.newPage();
          DrawContactSheetPage(painter, target, *document_, margins, false, page);
        }
      },
      [this] { PageSetup(); });
}

void CBrwsView::FitToThumbnails() {
  QScrollBar* bar = verticalScrollBar();
  const int bar_width = bar->isVisible() ? bar->width() : 0;
  int width = 0, height = 0;
  grid_.FitClientSize(document_->entries().size(), bar_width, &width, &height);
  // The frame keeps its borders and caption around the new client size.
  QWidget* frame = qobject_cast<QMdiSubWindow*>(parentWidget()) ? parentWidget() : this;
  // Borders and caption are whatever the frame has beyond viewport and scroll bar: a frame 500
  // wide with a viewport of 470 and a bar of 16 has 14 extra. The bar is left out here because
  // FitClientSize has already been given its width.
  const QSize extra = frame->size() - viewport()->size() - QSize(bar_width, 0);
  frame->resize(width + extra.width(), height + extra.height());
}

QMenu* CBrwsView::CreateContextMenu(QWidget* parent) {
  const BrowserEntryList& list = document_->entries();
  if (list.size() == 0 || !list.IsValidIndex(list.current())) return nullptr;
  auto* menu = new QMenu(parent);
  const std::pair<int, const char*> items[] = {{kCmdContextInfo, "情報(&I)"},
                                                {kCmdContextOpen, "QRX で開く(&O)"}};
  for (const auto& [id, text] : items) {
    QAction* action = menu->addAction(QString::fromUtf8(text));
    action->setData(id);
    connect(action, &QAction::triggered, this, [this, id = id] { RunCommand(id); });
  }
  return menu;
}

void CBrwsView::contextMenuEvent(QContextMenuEvent* event) {
  const BrowserEntryList& list = document_->entries();
  if (list.size() == 0 || !list.IsValidIndex(list.current())) return;
  const QRect cell = CellRect(list.current(), true);
  QPoint at = event->pos();
  // From the keyboard the menu opens on the current cell; with the mouse
  // only on it.
  if (event->reason() == QContextMenuEvent::Keyboard) at = cell.center();
  else if (!cell.contains(at)) return;
  // Deleted when the handler ends; with only the parent to free them, menus would pile up until
  // the view goes.
  std::unique_ptr<QMenu> menu(CreateContextMenu(this));
  if (menu) menu->exec(viewport()->mapToGlobal(at));
}

CBrwsView::~CBrwsView() {
  // Observer and callbacks go before Close, since they would work on a view already being
  // destroyed; status_text would even lay it out and handle events. After an ordinary close,
  // closeEvent has already called Close, so Close must bear a second call.
  document_->entries().SetObserver(nullptr);
  document_->status_text = nullptr;
  document_->progress = nullptr;
  // The program ends with the browser open: its album is still written.
  document_->album_error = nullptr;
  document_->Close();
}

void CBrwsView::ReloadSettings() {
  // The entry at the top stays at the top with the new cell size.
  const int first_shown = grid_.columns() > 0 ? verticalScrollBar()->value() * grid_.columns() : 0;
  int stamp = settings_.GetInt("Album", "StampSize", 80);
  if (stamp != 60 && stamp != 80 && stamp != 100 && stamp != 120) stamp = 80;
  const BrowserLook* look = LoadedLook();
  const int line_height = std::max(look ? look->small_font_height : fontMetrics().height() - 1, 1);
  grid_.SetStampSize(stamp, line_height);
  // Stored values outside 0 to 255 are clamped, since QColor would turn such a component into an
  // invalid colour.
  selection_colour_ = QColor(std::clamp(settings_.GetInt("Album", "SelectionRed", 0), 0, 255),
                             std::clamp(settings_.GetInt("Album", "SelectionGreen", 0), 0, 255),
                             std::clamp(settings_.GetInt("Album", "SelectionBlue", 255), 0, 255));
  UpdateLayout();
  // Scroll values count rows. With 5 columns and row 4 on top, entry 20 came first; with 4 columns
  // it is now in row 5. The limit keeps the view from scrolling past the last rows.
  if (grid_.columns() > 0)
    verticalScrollBar()->setValue(
        std::min(first_shown / grid_.columns(), grid_.HighestTopRow(document_->entries().size())));
}

bool CBrwsView::OpenFolder(const QString& folder) {
  if (document_->IsBusy()) return false;
  // Done before the scan, because the grid is already laid out and drawn while entries arrive.
  verticalScrollBar()->setValue(0);
  const bool opened = document_->OpenFolder(folder.toStdString());
  setWindowTitle(QString::fromStdString(document_->title()));
  UpdateLayout();
  return opened;
}

void CBrwsView::UpdateLayout() {
  const QSize client = viewport()->size();
  // The grid comes first, since the lines below read its pitch and rows. With one pitch as the
  // scroll unit the vertical bar counts rows, which ShowEntry, keyPressEvent and ReloadSettings
  // take for granted. The content width of 0 leaves nothing to scroll sideways.
  grid_.RecalcGrid(client.width(), client.height());
  SetZoomFactors(grid_.pitch_x(), grid_.pitch_y(), false);
  SetContentSize(0, grid_.RowsNeeded(document_->entries().size()), true);
  SetScrollSteps(1, 1, 1, grid_.visible_rows());
  viewport()->update();
  UpdateCommands();
}

QRect CBrwsView::CellRect(int index, bool outer) const {
  // The type needs its namespace because this method's own name hides it here. The result is in
  // viewport coordinates, moved by the scroll position.
  const imageeditor::CellRect r = grid_.GetCellRect(index, (outer ? kCellOuter : 0u) | kCellScrolled,
                                       GetScrollPixels().y());
  return QRect(r.left, r.top, r.width, r.height);
}

int CBrwsView::HitTest(QPoint client) const {
  const QPoint scroll = GetScrollPixels();
  return grid_.HitTest(client.x(), client.y(), scroll.x(), scroll.y(), document_->entries().size());
}

void CBrwsView::OpenSelectedImages() {
  QStringList paths;
  for (const std::string& path : document_->SelectedPaths()) paths.append(QString::fromStdString(path));
  if (!paths.isEmpty()) emit openImages(paths);
}

void CBrwsView::paintEvent(QPaintEvent* event) {
  QPainter painter(viewport());
  const BrowserEntryList& list = document_->entries();
  int first = 0, last = -1;
  grid_.GetVisibleRange(GetScrollPixels().y(), viewport()->height(), list.size(), &first, &last);
  for (int index = first; index <= last; ++index) {
    const QRect outer = CellRect(index, true);
    // RedrawEntry invalidates a single cell; this test keeps the others from being drawn again for
    // it.
    if (!event->region().intersects(outer)) continue;
    DrawCell(painter, index, outer);
  }
}

void CBrwsView::DrawCell(QPainter& painter, int index, const QRect& outer) {
  const BrowserEntryList& list = document_->entries();
  const CThumbnailEntry* entry = list.GetEntry(index);
  if (!entry) return;
  DrawRaisedCell(painter, outer, entry->selected ? selection_colour_ : kFaceColour);
  const int stamp = grid_.stamp_size();
  if (entry->thumbnail) {
    const QImage image = ThumbnailQImage(*entry->thumbnail);
    if (!image.isNull()) {
      int w = 0, h = 0;
      grid_.ScaledThumbnailSize(image.width(), image.height(), &w, &h);
      // Centres the image in the stamp and the stamp in the cell: with a stamp of 80 in a cell of
      // 94, an 80 by 60 image lands 8 pixels from the left and 15 from the top.
      const int x = outer.left() + (grid_.cell_width() - stamp) / 2 + (stamp - w) / 2 + 1;
      const int y = outer.top() + (stamp - h) / 2 + 5;
      painter.drawImage(QRect(x, y, w, h), image);
    }
  }
  // The name, cut to the cell, on the selection colour for the current entry.
  const QFontMetrics metrics(font());
  const QString name = QString::fromStdString(entry->file_name);
  const int room = grid_.cell_width() - 9;
  bool dots = false;
  // The length is in QString characters, not in bytes of file_name, so a Japanese name is not cut
  // in the middle of a byte sequence.
  const int keep = FitCaptionLength(metrics.horizontalAdvance(name), static_cast<int>(name.size()), room, &dots);
  const QString caption = dots ? name.left(keep) + QStringLiteral("...") : name;
  const int text_width = metrics.horizontalAdvance(caption);
  const QRect text_rect(outer.left() + grid_.cell_width() / 2 - text_width / 2, outer.top() + stamp + 5,
                        text_width, metrics.height());
  // The two marks are independent: the cell's face shows whether the entry is selected, the
  // caption's background whether it is the current one.
  painter.fillRect(text_rect, index == list.current() ? selection_colour_ : kFaceColour);
  painter.setPen(Qt::black);
  painter.drawText(text_rect, Qt::AlignLeft | Qt::AlignTop, caption);
}

void CBrwsView::resizeEvent(QResizeEvent* event) {
  CZScrollView::resizeEvent(event);
  UpdateLayout();
}

namespace {
unsigned ClickFlagsOf(Qt::KeyboardModifiers modifiers) {
  unsigned flags = 0;
  if (modifiers & Qt::ShiftModifier) flags |= kClickShift;
  if (modifiers & Qt::ControlModifier) flags |= kClickCtrl;
  return flags;
}
}  // namespace

void CBrwsView::mousePressEvent(QMouseEvent* event) {
  setFocus();
  BrowserEntryList& list = document_->entries();
  if (list.size() == 0) return;
  const int index = HitTest(event->position().toPoint());
  if (index < 0) return;
  // Set only for a press on a cell, so a movement that began in a gap does not count as a drag.
  pressed_ = true;
  list.SetPendingClick(index);
  // A press on a selected entry waits for the release, so that a multiple
  // selection can be dragged.
  if (!list.IsEntrySelected(index)) list.ApplyClick(ClickFlagsOf(event->modifiers()));
  viewport()->update();
  UpdateCommands();
}

void CBrwsView::mouseMoveEvent(QMouseEvent* event) {
  if (pressed_ && event->buttons() != Qt::NoButton)
    viewport()->setCursor(LoadedLook() ? BrowserDragCursor() : QCursor(Qt::DragMoveCursor));
  CZScrollView::mouseMoveEvent(event);
}

void CBrwsView::mouseReleaseEvent(QMouseEvent* event) {
  if (!pressed_) return;
  pressed_ = false;
  viewport()->unsetCursor();
  BrowserEntryList& list = document_->entries();
  if (list.size() == 0) return;
  const QPoint local = event->position().toPoint();
  const QPoint global = event->globalPosition().toPoint();
  // widgetAt gives the topmost widget, so a point inside the viewport's rectangle but covered by
  // another window counts as outside. Where it finds none, the rectangle alone decides.
  QWidget* under = QApplication::widgetAt(global);
  const bool here = under ? (under == viewport() || isAncestorOf(under)) && viewport()->rect().contains(local)
                          : viewport()->rect().contains(local);
  if (here) {
    const int index = HitTest(local);
    // A release in a gap or on a selected entry completes the click; one on an unselected entry
    // means the selection was dragged there, and it is moved to that place.
    if (index < 0 || list.IsEntrySelected(index)) list.ApplyClick(ClickFlagsOf(event->modifiers()));
    else document_->MoveSelectionTo(index);
    viewport()->update();
    UpdateCommands();
    return;
  }
  list.SetPendingClick(-1);
  // Dropped elsewhere in the main window's workspace: the images open.
  for (QWidget* w = parentWidget(); w; w = w->parentWidget())
    if (auto* area = qobject_cast<QMdiArea*>(w)) {
      if (area->rect().contains(area->mapFromGlobal(global))) OpenSelectedImages();
      break;
    }
}

void CBrwsView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (HitTest(event->position().toPoint()) >= 0) OpenSelectedImages();
}

void CBrwsView::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Escape:
      // Esc leaves the full-screen view and stops a running operation.
      if (auto* frame = qobject_cast<CQRXMainFrame*>(window())) frame->SetFullScreenView(false);
      // During a scan this handler runs inside the scan's own status callback, so it can only
      // leave a request for the scan to find.
      document_->RequestCancel();
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      OpenSelectedImages();
      return;
    case Qt::Key_Delete:  // as "削除(&D)": to the trash after the question
      RunCommand(kCmdBrowserDelete);
      return;
    case Qt::Key_F5:  // as "更新(&D)": against the files on disk
      RunCommand(kCmdBrowserRefresh);
      return;
    default:
      break;
  }
  static const std::pair<int, BrowserGrid::MoveKey> kMoves[] = {
      {Qt::Key_PageUp, BrowserGrid::MoveKey::kPageUp}, {Qt::Key_PageDown, BrowserGrid::MoveKey::kPageDown},
      {Qt::Key_End, BrowserGrid::MoveKey::kEnd},       {Qt::Key_Home, BrowserGrid::MoveKey::kHome},
      {Qt::Key_Left, BrowserGrid::MoveKey::kLeft},     {Qt::Key_Up, BrowserGrid::MoveKey::kUp},
      {Qt::Key_Right, BrowserGrid::MoveKey::kRight},   {Qt::Key_Down, BrowserGrid::MoveKey::kDown}};
  BrowserEntryList& list = document_->entries();
  for (const auto& [key, move] : kMoves) {
    if (event->key() != key) continue;
    const int target = grid_.MoveTarget(move, list.current(), list.size());
    if (target < 0) return;
    unsigned flags = 0;
    if (event->modifiers() & Qt::ShiftModifier) flags |= kClickShift;
    if (event->modifiers() & Qt::ControlModifier) flags |= kClickCtrl;
    // A key acts as a click on the target would, so Shift and Ctrl mean the same as with the
    // mouse.
    list.SetPendingClick(target);
    list.ApplyClick(flags);
    QScrollBar* bar = verticalScrollBar();
    // Page keys scroll by a whole view instead of just far enough: with 3 rows visible, row 4 on
    // top and 6 as the highest top row, page down gives 7, cut to 6.
    if (move == BrowserGrid::MoveKey::kPageUp || move == BrowserGrid::MoveKey::kPageDown) {
      const int step = move == BrowserGrid::MoveKey::kPageUp ? -grid_.visible_rows() : grid_.visible_rows();
      bar->setValue(std::clamp(bar->value() + step, 0, grid_.HighestTopRow(list.size())));
    } else {
      ShowEntry(target);
    }
    viewport()->update();
    UpdateCommands();
    return;
  }
  CZScrollView::keyPressEvent(event);
}

void CBrwsView::closeEvent(QCloseEvent* event) {
  // A running scan holds the window open.
  if (document_->IsBusy()) {
    event->ignore();
    return;
  }
  // album_error is still set here, so a failure on closing can be reported, which the destructor
  // no longer does.
  document_->Close();
  CZScrollView::closeEvent(event);
}

void CBrwsView::RedrawEntry(int index) { viewport()->update(CellRect(index, true)); }

void CBrwsView::ShowEntry(int index) {
  if (grid_.columns() <= 0) return;
  const int row = index / grid_.columns();
  QScrollBar* bar = verticalScrollBar();
  // Scrolls no further than needed: with 5 columns, 3 visible rows and row 2 on top, entry 27 is
  // in row 5, so row 3 comes to the top and row 5 to the bottom.
  if (row < bar->value()) bar->setValue(row);
  else if (row >= bar->value() + grid_.visible_rows()) bar->setValue(row - grid_.visible_rows() + 1);
}

QString CBrwsView::InfoText() const {
  const BrowserEntryList& list = document_->entries();
  StatusBrowser browser;
  // Held at 0 or more, because a negative count would turn into a huge unsigned number.
  browser.entries = static_cast<std::uint32_t>(std::max(list.size(), 0));
  browser.selected = static_cast<std::uint32_t>(std::max(list.GetSelectedCount(), 0));
  if (const CThumbnailEntry* current = list.GetEntry(list.current())) {
    browser.has_current = true;
    browser.current_index = static_cast<std::uint32_t>(list.current());
    browser.current_width = current->width;
    browser.current_height = current->height;
    browser.current_bits = current->bit_depth;
  }
  return QString::fromStdString(BrowserInfoText(browser));
}

void CBrwsView::SelectionChanged() {
  // One change can touch many cells, so the whole viewport is redrawn, unlike in RedrawEntry.
  viewport()->update();
  UpdateCommands();
  emit infoChanged();
}
