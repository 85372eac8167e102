// DIST: measures the active drawing without changing it. Coordinates of
// points, distances along a path of points, angles about a centre and the
// areas of polygons entered point by point each give one result line; the
// lines gather in a list that lives as long as the command object (the
// whole program run), is shown in the option dialog and, for the last
// result, in front of the next prompt. The measured path or polygon is
// highlighted on screen only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "analysis/measure/measure_dialog.h"
#include "command/command.h"
#include "geometry/primitive_record.h"
#include "text/text_style.h"

namespace analysis::measure {

enum MeasureKind { kCoordinates = 0, kDistance = 1, kAngle = 2, kArea = 3, kVolume = 4, kAll = 5 };

class CMeasure : public command::CCommand {
 public:
  static constexpr int kCommandId = 32883;
  static constexpr int kTextCommandId = 32805;
  static constexpr int kPromptPoint = 49020, kPromptStart = 49021, kPromptEnd = 49022,
                       kPromptCentre = 49023, kPromptStartAngle = 49024,
                       kPromptEndAngle = 49025, kPromptFirst = 49026, kPromptNext = 49027,
                       kPromptReference = 49028, kPromptPrimitive = 49029;
  static constexpr int kPromptPolylineStart = 43160;
  // The words of the labels of the kind all: 座標, 長さ, 角度, 面積, 中心,
  // 半径, 文字高さ, 文字幅, 文字間隔, 範囲幅.
  static constexpr int kWordCoordinates = 49030, kWordLength = 49031, kWordAngle = 49032,
                       kWordArea = 49033, kWordCentre = 49035, kWordRadius = 49036,
                       kWordTextHeight = 49037, kWordTextWidth = 49038,
                       kWordTextSpacing = 49039, kWordRangeWidth = 49040;
  static constexpr int kMessageCentreOnCircle = 43066, kMessageSameEnds = 43067;
  static constexpr int kAreaMenu = 40205;
  static constexpr const char* kSection = "Measure";

  CMeasure();
  ~CMeasure() override;

  const char* GetRuntimeClass() const override { return "CMeasure"; }
  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  int End() override;
  int Resume(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  int ShowOptionDialog() override;
  int OptionDialogClosed(int result) override;
  int OnSelectionDone(int result, command::CommandView* view) override;
  void OnPoint(command::CommandView* view) override;
  int FinishInput(int flag) override;
  int OnUndo(int flag) override;
  int OnRedo(int flag) override;
  void DrawOver(void* dc, command::CommandView* view) override;
  void UpdateRubberBand() override;

  void BeginMeasurement();
  // Lists the drawing's selected primitives by the kind, in place.
  void MeasureSelection();
  // The kind all: every value of one primitive, each on a labelled line;
  // `picked` is the record offset of the picked segment of a polyline (0
  // none), whose lines are marked with "*".
  void ListAllValues(const geometry::PrimitiveRecord* head, int count, int picked);
  void BeginStep();

  // --- What the run has shown.
  const std::string& list() const { return list_; }
  const std::string& result_line() const { return result_line_; }
  double result_value() const { return result_value_; }
  const command::InputRequest& request() const { return request_; }
  // The measured path or polygon: records up to (not including) the end
  // marker.
  int segment_count() const { return segment_count_; }
  const std::vector<geometry::PrimitiveRecord>& segments() const { return segments_; }
  CMeasureDlg& dialog() { return *dialog_; }

  struct P3 {
    double x = 0, y = 0, z = 0;
    bool operator==(const P3&) const = default;
  };

 private:
  bool InPlan() const;
  bool BindView(command::CommandView* view);
  bool BindOrDialog(command::CommandView* view);
  void ReadSettings();
  void WriteSettings();
  void SetStepPrompt(int message);
  void PostPoint(int message, int band);
  void AppendResultLine();
  void DialogOrEnd();
  P3 Entered() const;

  void FormatCoordinates();
  void FormatDistance(double dx, double dy, double dz);
  void FormatAngleBetween(const P3& v1, const P3& v2);
  void FormatArea(double area, bool no_total);
  void FormatAngle(double angle);
  // The components from a to b as the view measures them (a point
  // confirmed at the keyboard keeps all three).
  P3 MeasuredVector(command::CommandView* view, const P3& a, const P3& b) const;

  void OnReferencePick(command::CommandView* view);
  void DropReference();
  // The point moved onto the reference figure; for circles and arcs
  // `*angle` gets its angle about the centre.
  P3 ProjectOntoReference(const P3& p, double* angle) const;
  bool ReferenceIsRound() const;
  double LengthAlongEllipse(const P3& a, const P3& b) const;
  void FormatLength(double length);
  void ListPrimitive(const geometry::PrimitiveRecord* head, int count);
  void ListParts(const geometry::PrimitiveRecord* head, int count, const char* name);
  bool ListedAsParts(const geometry::PrimitiveRecord* head, int count);
  void ListCoordinates(const geometry::PrimitiveRecord* head, int count);
  void ListLength(const geometry::PrimitiveRecord* head, int count);
  void ListAngle(const geometry::PrimitiveRecord* head, int count);
  void ListArea(const geometry::PrimitiveRecord* head, int count);
  // One value line of the kind all: the label, then the result line.
  void AppendLabelled(const std::string& label);
  void ListAllChain(const geometry::PrimitiveRecord* head, int count, int picked);
  void ListAllFace(const geometry::PrimitiveRecord* head, int count);
  bool TakePick(command::CommandView* view);
  void OnAllPick(command::CommandView* view);
  void OnCoordinates(command::CommandView* view);
  void MarkPoint(command::CommandView* view, const P3& p);
  void OnDistance(command::CommandView* view);
  void OnAngle(command::CommandView* view);
  void OnArea(command::CommandView* view);
  // False when the measurement ended (the dialog or End follows).
  bool ApplyMenuChoice();

  geometry::PrimitiveRecord SegmentRecord(const P3& a, const P3& b) const;
  void AddSegment(const geometry::PrimitiveRecord& segment, bool head);
  void HighlightSegments(bool on);
  void ClearSegments();
  void RemoveLastPoint();
  void ClosePolygon();

  command::InputRequest request_;
  // The reference figure of distances along it: a copy of its records (a
  // line, or the two of a circle or arc; 0 none), its index, the angles
  // on it, and the preview arc with its sweep.
  geometry::PrimitiveRecord reference_copy_[2] = {};
  int reference_count_ = 0;
  int reference_index_ = -1;
  double start_angle_ = 0.0, end_angle_ = 0.0, last_angle_ = 0.0;
  int sweep_ = 0;
  geometry::PrimitiveRecord preview_[3] = {};
  double scale_ = 1.0;
  P3 origin_, a_, b_, c_, first_, sums_;
  int point_count_ = 0;
  document::COrvaneDoc* measured_ = nullptr;
  // The measured path: a growing buffer (no limit on the points of a
  // polygon or path), its records in use and an end marker after them.
  std::vector<geometry::PrimitiveRecord> segments_;
  int segment_count_ = 0;
  int operate_area_sign_ = 0, separate_line_ = 1, auto_clear_ = 0;
  std::unique_ptr<CMeasureDlg> dialog_;
  int kind_ = 0, detail_ = 0, reference_ = 0, primitive_ = 0;
  int exit_button_ = 0;
  std::string text_to_write_;
  std::string result_line_;
  double result_value_ = 0.0;
  std::string detail_label_;
  std::string list_;
  double total_ = 0.0;
  document::TextStyle styles_[3];
};

}  // namespace analysis::measure
