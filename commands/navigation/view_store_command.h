// VIEWSTORE: the dialog "表示範囲登録" (325) that stores the view into one of
// the drawing's nine stored views or recalls one, over a thumbnail of the
// drawing with the stored views' rectangles.
#pragma once

#include <memory>

#include "command/command.h"
#include "ui/command_dialog.h"
#include "view/navigation/stored_views.h"
#include "view/view_transform.h"

namespace view::navigation {

class NavigationTarget;
class ViewSettingsTarget;

class CViewStoreDlg : public ui::CCommandDialog {
 public:
  static constexpr int kTemplateId = 325;
  static constexpr int kStore = 1199, kRecall = 1200;
  static constexpr int kFirstSlotButton = 1190;  // 1190-1198: slots 1-9
  static constexpr int kThumbnail = 1187;

  CViewStoreDlg();

  // Set by the command before each opening.
  NavigationTarget* view = nullptr;
  document::COrvaneDoc* document = nullptr;

  int mode = 0;      // 0 store, 1 recall; kept between openings
  int selected = 0;  // kept between openings
  StoredViews views{};

  // Slot i becomes the selected one (others are ignored).
  void SelectSlot(int slot);
  // The thumbnail's client size, set by the window that shows it.
  void SetThumbnailSize(int width, int height);
  // A copy of the view's transform fitted to the drawing on the thumbnail.
  ViewTransform ThumbnailView() const;
  // A left click in the thumbnail at client pixel (x, y).
  void ClickThumbnail(int x, int y);
  // Bumped whenever the thumbnail shows something new.
  int thumbnail_revision() const { return Control(kThumbnail).position; }

 protected:
  void OnInitDialog() override;
  void OnOK() override;
  void OnCommand(int id) override;

 private:
  void Store();
  void Recall();
  void ThumbnailChanged();
  ViewSettingsTarget* Settings() const;
  int thumb_width_ = 240, thumb_height_ = 180;
};

class CViewStore : public command::CCommand {
 public:
  static constexpr int kCommandId = 32957;

  CViewStore();
  ~CViewStore() override;
  const char* GetRuntimeClass() const override { return "CViewStore"; }
  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  int ShowOptionDialog() override;
  int OptionDialogClosed(int result) override;

  CViewStoreDlg* dialog() { return dialog_.get(); }

 private:
  command::CommandView* target_ = nullptr;
  std::unique_ptr<CViewStoreDlg> dialog_;
};

}  // namespace view::navigation
