#include "imageeditor/processing/plugins/qt/plugin_route.h"

#include <atomic>
#include <thread>

#include <QtCore/QCoreApplication>
#include <QtCore/QEventLoop>
#include <QtCore/QThread>
#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QMenu>

#include "imageeditor/processing/image_job.h"
#include "imageeditor/processing/plugins/plugin_runner.h"
#include "imageeditor/processing/plugins/qt/plugin_menu.h"
#include "imageeditor/qrx_app_state.h"
#include "imageeditor/qrx_doc.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"

namespace imageeditor {

namespace {

constexpr const char* kApplyingText = "適用しています - ";  // 1493

FilterDocumentParts PartsOf(CQRXDoc& doc) {
  FilterDocumentParts parts;
  parts.image = &doc.image;
  if (!IsEmptyRect(doc.selection_rect)) {
    parts.selection = doc.selection_rect;
    if (doc.floating && doc.floating_image) parts.floating = &doc.floating_image;
    if (doc.selection_mask) parts.selection_mask = &doc.selection_mask;
  }
  // While the mask itself is edited it is the image, not a mask over it.
  if (doc.mask_channel && !doc.mask_editing) parts.mask_channel = &doc.mask_channel;
  return parts;
}

}  // namespace

PluginFilterRoute::PluginFilterRoute(platform::Profile& settings, QObject* parent)
    : QObject(parent), settings_(settings), scan_poll_(new QTimer(this)) {
  scan_poll_->setInterval(50);
  connect(scan_poll_, &QTimer::timeout, this, [this] {
    if (!scanner_.busy()) ScanEnded();
  });
  InstallImageCommandRoute(RoutedCommands::kPlugins, this);
}

PluginFilterRoute::~PluginFilterRoute() {
  if (InstalledImageCommandRoute(RoutedCommands::kPlugins) == this)
    InstallImageCommandRoute(RoutedCommands::kPlugins, nullptr);
  abort_.RequestStop();
  scanner_.Wait();
  ForgetPluginParameters(parameters_);
}

void PluginFilterRoute::AttachMenu(QMenu* image_menu, int position,
                                   std::function<void(int command_id)> choose) {
  image_menu_ = image_menu;
  menu_position_ = position;
  choose_ = std::move(choose);
  ShowMenu();
}

void PluginFilterRoute::ShowMenu() {
  if (!image_menu_) return;
  UpdatePluginMenu(image_menu_, menu_position_, list_.get(), scanning_, choose_);
}

bool PluginFilterRoute::Rescan() {
  if (running_doc_ || scanner_.run_active()) return false;
  const PluginScanSettings scan = ReadPluginScanSettings(settings_);
  // The parameters belong to the list they were kept under.
  ForgetPluginParameters(parameters_);
  list_.reset();
  if (!scan.enabled) {
    scanner_.Wait();
    scanning_ = false;
    scan_poll_->stop();
    ShowMenu();
    return true;
  }
  if (!scanner_.Start(scan)) return false;
  scanning_ = true;
  ShowMenu();
  scan_poll_->start();
  return true;
}

void PluginFilterRoute::ScanEnded() {
  scan_poll_->stop();
  scanner_.Wait();
  scanning_ = false;
  list_ = scanner_.list();
  if (list_ && BeepAfterScan(*list_)) platform::ErrorBeep();
  ShowMenu();
  emit scanFinished();
}

bool PluginFilterRoute::IsEnabled(int id, const CQRXDoc& doc) const {
  if (id < kPluginFirstCommand || id > kPluginLastCommand || !doc.image) return false;
  // While a scan runs the run itself says so (33318).
  return scanning_ || (list_ && list_->FindFilter(id));
}

void PluginFilterRoute::Run(int id, CQRXDoc& doc, ImageJobView& view) {
  if (running_doc_) {
    platform::ErrorBeep();
    return;
  }
  // The list stays while the run holds it, whatever a later scan does.
  const std::shared_ptr<const PluginList> list = list_;
  PluginRunRequest request;
  request.command_id = id;
  request.list = list.get();
  request.scanning = scanning_;
  request.parts = PartsOf(doc);
  request.colours = doc.app().colours;
  request.abort = &abort_;
  request.parameters = &parameters_;
  const bool selection = !IsEmptyRect(doc.selection_rect);
  request.save_undo = [&doc, selection](FilterUndo kind) {
    switch (kind) {
      case FilterUndo::kFloating: doc.SaveUndo(false, nullptr, kUndoFloating); break;
      case FilterUndo::kImage:
        doc.SaveUndo(false, selection && !doc.mask_channel ? &doc.selection_rect : nullptr,
                     kUndoImage);
        break;
      case FilterUndo::kImageHandedOver: doc.SaveUndo(true, nullptr, kUndoImage); break;
    }
  };
  request.choose_colour = choose_colour;
  // Progress comes from the worker and is shown by the UI thread, in order,
  // before the run's end is taken.
  request.progress = [this, &view](int percent) {
    QMetaObject::invokeMethod(this, [&view, percent] { view.ShowProgress(percent); },
                              Qt::QueuedConnection);
  };
  request.on_ui_thread = [this](const std::function<void()>& call) {
    if (QThread::currentThread() == thread())
      call();
    else
      QMetaObject::invokeMethod(this, call, Qt::BlockingQueuedConnection);
  };
  request.run_loop = [this](const std::function<int()>& loop) {
    int result = 0;
    std::atomic<bool> done{false};
    QEventLoop wait;
    std::thread worker([&] {
      result = loop();
      done.store(true);
      QMetaObject::invokeMethod(&wait, "quit", Qt::QueuedConnection);
    });
    // The UI thread keeps taking events (Esc, the filter's calls back) until
    // the worker ends. When the program is leaving, its loops end at once:
    // the filter is asked to stop and its calls back are still served, so
    // that the worker can end.
    while (!done.load()) {
      wait.exec();
      if (!done.load()) {
        abort_.RequestStop();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
      }
    }
    worker.join();
    return result;
  };
  // With Ctrl held the filter shows its about box instead.
  if (!scanning_ && list && (show_about ? show_about() : (QGuiApplication::queryKeyboardModifiers() &
                                                          Qt::ControlModifier) != 0)) {
    if (const Status status = ShowPluginAbout(list.get(), id); StatusCodeOf(status) == kMissingLibrary)
      ReportError(status);
    emit runFinished(static_cast<int>(kCancelled));
    return;
  }
  doc.ForgetJobProgress();
  if (const PluginFilter* filter = list ? list->FindFilter(id) : nullptr)
    view.ShowProgressText(std::string(kApplyingText) + filter->name);

  abort_.Reset();
  running_doc_ = &doc;
  doc.RaiseBusy();
  scanner_.SetRunActive(true);
  const Status status = RunPluginFilter(request);
  scanner_.SetRunActive(false);
  doc.LowerBusy();
  doc.ForgetJobProgress();
  running_doc_ = nullptr;

  view.ShowImagePanes();
  if (Failed(status)) {
    // The run has shown its own messages; a missing library or entry point
    // and a shortage of memory are reported here.
    const Status code = StatusCodeOf(status);
    if (code == kMissingLibrary || code == kOutOfMemory) ReportError(status);
    view.RefreshPanes();
  } else {
    if (request.parts.floating) view.MarqueeStale();
    doc.UpdateImageState();
    doc.SetModifiedFlag(true);
    doc.host().UpdateAllViews(nullptr);
    doc.host().RefreshHistogram();
  }
  emit runFinished(static_cast<int>(status));
}

void PluginFilterRoute::CancelJob(const CQRXDoc& doc) {
  if (running_doc_ == &doc) abort_.RequestStop();
}

}  // namespace imageeditor
