// Leaders (OBJ_LEADER): a chain of segments from a pointed-at spot to a
// text, an arrow mark at the start and optionally a rectangular or elliptic
// frame round the text. Making the run, fitting the frame to the text, the
// generated package (kind 4) and changing the attributes of its texts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "geometry/primitive_record.h"
#include "geometry/record_buffer.h"

namespace document {

class COrvaneDoc;

namespace lead {
using namespace geometry::fields;
inline constexpr u8 leadid{0, 16}, ledadflag{0, 17}, leadflag2{0, 18}, arrowstyle1{0, 19},
    nLine{0, 20}, textpos{0, 21};
inline constexpr u16 refno{0, 24};
inline constexpr f64 sa1{0, 48}, sa2{0, 56};
// leadid values with a frame.
enum : std::uint8_t { kRectFrame = 2, kEllipseFrame = 3 };
// ledadflag bits.
enum : std::uint8_t { kNoText = 0x01, kFitFrame = 0x02, kCutToFrame = 0x04 };
// Offsets in the sub-records: a segment (x1, y1, x2, y2); a rectangle
// (corner, width, height, rotation about the corner); an ellipse (centre,
// semi-axes, rotation).
inline constexpr int kX1 = 16, kY1 = 24, kX2 = 32, kY2 = 40;
inline constexpr int kFrameX = 16, kFrameY = 24, kFrameW = 32, kFrameH = 40, kFrameRotate = 48;
}  // namespace lead

// The corners of a text as a view draws it: bottom-left, top-left,
// top-right, bottom-right (and the first again). False when the view cannot
// measure it; the document then computes the text frame itself.
class TextOutlineSource {
 public:
  virtual ~TextOutlineSource() = default;
  virtual bool GetTextOutline(const geometry::PrimitiveRecord* text, int available, double x[5],
                              double y[5]) = 0;
};

struct LeaderValues {
  std::uint8_t leadid = 0, ledadflag = 0, arrowstyle1 = 0, textpos = 0;
  std::vector<double> xs, ys;  // the points, at least two for a segment
  double frame_x = 0, frame_y = 0, frame_w = 0, frame_h = 0, frame_rotate = 0;
  double sa1 = 0, sa2 = 0;  // width and length of the arrow mark
  double text_x = 0, text_y = 0, text_angle = 0;
  int alignment = 0;
  std::string text;  // CP932
};

// Appends the leader's run; the records written (the head's count), 0 when
// the values are unusable (more than 255 segments) or memory runs out.
// Sets the current text angle and alignment; with kFitFrame the frame is
// fitted to the text (through `view` when given).
int MakeLeader(const COrvaneDoc& doc, const LeaderValues& values, geometry::RecordBuffer* out,
               TextOutlineSource* view = nullptr);

// With kFitFrame set and kNoText clear, fits the frame sub-record to the
// text's outline, in place. Returns 0.
int FitLeaderFrameToText(const COrvaneDoc& doc, geometry::PrimitiveRecord* run, int available,
                         TextOutlineSource* view = nullptr);

// The package of the leader run (min(N, available) readable), head first
// with its count; empty when the run is no leader or memory runs out.
geometry::RecordBuffer MakeLeaderPackage(const COrvaneDoc& doc, const geometry::PrimitiveRecord* run,
                                         int available);

// The text setters of dimensions for leaders (see dimensions.h).
int SetLeaderRecordTextAttribute(geometry::PrimitiveRecord* run, int available, int number,
                                 int value);
// The leader at `index`; with `in_package` the texts of its generated
// package change too. The run's result, 0 when the record is no leader.
int SetLeaderTextAttribute(COrvaneDoc& doc, int index, int number, int value, int in_package);

}  // namespace document
