#include "imageeditor/qt/main_frame.h"

#include <QtCore/QByteArray>

#include <atomic>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>
#include <QtCore/QFileInfo>
#include <QtCore/QMimeData>
#include <QtCore/QUrl>
#include <QtGui/QDropEvent>
#include <QtGui/QClipboard>
#include <QtGui/QCloseEvent>
#include <QtCore/QEventLoop>
#include <QtCore/QTimer>
#include <QtGui/QImage>
#include <QtGui/QPixmap>
#include <QtGui/QShortcut>
#include <QtWidgets/QInputDialog>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QDockWidget>
#include <QtWidgets/QToolBar>

#include "imageeditor/formats/dib_ops.h"
#include "imageeditor/image_window_dialogs.h"
#include "imageeditor/paste_new_image.h"
#include "imageeditor/qrx_app_state.h"
#include "imageeditor/qrx_startup.h"
#include "imageeditor/sane_scanner.h"
#include "imageeditor/qt/capture_trigger.h"
#include "imageeditor/qt/file_open_dialog.h"
#include "imageeditor/qt/help_dialogs.h"
#include "imageeditor/qt/histogram_bar.h"
#include "imageeditor/qt/image_status_bar.h"
#include "imageeditor/qt/image_window.h"
#include "imageeditor/qt/qrx_pictures.h"
#include "imageeditor/qt/tool_bar_dialog.h"
#include "platform/qt/qt_clipboard.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"
#include "platform/qt/screen_fit.h"

using namespace imageeditor;

namespace {

// The texts of the tool bar's commands (menu text; the tool tip drops the
// accelerator).
const std::map<int, const char*>& CommandTexts() {
  static const std::map<int, const char*> texts = {
      {57600, "新規作成(&N)"},       {57601, "開く(&O)..."},
      {57603, "上書き保存(&S)"},     {57607, "印刷(&P)..."},
      {57643, "元に戻す(&U)"},       {57635, "切り取り(&T)"},
      {57634, "ｺﾋﾟｰ(&C)"},           {33208, "新規画像(&N)"},
      {33258, "全画面表示(&P)"},     {32771, "等倍表示(&1)"},
      {32940, "ﾂｰﾙ ﾊﾟﾚｯﾄ(&L)"},      {32941, "ｽﾀｲﾙ ﾊﾞｰ(&E)"},
      {32942, "ｶﾗｰ ﾊﾟﾚｯﾄ(&C)"},      {32822, "ﾋｽﾄｸﾞﾗﾑ ｳｲﾝﾄﾞｳ(&H)"},
      {57669, "ﾍﾙﾌﾟ(&H)"},           {32877, "TWAIN 対応機器からの入力(&Q)..."},
      {57664, "ﾊﾞｰｼﾞｮﾝ情報(&A)..."}, {32839, "明るさ/ｺﾝﾄﾗｽﾄ(&B)..."},
      {32843, "&RGBｶﾗｰ..."},         {32844, "ｶﾞﾝﾏ補正(&G)..."},
      {32816, "全画面編集(&U)"},     {32808, "参照(&B)..."},
      {32810, "一括変換(&T)..."},    {33242, "画像情報(&M)..."},
      {33204, "選択範囲のｸﾘｱ(&N)"},  {32818, "新しい選択範囲(&S)"},
      {33202, "設定(&S)..."},        {33203, "開始(&T)"},           {33260, "背景色を透過色として(&T)"},
      {33254, "ﾜﾝﾎﾟｲﾝﾄ(&T)..."},      {59392, "ﾂｰﾙﾊﾞｰ(&T)"},         {59393, "ｽﾃｰﾀｽ ﾊﾞｰ(&S)"},
      {33250, "ﾂｰﾙﾊﾞｰの変更(&C)..."}, {33251, "ﾊﾞｰのﾘｾｯﾄ(&R)"},
  };
  return texts;
}

QByteArray IdsToBytes(const std::vector<int>& ids) {
  QByteArray bytes;
  for (int id : ids) {
    const auto value = static_cast<quint32>(id);
    for (int i = 0; i < 4; ++i) bytes.append(static_cast<char>((value >> (8 * i)) & 0xFF));
  }
  return bytes;
}

std::vector<int> BytesToIds(const std::vector<std::uint8_t>& bytes) {
  std::vector<int> ids;
  for (std::size_t at = 0; at + 4 <= bytes.size(); at += 4)
    ids.push_back(static_cast<int>(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
                                   static_cast<std::uint32_t>(bytes[at + 3]) << 24));
  return ids;
}

bool OnAnyScreen(const QRect& rect) {
  for (QScreen* screen : QGuiApplication::screens())
    if (screen->availableGeometry().intersects(rect)) return true;
  return false;
}

// A picture as a 24-bit image; 103 for a null picture.
Status ImageToDib(const QImage& source, HDIB* out) {
  if (source.isNull()) return kUnknownFormat;
  const QImage picture = source.convertToFormat(QImage::Format_RGB888);
  platform::image::Raster raster;
  raster.width = static_cast<std::uint32_t>(picture.width());
  raster.height = static_cast<std::uint32_t>(picture.height());
  raster.layout = platform::image::PixelLayout::kRgb;
  raster.pixels.resize(raster.row_bytes() * raster.height);
  for (std::uint32_t y = 0; y < raster.height; ++y)
    std::memcpy(raster.row(y), picture.constScanLine(static_cast<int>(y)), raster.row_bytes());
  HDIB alpha;
  return RasterToDib(raster, out, &alpha);
}

}  // namespace

