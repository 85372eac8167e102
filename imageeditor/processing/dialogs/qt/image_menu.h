// The windows' side of the image menu: the menu "ｲﾒｰｼﾞ(&I)" built from the
// command table, the routing of its commands to the active image view and
// its jobs, and the painted parts of the parameter dialogs (the preview box
// with its 250 ms timer, the motion-blur dial, the shadow diagram).
#pragma once

#include <functional>
#include <vector>
#include <memory>

#include <QtCore/QObject>
#include <QtGui/QImage>

#include "imageeditor/processing/image_job_runner.h"
#include "imageeditor/view/image_command_route.h"

class CQRXView;
class QMenu;
class QWidget;

namespace imageeditor {

struct QrxAppState;
class QtUiCallSink;

// The picture of an image (any depth) for painting.
QImage DibToQImage(const HDIB& image);

// Registers the painted controls of the image menu's dialog templates.
void RegisterImageMenuDialogWidgets();
// The same pictures (preview box, direction dial) for another dialog on the
// preview base, by its template id.
void RegisterPreviewDialogWidgets(int template_id);

// The program's route for the image commands: every view's 33000-33050 run
// as jobs of this menu, enabled by the table, and Esc in a view stops its
// document's job. Installed while the menu lives.
class ImageMenu : public QObject, public ImageCommandRoute {
  Q_OBJECT

 public:
  explicit ImageMenu(QObject* parent = nullptr);
  ~ImageMenu() override;

  bool IsEnabled(int id, const CQRXDoc& doc) const override;
  void Run(int id, CQRXDoc& doc, ImageJobView& view) override;
  void CancelJob(const CQRXDoc& doc) override;
  // "ｲﾒｰｼﾞ(&I)": the table's items in submenus, then arithmetic and the
  // channel commands; items follow the active view when the menu opens.
  QMenu* BuildMenu(QWidget* parent, std::function<CQRXView*()> active_view);
  ImageJobRunner& runner() { return *runner_; }

  // Another range of commands run as jobs of `kind` through the same runner
  // (the colour menu), enabled by `enabled`.
  void AddCommandRange(int first, int last, const ImageJobKind* kind,
                       std::function<bool(int id, const CQRXDoc& doc)> enabled);

 private:
  struct CommandRange {
    int first, last;
    const ImageJobKind* kind;
    std::function<bool(int, const CQRXDoc&)> enabled;
  };
  const CommandRange* RangeOf(int id) const;
  std::vector<CommandRange> ranges_;
  std::unique_ptr<QtUiCallSink> sink_;
  std::unique_ptr<ImageJobRunner> runner_;
};

}  // namespace imageeditor
