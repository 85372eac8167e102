// The program's plug-in filters: the scan of the plug-in folder (at start-up
// and again when the preferences change it), their place in the image menu,
// and the route the image views send the filter commands (40100-49998) and
// Esc along.
//
// A run works on a worker thread while the UI thread goes on taking events,
// so Esc in the image's window reaches the filter's abort question. The
// document is busy meanwhile (its window does not close, its commands are
// refused); a second run and a rescan are refused until the run ends. The
// result goes into the document on the UI thread with one undo snapshot.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>

#include <QtCore/QObject>

#include "imageeditor/file_types.h"
#include "imageeditor/processing/plugins/plugin_host.h"
#include "imageeditor/processing/plugins/plugin_list.h"
#include "imageeditor/view/image_command_route.h"

class QMenu;
class QTimer;

namespace platform {
class Profile;
}

namespace imageeditor {

// The place of the plug-in menu in the image menu.
constexpr int kPluginMenuPosition = 22;

class PluginFilterRoute : public QObject, public ImageCommandRoute {
  Q_OBJECT

 public:
  // Installs itself as the plug-in route while it lives.
  explicit PluginFilterRoute(platform::Profile& settings, QObject* parent = nullptr);
  // Stops a scan and waits for it; forgets the filters' kept parameters.
  ~PluginFilterRoute() override;

  // Where the menu goes, and what choosing a filter does (the program sends
  // the command to the active image view).
  void AttachMenu(QMenu* image_menu, int position, std::function<void(int command_id)> choose);
  // A new scan with the "ImageProcessingFilter" settings; the kept
  // parameters are forgotten. With plug-ins switched off the menu place
  // empties. False, and nothing changes, while a filter runs.
  bool Rescan();
  bool scanning() const { return scanning_; }
  // The last complete list; none while a scan runs or with plug-ins off.
  const PluginList* list() const { return list_.get(); }
  bool running() const { return running_doc_ != nullptr; }
  // The filters' parameters kept from their last successful runs.
  const std::map<int, void*>& kept_parameters() const { return parameters_; }

  // ImageCommandRoute.
  bool IsEnabled(int id, const CQRXDoc& doc) const override;
  void Run(int id, CQRXDoc& doc, ImageJobView& view) override;
  void CancelJob(const CQRXDoc& doc) override;

  // The colour dialog of the filters' colour services; none: cancelled.
  std::function<std::optional<RgbColour>(RgbColour start)> choose_colour;
  // Whether the chosen filter shows its about box instead of running;
  // none: while Ctrl is held.
  std::function<bool()> show_about;

 signals:
  void scanFinished();
  // After each run: its status (0 when the document took the result).
  void runFinished(int status);

 private:
  void ScanEnded();
  void ShowMenu();

  platform::Profile& settings_;
  PluginScanner scanner_;
  std::shared_ptr<const PluginList> list_;
  bool scanning_ = false;
  QTimer* scan_poll_;
  QMenu* image_menu_ = nullptr;
  int menu_position_ = kPluginMenuPosition;
  std::function<void(int)> choose_;
  PluginAbort abort_;
  const CQRXDoc* running_doc_ = nullptr;
  std::map<int, void*> parameters_;
};

}  // namespace imageeditor