CQRXMainFrame::CQRXMainFrame(QrxAppState* app, QWidget* parent)
    : QMainWindow(parent),
      app_(app),
      profile_(app ? app->settings : &platform::AppProfile()),
      mdi_area_(new QMdiArea(this)),
      tool_bar_(new QToolBar(QStringLiteral("標準"), this)),
      status_bar_(new CImageStatusBar(this)),
      histogram_(new CHistogramBar(*profile_, this)) {
  setWindowTitle(QStringLiteral("QRX"));
  setCentralWidget(mdi_area_);
  setAcceptDrops(true);
  setStatusBar(status_bar_);
  tool_bar_->setObjectName(QString::number(kToolBarId));
  tool_bar_->setIconSize(QSize(16, 16));
  tool_bar_->setToolButtonStyle(Qt::ToolButtonIconOnly);
  addToolBar(Qt::TopToolBarArea, tool_bar_);
  addDockWidget(Qt::RightDockWidgetArea, histogram_);
  histogram_->setFloating(true);
  histogram_->hide();
  BuildCommands();
  // The enabling of the commands follows the documents as an idle pass
  // does; the tool bar's buttons show it between keys.
  qApp->installEventFilter(this);
  auto* refresh = new QTimer(this);
  refresh->setInterval(200);
  connect(refresh, &QTimer::timeout, this, &CQRXMainFrame::RefreshCommands);
  refresh->start();
  connect(mdi_area_, &QMdiArea::subWindowActivated, this, &CQRXMainFrame::RefreshCommands,
          Qt::QueuedConnection);
  SetToolBarButtons({kDefaultToolBar.begin(), kDefaultToolBar.end()});
  QMenu* capture = menuBar()->addMenu(QStringLiteral("ｷｬﾌﾟﾁｬ(&C)"));
  capture->setObjectName(QStringLiteral("capture"));
  capture->addAction(command(kCmdCaptureSettings));
  capture->addAction(command(kCmdCapture));
  // The first size, within a small or scaled screen with the frame.
  platform::ResizeWithinScreen(this, QSize(1024, 768));
}

CQRXMainFrame::~CQRXMainFrame() {
  // The image windows close after this body, when the commands are gone:
  // the area's activation signals must no longer reach them, nor the
  // handlers the program connected for the frame's bars.
  disconnect(mdi_area_, nullptr, nullptr, nullptr);
  // Nor do the keys pressed meanwhile ask them.
  qApp->removeEventFilter(this);
}

