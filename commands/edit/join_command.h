// JOIN: two picked lines, circles, arcs, ellipses, elliptic arcs or end
// segments of plain open polylines are extended or trimmed so that they
// meet at their intersection, and replaced by the joined figures in one
// undo step. Options: break one figure between two picks, unify two
// polylines, and keep the old-style length texts linked to the joined
// lines and arcs up to date ("Dim").
#pragma once

#include <memory>
#include <vector>

#include "command/command.h"
#include "commands/draw/draw_kit.h"
#include "commands/edit/edit_kit.h"
#include "commands/edit/join_geometry.h"
#include "commands/edit/linked_length_text.h"
#include "geometry/primitive_record.h"
#include "ui/command_dialog.h"

namespace commands::edit {

// Two joined polylines as one: the first's header, its segments and the
// second's in the order the two end codes (1 start, 2 end) give, the second
// reversed when both picks lie at like ends; the second's records take the
// first's attributes. Empty when it cannot be made.
std::vector<geometry::PrimitiveRecord> MergePolylines(std::vector<geometry::PrimitiveRecord> first,
                                                      int first_end,
                                                      std::vector<geometry::PrimitiveRecord> second,
                                                      int second_end);

struct JoinSettings {
  int Dim = 0, Unify = 0, Break = 0;
  std::vector<draw::SettingBinding> Bindings();
};

// Dialog 423 "線分連結". The radio value is the position of the checked
// button in template order (1014, 1016, 1015).
class CJoinDlg : public ui::CCommandDialog {
 public:
  static constexpr int kTemplateId = 423;
  static constexpr int kDimNone = 1014, kDimValue = 1016, kDimPlace = 1015, kUnify = 1105,
                       kBreak = 1106;
  static const ui::DialogTemplate& Template();
  CJoinDlg();
  JoinSettings values;

 protected:
  bool ExchangeData(bool save) override;
  void OnCommand(int id) override;
};

class CJoin : public command::CCommand {
 public:
  static constexpr int kPrompt = 46080, kMessageFull = 46081;

  CJoin();
  ~CJoin() override;

  const char* GetRuntimeClass() const override { return "CJoin"; }
  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  int End() override;
  int ShowOptionDialog() override;
  int OptionDialogClosed(int result) override;
  void OnPoint(command::CommandView* view) override;
  int OnUndo(int flag) override;
  int OnRedo(int flag) override;

  int step() const { return step_; }
  CJoinDlg& dialog() { return *dialog_; }

 private:
  // The answer of the current step, in the held drawing.
  void TakeAnswer(command::CommandView* view);
  // A picked figure: its primitive, its type, the record offset of the
  // polyline segment that takes part and which polyline end it is (0 none,
  // 1 start, 2 end), and the join point on it.
  struct Pick {
    int index = -1, type = 0, offset = 0, end_code = 0;
    command::Point2d point;
  };
  void BeginStep();
  bool PickAt(command::CommandView* view, command::Point2d p, bool cycle, Pick* pick);
  bool ElementOf(const Pick& pick, JoinElement* e) const;
  // The joined copy of a picked primitive (with `also`, a second piece of
  // the same polyline applied to the same copy).
  std::vector<geometry::PrimitiveRecord> Rebuilt(const Pick& pick, const JoinElement& e,
                                                 const Pick* also = nullptr,
                                                 const JoinElement* also_e = nullptr) const;
  LinkedLength LinkedLengthOf(const Pick& pick, const JoinElement& e) const;
  // With "Dim" 1 or 2: the text linked to the element replaced by one
  // showing its new length (with 2 also moved with the end or middle it lay
  // next to). False when the drawing is full.
  bool ReplaceLinkedText(const LinkedLength& length);
  bool Join();
  // With Break: the part of the figure between the two picks removed.
  bool Break();
  // One undo step: the old figures deleted, the run added (link numbers
  // cleared with `clear_links`). False when the drawing is full (the
  // command has ended with its message and nothing changed).
  bool Replace(const std::vector<int>& old, std::vector<geometry::PrimitiveRecord> run,
               bool clear_links, const std::vector<LinkedLength>& lengths = {});

  std::unique_ptr<CJoinDlg> dialog_;
  JoinSettings s_;
  command::InputRequest request_;
  PickCycler cycler_;
  int step_ = 0;
  Pick first_, second_;
  HeldDrawing held_;
};

}  // namespace commands::edit
