#include "app/qt/automation_service.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusConnectionInterface>
#include <QtDBus/QDBusContext>
#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusObjectPath>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <map>
#include <memory>
#include <vector>

#include "app/orvane_app.h"
#include "app/qt/drawing_window.h"
#include "app/qt/main_window.h"
#include "command/input_request.h"
#include "document/orvane_doc.h"
#include "fileio/document_file.h"
#include "fileio/drawing_documents.h"
#include "fileio/file_formats.h"
#include "fileio/save_commands.h"
#include "platform/cp932.h"
#include "platform/messages.h"
#include "platform/paths.h"
#include "platform/unattended_user_services.h"
#include "platform/user_services.h"
#include "ui/dialog_pump.h"
#include "ui/modal_dialog.h"
#include "view/qt/drawing_view.h"
#include "view/qt/drawing_view_input.h"

namespace {

constexpr char kServiceName[] = "ORVANE.Application";
constexpr char kApplicationPath[] = "/ORVANE/Application";
constexpr char kDrawingPathPrefix[] = "/ORVANE/Drawing/";
constexpr char kVersion[] = "VELMOR for Windows 2.0 β0.6";
constexpr int kIdAppExit = 57665;
constexpr int kIdViewHome = 32774;
constexpr int kPickPointPrompt = 46182;  // "点を指示"
// The longest text a drawing's text takes from a client, in CP932 bytes.
constexpr std::size_t kMaxClientTextBytes = 1023;

QString Q(std::string_view utf8) { return QString::fromUtf8(utf8.data(), static_cast<int>(utf8.size())); }

// Messages that would open a box while a client waits are collected
// instead, so a call never waits on a dialog.
class CollectedMessages : public platform::UserServiceSink {
 public:
  int MessageBox(std::string_view text, std::string_view, unsigned style) override {
    if (!texts.isEmpty()) texts += '\n';
    texts += Q(text);
    // The default button: the first of the style's set.
    switch (style & platform::kMbButtonMask) {
      case platform::kMbYesNo:
      case platform::kMbYesNoCancel:
        return platform::kIdYes;
      case platform::kMbRetryCancel:
        return platform::kIdRetry;
      case platform::kMbAbortRetryIgnore:
        return platform::kIdAbort;
      default:
        return platform::kIdOk;
    }
  }
  void Beep(unsigned) override {}
  void SetStatusText(std::string_view) override {}
  void SetPromptText(std::string_view) override {}
  QString texts;
};

// A client's call runs with nobody to answer: its messages are collected,
// and no dialog waits (the sheets that set how a file is read or written
// are taken as they start, any other dialog is cancelled).
class CollectMessages {
 public:
  CollectMessages() : previous_(&platform::UserServices()) { platform::SetUserServices(&sink_); }
  ~CollectMessages() { platform::SetUserServices(previous_); }
  QString texts() const { return sink_.texts; }

 private:
  platform::UserServiceSink* previous_;
  CollectedMessages sink_;
  ui::NobodyToAnswer nobody_;
};

// A view (of `doc`, or of any drawing when null) draws its picture in one
// go or builds the tree it paints: either lets calls in while it runs, and
// holds its view and drawing until it ends.
bool PictureInWork(CMainFrame* frame, const document::COrvaneDoc* doc) {
  if (!frame) return false;
  for (QMdiSubWindow* window : frame->mdi_area()->subWindowList()) {
    auto* view = qobject_cast<view::DrawingView*>(window->widget());
    if (view && (!doc || view->input().Document() == doc) && view->IsPictureInWork()) return true;
  }
  return false;
}

// A drawing (`doc`, or any when null) is being rendered: ray traced in a
// window of its own, or drawn in one go as above. Closing it would end the
// rendering and throw its picture away, which a person is asked about
// first.
bool RenderingInWork(CMainFrame* frame, const document::COrvaneDoc* doc) {
  if (!frame) return false;
  if (PictureInWork(frame, doc)) return true;
  for (const auto& drawing : frame->documents().drawings())
    if (drawing && drawing->doc && (!doc || drawing->doc.get() == doc) && drawing->doc->HasActiveRayTraceView())
      return true;
  return false;
}

// A progress window that turns the main window off instead of being modal
// (DWG and DXF reading and writing, the clearing of doubled figures): its
// operation goes over the drawings' records in place and lets calls in
// between them, so a drawing closed or changed then is taken from under
// it, what is added misses the file it writes, and a save writes the
// drawing half done. An open may run such an operation of its own, whose
// window turns the main window on again when it ends, under the first.
bool MainWindowHeld(const CMainFrame* frame) { return frame && !frame->isEnabled(); }

// A long operation's progress window, modal (the shadow and hidden-line
// calculations) or holding the main window, a calculation that lets the
// events run without a window (the shadow chart of a few buildings), or a
// dialog waiting for its answer holds the program in a loop of its own,
// which lets calls in: the program cannot close or wait for a pick under
// it. The client is told instead.
bool LongOperationRunning(const CMainFrame* frame) {
  return QApplication::activeModalWidget() != nullptr || MainWindowHeld(frame) || ui::PumpingEvents();
}

const QString kBusy = QStringLiteral("the program is busy with a long operation; try again when its window has closed");

}  // namespace