QAction* CQRXMainFrame::command(int id) const {
  const auto found = commands_.find(id);
  return found == commands_.end() ? nullptr : found->second;
}

QAction* CQRXMainFrame::EnsureCommand(int id, const QString& text) {
  if (QAction* existing = command(id)) return existing;
  auto* action = new QAction(text, this);
  action->setData(id);
  action->setEnabled(false);  // until a handler is set
  commands_[id] = action;
  return action;
}

void CQRXMainFrame::SetCommand(int id, std::function<void()> run, std::function<bool()> enabled,
                               std::function<bool()> checked) {
  QAction* action = EnsureCommand(id, QString());
  action->setCheckable(static_cast<bool>(checked));
  action->setEnabled(enabled ? enabled() : true);
  if (checked) action->setChecked(checked());
  handled_.insert(id);
  connect(action, &QAction::triggered, this, [this, run = std::move(run)] {
    run();
    // The command may have changed what the others depend on.
    RefreshCommands();
  });
  if (enabled || checked) command_states_[id] = {std::move(enabled), std::move(checked)};
}

void CQRXMainFrame::RetitleFrame() {
  QString title = QStringLiteral("QRX");
  if (QMdiSubWindow* active = mdi_area_->activeSubWindow()) {
    QString name;
    if (auto* image = qobject_cast<CQRXImageWindow*>(active->widget()))
      name = QString::fromStdString(image->document().title);
    else if (active->widget())
      name = active->widget()->windowTitle();
    if (!name.isEmpty()) title += QStringLiteral(" - ") + name;
  }
  if (title != windowTitle()) setWindowTitle(title);
}

void CQRXMainFrame::RefreshCommands() {
  // A save under another name renames the document between activations.
  RetitleFrame();
  for (const auto& [id, state] : command_states_) {
    QAction* action = command(id);
    if (!action) continue;
    if (state.enabled) action->setEnabled(state.enabled());
    if (state.checked) action->setChecked(state.checked());
  }
  for (const auto& refresh : extra_refreshes_) refresh();
}

bool CQRXMainFrame::HasHandler(int id) const { return handled_.count(id) != 0; }

