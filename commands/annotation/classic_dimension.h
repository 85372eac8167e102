// The classic dimension builder: a dimension drawn as ordinary primitives
// (lines, arcs, end marks, point marks and one numeric value text),
// composed in a record buffer that serves the rubber band and the final
// build alike, then moved into the drawing under one undo step per
// dimension. While a dimension is being entered everything committed for
// it can be taken back as a whole.
//
// The engine holds the working state of a dimension in progress (the
// names are those of the dimension command's members); the command drives
// it step by step. What needs the view or the application goes through
// DimensionHost.
#pragma once

#include <cstdint>
#include <vector>

#include "app/text_style.h"
#include "commands/annotation/dimension_geometry.h"
#include "commands/annotation/dimension_settings.h"
#include "geometry/primitive_record.h"

namespace document {
class COrvaneDoc;
}
namespace command {
class CCommand;
class CommandPicks;
}  // namespace command
struct AppSettings;

namespace commands::annotation {

using geometry::PrimitiveRecord;

// What the builder needs of the view and the application.
class DimensionHost {
 public:
  virtual ~DimensionHost() = default;
  // The closed outline of a text record (5 points from the base-line start
  // through the top-left and top-right corners) in drawing units.
  virtual void TextOutline(const PrimitiveRecord* text, int count, double xs[5], double ys[5]) = 0;
  // The drawing's last point (the base of relative coordinates).
  virtual void SetLastPoint(Point p) {}
  // "General" settings read while drawing.
  virtual bool HighLight() const { return false; }
  virtual bool DrawCtrlBoxAll() const { return false; }
  // Ends the command (after the data-full message).
  virtual void EndCommand() {}
};

// The view's drawing mode that paints a primitive in the colour of locked
// layers ("General"/"LockColor"), with its own line type and width.
inline constexpr int kDrawLockedColour = 7;

class ClassicDimension {
 public:
  static constexpr int kMessageFull = 43349;  // the drawing is full
  static constexpr int kBufferRecords = 1024;
  static constexpr int kChainPoints = 1024;
  // Records the chain marks need per point.
  static constexpr int kChainMarkRecords = 10;

  ClassicDimension();

  // ----- Setup.
  void Bind(document::COrvaneDoc* document, DimensionHost* dimension_host) {
    doc = document;
    host = dimension_host;
  }
  // The working lengths and angles in drawing units, the end-mark angle and
  // the group of the dimension that begins; clears the committed range.
  void PrepareDimension();
  // Buffers for a dimension; FreeBuffers drops them.
  bool AllocBuffers();
  void FreeBuffers();
  // Caps the records the preview buffer may grow to (tests of a failed
  // growth); 0 for no cap.
  void set_buffer_limit_for_testing(int records) { buffer_limit_ = records; }

  // ----- Record makers: each writes at *pos, advances it and puts an end
  // marker behind; nothing when the buffer has no room.
  void AddLineRecord(int* pos, Point a, Point b, int layer, int colour, int ltype, int width,
                     int use);
  void AddLine(int* pos, Point a, Point b);      // with the line attributes
  void AddMarkLine(int* pos, Point a, Point b);  // with the mark attributes
  void AddArcRecord(int* pos, int type, Point centre, double radius, double start, double end);
  void AddFillOutlineHead(int* pos);
  void AddArrow(int* pos, Point tip, double direction);
  void AddDot(int* pos, Point centre);
  void AddSlash(int* pos, Point at, double direction);
  // A line carrying the dimension line past `at`; `inward` points into
  // the dimension, the over-run away from it.
  void AddOverrun(int* pos, Point at, double inward);

  // ----- Building.
  void BuildClassic(Point x, bool final);
  void BuildLinearLines(int* pos, Point p1, Point p2, Point q);
  void BuildLineEndMarks(int* pos);
  // Rebuilds the buffer with the marks of chain points first..last and
  // commits them; 1, or 0 after the data-full message.
  int BuildChainMarks(int first, int last);
  // The value text as record 0; 1 when it fits the measured length.
  int BuildValueText(int i, int type);
  void PlaceValueText(Point x);
  void CalcTextSpotsOfElement(const PrimitiveRecord* element);
  void StoreBuiltPoints();

