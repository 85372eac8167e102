/*
 * Draws the pictures of the dimension kinds and end marks in code and offers them on a page button
 * and in a modal picker. A set number and an index within that set are the key shared by all the
 * parts. The id tables turn this pair into a picture id, under which RegisterDimensionPictures
 * files the drawing and by which the button and the picker load it. The button changes its index
 * itself and then calls the page back, while the picker stores the clicked index in Selection and
 * ends. PictureSet has to be set before either of them is filled.
 */
#include "commands/annotation/dimension_shapes.h"

#include <algorithm>

#include "ui/picture_button.h"

namespace commands::annotation {
namespace {

using ui::Picture;
using ui::Rgb;

constexpr int kW = 57, kH = 27;
constexpr Rgb kLine = ui::kBlack;
constexpr Rgb kAux = ui::kGrey;
constexpr Rgb kMark = ui::MakeRgb(255, 0, 0);

// The position in a table is the index that the button and the picker hand out, and KindOf and
// EndMark choose the drawing by the same position. Moving an id therefore means moving its drawing
// too.
constexpr int kClassicKinds[] = {184, 185, 186, 187, 188, 196, 198, 438, 500, 501, 502, 503};
constexpr int kClassicEnds[] = {189, 190, 191, 192, 193, 194, 498, 499};
constexpr int kFigureKinds[] = {558, 559, 560, 561, 562, 563, 564, 565, 566, 567, 568, 569, 570};
constexpr int kFigureEnds[] = {546, 547, 548, 549, 550, 551, 552, 553, 554, 555, 556, 557};

// Small arrowheads on a horizontal line: pointing left (at x) or right.
void Head(Picture& p, int x, int y, int dir, bool filled) {
  // The tip is at x and dir points from the tip into the head. The integer division gives half
  // heights 0, 0, 1, 1, so the head is four pixels long and three high.
  for (int i = 0; i <= 3; ++i) {
    p.SetPixel(x + dir * i, y - i / 2, kLine);
    p.SetPixel(x + dir * i, y + i / 2, kLine);
    if (filled) p.Line(x + dir * i, y - i / 2, x + dir * i, y + i / 2, kLine);
  }
}

// A horizontal dimension from x0 to x1 at y with arrowheads.
void Dim(Picture& p, int x0, int x1, int y) {
  p.Line(x0, y, x1, y, kLine);
  Head(p, x0, y, +1, false);
  Head(p, x1, y, -1, false);
}

// The drawings of the kind pictures; the sets share the first eight and
// order the rest their own way.
enum class Kind {
  // The first eight enumerators must stay in picture order, because KindOf casts an index below 8
  // straight to Kind.
  kStacked, kRun, kSingle, kCumulative, kSerial, kBent, kRadius, kDiameter,
  kRadiusPlain, kDiameterPlain, kAngleThree, kAngleLines, kLineValue, kArcValue, kAngleArc,
};

// Index 8 is where the sets part: it gives kAngleThree in set 0 and kRadiusPlain in set 2. The
// index must lie within the set, since the lookup in the rest tables has no range check.
Kind KindOf(int set, int index) {
  if (index < 8) return static_cast<Kind>(index);
  static constexpr Kind kClassicRest[] = {Kind::kAngleThree, Kind::kAngleLines, Kind::kLineValue,
                                          Kind::kArcValue};
  static constexpr Kind kFigureRest[] = {Kind::kRadiusPlain, Kind::kDiameterPlain,
                                         Kind::kAngleThree, Kind::kAngleLines, Kind::kAngleArc};
  return set == 0 ? kClassicRest[index - 8] : kFigureRest[index - 8];
}

Picture KindPicture(int set, int index) {
  Picture p(kW, kH);
  switch (KindOf(set, index)) {
    case Kind::kStacked:  // a run through three points and the overall length
      for (int x : {6, 28, 50}) p.Line(x, 25, x, 3, kAux);
      Dim(p, 6, 28, 15);
      Dim(p, 28, 50, 15);
      Dim(p, 6, 50, 7);
      p.Text(52, 20, "1", kMark);
      p.Text(52, 9, "2", kMark);
      p.Text(1, 20, "3", kMark);
      break;
    case Kind::kRun:  // a run through three points
      for (int x : {6, 28, 50}) p.Line(x, 25, x, 8, kAux);
      Dim(p, 6, 28, 12);
      Dim(p, 28, 50, 12);
      p.Text(52, 15, "1", kMark);
      p.Text(1, 20, "3", kMark);
      break;
    case Kind::kSingle:  // one dimension between two points
      for (int x : {10, 46}) p.Line(x, 25, x, 8, kAux);
      Dim(p, 10, 46, 12);
      p.Text(49, 15, "1", kMark);
      p.Text(4, 20, "3", kMark);
      break;
    case Kind::kCumulative:  // cumulative dimensions from an origin
      p.Line(4, 22, 8, 16, kLine);
      p.Line(8, 16, 12, 22, kLine);
      p.Line(4, 22, 12, 22, kLine);
      p.Line(8, 16, 50, 16, kLine);
      p.Line(8, 8, 50, 8, kLine);
      // Each line gets a head at its right end only, as both are measured from the origin mark at
      // x = 8.
      Head(p, 30, 16, -1, false);
      Head(p, 50, 8, -1, false);
      p.Text(52, 10, "2", kMark);
      break;
    case Kind::kSerial:  // points along a line with an arrow at the end
      p.Line(4, 14, 52, 14, kLine);
      for (int x : {10, 22, 34, 46}) p.Line(x, 9, x, 19, kAux);
      Head(p, 52, 14, -1, true);
      break;
    case Kind::kBent:  // a dimension line bent over three points
      p.Line(8, 24, 4, 10, kAux);
      p.Line(48, 24, 52, 10, kAux);
      p.Line(5, 12, 28, 6, kLine);
      p.Line(28, 6, 51, 12, kLine);
      p.Text(29, 18, "1", kMark);
      p.Text(14, 18, "3", kMark);
      break;
    case Kind::kRadius:
    case Kind::kRadiusPlain:
      p.Arc(16, 22, 14, 0, 180, kLine);
      // The end lies on the arc: 10 across and 10 up from the centre is about 14.1, against the
      // radius of 14.
      p.Line(16, 22, 26, 12, kLine);
      Head(p, 26, 12, -1, true);
      break;
    case Kind::kDiameter:
    case Kind::kDiameterPlain:
      p.Circle(16, 13, 11, kLine);
      p.Line(8, 21, 24, 5, kLine);
      Head(p, 24, 5, -1, true);
      break;
    case Kind::kAngleThree:  // angle by three points
      p.Text(2, 2, "Angle", kLine);
      p.DottedLine(28, 24, 52, 24, kAux);
      p.DottedLine(28, 24, 44, 8, kAux);
      // The sweep ends at 45 degrees to meet the dotted ray, which runs 16 across and 16 up. The
      // solid ray of the next kind runs 22 across and 20 up, hence its 42 degrees.
      p.Arc(28, 24, 16, 0, 45, kLine);
      p.Circle(28, 24, 1, kLine, true);
      break;
    case Kind::kAngleLines:  // angle between two lines
      p.Text(2, 2, "Angle", kLine);
      p.Line(24, 24, 54, 24, kLine);
      p.Line(24, 24, 46, 4, kLine);
      p.Arc(24, 24, 18, 0, 42, kLine);
      break;
    case Kind::kLineValue:  // the value of a picked line
      p.Frame(18, 4, 38, 12, kLine);
      p.DottedLine(4, 20, 52, 20, kAux);
      break;
    case Kind::kArcValue:  // the angle of a picked arc
      p.Frame(18, 2, 38, 9, kLine);
      p.Arc(28, 34, 22, 30, 150, kAux);
      break;
    case Kind::kAngleArc:  // an angle with an arc dimension line
      p.Text(2, 2, "Angle", kLine);
      p.Line(18, 26, 10, 12, kAux);
      p.Line(38, 26, 46, 12, kAux);
      p.Arc(28, 30, 20, 50, 130, kLine);
      p.Text(49, 14, "1", kMark);
      p.Text(2, 18, "3", kMark);
      break;
  }
  // Radius and diameter kinds of lengths 1 and 3 beside their bracket.
  const Kind kind = KindOf(set, index);
  // The plain variants share the drawing above and differ only in lacking this bracket, so the
  // test must name the two kinds and not the shapes.
  if (kind == Kind::kRadius || kind == Kind::kDiameter) {
    p.Line(38, 4, 38, 22, kAux);
    p.Text(42, 6, "1", kMark);
    p.Text(42, 16, "3", kMark);
  }
  return p;
}

// One end mark at (x, y) on a horizontal line; dir +1 for the left end.
void EndMark(Picture& p, int set, int index, int x, int y, int dir) {
  // The tip is at (x, y) and the base lies six pixels along dir. The filling columns have half
  // heights 0, 1, 1, 2, 2 and so stay inside the outline, which reaches 3 at the base.
  auto triangle = [&](bool filled) {
    p.Line(x, y, x + dir * 6, y - 3, kLine);
    p.Line(x, y, x + dir * 6, y + 3, kLine);
    p.Line(x + dir * 6, y - 3, x + dir * 6, y + 3, kLine);
    if (filled)
      for (int i = 1; i < 6; ++i) p.Line(x + dir * i, y - i / 2, x + dir * i, y + i / 2, kLine);
  };
  auto strokes = [&] {
    p.Line(x, y, x + dir * 6, y - 3, kLine);
    p.Line(x, y, x + dir * 6, y + 3, kLine);
  };
  // The tick ignores dir, so both ends of the line slant the same way.
  auto tick = [&] { p.Line(x - 3, y + 3, x + 3, y - 3, kLine); };
  if (set == 1) {
    switch (index) {
      case 0: triangle(false); break;
      case 1: triangle(true); break;
      case 2: p.Circle(x, y, 2, kLine); break;
      case 3: p.Circle(x, y, 2, kLine, true); break;
      case 4: strokes(); break;
      case 5: tick(); break;
      // The extra stroke runs against dir, which carries the dimension line four pixels out past
      // its end.
      case 6: tick(); p.Line(x - dir * 4, y, x, y, kLine); break;
      case 7: p.Line(x, y - 3, x, y + 3, kLine); break;
      default: break;
    }
    return;
  }
  switch (index) {
    case 0: triangle(false); break;
    // Same mark as index 0; the two pictures differ in the line, which EndPicture shortens for
    // index 1.
    case 1: triangle(false); break;
    case 2: triangle(true); break;
    case 3: p.Circle(x, y, 2, kLine); break;
    // The centre is shifted outwards by 3, so with radius 2 the circle covers the pixels 1 to 5
    // beyond the end and leaves the end itself free. The frame of index 7 covers the same span.
    case 4: p.Circle(x - dir * 3, y, 2, kLine); break;
    case 5: p.Circle(x, y, 2, kLine, true); break;
    case 6: p.Frame(x - 2, y - 2, x + 2, y + 2, kLine); break;
    case 7: p.Frame(x - dir * 5, y - 2, x - dir * 1, y + 2, kLine); break;
    case 8: p.FillRect(x - 2, y - 2, x + 2, y + 2, kLine); break;
    case 9: strokes(); break;
    case 10: tick(); break;
    case 11:
      p.Line(x - 3, y + 3, x - 1, y + 1, kLine);
      p.Line(x - 1, y + 1, x + 1, y - 1, kLine);
      p.Line(x + 1, y - 1, x + 3, y - 3, kLine);
      // The three strokes above form one diagonal; these two pixels thicken its ends and set the
      // mark apart from the plain tick.
      p.SetPixel(x - 3, y + 2, kLine);
      p.SetPixel(x + 3, y - 2, kLine);
      break;
    default: break;
  }
}

Picture EndPicture(int set, int index) {
  Picture p(kW, kH);
  const int y = 15;
  for (int x : {10, 46}) p.Line(x, 24, x, 6, kAux);
  // Set 3, index 1: the line stops at the bases of the heads.
  const int inset = set == 3 && index == 1 ? 6 : 0;
  // With the inset the line runs from 16 to 40, exactly between the bases of the open triangles,
  // so it does not show inside them.
  p.Line(10 + inset, y, 46 - inset, y, kLine);
  EndMark(p, set, index, 10, y, +1);
  EndMark(p, set, index, 46, y, -1);
  // Triangles and open strokes carry a second letter in both sets. Ticks carry it only among the
  // classic marks (5 and 6), not among the figure marks.
  const bool two_sizes = set == 1 ? (index <= 1 || (index >= 4 && index <= 6))
                                  : (index <= 2 || index == 9);
  p.Text(22, 3, "A", kMark);
  if (two_sizes) p.Text(32, 3, "B", kMark);
  return p;
}

}  // namespace

// The spans refer to constant tables, so they stay valid for the whole run. An unknown set gives
// an empty span, which makes ShapeCount 0 and lets the callers stop early.
std::span<const int> ShapePictureIds(int set) {
  switch (set) {
    case 0: return kClassicKinds;
    case 1: return kClassicEnds;
    case 2: return kFigureKinds;
    case 3: return kFigureEnds;
    default: return {};
  }
}

int ShapeCount(int set) { return static_cast<int>(ShapePictureIds(set).size()); }

int ShapeColumns(int set) {
  if (set >= 0 && set <= 2) return 4;
  return set == 3 ? 3 : 0;
}

void RegisterDimensionPictures() {
  for (int set = 0; set < 4; ++set) {
    const std::span<const int> ids = ShapePictureIds(set);
    for (int i = 0; i < static_cast<int>(ids.size()); ++i) {
      const bool kind = set == 0 || set == 2;
      // The captures are by value, so each registered function keeps its own set and index after
      // the loops have moved on.
      ui::RegisterPicture(ids[i], [set, i, kind] {
        return kind ? KindPicture(set, i) : EndPicture(set, i);
      });
    }
  }
}

void DrawShapeButtonFace(ui::Canvas& canvas, const ui::Rect& item, const ui::Picture& picture) {
  canvas.Fill(item, ui::kWhite);
  if (!picture.empty()) {
    // The picture is drawn at double size, so twice its width is taken off: in an item 120 wide,
    // 57 pixels become 114 and leave a margin of 3. An item that is too small gives a negative
    // offset.
    const int x = item.left + (item.width() - 2 * picture.width()) / 2;
    const int y = item.top + (item.height() - 2 * picture.height()) / 2;
    ui::DrawPicture(canvas, picture, x, y, 2, item);
  }
  ui::DrawHeldDownFrame(canvas, item);
}

// ----- Page buttons.

void CDimShapeButton::LoadPicture(int bitmap_id) {
  BitmapId = bitmap_id;
  m_Picture = ui::LoadPicture(bitmap_id);
}

// Fills the button without calling the page back and without touching PrevIndex. An index outside
// the set is still stored, but the picture shown before stays.
void CDimShapeButton::SetIndex(int index) {
  Index = index;
  const std::span<const int> ids = ShapePictureIds(PictureSet);
  if (index >= 0 && index < static_cast<int>(ids.size())) LoadPicture(ids[index]);
}

void CDimShapeButton::Step(int delta) {
  const int count = ShapeCount(PictureSet);
  if (count == 0) return;
  PrevIndex = Index;
  // The second modulo is needed because % keeps the sign in C++: from index 0 back by one in a set
  // of 12, -1 % 12 is -1, and adding 12 gives 11.
  Index = ((Index + delta) % count + count) % count;
  LoadPicture(ShapePictureIds(PictureSet)[Index]);
  const bool kind = PictureSet == 0 || PictureSet == 2;
  const std::function<void()>& react = kind ? OnKindChanged : OnEndChanged;
  // The callback comes last, so the page already sees the new Index and picture and can still read
  // the old index from PrevIndex.
  if (react) react();
}

// ----- The picker.

const ui::DialogTemplate& ShapePickerTemplate() {
  // One control holds the grid: the window lays the buttons out by the
  // set's columns (the buttons 1040-1051 are states of the model only).
  static const ui::DialogTemplate t{
      kShapePickerDialog,
      "形状の選択",
      {{ui::ControlKind::Picture, kFirstShapeButton, "", "the pictures of the set", 0, 80, 12}}};
  return t;
}

CDimShapeDlg::CDimShapeDlg() : ui::DialogModel(ShapePickerTemplate()) {
  // The middle of the top edge at the mouse cursor.
  place_at_cursor = 1;
}

int CDimShapeDlg::rows() const {
  const int c = columns();
  // Rounds up so that a partly filled row counts: 13 pictures in 4 columns give (13 + 3) / 4 = 4
  // rows, the last holding one button.
  return c == 0 ? 0 : (ShapeCount(PictureSet) + c - 1) / c;
}

ui::Rect CDimShapeDlg::ButtonRect(int i, int w, int h) const {
  const int c = columns();
  if (c == 0) return {};
  // Buttons fill the grid row by row: in 4 columns, button 5 is in column 1 of row 1, at (w, h).
  const int left = (i % c) * w, top = (i / c) * h;
  return {left, top, left + w, top + h};
}

bool CDimShapeDlg::WindowSize(int w, int h, int frame_w, int frame_h, int caption_h, int* width,
                              int* height) const {
  // For an empty set neither output is written, so the caller must test the result before using
  // them. Otherwise the last button gives the height, as it always lies in the lowest row.
  const int count = ShapeCount(PictureSet);
  if (count == 0) return false;
  *width = columns() * w + 2 * frame_w;
  *height = caption_h + frame_h + ButtonRect(count - 1, w, h).bottom + frame_h;
  return true;
}

void CDimShapeDlg::OnInitDialog() {
  ui::DialogModel::OnInitDialog();
  const std::span<const int> ids = ShapePictureIds(PictureSet);
  for (int i = 0; i < kShapeButtons; ++i) {
    const bool shown = i < static_cast<int>(ids.size());
    // All 13 buttons are visited, not just those of the set, so that surplus ones are hidden and
    // their pictures emptied.
    SetVisible(kFirstShapeButton + i, shown);
    pictures_[i] = shown ? ui::LoadPicture(ids[i]) : ui::Picture();
  }
}

void CDimShapeDlg::OnCommand(int id) {
  const int i = id - kFirstShapeButton;
  // The upper bound is the size of the current set, so ids of buttons hidden for a smaller set are
  // ignored.
  if (i >= 0 && i < ShapeCount(PictureSet)) Choose(i, 1);
}

// Only ok == 1 stores the index; any other value ends the dialog with 2 and leaves Selection as
// the caller set it.
void CDimShapeDlg::Choose(int index, int ok) {
  if (ok == 1) {
    Selection = index;
    EndDialog(1);
  } else {
    EndDialog(2);
  }
}

}  // namespace commands::annotation
