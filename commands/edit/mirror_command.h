// MIRROR: mirrors the selected figures about a line (horizontal or
// vertical through a point, through two points, or a picked segment), in
// place or as mirrored copies, optionally giving the result group numbers.
// One undo step per mirror.
#pragma once

#include <memory>
#include <vector>

#include "command/command.h"
#include "commands/draw/draw_kit.h"
#include "commands/edit/mirror_primitive.h"
#include "ui/command_dialog.h"

namespace commands::edit {

struct MirrorSettings {
  int Type = 0, Detail = 0, TKaiten = 0, TXGenten = 0, TYGenten = 0, TBlock = 0, Leave = 0;
  int Group = 0, GroupNo = 1, IncrementG = 1, GroupContinue = 0, GroupEach = 0;
  int PolyNotReverse = 1;
  std::vector<draw::SettingBinding> Bindings();
  // A stored type outside 0-3 counts as 0; the group number is clamped
  // into 0-65,535.
  void Clamp();
  MirrorOptions options() const;
};

// Dialog 141.
class CMirrorDlg : public ui::CCommandDialog {
 public:
  static constexpr int kTemplateId = 141;
  static constexpr int kTypeButtons[4] = {1521, 1522, 1523, 1524};
  static constexpr int kLeave = 1031, kGroup = 1042, kGroupNo = 1043, kGroupFree = 190,
                       kGroupPick = 1005, kGroupCont = 188, kGroupEach = 1447;
  static constexpr int kDetail = 1067, kTextFrame = 1601, kTextAngle = 1032, kTextX = 1033,
                       kTextY = 1034, kBlock = 1035, kPolyNotReverse = 1734;
  static constexpr int kDetailOpen = 52151, kDetailClosed = 52150;
  static constexpr int kMessageGroup = 45104;
  static const ui::DialogTemplate& Template();

  CMirrorDlg();
  MirrorSettings values;
  bool group_pick = false;
  document::COrvaneDoc* doc = nullptr;
  // The type whose button is shown pushed.
  int pushed_type() const { return pushed_; }

 protected:
  void OnInitDialog() override;
  bool ExchangeData(bool save) override;
  void OnCommand(int id) override;
  void OnControlChanged(int id) override;
  void OnOK() override;

 private:
  void ShowDetail(bool open);
  int pushed_ = 0;
};

class CMirror : public command::CCommand {
 public:
  static constexpr int kPromptPoint = 45100, kPromptFirst = 45101, kPromptSecond = 45102,
                       kPromptLine = 45106;
  static constexpr int kMessageFull = 45103;

  CMirror();
  ~CMirror() override;

  const char* GetRuntimeClass() const override { return "CMirror"; }
  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  int End() override;
  int ShowOptionDialog() override;
  int OptionDialogClosed(int result) override;
  void OnInputDone(int result, command::CommandView* view) override;
  int OnSelectionDone(int result, command::CommandView* view) override;
  void OnPoint(command::CommandView* view) override;
  int OnUndo(int flag) override;
  int OnRedo(int flag) override { return OnUndo(flag); }
  void BeginStep();

  // Mirrors the selection about the line; false when the command ended.
  bool MirrorSelection(const MirrorLine& line);

  MirrorSettings& settings() { return s_; }
  int step() const { return step_; }
  CMirrorDlg& dialog() { return *dialog_; }

 private:
  void AfterSelection();
  void BackToDialogOrEnd();
  void AfterMirror();
  // The segment picked as the mirror line; false when none is in reach.
  bool FindMirrorLine(command::CommandView* view, command::Point2d p, MirrorLine* line);

  document::COrvaneDoc* doc_ = nullptr;
  command::CommandView* view_ = nullptr;
  std::unique_ptr<CMirrorDlg> dialog_;
  MirrorSettings s_;
  command::InputRequest request_;
  command::Point3d first_;
  int step_ = 0;
  bool group_pick_ = false;
  bool running_ = false;
};

}  // namespace commands::edit