class AutomationService;

// One drawing reached by a client.
class AutomationDrawing : public QObject, protected QDBusContext {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "ORVANE.Drawing")

 public:
  AutomationDrawing(AutomationService* service, document::COrvaneDoc* doc)
      : service_(service), doc_(doc) {}
  // The drawing has closed: the object answers that it is no longer open,
  // also once another drawing stands where it stood in memory.
  void Forget() { doc_ = nullptr; }

 public slots:
  bool ShowWindow();
  bool GCIN(double x, double y, double& x_out, double& y_out);
  void Close();
  void Save();
  int SetText(const QString& text, double x, double y);
  int SetLine(double x1, double y1, double x2, double y2);
  void Home();
  void Redraw();

 private:
  // The drawing while it is open; otherwise the call gets an error.
  document::COrvaneDoc* Drawing();
  // A client's coordinates are refused as typed input refuses them: NaN and
  // infinities would be stored and leave the view with nothing to fit.
  static bool Finite(std::initializer_list<double> values) {
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
  }
  int RefuseNumbers() {
    sendErrorReply(QDBusError::InvalidArgs, QStringLiteral("a coordinate is not a finite number"));
    return -1;
  }
  // A close, a save or an edit is refused while a long operation holds the
  // main window: the client is told it is busy.
  bool RefuseWhileHeld();
  view::DrawingView* MainView(QMdiSubWindow** window = nullptr);

  AutomationService* service_;
  document::COrvaneDoc* doc_;
};

class AutomationService : public QObject, protected QDBusContext {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "ORVANE.Application")
  Q_PROPERTY(QString Version READ Version)
  Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)

 public:
  AutomationService(COrvaneApp* app, CMainFrame* frame) : app_(app), frame_(frame) {
    if (frame) connect(frame, &CMainFrame::drawingClosed, this, &AutomationService::Forget);
  }
  ~AutomationService() override;

  bool Register();
  QString Version() const { return Q(kVersion); }
  bool Visible() const { return true; }
  void SetVisible(bool visible);

  COrvaneApp* app() const { return app_; }
  CMainFrame* frame() const { return frame_; }
  // Whether a drawing is still open in the program.
  bool IsOpen(const document::COrvaneDoc* doc) const;
  void ShowFrame();

 public slots:
  bool Quit();
  QDBusObjectPath Add();
  QDBusObjectPath Open(const QString& path);

 private:
  QDBusObjectPath PathFor(document::COrvaneDoc* doc);
  void Forget(const document::COrvaneDoc* doc);
  void FinishQuit();

  COrvaneApp* app_;
  QPointer<CMainFrame> frame_;
  int last_visible_ = 0;
  int next_id_ = 1;
  std::map<const document::COrvaneDoc*, std::pair<int, std::unique_ptr<AutomationDrawing>>> drawings_;
  // The objects of closed drawings, kept at their paths (a call of their
  // own may still run) and answering that their drawing is closed.
  std::vector<std::unique_ptr<AutomationDrawing>> closed_;
};