void CQRXMainFrame::BuildCommands() {
  for (const auto& [id, text] : CommandTexts()) {
    auto* action = new QAction(ButtonPicture(id), QString::fromUtf8(text), this);
    action->setData(id);
    action->setEnabled(false);  // enabled below once a handler exists
    commands_[id] = action;
  }
  const auto handle = [this](int id, auto slot, bool checkable = false) {
    QAction* action = commands_[id];
    handled_.insert(id);
    action->setEnabled(true);
    action->setCheckable(checkable);
    connect(action, &QAction::triggered, this, slot);
  };
  handle(kCmdFileNew, [this] {
    if (new_image_) new_image_();
  });
  handle(kCmdFullScreenView, [this] { SetFullScreenView(!full_screen_view_); }, true);
  handle(kCmdFullScreenEdit, [this] { SetFullScreenEdit(!full_screen_edit_); }, true);
  handle(kCmdHistogram, [this] {
    histogram_->setVisible(!histogram_->isVisible());
    // A window left off the screen comes back to its corner.
    if (histogram_->isVisible() && (histogram_->x() < -200 || histogram_->y() < -150))
      histogram_->move(0, 0);
  }, true);
  handle(kCmdToolBar, [this] { tool_bar_->setVisible(!tool_bar_->isVisible()); }, true);
  handle(kCmdStatusBar, [this] { status_bar_->setVisible(!status_bar_->isVisible()); }, true);
  // Their check marks say whether the bar shows (a checkable item turns
  // its own mark over when clicked, before the bar has changed).
  command_states_[kCmdToolBar] = {{}, [this] { return !tool_bar_->isHidden(); }};
  command_states_[kCmdStatusBar] = {{}, [this] { return !status_bar_->isHidden(); }};
  handle(kCmdCustomiseToolBar, [this] { CustomiseToolBar(); });
  handle(kCmdBarReset, [this] { ResetBars(); });
  handle(kCmdPasteAsNewImage, [this] { PasteAsNewImage(); });
  handle(kCmdAcquire, [this] { AcquireFromScanner(); });
  handle(kCmdFileOpen, [this] {
    if (!app_) return;
    CFileOpenDlg dialog(*app_->registry, *profile_, this);
    dialog.exec();
    if (dialog.browse()) {
      if (open_folder_) open_folder_(dialog.directory().absolutePath().toStdString());
      return;
    }
    const int entry = dialog.TakeResult();
    if (entry < 0) return;
    app_->open_format_index = entry;
    if (open_file_) open_file_(dialog.chosen_path().toStdString());
  });
  handle(kCmdAbout, [this] {
    CAboutBoxDlg about(app_ ? app_->screen_depth : 24, this);
    about.exec();
  });
  handle(kCmdTipOfTheDay, [this] {
    const std::string folder = QCoreApplication::applicationDirPath().toStdString();
    CTipOfTheDayDlg tips(*profile_, folder + "/tips.txt", this);
    tips.exec();
  });
  handle(kCmdCapture, [this] { StartScreenCapture(); });
  // The capture settings; their start button captures at once.
  handle(kCmdCaptureSettings, [this] {
    if (EditCaptureSettings(*profile_) == CCaptureSettingsDlg::kStart) StartScreenCapture();
  });
  connect(this, &CQRXMainFrame::captureFinished, this, [](unsigned status) {
    if (Failed(status)) ReportError(status);
  });
  const auto clipboard_changed = [this] {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    commands_[kCmdPasteAsNewImage]->setEnabled(platform::HasPicture(data));
  };
  connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, clipboard_changed);
  clipboard_changed();
  connect(histogram_, &QDockWidget::visibilityChanged, this,
          [this](bool visible) { commands_[kCmdHistogram]->setChecked(visible); });
  // Closing the image shown full-screen ends the view.
  connect(mdi_area_, &QMdiArea::subWindowActivated, this, [this] {
    if (full_screen_view_ && child_was_shown_ &&
        (!child_before_full_screen_ || !mdi_area_->subWindowList().contains(child_before_full_screen_.data())))
      SetFullScreenView(false);
  });
  // Full-screen view needs an active image.
  connect(mdi_area_, &QMdiArea::subWindowActivated, this, [this] {
    commands_[kCmdFullScreenView]->setEnabled(!full_screen_edit_ && active_image_ &&
                                              active_image_());
  });
}

bool CQRXMainFrame::eventFilter(QObject* watched, QEvent* event) {
  // Every key press is first offered as a shortcut override (to the focused
  // window and widget, or straight to the widget a key is sent to, and on
  // to its parents) before the keys of the commands are matched; a disabled
  // action's key matches nothing, so the enabling is set at each offer. The
  // few offers of a key cost what a pass of the timer costs.
  if (event->type() == QEvent::ShortcutOverride) RefreshCommands();
  // A tool bar button pressed before the timer's next pass, as a key is,
  // is enabled before it takes the press (a disabled button drops it).
  if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType() &&
      tool_bar_->isAncestorOf(static_cast<QWidget*>(watched)))
    RefreshCommands();
  return QMainWindow::eventFilter(watched, event);
}

void CQRXMainFrame::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  // A floating bar (the histogram) was mapped before the frame: the window
  // manager stacks the frame, mapped later, over it, and keeps it there
  // until the bar is raised once. The frame's activation is the moment the
  // frame is on screen; raising a bar above its own frame takes no focus.
  if (event->type() != QEvent::ActivationChange || !isActiveWindow()) return;
  for (QDockWidget* dock : findChildren<QDockWidget*>(Qt::FindDirectChildrenOnly))
    if (dock->isFloating() && dock->isVisible()) dock->raise();
}