  // ----- Committing.
  int CommitBuffer(int keep);
  int CommitValueText(int i, int partner, int link);
  int CommitChainLine(int i);
  int CommitExtensionLine(Point x);
  int CommitPointMark(Point p);
  void CancelCommitted(bool erase);
  void RemoveCommittedMarks(int which, bool erase);
  void RemovePrimitive(int index, bool erase);
  void ShowPrimitive(int index, bool on, bool erase_highlight);
  void AbortWithMessage(int id);

  // The element picked for the dimension (PickedIndex + PickedSegment), or
  // null.
  const PrimitiveRecord* PickedElement() const;

  // ----- State.
  DimensionSettings settings;
  DimensionParams params;  // Mode, Kind, DrawLength1... in drawing units
  document::COrvaneDoc* doc = nullptr;
  DimensionHost* host = nullptr;

  int Step = 0;
  int GroupNumber = -1;
  int NextLinkNumber = 1, NextRefNo = 1;
  int FirstAdded = -1, LastAdded = -1, DocumentEnd = 0;
  int PreviewCapacity = 0;
  std::vector<PrimitiveRecord> PreviewRecords;
  std::vector<Point> Points;      // chain points on the dimension line
  std::vector<Point> BasePoints;  // their definition points
  int PointCount = 0;
  int ChainTextCount = 0;
  int TextStepActive = 0, TextPlacing = 0;
  double DrawSize1 = 0, DrawSize2 = 0;
  double ArcRadius = 0;
  int PickedType = 0;
  int PickedIndex = -1, FirstLineIndex = -1, SecondLineIndex = -1;
  int PickedSegment = 0, FirstLineSegment = 0, SecondLineSegment = 0;
  Point Pick1, Pick2, Pick3, Pick4, AnchorPoint;
  double TextAngle = 0, TextShift = 0;
  Point TextAnchor;
  TextSpots Spots;
  double ArcEndX[2] = {}, ArcEndY[2] = {}, ArcEndAngle[2] = {};
  double BuiltX[6] = {}, BuiltY[6] = {};
  int ChainHasExtensions = 0, HasSecondLine = 0;
  AngleSweep Sweep;
  double LineAngle1 = 0, LineAngle2 = 0;
  TextStyle ValueTextStyle{};
  int TextStyleIndex = -1, ChosenTextStyleIndex = -1;

 private:
  bool HasRoom(int pos, int count) const { return pos >= 0 && pos + count < PreviewCapacity; }
  void SetGroup(PrimitiveRecord* record) const;
  int AddPreview(int index, int count);
  // The records of the dimension package starting at `at`, 0 when none.
  int FollowingPackage(int at) const;
  int GetSide(Point q) const;
  bool GrowBuffer(int capacity);

  int buffer_limit_ = 0;
};

// The committed filters: whether a built primitive of `count` records
// enters the drawing (keep: lines of zero length too). Primitives holding a
// coordinate, radius or value that is not finite never do.
bool ShouldCommit(const PrimitiveRecord* primitive, int count, int keep);

// The element under a point that a dimension can measure: the nearest
// primitive of the admitted types (command::kPick* bits); a point or a text
// always, a line of some length, a circle or arc of some radius, or a plain
// polyline's member under the point (its offset in *segment). Its type
// code, or 0 when nothing measurable was found.
int PickMeasurableElement(command::CommandPicks& picks, const document::COrvaneDoc& doc,
                          Point p, std::uint32_t type_mask, int* index, int* segment);

// The host of a running dimension command: the view it draws in, the
// application's settings, and the command that ends on a full drawing.
class CommandDimensionHost : public DimensionHost {
 public:
  CommandDimensionHost(const AppSettings& settings, command::CCommand& command)
      : settings_(settings), command_(command) {}
  void TextOutline(const PrimitiveRecord* text, int count, double xs[5], double ys[5]) override;
  void SetLastPoint(Point p) override;
  bool HighLight() const override;
  bool DrawCtrlBoxAll() const override;
  void EndCommand() override;

 private:
  const AppSettings& settings_;
  command::CCommand& command_;
};

}  // namespace commands::annotation