// --- The application object.

AutomationService::~AutomationService() {
  QDBusConnection bus = QDBusConnection::sessionBus();
  for (int id = 1; id < next_id_; ++id) bus.unregisterObject(Q(kDrawingPathPrefix) + QString::number(id));
  bus.unregisterObject(Q(kApplicationPath));
  bus.unregisterService(Q(kServiceName));
}

bool AutomationService::Register() {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) {
    std::fprintf(stderr, "orvane: no session bus for automation\n");
    return false;
  }
  if (!bus.registerObject(Q(kApplicationPath), this,
                          QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties)) {
    std::fprintf(stderr, "orvane: cannot register the automation object\n");
    return false;
  }
  if (!bus.registerService(Q(kServiceName))) {
    std::fprintf(stderr, "orvane: the bus name %s is taken\n", kServiceName);
    bus.unregisterObject(Q(kApplicationPath));
    return false;
  }
  return true;
}

bool AutomationService::IsOpen(const document::COrvaneDoc* doc) const {
  if (!frame_) return false;
  for (const auto& drawing : frame_->documents().drawings())
    if (drawing && drawing->doc.get() == doc) return true;
  return false;
}

void AutomationService::ShowFrame() {
  if (!frame_) return;
  frame_->show();
  frame_->raise();
  frame_->activateWindow();
}

void AutomationService::SetVisible(bool visible) {
  // Either value shows the main window; the value is kept only.
  last_visible_ = visible ? 1 : 0;
  ShowFrame();
}

bool AutomationService::Quit() {
  // Nobody may be there to answer the save question: unsaved drawings
  // keep the program running, and the client is told.
  if (frame_) {
    for (const auto& drawing : frame_->documents().drawings()) {
      if (drawing && drawing->visible && drawing->doc && drawing->doc->IsModified()) {
        sendErrorReply(QDBusError::AccessDenied,
                       QStringLiteral("a drawing has unsaved changes; save or close it first"));
        return false;
      }
    }
  }
  // A view's picture drawn in one go (Z-buffer, hidden surfaces) or the
  // build of its tree lets the call in while it runs, and throws away the
  // main window's close meanwhile; a ray tracing would have the exit ask a
  // person whether to stop it: the program would stay open after telling
  // the client it closes. The client is told instead, as Close is.
  if (RenderingInWork(frame_, nullptr)) {
    sendErrorReply(QDBusError::AccessDenied, QStringLiteral("the drawing is being rendered"));
    return false;
  }
  if (LongOperationRunning(frame_)) {
    sendErrorReply(QDBusError::AccessDenied, kBusy);
    return false;
  }
  // Posted: the call returns before the program closes.
  QTimer::singleShot(0, this, &AutomationService::FinishQuit);
  return true;
}

void AutomationService::FinishQuit() {
  if (!frame_) return QCoreApplication::quit();
  // A pick that waits is answered (as cancelled) before any window goes;
  // the program closes once its loop has given way, or the loop would go
  // on without a window and keep the program running.
  if (app_ && app_->in_modal_input()) {
    app_->EndModalInput();
    QTimer::singleShot(0, this, &AutomationService::FinishQuit);
    return;
  }
  frame_->DispatchCommand(kIdAppExit);
  if (frame_ && !frame_->isVisible()) QCoreApplication::quit();
}

void AutomationService::Forget(const document::COrvaneDoc* doc) {
  // Let go as the drawing closes: a drawing opened later may be given the
  // same address, and must never be taken for the closed one.
  auto found = drawings_.find(doc);
  if (found == drawings_.end()) return;
  found->second.second->Forget();
  closed_.push_back(std::move(found->second.second));
  drawings_.erase(found);
}

