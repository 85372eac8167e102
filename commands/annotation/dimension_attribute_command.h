// DCHANGE: the dimension attributes of classic dimensions. A line, circle,
// arc or polyline member and a value text share a link number; the command
// links a picked part with a picked text (or the text nearest the part),
// recomputes or releases the links of a selection, shows the partner of
// one linked primitive or every linked primitive, and takes the number
// format from a text. The drawing side is DimensionLinks; every change is
// one undo step.
#pragma once

#include <memory>
#include <vector>

#include "command/command.h"
#include "commands/annotation/dimension_attribute_dialog.h"
#include "commands/annotation/dimension_links.h"
#include "commands/draw/draw_kit.h"
#include "commands/edit/edit_kit.h"
#include "geometry/record_buffer.h"

namespace commands::annotation {

class CAtrDim : public command::CCommand {
 public:
  static constexpr int kCommandId = 32835;
  static constexpr const char* kSection = "AtrDim";
  // Prompts.
  static constexpr int kPromptFirst = 47020, kPromptText = 47021, kPromptPart = 47022,
                       kPromptConfirmLink = 47023, kPromptConfirmRelease = 47024,
                       kPromptFormatText = 47025, kPromptConfirmFormat = 47026,
                       kPromptShowOne = 47027, kPromptConfirm = 47028,
                       kPromptConfirmChange = 47035, kPromptPosition = 47036;
  // Messages.
  static constexpr int kMessageFull = 47029, kMessageNoLink = 47030, kMessageNoPartner = 47031,
                       kMessageNothingLinked = 47032;
  // Pick masks: every kind the command knows, the parts, the texts.
  static constexpr std::uint32_t kMaskAll = 0x8011E, kMaskParts = 0x10E, kMaskTexts = 0x80010;
  // Layer filters: unlocked layers only; locked ones as well.
  static constexpr int kUnlockedLayers = 1, kAllLayers = 3;
  // The type code of a picked polyline member.
  static constexpr int kPolylineMember = 10;

  enum Mode { kLink = 1, kSelection = 2, kShowOne = 3, kShowAll = 4, kFormatPick = 5 };

  CAtrDim();
  ~CAtrDim() override;

  const char* GetRuntimeClass() const override { return "CAtrDim"; }
  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  int End() override;
  int ShowOptionDialog() override;
  int OptionDialogClosed(int result) override;
  void OnInputDone(int result, command::CommandView* view) override;
  void RequestSelection() override;
  int OnSelectionDone(int result, command::CommandView* view) override;
  void OnPoint(command::CommandView* view) override;
  void UpdateRubberBand() override;
  int OnUndo(int flag) override;
  int OnRedo(int flag) override;
  void BeginStep();

  // Settings, by their keys.
  int Type = 0, Pos = 0, Plotsize = 0, Marume = 0, Comma = 0, Zero = 0, Decimal = 0, Unit = 0;
  double Rise = 0, IncrementRI = 1.0;
  int IncrementD = 1;
  int NType = 0;  // "Dimension"/"NType", read only

  int Step = 0;
  int CommandMode = 0;  // Mode
  int MeasureRise = 0;
  int FirstType = 0, SecondType = 0;
  int FirstIndex = -1, SecondIndex = -1;
  int FirstSegment = 0, SecondSegment = 0;
  command::Point2d FirstPoint, SecondPoint, PositionPoint;
  command::Point2d FirstMid, SecondMid;
  int SavedSelectKakunin = -1;
  geometry::RecordBuffer PreviewRecords;
  int PreviewCount = 0;

  CAtrDimDlg& dialog() { return *OptionDialog; }
  const command::InputRequest& request() const { return Request; }

 private:
  std::vector<draw::SettingBinding> Settings();
  DimensionLinkSettings LinkSettings() const;
  DimensionLinks Links() const;
  // Back to the dialog, or the end of a run without it.
  void BackToDialog();
  void SetModeFromType();
  void StartMode();
  void PostRow(draw::StepRow row, int anchors);
  // The pick of every mode: the type code (0 nothing suitable) and the
  // primitive's index and member offset.
  int PickDimensionPart(command::CommandView* view, command::Point2d p, int* index, int* segment,
                        std::uint32_t mask, int layer_filter, bool cycle);
  bool TypeChanged(int index, int type) const;
  command::Point2d MidpointOf(int index, int segment) const;
  // Shows a picked primitive highlighted with its marks, or plain again.
  void Mark(int index, int segment, bool on);
  void RedrawPrimitive(int index, bool on);
  void UnmarkPicks();
  bool HighlightAllLinked(bool on);
  void ClearSelection();
  void DrawSelectionPlain();
  void FreePreview();
  bool PreparePreviewText();
  void PlacePreviewAt(command::Point2d cursor);
  // The partner found (SecondType set) goes on to the confirmation; none
  // beeps and the step is asked again.
  void TakeSecondPick();
  void LinkPickedPair(bool at_position);

  void BeginLinkStep();
  void BeginSelectionStep();
  void BeginShowOneStep();
  void BeginShowAllStep();
  void BeginFormatPickStep();
  void OnLinkPoint(command::CommandView* view);
  void OnSelectionPoint(command::CommandView* view);
  void OnShowOnePoint(command::CommandView* view);
  void OnShowAllPoint(command::CommandView* view);
  void OnFormatPickPoint(command::CommandView* view);
  void RestartMode();
  // The right button or Escape: back to the dialog from step 0, else the
  // mode over from step 0; any other answer but a left click in a view
  // asks again. True when the answer was one of those.
  bool AnsweredOtherThanLeftClick(command::CommandView* view);
  // Step 0 asks for a pick; a later step asks to confirm the `marked` (1
  // or 2) picks, shown marked with the band from their middles.
  void PostPickOrConfirm(int pick_prompt, int confirm_prompt, int marked);

  std::unique_ptr<CAtrDimDlg> OptionDialog;
  command::InputRequest Request;
  command::CommandView* View = nullptr;
  document::COrvaneDoc* Document = nullptr;
  edit::PickCycler Cycler;
};

void RegisterDimensionAttributeCommand();

}  // namespace commands::annotation