void CQRXMainFrame::SetToolBarButtons(const std::vector<int>& ids) {
  tool_bar_->clear();
  tool_bar_ids_ = ids;
  for (int id : ids) {
    if (id == 0) {
      tool_bar_->addSeparator();
      continue;
    }
    if (QAction* action = command(id)) tool_bar_->addAction(action);
  }
}

namespace {
// The stored show states of the frame ("Frame", "ShowCmd").
constexpr int kShowNormal = 1;
constexpr int kShowMaximised = 3;
}  // namespace

void CQRXMainFrame::RestoreBarLayout(bool allow) {
  if (bar_state_loaded_ || !allow) return;
  const int right = profile_->GetInt("Frame", "Right", -1);
  // The first run floats the histogram near the top left; later runs let the
  // saved layout decide where it is and whether it shows.
  histogram_->setFloating(true);
  if (right <= 0) {
    histogram_->move(150, 240);
    histogram_->show();
  } else {
    histogram_->move(-500, -500);
    const int left = profile_->GetInt("Frame", "Left", 0);
    const int top = profile_->GetInt("Frame", "Top", 0);
    const int bottom = profile_->GetInt("Frame", "Bottom", top + 600);
    // A place on no screen (a monitor since removed), or one that leaves
    // the title bar above the screen or the frame larger than it, comes
    // back whole on the screen.
    if (right > left && bottom > top) platform::RestoreKeptGeometry(this, QRect(left, top, right - left, bottom - top));
    // The frame opens in the show state it was left in.
    if (profile_->GetInt("Frame", "ShowCmd", kShowNormal) == kShowMaximised)
      setWindowState(windowState() | Qt::WindowMaximized);
  }
  if (auto saved = profile_->GetBinary("Frame", "ToolBarState")) {
    restoreState(QByteArray(reinterpret_cast<const char*>(saved->data()),
                            static_cast<int>(saved->size())));
    platform::KeepFloatingToolBarsOnScreen(this);
  }
  if (auto arrangement = profile_->store().GetBinary(
          profile_->application_key() + "\\TBState", "CustomTBState")) {
    ToolBarArrangement restored;
    if (restored.Restore(BytesToIds(*arrangement))) SetToolBarButtons(restored.ids());
  }
  // A window that the saved layout leaves off every screen is brought back.
  if (histogram_->isFloating() && !OnAnyScreen(histogram_->frameGeometry()))
    histogram_->move(150, 240);
  bar_state_loaded_ = true;
}

void CQRXMainFrame::SaveBarLayout() {
  if (!bar_state_loaded_) return;
  const QByteArray state = saveState();
  profile_->WriteBinary("Frame", "ToolBarState",
                        std::vector<std::uint8_t>(state.begin(), state.end()));
  const QByteArray ids = IdsToBytes(tool_bar_ids_);
  profile_->store().SetValue(
      profile_->application_key() + "\\TBState", "CustomTBState",
      platform::SettingValue::OfBinary(std::vector<std::uint8_t>(ids.begin(), ids.end())));
  // The placement: the show state and the normal, restored rectangle; a
  // maximised frame keeps the rectangle it goes back to, not the screen's.
  const bool maximised = isMaximized();
  const QRect frame = maximised || isFullScreen() ? normalGeometry() : geometry();
  if (frame.isValid()) {
    profile_->WriteInt("Frame", "Left", frame.left());
    profile_->WriteInt("Frame", "Top", frame.top());
    profile_->WriteInt("Frame", "Right", frame.right() + 1);
    profile_->WriteInt("Frame", "Bottom", frame.bottom() + 1);
  }
  profile_->WriteInt("Frame", "ShowCmd", maximised ? kShowMaximised : kShowNormal);
}