QDBusObjectPath AutomationService::PathFor(document::COrvaneDoc* doc) {
  // A drawing met for the first time gets a path of its own, never one an
  // object of a closed drawing holds.
  auto found = drawings_.find(doc);
  if (found == drawings_.end()) {
    const int id = next_id_++;
    auto object = std::make_unique<AutomationDrawing>(this, doc);
    QDBusConnection::sessionBus().registerObject(Q(kDrawingPathPrefix) + QString::number(id),
                                                 object.get(), QDBusConnection::ExportAllSlots);
    found = drawings_.emplace(doc, std::make_pair(id, std::move(object))).first;
  }
  return QDBusObjectPath(Q(kDrawingPathPrefix) + QString::number(found->second.first));
}

QDBusObjectPath AutomationService::Add() {
  if (!frame_) {
    sendErrorReply(QDBusError::Failed, QStringLiteral("the program is closing"));
    return {};
  }
  CollectMessages quiet;
  const std::size_t before = frame_->documents().drawings().size();
  if (!frame_->NewDocument() || frame_->documents().drawings().size() <= before) {
    sendErrorReply(QDBusError::Failed, QStringLiteral("no new drawing could be made: ") + quiet.texts());
    return {};
  }
  return PathFor(frame_->documents().drawings().back()->doc.get());
}

QDBusObjectPath AutomationService::Open(const QString& path) {
  if (!frame_) {
    sendErrorReply(QDBusError::Failed, QStringLiteral("the program is closing"));
    return {};
  }
  if (MainWindowHeld(frame_)) {
    sendErrorReply(QDBusError::AccessDenied, kBusy);
    return {};
  }
  const std::string text = path.toStdString();
  std::filesystem::path local(text);
  if (text.empty() || text.front() != '/') {
    const auto mapped = platform::DefaultPathMapper().ToLocal(text);
    if (!mapped) {
      sendErrorReply(QDBusError::InvalidArgs, QStringLiteral("not a path: ") + path);
      return {};
    }
    local = *mapped;
  }
  // An archive opens the list of its drawings for a person to choose from,
  // which would wait with nobody there: the client is told instead.
  if (fileio::IsDrawingArchive(local)) {
    sendErrorReply(QDBusError::NotSupported,
                   path + QStringLiteral(": an archive opens a list of its drawings for a person to choose from; "
                                         "open a drawing extracted from it by its own name"));
    return {};
  }
  CollectMessages quiet;
  fileio::OpenedDrawing* drawing = frame_->documents().OpenDocumentFile(local);
  if (!drawing || !drawing->doc) {
    QString reason = quiet.texts();
    if (reason.isEmpty()) reason = QStringLiteral("the file could not be opened");
    sendErrorReply(QDBusError::Failed, path + QStringLiteral(": ") + reason);
    return {};
  }
  return PathFor(drawing->doc.get());
}

// --- The drawing objects.

document::COrvaneDoc* AutomationDrawing::Drawing() {
  if (service_->IsOpen(doc_)) return doc_;
  sendErrorReply(QDBusError::UnknownObject, QStringLiteral("the drawing is no longer open"));
  return nullptr;
}

view::DrawingView* AutomationDrawing::MainView(QMdiSubWindow** window_out) {
  CMainFrame* frame = service_->frame();
  if (!frame) return nullptr;
  for (QMdiSubWindow* window : frame->mdi_area()->subWindowList()) {
    auto* view = qobject_cast<view::DrawingView*>(window->widget());
    if (view && view->input().Document() == doc_) {
      if (window_out) *window_out = window;
      return view;
    }
  }
  return nullptr;
}

bool AutomationDrawing::ShowWindow() {
  if (!Drawing()) return false;
  QMdiSubWindow* window = nullptr;
  view::DrawingView* view = MainView(&window);
  if (!view) return false;
  service_->frame()->mdi_area()->setActiveSubWindow(window);
  window->show();
  service_->ShowFrame();
  DrawingViewMenu(view, kIdViewHome);
  return true;
}

