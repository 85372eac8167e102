// The application object and the main frame as the view's input handling
// sees them: thin adapters over COrvaneApp, the command line and the
// command frame. Whatever the program has no home for yet (the tracker of
// embedded items) answers as idle.
#pragma once

#include <functional>

#include "view/input/input_services.h"

class COrvaneApp;
class CommandLineController;
namespace command {
class CommandFrame;
}

namespace view::input {

class AppInputAdapter : public ViewInputApp {
 public:
  using AttributePickReceiver = std::function<void(CCommand* command, int picked, int member)>;
  AppInputAdapter(COrvaneApp& app, CommandLineController* command_line)
      : give_attribute_pick(DefaultAttributePick()), app_(app), command_line_(command_line) {}

  // Hands the picked primitive and package member to the attribute command
  // before it starts (its class sets it).
  AttributePickReceiver give_attribute_pick;
  // What new adapters take as give_attribute_pick (the library of the
  // attribute command installs it at start-up).
  static AttributePickReceiver& DefaultAttributePick() {
    static AttributePickReceiver receiver;
    return receiver;
  }

  InputSettings Settings() const override;
  int ViewMode() const override;
  int InputMode() const override;
  CCommand* CurrentCommand() const override;
  CCommand* InputOwner() const override;
  InputRequest* CurrentRequest() const override;
  InputRequest* UseOwnRequest() override;
  void CreateRubberBandPens(const InputRequest& request) override;
  bool InModalInput() const override;
  void RecordModalEvent(ModalEvent kind, CommandView* view, unsigned flags, int x, int y,
                        int button, int key) override;
  void OnViewInput(CommandView* view, unsigned flags, int x, int y, int button, int key,
                   std::string_view text) override;
  void OnSelectInput(CommandView* view, unsigned flags, int x, int y, int button, int key,
                     std::string_view text) override;
  void BeginViewDrag(CommandView* view, unsigned flags, int x, int y, int button, int key,
                     std::string_view text) override;
  void EndViewDrag(CommandView* view, unsigned flags, int x, int y, int button, int key,
                   std::string_view text) override;
  void UpdateGripDrag() override;
  bool GripDragging() const override;
  bool IdleRectangleDragging() const override;
  // Escape while a grip is held: the grip is let go.
  void EndGripDrag() override;
  void RestartModeInput() override;
  bool OptionDialogShown() const override;
  void OptionDialogOk() override;
  void OptionDialogCancel() override;
  int SnapMode() const override;
  void SetSnapMode(int mode) override;
  int SelectType() const override;
  void SetSelectType(int type) override;
  int SnapKind() const override { return snap_kind_; }
  void SetSnapKind(int kind) override { snap_kind_ = kind; }
  void SetWorkPlaneHit(bool hit) override { work_plane_hit_ = hit; }
  void SetAltFlag(bool on) override { alt_ = on; }
  std::string TypedText() const override;
  void ClearTypedText() override;
  void KeepTypedTextAsPrevious() override {}  // the command line keeps it itself
  void SetModifierFlags(bool shift, bool ctrl, bool alt) override {}
  bool OnAssignedKey(int key, bool shift, bool ctrl) override;
  bool ShowAssignedKeyName(int key, bool shift, bool ctrl) override;
  void StartAttributePick(CommandView* view, int picked, int member) override;
  // "3D Mode" follows the activated view; the main frame rebuilds its menu
  // through `menu_changed` when it changed.
  void ViewActivated(bool plan_view, bool other_view) override;
  void CursorTrackedIn(CommandView* view) override;
  std::function<void()> menu_changed;

  bool work_plane_hit() const { return work_plane_hit_; }
  bool alt_flag() const { return alt_; }

 private:
  COrvaneApp& app_;
  CommandLineController* command_line_;
  int snap_kind_ = 0;
  bool work_plane_hit_ = false;
  bool alt_ = false;
};

class FrameInputAdapter : public ViewInputFrame {
 public:
  FrameInputAdapter(command::CommandFrame* frame, CommandLineController* command_line)
      : frame_(frame), command_line_(command_line) {}

  std::function<void()> snap_mode_changed, select_type_changed;
  std::function<void(int x, int y)> move_command_window;

  void SetPrompt(std::string_view text) override;
  void SendChar(unsigned character, unsigned repeat, unsigned flags) override;
  void CommandLineKey(int key) override;
  void SnapModeChanged() override {
    if (snap_mode_changed) snap_mode_changed();
  }
  void SelectTypeChanged() override {
    if (select_type_changed) select_type_changed();
  }
  // Without a hook of its own the frame brings its floating command window
  // there (nothing while that window is hidden).
  void MoveCommandWindow(int x, int y) override;

 private:
  command::CommandFrame* frame_;
  CommandLineController* command_line_;
};

}  // namespace view::input