void CQRXMainFrame::HideBarsForFullScreen(bool only_status) {
  bars_before_full_screen_.clear();
  QList<QWidget*> bars = {status_bar_};
  // Every bar of the frame: the tool bar, the tool palette and the style
  // bar dock as tool bars, the colour palette and the histogram as docks.
  if (!only_status) {
    for (QToolBar* bar : findChildren<QToolBar*>(Qt::FindDirectChildrenOnly)) bars << bar;
    for (QDockWidget* dock : findChildren<QDockWidget*>(Qt::FindDirectChildrenOnly)) bars << dock;
  }
  for (QWidget* bar : bars) {
    bars_before_full_screen_[bar] = !bar->isHidden();
    bar->hide();
  }
  state_before_full_screen_ = windowState();
  geometry_before_full_screen_ = geometry();
}

void CQRXMainFrame::RestoreBarsAfterFullScreen() {
  setWindowState(state_before_full_screen_);
  if (!(state_before_full_screen_ & (Qt::WindowMaximized | Qt::WindowFullScreen))) {
    showNormal();
    setGeometry(geometry_before_full_screen_);
  } else {
    show();
  }
  for (const auto& [bar, visible] : bars_before_full_screen_)
    if (bar) bar->setVisible(visible);
  bars_before_full_screen_.clear();
}

void CQRXMainFrame::SetFullScreenView(bool on) {
  if (on == full_screen_view_ || (on && full_screen_edit_)) return;
  QMdiSubWindow* child = mdi_area_->currentSubWindow();
  if (on) {
    if (!active_image_ || !active_image_()) return;  // nothing to show
    full_screen_view_ = true;
    HideBarsForFullScreen(false);
    // The image fills the screen: its window maximised in a frame without
    // borders over the whole screen, the menu bar folded to nothing (its
    // keys still work).
    child_before_full_screen_ = child;
    child_was_maximised_ = child && child->isMaximized();
    child_was_shown_ = child != nullptr;
    if (child) child->showMaximized();
    // A frame drawn around the window tells that a window manager manages
    // it: that one gives a full-screen window the screen, and a geometry
    // asked for afterwards takes the window out of full screen again (the
    // caption comes back and the bottom rows fall below the screen).
    const bool managed = frameGeometry() != geometry();
    menuBar()->setFixedHeight(0);
    showFullScreen();
    // Without a window manager nobody else gives the window the screen.
    if (!managed)
      if (QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen())
        setGeometry(screen->geometry());
    if (child && child->widget()) child->widget()->setFocus();
  } else {
    full_screen_view_ = false;
    menuBar()->setMinimumHeight(0);
    menuBar()->setMaximumHeight(QWIDGETSIZE_MAX);
    RestoreBarsAfterFullScreen();
    if (child_before_full_screen_ && !child_was_maximised_) child_before_full_screen_->showNormal();
    child_before_full_screen_ = nullptr;
    if (QMdiSubWindow* active = mdi_area_->currentSubWindow(); active && active->widget())
      active->widget()->setFocus();
  }
  commands_[kCmdFullScreenView]->setChecked(full_screen_view_);
  emit fullScreenViewChanged(full_screen_view_);
}

void CQRXMainFrame::SetFullScreenEdit(bool on) {
  if (on == full_screen_edit_ || (on && full_screen_view_)) return;
  if (on) {
    full_screen_edit_ = true;
    HideBarsForFullScreen(true);
    showFullScreen();
  } else {
    full_screen_edit_ = false;
    RestoreBarsAfterFullScreen();
  }
  commands_[kCmdFullScreenEdit]->setChecked(full_screen_edit_);
}

namespace {

// The local files and folders of a drag; none when anything else is in it.
QStringList DroppedPaths(const QMimeData* data) {
  QStringList paths;
  if (data == nullptr || !data->hasUrls()) return paths;
  for (const QUrl& url : data->urls()) {
    if (!url.isLocalFile()) return {};
    paths << url.toLocalFile();
  }
  return paths;
}

}  // namespace

void CQRXMainFrame::dragEnterEvent(QDragEnterEvent* event) {
  if (DroppedPaths(event->mimeData()).isEmpty() || !open_file_) event->ignore();
  else event->acceptProposedAction();
}

