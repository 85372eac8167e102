/*
 * Cleans up the lines inside a rectangle the user drags out, replacing them with pieces worked out
 * from their crossings. One integer carries the options through the dialog, the stored profile and
 * the geometry code. Start loads it and either opens the dialog or goes straight to the first
 * corner; each corner then arrives through OnPoint, and the second one runs Envelope. After a
 * successful run the command asks for a new first corner, while a failed run has already ended the
 * command.
 */
#include "commands/edit/trim_command.h"

#include <algorithm>
#include <string>
#include <vector>

#include "command/command_app.h"
#include "command/command_view.h"
#include "commands/draw/draw_kit.h"
#include "commands/draw/option_dialog.h"
#include "commands/edit/edit_kit.h"
#include "commands/edit/envelope_advanced.h"
#include "commands/edit/rect_crossings.h"
#include "document/chain_document.h"
#include "document/orvane_doc.h"
#include "platform/messages.h"
#include "platform/numbers.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"

namespace commands::edit {

namespace {

using geometry::PrimitiveRecord;

constexpr char kSection[] = "Trim";
constexpr char kKey[] = "modeFlag";
// The three bits add up to a units digit of 0 to 7, and simple mode adds ten. Mode 15 is therefore
// simple mode matching on layer and line type (10 + 1 + 4).
constexpr int kLayerBit = 1, kColorBit = 2, kLTypeBit = 4, kSimpleMode = 10;

// Group keys: each line without a key starts a group, and every later line
// that matches it on the chosen attributes joins it. False when no two
// lines share a group.
bool GroupLines(std::vector<RangeLine>* lines, int mode_flag) {
  // Taking the remainder drops the simple-mode ten, so 13 and 3 both give criteria 3. With
  // criteria 0 no test below rejects a line, and all lines fall into group 1.
  const int criteria = mode_flag % 10;
  int next = 0;
  bool shared = false;
  for (std::size_t i = 0; i < lines->size(); ++i) {
    RangeLine& a = (*lines)[i];
    // Zero means not yet grouped, which is why numbering starts at 1. Comparing with the group's
    // first line is enough, because the tests are plain equality.
    if (a.group) continue;
    a.group = ++next;
    for (std::size_t j = i + 1; j < lines->size(); ++j) {
      RangeLine& b = (*lines)[j];
      if (b.group) continue;
      if ((criteria & kLayerBit) && a.line.attr() != b.line.attr()) continue;
      if ((criteria & kColorBit) && a.line.color() != b.line.color()) continue;
      if ((criteria & kLTypeBit) && a.line.ltype() != b.line.ltype()) continue;
      b.group = a.group;
      shared = true;
    }
  }
  return shared;
}

}  // namespace

// Values outside 0 to 7 and 10 to 17, such as 8 or 18, fall back to 0: advanced mode with no
// matching criteria.
int ValidTrimMode(int mode_flag) {
  return (mode_flag >= 0 && mode_flag <= 7) || (mode_flag >= 10 && mode_flag <= 17) ? mode_flag
                                                                                      : 0;
}

// ----- Dialog 30953

const ui::DialogTemplate& CTrimDlg::Template() {
  // Built once, on the first call, and then shared by every dialog instance.
  static const ui::DialogTemplate kTemplate = [] {
    using ui::ControlKind;
    constexpr unsigned kRow = ui::kControlSameRow;
    ui::DialogTemplate t;
    t.id = kTemplateId;
    t.caption = "包絡";
    t.controls = {
        {ControlKind::GroupBegin, -1, "編集方法"},
        {ControlKind::Radio, kAdvanced, "高度"},
        {ControlKind::Radio, kSimple, "簡易", "", kRow},
        {ControlKind::GroupEnd, -1, ""},
        {ControlKind::CheckBox, kSameLayer, "同じレイヤの線分を包絡する"},
        {ControlKind::CheckBox, kSameColor, "同じカラーの線分を包絡する"},
        {ControlKind::CheckBox, kSameLType, "同じ線種の線分を包絡する"},
        {ControlKind::Button, 1, "OK", "", ui::kControlDefault},
        {ControlKind::Button, 2, "ｷｬﾝｾﾙ", "", kRow},
    };
    return t;
  }();
  return kTemplate;
}

CTrimDlg::CTrimDlg() : ui::CCommandDialog(Template()) {}

// Saving packs the controls into mode_flag; loading unpacks it again after validation.
bool CTrimDlg::ExchangeData(bool save) {
  if (save) {
    mode_flag = (Checked(kSimple) ? kSimpleMode : 0) + (Checked(kSameLayer) ? kLayerBit : 0) +
                (Checked(kSameColor) ? kColorBit : 0) + (Checked(kSameLType) ? kLTypeBit : 0);
    return true;
  }
  const int m = ValidTrimMode(mode_flag);
  SetChecked(kAdvanced, m < 10);
  SetChecked(kSimple, m >= 10);
  // The ten has to come off before the bits are tested: 10 is binary 1010, so testing it directly
  // would tick the colour box.
  SetChecked(kSameLayer, (m % 10) & kLayerBit);
  SetChecked(kSameColor, (m % 10) & kColorBit);
  SetChecked(kSameLType, (m % 10) & kLTypeBit);
  return true;
}

// Sets both radio buttons on either click, so exactly one stays checked.
void CTrimDlg::OnCommand(int id) {
  if (id == kAdvanced || id == kSimple) {
    SetChecked(kAdvanced, id == kAdvanced);
    SetChecked(kSimple, id == kSimple);
  }
}

// ----- The command

CTrim::CTrim() : dialog_(std::make_unique<CTrimDlg>()) {}
CTrim::~CTrim() = default;

// Without a view or a document it returns before any step is posted.
int CTrim::Start(command::CommandView* view, document::COrvaneDoc* document, int mode) {
  command::CCommand::Start(view, document, mode);
  if (!view || !document) return 0;
  step_ = 0;
  if (command::CommandApp* app = command::TheCommandApp())
    mode_flag_ = ValidTrimMode(app->CommandProfile().GetInt(kSection, kKey, mode_flag_));
  draw::DialogOrBegin(*this, [this] { BeginStep(); });
  return 0;
}

int CTrim::ShowOptionDialog() {
  dialog_->mode_flag = mode_flag_;
  return draw::ShowCommandDialog(*this, *dialog_) ? 1 : 0;
}

// Result 1 is the id of the OK button; any other result ends the command and keeps the options as
// they were.
int CTrim::OptionDialogClosed(int result) {
  step_ = 0;
  command::CommandApp* app = command::TheCommandApp();
  if (result != 1) {
    if (app) app->CommandProfile().WriteInt(kSection, kKey, mode_flag_);
    End();
    return 0;
  }
  // The confirmed options are kept for the next start as well.
  mode_flag_ = ValidTrimMode(dialog_->mode_flag);
  if (app) app->CommandProfile().WriteInt(kSection, kKey, mode_flag_);
  BeginStep();
  return 1;
}

void CTrim::BeginStep() {
  draw::StepRow row;
  row.snap = 0;
  row.input_kind = command::kKindSelect;
  row.prompt = step_ == 0 ? kPromptFirst : kPromptSecond;
  // The second step draws a rectangle from the stored first corner and accepts input from this
  // document only.
  if (step_ == 1) {
    row.shape = command::kShapeRectangle;
    row.anchor = corner_;
    row.only_this_document = true;
  }
  draw::PostStep(*this, &request_, row, document());
}

void CTrim::OnPoint(command::CommandView* view) {
  // The second corner is taken in views of the first corner's drawing only;
  // an answer from another drawing's window asks for it again there.
  const bool from_held = step_ == 0 || held_.Rebind(*this, view);
  // Remembered because TakeRectangleCorner may advance step_. A change from 0 to 1 means the first
  // corner was just taken, and that is when its drawing is held.
  const int step_before = step_;
  if (!TakeRectangleCorner(*this, request_, view, &step_, &corner_, [this] { BeginStep(); })) {
    if (step_before == 0 && step_ == 1) held_.Hold(*this);
    return;
  }
  if (!from_held) {
    BeginStep();
    return;
  }
  // Envelope calls End itself whenever it returns false, so no further step may be posted here.
  if (!Envelope(corner_.x, corner_.y, request_.world.x, request_.world.y)) return;
  step_ = 0;
  BeginStep();
}

bool CTrim::Envelope(double x1, double y1, double x2, double y2) {
  document::COrvaneDoc* doc = document();
  // The corners may be picked in any order; (5, 1) and (2, 4) become the range 2 to 5 by 1 to 4.
  const RangeRect rect{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
  // Compacting comes before the gathering because the indices collected next are used again for
  // the deletion below.
  doc->Compact();
  std::vector<int> indices;
  std::vector<RangeLine> lines = GatherRectLines(*doc, view(), rect, &indices);
  // Nothing is deleted before the pieces are known, so a rectangle that
  // cannot be cleaned up leaves the drawing exactly as it was.
  if (lines.size() < 2 || !GroupLines(&lines, mode_flag_)) {
    End();
    return false;
  }
  // Passed to both modes as the question whether to carry on; only OK answers yes.
  const auto go_on = [] {
    const std::string text = platform::FormatC(
        std::string(platform::MessageText(kMessageTooMany)).c_str(), kMaxCrossings);
    return platform::UserServices().MessageBox(text, "", platform::kMbOkCancel) ==
           platform::kIdOk;
  };
  std::vector<PrimitiveRecord> pieces;
  if (mode_flag_ >= kSimpleMode) {
    if (!IntersectRangeLines(&lines, rect, go_on)) {
      End();
      return false;
    }
    MarkAndSortRangeLines(&lines, rect);
    pieces = BuildRangePieces(lines);
  } else if (!view() || !view()->IsPlan() ||
             EnvelopeAdvanced(std::move(lines), rect, go_on, &pieces) != 1) {
    // The advanced mode works in the plan only.
    End();
    return false;
  }
  // Counted before the end marker is added, so three pieces give a count of 3 and a vector of four
  // records.
  const int count = static_cast<int>(pieces.size());
  pieces.push_back(geometry::EndMarkerRecord());
  // Room is secured before the undo step and the deletions, so a failure at this point leaves the
  // gathered lines in place.
  if (!draw::MakeRoomForRun(doc, count)) {
    platform::ShowMessage(kMessageMemory, platform::kMbOk);
    End();
    return false;
  }
  // Opened ahead of the first deletion, so that removing the old lines and adding the pieces both
  // come after it.
  doc->BeginUndoStep();
  doc->SelectAll(0, 1, 1);
  for (int index : indices) {
    // The draw call needs the record, so it precedes the deletion.
    doc->DrawPrimitive(index, 0);
    doc->DeletePrimitive(index, 1);
  }
  geometry::AddRecordsOptions options;
  options.clear_links = true;
  options.message_id = kMessageMemory;
  if (!geometry::AddRecordsToDocument(*doc, pieces.data(), count, options, nullptr, nullptr)) {
    platform::ShowMessage(kMessageMemory, platform::kMbOk);
    End();
    return false;
  }
  doc->SetModifiedFlag(true);
  return true;
}

}  // namespace commands::edit
