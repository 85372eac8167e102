/*
 * Cleans up a drawing: removes duplicate figures, unused blocks and stale external data, then
 * shrinks its storage. Start or a confirmed dialog leads to RunOrSelect, which either waits for a
 * selection or calls Run and then End. Run prepares the records and sets scan_start_, then has
 * RemoveDoubles make one pass per enabled kind. A pass sorts the figures into grid cells by a key
 * point and applies the matching IsDouble test only to close ones. The order in Run matters,
 * because the passes hold record indices that compaction would change.
 */
#include "commands/edit/pack_data.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "app/orvane_app.h"
#include "command/command_app.h"
#include "command/command_frame.h"
#include "command/command_view.h"
#include "commands/draw/draw_kit.h"
#include "commands/draw/option_dialog.h"
#include "commands/edit/edit_kit.h"
#include "document/orvane_doc.h"
#include "geometry/record_walk.h"
#include "platform/messages.h"
#include "platform/user_services.h"
#include "ui/progress_window.h"

namespace commands::edit {

namespace {

using geometry::PrimitiveRecord;
using namespace geometry;  // type codes

// Degrees of an arc's angle difference weighed into a length: the
// difference times the radius times pi / 90.
constexpr double kArcAngleWeight = 0.03490658503988659;

// Reads a double at a byte offset of the given record of a primitive; the caller makes sure that
// the record exists.
double D(const PrimitiveRecord* r, int record, int offset) {
  return r[record].Get<double>(offset);
}

// Compares n whole records, so every stored byte counts. The tests use it as a shortcut to yes; a
// mismatch only sends them on to the comparison field by field.
bool SameBytes(const PrimitiveRecord* a, const PrimitiveRecord* b, int n) {
  return std::memcmp(a, b, static_cast<std::size_t>(n) * kRecordSize) == 0;
}

// The tolerance itself still counts as equal. Rounding with tolerance 0 accepts only equal finite
// numbers, and NaN equals nothing in either mode.
bool LengthsEqual(double a, double b, const DuplicateRule& rule) {
  return rule.round ? std::fabs(a - b) <= rule.tolerance : a == b;
}

bool Points2Equal(double ax, double ay, double bx, double by, const DuplicateRule& rule) {
  if (!rule.round) return ax == bx && ay == by;
  // The straight distance counts, not each axis alone: with tolerance 5, (0,0) and (3,4) are equal
  // at exactly 5, while (0,0) and (4,4) are not.
  return std::hypot(ax - bx, ay - by) <= rule.tolerance;
}

bool Points3Equal(double ax, double ay, double az, double bx, double by, double bz,
                  const DuplicateRule& rule) {
  if (!rule.round) return ax == bx && ay == by && az == bz;
  const double dx = ax - bx, dy = ay - by, dz = az - bz;
  return std::sqrt(dx * dx + dy * dy + dz * dz) <= rule.tolerance;
}

// Elevation and thickness (bytes 48 and 56 of the head).
bool SameHeight(const PrimitiveRecord* a, const PrimitiveRecord* b, const DuplicateRule& rule) {
  return LengthsEqual(D(a, 0, 48), D(b, 0, 48), rule) && LengthsEqual(D(a, 0, 56), D(b, 0, 56), rule);
}

bool CircleCore(const PrimitiveRecord* a, int an, const PrimitiveRecord* b, int bn,
                const DuplicateRule& rule) {
  // The centre lies in the head but the radius in the second record, so a figure cut short to one
  // record is never a duplicate.
  if (an < 2 || bn < 2) return false;
  return Points2Equal(D(a, 0, 16), D(a, 0, 24), D(b, 0, 16), D(b, 0, 24), rule) &&
         LengthsEqual(D(a, 1, 16), D(b, 1, 16), rule) && SameHeight(a, b, rule);
}

bool AnglesClose(double a, double b, double radius, const DuplicateRule& rule) {
  if (!rule.round) return a == b;
  double d = std::fabs(a - b);
  // 359.9 and 0.1 degrees lie 0.2 degrees apart.
  if (d > 180.0) d = 360.0 - d;
  return d * std::fabs(radius) * kArcAngleWeight <= rule.tolerance;
}

bool SameNameIgnoringCase(const PrimitiveRecord& a, const PrimitiveRecord& b, int offset) {
  // Only the letters a to z are folded. The comparison ends at a zero byte common to both, so
  // bytes behind the name do not matter; a name that fills the record needs no terminator.
  for (int i = offset; i < kRecordSize; ++i) {
    int x = a.bytes[i], y = b.bytes[i];
    if (x >= 'a' && x <= 'z') x -= 32;
    if (y >= 'a' && y <= 'z') y -= 32;
    if (x != y) return false;
    if (x == 0) return true;
  }
  return true;
}

// ----- The walk of a pass

// The containers whose members a pass of `type` takes as references.
bool EntersContainer(int type, const PrimitiveRecord& r, bool shown_and_live, bool live) {
  // Entering a container only makes its members available as references. Arc passes, and the kinds
  // under default, enter live containers on hidden layers too, but RemoveDoubles still tests each
  // member's own layer.
  const int t = r.type();
  const bool package = t == OBJ_PACKAGE;
  const bool plain_polyline = t == OBJ_POLYLINE && r.bytes[16] == 0;
  switch (type) {
    case OBJ_LINE:
    case OBJ_CIRCLE:
      return (package || plain_polyline) && shown_and_live;
    case OBJ_ARC:
      return (package || plain_polyline) && live;
    case OBJ_3DLINE:
      return (package || t == OBJ_3DPOLY || t == OBJ_3DHOLE) && shown_and_live;
    default:
      return package && live;
  }
}

bool IsThreeDimensional(int type) {
  // Decides whether RemoveDoubles also searches neighbouring cells along z. For the other kinds
  // KeyOf leaves z at 0, so those cells could hold nothing.
  return type == OBJ_BLOCK || type == OBJ_3DLINE || type == OBJ_3DPOLY || type == OBJ_3DHOLE;
}

// A point that two duplicates share within the tolerance on every axis: the
// smallest coordinates over the points the kind's test compares. Minima
// take no arithmetic, so exact duplicates give the very same point.
void KeyOf(int type, const PrimitiveRecord* r, int n, double key[3]) {
  // A figure that offers no point keeps the key (0,0,0). Such figures share a cell and are still
  // told apart by the full test.
  key[0] = key[1] = key[2] = 0;
  bool any = false;
  auto take = [&](double x, double y, double z) {
    if (!any) {
      key[0] = x, key[1] = y, key[2] = z;
      any = true;
      return;
    }
    // Taking minima makes the key independent of direction: a line from (5,1) to (2,8) and its
    // reverse both give (2,1). If matching points differ by at most the tolerance on an axis, so
    // do their minima.
    key[0] = std::min(key[0], x);
    key[1] = std::min(key[1], y);
    key[2] = std::min(key[2], z);
  };
  switch (type) {
    case OBJ_LINE:
      take(D(r, 0, 16), D(r, 0, 24), 0);
      take(D(r, 0, 32), D(r, 0, 40), 0);
      break;
    case OBJ_CIRCLE:
    case OBJ_ARC:
    case OBJ_TEXT:
      take(D(r, 0, 16), D(r, 0, 24), 0);
      break;
    case OBJ_BLOCK:
      // The insertion point of a block sits in its second record, so a lone head has no point to
      // offer.
      if (n >= 2) take(D(r, 1, 16), D(r, 1, 24), D(r, 1, 32));
      break;
    case OBJ_POLYLINE:
      for (int j = 1; j < n; ++j) {
        if (r[j].type() == OBJ_LINE) {
          take(D(r, j, 16), D(r, j, 24), 0);
          take(D(r, j, 32), D(r, j, 40), 0);
        } else if (r[j].type() == OBJ_ARC) {
          // Arc members offer their centre, the point that the arc test compares, not their ends.
          take(D(r, j, 16), D(r, j, 24), 0);
        }
      }
      break;
    case OBJ_3DLINE:
      take(D(r, 0, 16), D(r, 0, 24), D(r, 0, 32));
      take(D(r, 0, 40), D(r, 0, 48), D(r, 0, 56));
      break;
    case OBJ_3DPOLY:
    case OBJ_3DHOLE:
      for (int j = 1; j < n; ++j) {
        if (r[j].type() != OBJ_3DLINE) continue;
        take(D(r, j, 16), D(r, j, 24), D(r, j, 32));
        take(D(r, j, 40), D(r, j, 48), D(r, j, 56));
      }
      break;
    default:
      break;
  }
}

bool TestOf(int type, const document::COrvaneDoc& doc, const PrimitiveRecord* a, int an,
            const PrimitiveRecord* b, int bn, const DuplicateRule& rule) {
  // Kinds without a test are never duplicates. KeyOf must offer points for each kind listed here
  // that its test really compares, or real duplicates could land in distant cells.
  switch (type) {
    case OBJ_LINE: return IsDoubleLine(a, b, rule);
    case OBJ_CIRCLE: return IsDoubleCircle(a, an, b, bn, rule);
    case OBJ_ARC: return IsDoubleArc(a, an, b, bn, rule);
    case OBJ_TEXT: return IsDoubleText(doc, a, an, b, bn, rule);
    case OBJ_BLOCK: return IsDoubleBlock(a, an, b, bn, rule);
    case OBJ_POLYLINE: return IsDoublePolyline(a, an, b, bn, rule);
    case OBJ_3DLINE: return IsDouble3DLine(a, b, rule);
    case OBJ_3DPOLY: return IsDouble3DPoly(a, an, b, bn, rule);
    case OBJ_3DHOLE: return IsDoubleHole(a, an, b, bn, rule);
    default: return false;
  }
}

// A candidate of a pass, found by the cell of its key.
struct Candidate {
  // Sorted by cell first and drawing index last. All candidates of a cell thus stand together in
  // drawing order, which lets a search start just behind the reference.
  std::int64_t cx, cy, cz;
  int index;
  bool operator<(const Candidate& o) const {
    return std::tie(cx, cy, cz, index) < std::tie(o.cx, o.cy, o.cz, o.index);
  }
};

std::int64_t CellOf(double v, double cell) {
  // Rounding down keeps all cells equally wide around zero: with cell 1, -0.5 falls in cell -1 and
  // 0.5 in cell 0, where truncation would put both in 0.
  const double q = std::floor(v / cell);
  constexpr double kLimit = 4.0e18;
  // Converting a double outside the 64-bit range is undefined, so the quotient is limited first.
  // The negated comparison also catches NaN, and the limit leaves room to add or subtract a
  // neighbour cell.
  if (!(q > -kLimit)) return static_cast<std::int64_t>(-kLimit);
  if (!(q < kLimit)) return static_cast<std::int64_t>(kLimit);
  return static_cast<std::int64_t>(q);
}

struct PassTitle {
  // Points at the switch in PackDataSettings that turns the pass on, so one loop can serve all
  // kinds.
  int PackDataSettings::*setting;
  int type;
  int title;
};

}  // namespace

// ----- The duplicate tests

bool IsDoubleLine(const PrimitiveRecord* a, const PrimitiveRecord* b, const DuplicateRule& rule) {
  const double ax1 = D(a, 0, 16), ay1 = D(a, 0, 24), ax2 = D(a, 0, 32), ay2 = D(a, 0, 40);
  const double bx1 = D(b, 0, 16), by1 = D(b, 0, 24), bx2 = D(b, 0, 32), by2 = D(b, 0, 40);
  // The ends may match in either order: (0,0)-(10,0) duplicates (10,0)-(0,0). Apart from the
  // height only the ends are compared here; RemoveDoubles matches the layer, and other attributes
  // do not keep a duplicate alive.
  const bool same = (Points2Equal(ax1, ay1, bx1, by1, rule) && Points2Equal(ax2, ay2, bx2, by2, rule)) ||
                    (Points2Equal(ax1, ay1, bx2, by2, rule) && Points2Equal(ax2, ay2, bx1, by1, rule));
  // A line at another elevation or of another thickness is another figure.
  return same && SameHeight(a, b, rule);
}

bool IsDoubleCircle(const PrimitiveRecord* a, int an, const PrimitiveRecord* b, int bn,
                    const DuplicateRule& rule) {
  return CircleCore(a, an, b, bn, rule);
}

bool IsDoubleArc(const PrimitiveRecord* a, int an, const PrimitiveRecord* b, int bn,
                 const DuplicateRule& rule) {
  if (!CircleCore(a, an, b, bn, rule)) return false;
  // CircleCore has already matched the radii, so the first one serves to weigh both angle
  // differences. The angles are compared in place; an arc with its two angles swapped is another
  // arc.
  const double radius = D(a, 1, 16);
  return AnglesClose(D(a, 1, 24), D(b, 1, 24), radius, rule) &&
         AnglesClose(D(a, 1, 32), D(b, 1, 32), radius, rule);
}

bool IsDoubleText(const document::COrvaneDoc& doc, const PrimitiveRecord* a, int an,
                  const PrimitiveRecord* b, int bn, const DuplicateRule& rule) {
  if (a->type() != OBJ_TEXT || b->type() != OBJ_TEXT || a->nrec() != b->nrec()) return false;
  // The record counts agree, but either figure may be cut off by its caller. The byte shortcut is
  // taken only when both are there in full.
  const int n = std::min({static_cast<int>(a->nrec()), an, bn});
  if (n == a->nrec() && SameBytes(a, b, n)) return true;
  // The fields below reach into the third record.
  if (n < 3) return false;
  if (a[1].Get<std::uint16_t>(16) != b[1].Get<std::uint16_t>(16)) return false;
  if (!Points2Equal(D(a, 0, 16), D(a, 0, 24), D(b, 0, 16), D(b, 0, 24), rule)) return false;
  // These values and the numbers that follow must be equal to the bit or in value even with
  // rounding on; the tolerance applies only to positions.
  for (int offset : {40, 48, 56})
    if (D(a, 0, offset) != D(b, 0, offset)) return false;
  for (int offset : {8, 9, 12, 13})
    if (a[1].bytes[offset] != b[1].bytes[offset]) return false;
  // A set byte 9 changes what counts: the 16-bit value at 18 is then ignored, and the second point
  // at 32 and 40 has to match instead.
  const bool box = a[1].bytes[9] != 0;
  if (!box && a[1].Get<std::uint16_t>(18) != b[1].Get<std::uint16_t>(18)) return false;
  if (D(a, 1, 24) != D(b, 1, 24) || D(a, 2, 16) != D(b, 2, 16)) return false;
  // Byte 8, already equal in both, chooses the part of the third record to compare: the number at
  // 24 when it is zero, otherwise the two byte ranges.
  if (a[1].bytes[8] == 0) {
    if (D(a, 2, 24) != D(b, 2, 24)) return false;
  } else {
    if (std::memcmp(a[2].bytes + 32, b[2].bytes + 32, 32) != 0) return false;
    if (std::memcmp(a[2].bytes + 10, b[2].bytes + 10, 4) != 0) return false;
  }
  if (box && !Points2Equal(D(a, 1, 32), D(a, 1, 40), D(b, 1, 32), D(b, 1, 40), rule))
    return false;
  std::string sa, sb;
  int breaks = 0;
  doc.GetTextString(a, &sa, &breaks);
  doc.GetTextString(b, &sb, &breaks);
  // The strings are fetched last, once all cheaper comparisons have passed.
  return sa == sb;
}

bool IsDoubleBlock(const PrimitiveRecord* a, int an, const PrimitiveRecord* b, int bn,
                   const DuplicateRule& rule) {
  if (a->nrec() != b->nrec()) return false;
  const int n = std::min({static_cast<int>(a->nrec()), an, bn});
  if (n == a->nrec() && SameBytes(a, b, n)) return true;
  // Block names match regardless of the case of a to z, so "Door" and "DOOR" can be duplicates.
  if (n < 2 || !SameNameIgnoringCase(a[0], b[0], 32)) return false;
  if (!Points3Equal(D(a, 1, 16), D(a, 1, 24), D(a, 1, 32), D(b, 1, 16), D(b, 1, 24), D(b, 1, 32),
                    rule))
    return false;
  // Only the insertion point is subject to the tolerance. These values and those of the third
  // record, when there is one, must be exactly equal.
  for (int offset : {40, 48, 56})
    if (D(a, 1, offset) != D(b, 1, offset)) return false;
  if (n >= 3)
    for (int offset : {16, 24, 32})
      if (D(a, 2, offset) != D(b, 2, offset)) return false;
  return true;
}

bool IsDoublePolyline(const PrimitiveRecord* a, int an, const PrimitiveRecord* b, int bn,
                      const DuplicateRule& rule) {
  if (a->nrec() != b->nrec()) return false;
  const int n = std::min({static_cast<int>(a->nrec()), an, bn});
  if (n == a->nrec() && SameBytes(a, b, n)) return true;
  if (a->bytes[16] != b->bytes[16] || a->bytes[17] != b->bytes[17]) return false;
  // With nothing but heads to compare, the two matching flag bytes decide.
  if (n <= 1) return true;
  if (!SameHeight(a, b, rule)) return false;
  // Members are compared place by place, so a polyline that starts at another vertex or runs the
  // other way is not a duplicate. Single lines may still have their ends exchanged.
  for (int j = 1; j < n; ++j) {
    if (a[j].type() != b[j].type()) return false;
    if (a[j].type() == OBJ_LINE && !IsDoubleLine(a + j, b + j, rule)) return false;
    // Arc members are whole arcs: centre, radius and angles count.
    if (a[j].type() == OBJ_ARC && !IsDoubleArc(a + j, n - j, b + j, n - j, rule)) return false;
  }
  return true;
}

bool IsDouble3DLine(const PrimitiveRecord* a, const PrimitiveRecord* b, const DuplicateRule& rule) {
  // Gathers three consecutive doubles; the ends begin at bytes 16 and 40.
  auto p = [](const PrimitiveRecord* r, int first, double out[3]) {
    out[0] = D(r, 0, first), out[1] = D(r, 0, first + 8), out[2] = D(r, 0, first + 16);
  };
  double a1[3], a2[3], b1[3], b2[3];
  p(a, 16, a1), p(a, 40, a2), p(b, 16, b1), p(b, 40, b2);
  auto eq = [&rule](const double* u, const double* v) {
    return Points3Equal(u[0], u[1], u[2], v[0], v[1], v[2], rule);
  };
  // As with plain lines, the direction does not matter.
  return (eq(a1, b1) && eq(a2, b2)) || (eq(a1, b2) && eq(a2, b1));
}

bool IsDouble3DPoly(const PrimitiveRecord* a, int an, const PrimitiveRecord* b, int bn,
                    const DuplicateRule& rule) {
  if (a->nrec() != b->nrec()) return false;
  const int n = std::min({static_cast<int>(a->nrec()), an, bn});
  if (n == a->nrec() && SameBytes(a, b, n)) return true;
  if (a->bytes[17] != b->bytes[17] || n < 2) return false;
  // The first 3D line of the first figure is the anchor. Without one, only figures equal in all
  // their bytes count as duplicates.
  int first = -1;
  for (int j = 1; j < n && first < 0; ++j)
    if (a[j].type() == OBJ_3DLINE) first = j;
  if (first < 0) return false;
  int start = -1;
  // The search runs to the end, so the last line of the second figure that matches the anchor
  // becomes the start.
  for (int j = 1; j < n; ++j)
    if (b[j].type() == OBJ_3DLINE && IsDouble3DLine(a + first, b + j, rule)) start = j;
  if (start < 0) return false;
  // The second may begin its loop at another vertex: its members are walked
  // round from the matching one.
  const int members = n - 1;
  // Both loops are walked forwards with wrap-around, over member slots counted from 0. With four
  // members, first 1 and start 3, members 1, 2, 3, 4 are compared with 3, 4, 1, 2.
  for (int k = 0; k < members; ++k) {
    const PrimitiveRecord* ma = a + 1 + (first - 1 + k) % members;
    const PrimitiveRecord* mb = b + 1 + (start - 1 + k) % members;
    if (ma->type() != mb->type()) return false;
    if (ma->type() == OBJ_3DLINE && !IsDouble3DLine(ma, mb, rule)) return false;
  }
  return true;
}

bool IsDoubleHole(const PrimitiveRecord* a, int an, const PrimitiveRecord* b, int bn,
                  const DuplicateRule& rule) {
  if (a->nrec() != b->nrec()) return false;
  const int n = std::min({static_cast<int>(a->nrec()), an, bn});
  if (n == a->nrec() && SameBytes(a, b, n)) return true;
  // Two heads without members count as equal, unlike in IsDouble3DPoly.
  if (n < 2) return true;
  for (int j = 1; j < n; ++j) {
    if (a[j].type() != b[j].type()) return false;
    // Contours have to appear in the same places, though each may begin at another vertex. The
    // counts are cut to the records left in the hole, so a member cannot make the test read past
    // them.
    if (a[j].type() == OBJ_3DPOLY &&
        !IsDouble3DPoly(a + j, std::min<int>(a[j].nrec(), n - j), b + j,
                        std::min<int>(b[j].nrec(), n - j), rule))
      return false;
  }
  return true;
}

// ----- Dialog 370

namespace {
const ui::DialogTemplate& PackDataTemplate() {
  static const ui::DialogTemplate kTemplate = [] {
    using ui::ControlKind;
    ui::DialogTemplate t;
    t.id = CPackDataDlg::kTemplateId;
    t.caption = "データ整理";
    t.controls = {
        {ControlKind::CheckBox, CPackDataDlg::kDoubleLine, "二重線の削除(&L)"},
        {ControlKind::CheckBox, CPackDataDlg::kDoubleCircle, "二重円、円弧の削除(&A)"},
        {ControlKind::CheckBox, CPackDataDlg::kDoubleText, "二重文字列の削除(&T)"},
        {ControlKind::CheckBox, CPackDataDlg::kBlock, "未使用ブロックの削除(&B)"},
        {ControlKind::CheckBox, CPackDataDlg::kSelect, "図形を選択(&S)"},
        {ControlKind::CheckBox, CPackDataDlg::kUndo, "UNDOデータの削除(&U)"},
        {ControlKind::CheckBox, CPackDataDlg::kExtRef, "外部参照データの更新(&E)"},
        {ControlKind::CheckBox, CPackDataDlg::kRound, "誤差(&G)"},
        {ControlKind::Edit, CPackDataDlg::kRoundValue, "", "tolerance", ui::kControlSameRow},
        {ControlKind::Button, 1, "OK", "", ui::kControlDefault},
        {ControlKind::Button, 2, "ｷｬﾝｾﾙ"},
    };
    return t;
  }();
  return kTemplate;
}
}  // namespace

CPackDataDlg::CPackDataDlg() : ui::CCommandDialog(PackDataTemplate()) { place_at_cursor = 0; }

bool CPackDataDlg::ExchangeData(bool save) {
  ExchangeCheck(save, kDoubleLine, &values.DoubleLine);
  ExchangeCheck(save, kDoubleCircle, &values.DoubleCircle);
  ExchangeCheck(save, kDoubleText, &values.DoubleText);
  ExchangeCheck(save, kBlock, &values.Block);
  ExchangeCheck(save, kSelect, &values.Select);
  ExchangeCheck(save, kUndo, &values.Undo);
  ExchangeCheck(save, kExtRef, &values.bExtRef);
  ExchangeCheck(save, kRound, &values.Round);
  // The switches are taken in even when the tolerance holds no number; only the number decides
  // whether the exchange succeeds.
  return ExchangeDouble(save, kRoundValue, &values.RoundValue);
}

// ----- Command

namespace {
// The bindings point into `s`, so they must be used while it is alive.
std::vector<draw::SettingBinding> Bindings(PackDataSettings& s) {
  // Each read keeps the value held as its default.
  return {{"DoubleLine", &s.DoubleLine, double(s.DoubleLine)},
          {"DoubleCircle", &s.DoubleCircle, double(s.DoubleCircle)},
          {"DoubleText", &s.DoubleText, double(s.DoubleText)},
          {"DoubleBlock", &s.DoubleBlock, double(s.DoubleBlock)},
          {"DoublePolyline", &s.DoublePolyline, double(s.DoublePolyline)},
          {"DoubleLine3D", &s.DoubleLine3D, double(s.DoubleLine3D)},
          {"DoublePoly3D", &s.DoublePoly3D, double(s.DoublePoly3D)},
          {"DoubleHole3D", &s.DoubleHole3D, double(s.DoubleHole3D)},
          {"Block", &s.Block, double(s.Block)},
          {"Select", &s.Select, double(s.Select)},
          {"Undo", &s.Undo, double(s.Undo)},
          {"bExtRef", &s.bExtRef, double(s.bExtRef)},
          {"Round", &s.Round, double(s.Round)},
          {"RoundValue", &s.RoundValue, s.RoundValue}};
}

// NaN, infinity, zero and negative values all become 0; -0.5 therefore gives a tolerance of 0.
double Sanitized(double value) { return std::isfinite(value) && value > 0 ? value : 0.0; }
}  // namespace

CPackData::CPackData() : dialog_(std::make_unique<CPackDataDlg>()) {}
CPackData::~CPackData() = default;

DuplicateRule CPackData::Rule() const {
  DuplicateRule rule;
  // Only the value 1 turns rounding on; any other stored value compares exactly.
  rule.round = s_.Round == 1;
  rule.tolerance = Sanitized(s_.RoundValue);
  return rule;
}

int CPackData::Start(command::CommandView* view, document::COrvaneDoc* document, int mode) {
  std::vector<draw::SettingBinding> bindings = Bindings(s_);
  if (!draw::StartWithSettings(*this, view, document, mode, "PackData", bindings)) {
    End();
    return 0;
  }
  s_.RoundValue = Sanitized(s_.RoundValue);
  // View and document are stored before the dialog step because RunOrSelect relies on them.
  view_ = view;
  doc_ = document;
  draw::DialogOrBegin(*this, [this] { RunOrSelect(); });
  return 1;
}

void CPackData::RunOrSelect() {
  // With selection wanted but nothing selected, the command stays active and OnSelectionDone
  // carries on. An existing selection is used at once.
  if (s_.Select == 1 && (!doc_ || doc_->selected_count() == 0)) {
    RequestSelection();
    return;
  }
  Run();
  End();
}

int CPackData::End() {
  // The selection is released while doc_ is still set; afterwards the pointers are dropped, so
  // nothing may use them once End has run.
  ReleaseSelectionAtEnd(doc_);
  doc_ = nullptr;
  view_ = nullptr;
  return command::CCommand::End();
}

int CPackData::ShowOptionDialog() {
  // The dialog gets the complete settings, including the kinds that have no check box, so those
  // come back unchanged when OK copies the values.
  dialog_->values = s_;
  return draw::ShowCommandDialog(*this, *dialog_) ? 1 : 0;
}

int CPackData::OptionDialogClosed(int result) {
  // Without confirmation the command's own settings stay as they were and nothing is saved.
  if (!draw::DialogConfirmed(*this, result)) return 0;
  s_ = dialog_->values;
  s_.RoundValue = Sanitized(s_.RoundValue);
  std::vector<draw::SettingBinding> bindings = Bindings(s_);
  draw::SaveSettings("PackData", bindings);
  RunOrSelect();
  return 1;
}

int CPackData::OnSelectionDone(int result, command::CommandView* view) {
  // Run starts only if a document comes back, and it works on that document; otherwise no cleaning
  // happens, though the return value is 1 either way.
  if (document::COrvaneDoc* picked = TakeSelectionAnswer(*this, result, view, true)) {
    view_ = view;
    doc_ = picked;
    Run();
    End();
  }
  return 1;
}

void CPackData::PurgeBlocks() {
  if (doc_) doc_->PurgeUnusedBlocks();
}

void CPackData::RebuildGenerated() {
  // The two conditions mirror those under which Run removes the generated figures, so each removal
  // is paired with a rebuild.
  if (s_.DoubleBlock) doc_->RegenerateBlockReferences(0);
  if (s_.DoublePolyline) doc_->RegenerateCurves(0);
}

void CPackData::ShrinkStores() {
  document::COrvaneDoc* doc = doc_;
  // Keeps room for twice the used records, at least 20000, and only ever reduces. With 3000 used
  // of 50000 the array goes to 20000; with 30000 used the result would be 60000, so it stays.
  const int n = std::max(2 * doc->used_count(), 20000);
  if (n < doc->capacity()) doc->ResizePrimitiveArray(n);
  // The undo buffer keeps what it holds: this run's deletions are in it.
  const int u = std::max(2 * doc->undo_used(), 5000);
  // Despite the name of the call, the size passed here is below the present capacity.
  if (u < doc->undo_capacity()) doc->GrowUndoBuffer(u);
}

void CPackData::Run() {
  document::COrvaneDoc* doc = doc_;
  if (!doc) return;
  scan_start_ = 0;
  if (s_.Select != 1 && doc->selected_count() > 0) doc->SelectAll(0, HighLightOn() ? 1 : 0, 1);
  // Old undo data goes before the new step is opened; clearing it later would also drop the record
  // of this run's own deletions.
  if (s_.Undo == 1) {
    doc->ClearUndo();
    doc->ResetUndoCounts();
  }
  doc->BeginUndoStep();
  if (s_.Block) PurgeBlocks();
  if (s_.bExtRef) {
    if (COrvaneApp* app = TheApp()) {
      app->PurgeUnusedSymbols();
      app->PurgeUnusedOverlays();
      app->PurgeUnusedImages();
      app->ReloadChangedSymbols();
      app->ReloadChangedOverlays();
      app->ReloadChangedImages();
    }
  }
  // Generated figures are taken out before the passes, so that they are not compared themselves,
  // and built again from what remains.
  if (s_.DoubleBlock) doc->RemoveGeneratedBlockPackages(0);
  if (s_.DoublePolyline) doc->RemoveGeneratedCurves(0);
  doc->ValidateRecords(0, 0);
  // Compaction comes before scan_start_ is fixed, and the next one waits until all passes are
  // done, because both the start and the passes work with record indices.
  doc->Compact();
  if (s_.Select == 1) {
    // `first` begins at the end of the used records. If nothing is selected it stays there, and
    // the passes find nothing to scan; otherwise they cover only the records from `first` on, so
    // figures outside the selection are neither compared nor deleted.
    int first = doc->used_count(), count = 0;
    if (doc->selected_count() > 0 && doc->MoveSelectionToEnd(&first, &count) != 1) {
      // What the run removed is built again before it stops.
      RebuildGenerated();
      platform::ShowMessage(kMessageNoMemory, platform::kMbOk);
      return;
    }
    scan_start_ = first;
  }

  static constexpr PassTitle kPasses[] = {
      {&PackDataSettings::DoubleLine, OBJ_LINE, 49281},
      {&PackDataSettings::DoubleCircle, OBJ_CIRCLE, 49282},
      {&PackDataSettings::DoubleText, OBJ_TEXT, 49284},
      {&PackDataSettings::DoubleBlock, OBJ_BLOCK, 49285},
      {&PackDataSettings::DoublePolyline, OBJ_POLYLINE, 49286},
      {&PackDataSettings::DoubleLine3D, OBJ_3DLINE, 49287},
      {&PackDataSettings::DoublePoly3D, OBJ_3DPOLY, 49288},
      {&PackDataSettings::DoubleHole3D, OBJ_3DHOLE, 49289},
  };
  for (const PassTitle& pass : kPasses) {
    if (!(s_.*pass.setting)) continue;
    std::unique_ptr<ui::ProgressWindow> progress = ui::MakeProgressWindow();
    // The pointer is only borrowed: the local owner destroys the window at the end of each round,
    // so progress_ is reset before that. A null window is allowed and simply shows no progress.
    progress_ = progress.get();
    if (progress_) progress_->OpenProgress(platform::MessageText(pass.title));
    RemoveDoubles(pass.type);
    // Arcs have no switch of their own; they get a second pass under the circle switch and in the
    // same window.
    if (pass.type == OBJ_CIRCLE) {
      if (progress_) progress_->SetProgressMessage(platform::MessageText(49283));
      RemoveDoubles(OBJ_ARC);
    }
    if (progress_) progress_->CloseProgress();
    progress_ = nullptr;
  }
  // Dropping the deleted records first means the rebuild starts from the survivors, and
  // ShrinkStores then sees the final record count.
  doc->Compact();
  RebuildGenerated();
  ShrinkStores();
  doc->SetModifiedFlag(true);
  command::CommandApp* app = command::TheCommandApp();
  if (command::CommandFrame* frame = app ? app->Frame() : nullptr) frame->Refresh();
}

int CPackData::RemoveDoubles(int type) {
  document::COrvaneDoc* doc = doc_;
  if (!doc) return 0;
  const DuplicateRule rule = Rule();
  const int used = doc->used_count();
  // Guards against a start beyond the records in use.
  const int start = std::clamp(scan_start_, 0, used);
  auto shown_and_live = [doc](const PrimitiveRecord& r) {
    return IsLive(r) && !doc->IsLayerHidden(r.layer());
  };

  // The candidates: whole primitives of the kind, found by the cell of
  // their key. Every duplicate of a reference lies in its cell (exact) or
  // in a neighbouring one (cells as wide as the tolerance).
  const bool three_d = IsThreeDimensional(type);
  // The floor of 1e-12 avoids dividing by zero at tolerance 0, and the slight widening stops
  // rounding from pushing keys one tolerance apart two cells away. With tolerance 0.5, keys 0.4
  // and 0.9 fall in cells 0 and 1, which are neighbours. In exact mode equal keys share a cell of
  // any width.
  const double cell = rule.round ? std::max(rule.tolerance, 1e-12) * (1 + 1e-9) : 1.0;
  const int reach = rule.round ? 1 : 0;
  std::vector<Candidate> candidates;
  auto cell_of = [&](const PrimitiveRecord* r, int n, std::int64_t out[3]) {
    double key[3];
    KeyOf(type, r, n, key);
    for (int k = 0; k < 3; ++k) out[k] = CellOf(key[k], cell);
  };
  // The walk steps over whole primitives, so members of containers never become candidates and are
  // never deleted by themselves.
  for (PrimitiveSpan p : WalkPrimitives(doc->records(), used, start)) {
    const PrimitiveRecord& r = doc->records()[p.index];
    if (r.type() != type || !shown_and_live(r)) continue;
    std::int64_t c[3];
    cell_of(&r, p.count, c);
    candidates.push_back({c[0], c[1], c[2], p.index});
  }
  std::sort(candidates.begin(), candidates.end());
  // Where each candidate stands in the sorted list: an exact comparison
  // finds the later ones of its cell right behind it.
  std::vector<int> position(static_cast<std::size_t>(used), -1);
  // Entries that stay -1 belong to records that are no candidates, such as container members used
  // as references.
  for (std::size_t k = 0; k < candidates.size(); ++k)
    position[static_cast<std::size_t>(candidates[k].index)] = static_cast<int>(k);

  int deleted = 0;
  auto compare_with = [&](int i, int ni) {
    std::int64_t c[3];
    const PrimitiveRecord* ref = doc->records() + i;
    const int layer = ref->layer();
    auto test_from = [&](std::vector<Candidate>::const_iterator it, const Candidate& cell_key) {
      for (; it != candidates.end() && it->cx == cell_key.cx && it->cy == cell_key.cy &&
             it->cz == cell_key.cz;
           ++it) {
        const int b = it->index;
        const PrimitiveRecord& rb = doc->records()[b];
        // Liveness is checked again because an earlier reference may have deleted this candidate.
        // The list is not updated, which relies on deletion leaving records in place. Equal
        // figures on different layers are both kept.
        if (!IsLive(rb) || rb.layer() != layer) continue;
        const int nb = std::min(RecordStep(rb), used - b);
        if (!TestOf(type, *doc, ref, ni, &rb, nb, rule)) continue;
        doc->DeletePrimitive(b, 1);
        // The live count is kept in step by hand, by records rather than figures, and never falls
        // below 0.
        doc->set_live_count(std::max(0, doc->live_count() - nb));
        ++deleted;
      }
    };
    // In exact mode the later members of the cell directly follow the reference in the sorted
    // list, which saves the search. A reference that is no candidate has no place there and goes
    // through the cell lookup.
    if (reach == 0 && position[static_cast<std::size_t>(i)] >= 0) {
      const auto self = candidates.cbegin() + position[static_cast<std::size_t>(i)];
      test_from(self + 1, *self);
      return;
    }
    cell_of(ref, ni, c);
    for (int dx = -reach; dx <= reach; ++dx) {
      for (int dy = -reach; dy <= reach; ++dy) {
        // With rounding this visits 9 cells for flat kinds and 27 for spatial ones; exact
        // comparison visits just one.
        for (int dz = three_d ? -reach : 0; dz <= (three_d ? reach : 0); ++dz) {
          // Starting at index i + 1 leaves out the reference and everything before it, so the
          // earliest of several duplicates survives. A loose line at 60 goes if a polyline member
          // at 40 matches it; one at 10 stays.
          const Candidate low{c[0] + dx, c[1] + dy, c[2] + dz, i + 1};
          test_from(std::lower_bound(candidates.cbegin(), candidates.cend(), low), low);
        }
      }
    }
  };

  // The references: primitives of the kind in drawing order, members of
  // the containers the kind enters included.
  for (int i = start; i < used;) {
    const PrimitiveRecord& r = doc->records()[i];
    if (r.type() == EMARK) break;
    const int step = RecordStep(r);
    // A count that runs past the drawing ends the walk there.
    if (i + step > used) break;
    // Figures deleted by an earlier reference are not live and no longer act as references. With
    // tolerance 0.5 and equal circles centred at x = 0, 0.4 and 0.8, the first removes the second,
    // and the third stays because it lies 0.8 from the first.
    if (r.type() == type && shown_and_live(r)) {
      compare_with(i, step);
      if (progress_) progress_->StepProgress(i, used);
      i += step;
    } else if (EntersContainer(type, r, shown_and_live(r), IsLive(r))) {
      // Steps past the container's head only, so its members come up next as records of their own.
      i += 1;
    } else {
      // Other figures are skipped with all their records, which keeps their inner records from
      // being taken for separate figures.
      i += step;
    }
  }
  return deleted;
}

}  // namespace commands::edit