void CQRXMainFrame::dragMoveEvent(QDragMoveEvent* event) {
  if (DroppedPaths(event->mimeData()).isEmpty() || !open_file_) event->ignore();
  else event->acceptProposedAction();
}

void CQRXMainFrame::dropEvent(QDropEvent* event) {
  const QStringList paths = DroppedPaths(event->mimeData());
  if (paths.isEmpty() || !open_file_) {
    event->ignore();
    return;
  }
  event->acceptProposedAction();
  // The drop ends first: a refusal's message must not hold the program
  // that dragged the files until it is answered.
  QTimer::singleShot(0, this, [this, paths] {
    for (const QString& path : paths) {
      if (QFileInfo(path).isDir()) {
        if (open_folder_) open_folder_(path.toStdString());
      } else if (open_file_) {
        open_file_(path.toStdString());
      }
    }
  });
}

void CQRXMainFrame::ResetBars() {
  tool_bar_->show();
  histogram_->show();
  const QRect screen = QGuiApplication::primaryScreen()
                           ? QGuiApplication::primaryScreen()->availableGeometry()
                           : QRect(0, 0, 1024, 768);
  if (histogram_->isFloating()) histogram_->move(screen.center());
}

void CQRXMainFrame::CustomiseToolBar() {
  CToolBarDialog dialog(tool_bar_ids_, CommandTexts(), this);
  if (dialog.exec() == QDialog::Accepted) SetToolBarButtons(dialog.ids());
}

void CQRXMainFrame::PasteAsNewImage() {
  if (!app_) return;
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  if (!platform::HasPicture(data)) return;
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  // The picture as it was copied: a picture of 256 colours stays one, with
  // its colour table and its resolution.
  HDIB dib, image;
  Status status = app_->services.read_clipboard_picture
                      ? app_->services.read_clipboard_picture(&dib)
                      : kMissingLibrary;
  if (!Failed(status)) {
    const QByteArray mask_bytes = data->data(QString::fromUtf8(kSelectionMaskFormat));
    const HDIB mask(std::vector<std::uint8_t>(mask_bytes.begin(), mask_bytes.end()));
    status = MakePastedImage(std::move(dib), mask_bytes.isEmpty() ? nullptr : &mask,
                             app_->colours.background, &image);
  }
  QGuiApplication::restoreOverrideCursor();
  if (Failed(status)) {
    ReportError(status);
    return;
  }
  app_->pending.Put(std::move(image));
  if (new_image_) new_image_();
}

void CQRXMainFrame::AcquireFromScanner() {
  if (!app_) return;
  auto scanner = std::make_shared<SaneScanner>();
  if (!scanner->available()) {
    ReportError(kMissingLibrary);
    return;
  }
  const std::vector<ScannerDevice> devices = scanner->Devices();
  if (devices.empty()) {
    ReportError(kCannotOpen);
    return;
  }
  QStringList names;
  for (const ScannerDevice& device : devices)
    names << QString::fromStdString(device.vendor + " " + device.model + " (" + device.name + ")");
  bool chosen = devices.size() == 1;
  int index = 0;
  if (!chosen) {
    const QString item = QInputDialog::getItem(this, QStringLiteral("ｽｷｬﾅの選択"),
                                               QStringLiteral("ｽｷｬﾅ(&S):"), names, 0, false,
                                               &chosen);
    index = static_cast<int>(names.indexOf(item));
  }
  if (!chosen || index < 0) return;
  // The scan runs on its own thread; the progress line's Esc sets the flag.
  auto cancel = std::make_shared<std::atomic<bool>>(false);
  auto result = std::make_shared<HDIB>();
  auto status = std::make_shared<Status>(kOk);
  status_bar_->ShowProgressPane(QStringLiteral("ｽｷｬﾝしています"));
  QEventLoop loop;
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  connect(escape, &QShortcut::activated, this, [cancel] { *cancel = true; });
  std::thread worker([&, scanner, cancel, result, status, device = devices[index].name] {
    *status = scanner->Acquire(device, *cancel, result.get());
    QMetaObject::invokeMethod(&loop, "quit", Qt::QueuedConnection);
  });
  loop.exec();
  worker.join();
  delete escape;
  status_bar_->ShowDocumentPanes(std::nullopt, false);
  if (Failed(*status)) {
    if (StatusCodeOf(*status) != kCancelled) ReportError(*status);
    return;
  }
  app_->pending.Put(std::move(*result));
  if (new_image_) new_image_();
}