bool AutomationDrawing::GCIN(double x, double y, double& x_out, double& y_out) {
  x_out = x;
  y_out = y;
  if (!Drawing()) return false;
  if (!Finite({x, y})) {
    RefuseNumbers();
    return false;
  }
  // The answer waits for the user's pick; the bus goes on meanwhile.
  setDelayedReply(true);
  QDBusMessage call = message();
  QTimer::singleShot(0, this, [this, call] {
    // The pick waits in a loop of its own: under a picture drawn in one go,
    // the build of a view's tree or a progress window, which take the
    // user's clicks and keys themselves, nobody could answer it, and the
    // work under it would never go on.
    const bool rendering = PictureInWork(service_->frame(), nullptr);
    if (rendering || LongOperationRunning(service_->frame())) {
      QDBusConnection::sessionBus().send(call.createErrorReply(
          QDBusError::AccessDenied, rendering ? QStringLiteral("the drawing is being rendered") : kBusy));
      return;
    }
    COrvaneApp* app = service_->app();
    // A pick that waits already (another client's, or a command's own)
    // would have this one wait inside its loop, and the user's one click
    // would answer both: the client is told, as Close is.
    if (app && app->in_modal_input()) {
      QDBusConnection::sessionBus().send(
          call.createErrorReply(QDBusError::AccessDenied, QStringLiteral("a point is being picked")));
      return;
    }
    command::InputRequest request;
    bool picked = false;
    if (app && service_->IsOpen(doc_)) {
      // The point is picked in this drawing: its window comes forward with
      // the focus in its view. A drawing shown by its ray-trace window
      // alone has no view to pick in: the pick would wait for a click and
      // a key that nothing can give.
      QMdiSubWindow* window = nullptr;
      view::DrawingView* view = MainView(&window);
      if (!view) {
        QDBusConnection::sessionBus().send(call.createErrorReply(
            QDBusError::AccessDenied, QStringLiteral("the drawing has no drawing window to pick in")));
        return;
      }
      service_->frame()->mdi_area()->setActiveSubWindow(window);
      view->setFocus(Qt::OtherFocusReason);
      app->InitInputRequest(&request);
      request.input_kind = command::kKindPoint2D;
      // The user is asked for the point, in the prompt pane where every
      // command asks.
      request.prompt = std::string(platform::MessageText(kPickPointPrompt));
      service_->frame()->SetPrompt(request.prompt);
      app->RunModalInput(&request);
      // A cancelled pick (right button, Escape, the program closing) is
      // answered false.
      picked = request.button == 1;
      // Without a command the program's own input and prompt come back.
      if (!app->current_command() && app->input_mode() == 0) app->RestartModeInput();
    }
    QDBusConnection::sessionBus().send(
        call.createReply({picked, picked ? request.world.x : 0.0, picked ? request.world.y : 0.0}));
  });
  return false;
}

void AutomationDrawing::Close() {
  document::COrvaneDoc* doc = Drawing();
  if (!doc) return;
  COrvaneApp* app = service_->app();
  if (app && app->current_command()) {
    sendErrorReply(QDBusError::AccessDenied, QStringLiteral("a command is running"));
    return;
  }
  // A pick that waits holds every drawing as a command does: the view it
  // waits in must stay, and no command starts until it is answered.
  if (app && app->in_modal_input()) {
    sendErrorReply(QDBusError::AccessDenied, QStringLiteral("a point is being picked"));
    return;
  }
  // Closing would end the rendering and throw its picture away: the client
  // is told, as a person closing the window would be asked. A view's
  // picture drawn in one go (Z-buffer, hidden surfaces) and the build of
  // its tree let the call in while they run: closing would take the view
  // and the drawing from under them.
  if (RenderingInWork(service_->frame(), doc)) {
    sendErrorReply(QDBusError::AccessDenied, QStringLiteral("the drawing is being rendered"));
    return;
  }
  // A dialog waiting for the user's answer (the name to save under, a
  // question) lets the call in from its loop and goes on with the drawing
  // once answered: closing it would pull the drawing from under it.
  if (LongOperationRunning(service_->frame())) {
    sendErrorReply(QDBusError::AccessDenied, kBusy);
    return;
  }
  // Without a person to ask, changes are never thrown away.
  if (doc->IsModified()) {
    sendErrorReply(QDBusError::AccessDenied, QStringLiteral("the drawing has unsaved changes; save it first"));
    return;
  }
  service_->frame()->documents().CloseDrawing(doc);
}