bool CQRXMainFrame::StartScreenCapture() {
  const CaptureSettings settings = ReadCaptureSettings(*profile_);
  if (settings.activation == 0 || settings.activation == 1) {
    if (!capture_trigger_) {
      capture_trigger_ = new CaptureTrigger(this);
      connect(capture_trigger_, &CaptureTrigger::triggered, this, [this] { CaptureScreenNow(); });
    }
    const bool armed = settings.activation == 0
                           ? capture_trigger_->ArmHotKey(settings.key, settings.ctrl, settings.alt, settings.shift)
                           : capture_trigger_->ArmRightClick();
    if (!armed) {
      platform::UserServices().MessageBox(
          "ﾎｯﾄｷｰと右ｸﾘｯｸによるｷｬﾌﾟﾁｬはこの環境では使えません。遅延によるｷｬﾌﾟﾁｬを使ってください。",
          "", platform::kMbOk | platform::kMbIconExclamation);
      return settings.multiple_captures;
    }
    showMinimized();
    return settings.multiple_captures;
  }
  showMinimized();
  QTimer::singleShot(settings.seconds * 1000, this, [this] { CaptureScreenNow(); });
  return settings.multiple_captures;
}

void CQRXMainFrame::CaptureScreenNow() {
  QScreen* screen = QGuiApplication::primaryScreen();
  const QPixmap grabbed = screen ? screen->grabWindow(0) : QPixmap();
  showNormal();
  if (grabbed.isNull()) {
    emit captureFinished(kCannotOpen);
    return;
  }
  const QImage picture = grabbed.toImage().convertToFormat(QImage::Format_RGB888);
  HDIB image;
  const Status status = ImageToDib(picture, &image);
  if (!Failed(status) && app_) {
    app_->pending.Put(std::move(image));
    if (new_image_) new_image_();
  }
  emit captureFinished(status);
}

void CQRXMainFrame::closeEvent(QCloseEvent* event) {
  if (busy_query_ && busy_query_()) {
    platform::ErrorBeep();
    event->ignore();
    return;
  }
  // Every modified image is asked about before any window closes: a Cancel
  // (or a save that failed) keeps every image and the main window, even
  // those already answered No.
  std::vector<CQRXImageWindow*> windows;
  for (QMdiSubWindow* sub : mdi_area_->subWindowList(QMdiArea::CreationOrder))
    if (auto* window = qobject_cast<CQRXImageWindow*>(sub->widget())) windows.push_back(window);
  for (CQRXImageWindow* window : windows) {
    if (!window->document().SaveModified()) {
      event->ignore();
      return;
    }
  }
  for (CQRXImageWindow* window : windows) {
    if (!window->CloseAnswered()) {
      event->ignore();
      return;
    }
  }
  if (full_screen_edit_)
    SetFullScreenEdit(false);
  else if (full_screen_view_)
    SetFullScreenView(false);
  if (app_) {
    const DrawColours& c = app_->colours;
    profile_->WriteInt("Palette", "ForegroundRed", c.foreground.red);
    profile_->WriteInt("Palette", "ForegroundGreen", c.foreground.green);
    profile_->WriteInt("Palette", "ForegroundBlue", c.foreground.blue);
    profile_->WriteInt("Palette", "BackgroundRed", c.background.red);
    profile_->WriteInt("Palette", "BackgroundGreen", c.background.green);
    profile_->WriteInt("Palette", "BackgroundBlue", c.background.blue);
  }
  SaveBarLayout();
  QMainWindow::closeEvent(event);
}