void AutomationDrawing::Save() {
  document::COrvaneDoc* doc = Drawing();
  if (!doc) return;
  if (RefuseWhileHeld()) return;
  fileio::OpenedDrawing* drawing = service_->frame()->documents().Find(doc);
  if (!drawing || !drawing->state || drawing->state->path.empty()) {
    sendErrorReply(QDBusError::AccessDenied, QStringLiteral("the drawing has no file name"));
    return;
  }
  // Where a plain save would ask for another name (a read-only file, a
  // drawing opened as a copy), nobody is there to answer: an error instead.
  if (!fileio::SavesOverOwnFile(*drawing->state)) {
    sendErrorReply(QDBusError::AccessDenied,
                   QStringLiteral("the drawing cannot be saved under its own name: ") +
                       QString::fromStdString(drawing->state->path.string()));
    return;
  }
  CollectMessages quiet;
  if (!fileio::DoSave(drawing->state->path, true, doc, drawing->state.get()) || doc->IsModified()) {
    QString reason = quiet.texts();
    if (reason.isEmpty()) reason = QStringLiteral("the drawing could not be saved");
    sendErrorReply(QDBusError::Failed, reason);
  }
}

bool AutomationDrawing::RefuseWhileHeld() {
  if (!MainWindowHeld(service_->frame())) return false;
  sendErrorReply(QDBusError::AccessDenied, kBusy);
  return true;
}

int AutomationDrawing::SetText(const QString& text, double x, double y) {
  document::COrvaneDoc* doc = Drawing();
  if (!doc) return -1;
  if (!Finite({x, y})) return RefuseNumbers();
  if (RefuseWhileHeld()) return -1;
  std::string cp932;
  if (!platform::TryUtf8ToCp932(text.toStdString(), &cp932)) {
    sendErrorReply(QDBusError::InvalidArgs, QStringLiteral("the text has characters a drawing cannot hold"));
    return -1;
  }
  if (cp932.size() > kMaxClientTextBytes) {
    sendErrorReply(QDBusError::InvalidArgs, QStringLiteral("the text is longer than 1023 bytes"));
    return -1;
  }
  // No undo step: the client's additions are the drawing's own.
  const int index = doc->AddText(cp932, x, y, 0);
  if (index < 0) {
    sendErrorReply(QDBusError::Failed, QStringLiteral("the text could not be added"));
    return -1;
  }
  doc->SetModifiedFlag(true);
  doc->DrawPrimitive(index, 1);
  return index;
}

int AutomationDrawing::SetLine(double x1, double y1, double x2, double y2) {
  document::COrvaneDoc* doc = Drawing();
  if (!doc) return -1;
  if (!Finite({x1, y1, x2, y2})) return RefuseNumbers();
  // A line without length is dropped by the save's record check: the
  // client would hold the index of a line its file never gets.
  if (x1 == x2 && y1 == y2) {
    sendErrorReply(QDBusError::InvalidArgs, QStringLiteral("the line's two ends are the same point"));
    return -1;
  }
  if (RefuseWhileHeld()) return -1;
  const int index = doc->AddLine(x1, y1, x2, y2, 0, 0);
  if (index < 0) {
    sendErrorReply(QDBusError::Failed, QStringLiteral("the line could not be added"));
    return -1;
  }
  doc->SetModifiedFlag(true);
  doc->DrawPrimitive(index, 1);
  return index;
}

void AutomationDrawing::Home() {
  if (!Drawing()) return;
  if (view::DrawingView* view = MainView()) DrawingViewMenu(view, kIdViewHome);
}

void AutomationDrawing::Redraw() {
  if (!Drawing()) return;
  if (view::DrawingView* view = MainView()) view->InvalidateView();
}

void AutomationServiceDeleter::operator()(AutomationService* service) const { delete service; }

AutomationHandle StartAutomationService(COrvaneApp* app, CMainFrame* frame) {
  AutomationHandle service(new AutomationService(app, frame));
  if (!service->Register()) return nullptr;
  return service;
}

#include "automation_service.moc"
