// Leaders: the run, the frame fitted to the text and the package.
#include "document/leaders.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "document/dimensions.h"
#include "document/orvane_doc.h"
#include "geometry/angles.h"
#include "geometry/ellipse_intersections.h"
#include "geometry/intersections.h"
#include "geometry/record_transform.h"
#include "geometry/text_frame.h"
#include "text/text_services.h"

namespace document {
namespace {

using namespace geometry;

bool IsText(const PrimitiveRecord& r) { return r.type() == OBJ_TEXT || r.type() == OBJ_NUMTEXT; }

bool HasFrameKind(int kind) { return kind == lead::kRectFrame || kind == lead::kEllipseFrame; }

struct Segment {
  double x1, y1, x2, y2;
};

// The four edges of a rectangular frame record, turned about its corner.
std::vector<Segment> RectEdges(const PrimitiveRecord& r) {
  const double xo = r.Get<double>(lead::kFrameX), yo = r.Get<double>(lead::kFrameY);
  const double w = r.Get<double>(lead::kFrameW), h = r.Get<double>(lead::kFrameH);
  const double rotate = r.Get<double>(lead::kFrameRotate);
  // The fifth point repeats the first, so that joining each point to the next closes the rectangle
  // without a special case.
  const double px[5] = {xo, xo + w, xo + w, xo, xo};
  const double py[5] = {yo, yo, yo + h, yo + h, yo};
  double qx[5], qy[5];
  const double a = rotate * 3.14159265358979323846 / 180.0;
  for (int i = 0; i < 5; ++i) {
    // An unturned frame skips the arithmetic and keeps its coordinates exact. Otherwise the corner
    // stays put and the rest swing about it: with the corner at (0, 0), w 4, h 2 and 90 degrees,
    // (4, 2) goes to (-2, 4), up to rounding.
    if (rotate != 0) {
      const double dx = px[i] - xo, dy = py[i] - yo;
      qx[i] = xo + dx * std::cos(a) - dy * std::sin(a);
      qy[i] = yo + dx * std::sin(a) + dy * std::cos(a);
    } else {
      qx[i] = px[i], qy[i] = py[i];
    }
  }
  std::vector<Segment> edges;
  for (int i = 0; i < 4; ++i) edges.push_back({qx[i], qy[i], qx[i + 1], qy[i + 1]});
  return edges;
}

// The square root is left out because the result is only compared with other squared distances.
double Distance2(double x1, double y1, double x2, double y2) {
  return (x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1);
}

// The crossing of the segment (or its infinite line) with the frame nearest
// to the segment's start; false when there is none.
bool FrameCrossing(const PrimitiveRecord& frame, int kind, const Segment& s, bool infinite,
                   double* x, double* y) {
  // Starting from infinity lets the first finite crossing win, and tells at the end whether there
  // was one. Without a crossing *x and *y are not written, so callers must test the result first.
  double best = std::numeric_limits<double>::infinity();
  auto take = [&](double cx, double cy) {
    const double d = Distance2(s.x1, s.y1, cx, cy);
    if (d < best) best = d, *x = cx, *y = cy;
  };
  if (kind == lead::kRectFrame) {
    for (const Segment& e : RectEdges(frame)) {
      double cx, cy;
      const int r = IntersectLineLine(s.x1, s.y1, s.x2, s.y2, e.x1, e.y1, e.x2, e.y2, &cx, &cy);
      // For a segment only the result 1 is accepted, for the infinite line any nonzero one.
      if (infinite ? r != 0 : r == 1) take(cx, cy);
    }
  } else {
    const double xc = frame.Get<double>(lead::kFrameX), yc = frame.Get<double>(lead::kFrameY);
    const double xr = frame.Get<double>(lead::kFrameW), yr = frame.Get<double>(lead::kFrameH);
    const double rotate = frame.Get<double>(lead::kFrameRotate);
    double xa, ya, xb, yb;
    const int n = infinite
                      ? IntersectLineEllipse(xc, yc, xr, yr, rotate, s.x1, s.y1, s.x2, s.y2, &xa,
                                             &ya, &xb, &yb)
                      : IntersectSegmentEllipse(xc, yc, xr, yr, rotate, s.x1, s.y1, s.x2, s.y2,
                                                &xa, &ya, &xb, &yb);
    // The second point is read only when two were reported; `take` then keeps the one nearer the
    // start.
    if (n >= 1) take(xa, ya);
    if (n >= 2) take(xb, yb);
  }
  return best < std::numeric_limits<double>::infinity();
}

// Index of the text in a leader run, and of its frame (or -1).
int FrameIndex(const PrimitiveRecord* run) {
  // A run is laid out as head, segments, frame, text. With two segments the head is 0, the
  // segments are 1 and 2, the frame is 3 and the text starts at 4.
  return HasFrameKind(Get(run, lead::leadid)) ? Get(run, lead::nLine) + 1 : -1;
}

}  // namespace

// The run is put together in a local vector and appended in one piece at the end, so the early
// returns leave `out` as it was.
int MakeLeader(const COrvaneDoc& doc, const LeaderValues& v, RecordBuffer* out,
               TextOutlineSource* view) {
  // If the two lists differ in length, the surplus coordinates are ignored. A single point gives
  // no segment, and the run then has only its head, frame and text.
  const int points = static_cast<int>(std::min(v.xs.size(), v.ys.size()));
  const int segments = std::max(points - 1, 0);
  // The head stores the segment count in one byte.
  if (segments > 255) return 0;
  std::vector<PrimitiveRecord> run(1);
  // This reference is good only until the first push_back below, which may move the vector's
  // storage. The head's fields are therefore all filled in before that, and later code goes
  // through run[0].
  PrimitiveRecord& head = run[0];
  doc.GetCurrentAttributes(&head);
  head.set_type(OBJ_LEADER);
  Set(&head, lead::leadid, v.leadid);
  Set(&head, lead::ledadflag, v.ledadflag);
  Set(&head, lead::leadflag2, 0);
  Set(&head, lead::arrowstyle1, v.arrowstyle1);
  Set(&head, lead::nLine, segments);
  Set(&head, lead::textpos, v.textpos);
  Set(&head, lead::sa1, v.sa1);
  Set(&head, lead::sa2, v.sa2);
  // Each segment repeats the end of the one before: three points give two records, 0 to 1 and 1 to
  // 2.
  for (int i = 1; i < points; ++i) {
    PrimitiveRecord r{};
    r.set_type(OBJ2_LEADL);
    r.set_nrec(1);
    r.Set<double>(lead::kX1, v.xs[i - 1]);
    r.Set<double>(lead::kY1, v.ys[i - 1]);
    r.Set<double>(lead::kX2, v.xs[i]);
    r.Set<double>(lead::kY2, v.ys[i]);
    run.push_back(r);
  }
  if (HasFrameKind(v.leadid)) {
    PrimitiveRecord r{};
    r.set_type(v.leadid == lead::kRectFrame ? OBJ2_RECT : OBJ2_ELLIPSE);
    r.set_nrec(1);
    r.Set<double>(lead::kFrameX, v.frame_x);
    r.Set<double>(lead::kFrameY, v.frame_y);
    r.Set<double>(lead::kFrameW, v.frame_w);
    r.Set<double>(lead::kFrameH, v.frame_h);
    r.Set<double>(lead::kFrameRotate, v.frame_rotate);
    run.push_back(r);
  }
  // MakeText is given neither angle nor alignment as an argument, so both are set here before the
  // call. They are not put back afterwards.
  CurrentTextSetting& current = DocumentTextStyles().CurrentSetting();
  current.angle = v.text_angle;
  current.alignment = v.alignment;
  // A text over the limit is left out, yet the leader itself is still made.
  if (v.text.size() <= kMaxTextLength) {
    std::vector<PrimitiveRecord> text(TextRecordCount(v.text.size()));
    const int n = doc.MakeText(text.data(), v.text, v.text_x, v.text_y, 0);
    // Only the records MakeText reports are taken; a count of zero or less adds none.
    run.insert(run.end(), text.begin(), text.begin() + std::max(n, 0));
  }
  // The head's record count is a 16-bit field.
  if (run.size() > 0xFFFF) return 0;
  // The count must be set before the fitting, which reads no further into the run than the head's
  // count allows.
  run[0].set_nrec(static_cast<std::uint16_t>(run.size()));
  if (v.ledadflag & lead::kFitFrame)
    FitLeaderFrameToText(doc, run.data(), static_cast<int>(run.size()), view);
  const int first = out->count();
  if (!out->Append(run.data(), static_cast<int>(run.size()))) return 0;
  return out->count() - first;
}

// Finds frame and text by their fixed places in the run, measures the text's outline and
// overwrites the frame's position, size and angle. The result is 0 whether or not anything
// changed, so callers cannot tell from it that a fit took place.
int FitLeaderFrameToText(const COrvaneDoc& doc, PrimitiveRecord* run, int available,
                         TextOutlineSource* view) {
  if (run == nullptr || available < 1 || run->type() != OBJ_LEADER) return 0;
  const int flags = Get(run, lead::ledadflag);
  if (!(flags & lead::kFitFrame) || (flags & lead::kNoText)) return 0;
  const int n = std::min<int>(run->nrec(), available);
  const int frame = FrameIndex(run);
  // The text must follow the frame directly; without it there is nothing to fit to and the frame
  // stays as it is.
  if (frame < 0 || frame + 1 >= n || !IsText(run[frame + 1])) return 0;
  const PrimitiveRecord* text = run + frame + 1;
  double px[5], py[5];
  // The view's own measurement is preferred. The computed frame steps in when no view was given or
  // the view could not measure the text.
  if (view == nullptr || !view->GetTextOutline(text, n - frame - 1, px, py))
    CalcTextRecordFrame(text, n - frame - 1, doc.page_settings().drawing_scale, px, py);
  PrimitiveRecord& f = run[frame];
  // The corners run bottom-left, top-left, top-right, bottom-right. Corner 0 to 3 is thus the
  // width and gives the rotation, and corner 0 to 1 is the height.
  const double w = std::hypot(px[3] - px[0], py[3] - py[0]);
  const double h = std::hypot(px[1] - px[0], py[1] - py[0]);
  const double rotate = CalcAngleDeg(px[3] - px[0], py[3] - py[0]);
  const int kind = Get(run, lead::leadid);
  // The record type is tested along with the kind, so a run whose head and frame record disagree
  // is not overwritten.
  if (kind == lead::kRectFrame && f.type() == OBJ2_RECT) {
    f.Set<double>(lead::kFrameX, px[0]);
    f.Set<double>(lead::kFrameY, py[0]);
    f.Set<double>(lead::kFrameW, w);
    f.Set<double>(lead::kFrameH, h);
    f.Set<double>(lead::kFrameRotate, rotate);
  } else if (kind == lead::kEllipseFrame && f.type() == OBJ2_ELLIPSE) {
    // The centre is the middle of the text's diagonal and s is half that diagonal, the distance
    // from the centre to a corner.
    const double mx = (px[0] + px[2]) / 2, my = (py[0] + py[2]) / 2;
    const double s = std::hypot(px[0] - mx, py[0] - my);
    // The frame's two radii give only its shape (1 and the aspect ratio):
    // that ellipse is cut along the diagonal of the text and grown until
    // the cut reaches the text's corners, so that the frame goes round the
    // whole text whatever its size.
    double xr = f.Get<double>(lead::kFrameW), yr = f.Get<double>(lead::kFrameH);
    double xa, ya, xb, yb;
    // The cut is made in the ellipse's own unturned axes; the angle is stored separately below.
    // For a text of 8 x 6 and radii 1 and 1, s is 5 and the cut lies at distance 1, so both radii
    // become 5 and the ellipse passes through the corner (4, 3). Without a cut the radii stay, but
    // centre and angle are still updated.
    if (IntersectLineEllipseAtOrigin(xr, yr, 0, 0, w, h, &xa, &ya, &xb, &yb) > 0) {
      const double length = std::hypot(xa, ya);
      if (length > 0) xr *= s / length, yr *= s / length;
    }
    f.Set<double>(lead::kFrameX, mx);
    f.Set<double>(lead::kFrameY, my);
    f.Set<double>(lead::kFrameW, xr);
    f.Set<double>(lead::kFrameH, yr);
    f.Set<double>(lead::kFrameRotate, rotate);
  }
  return 0;
}

// Reads the run in order, segments, frame and then text, and builds plain lines, an arrow, the
// frame and a copy of the text behind a package head. The run itself is not changed; cutting works
// on local copies of the segments.
RecordBuffer MakeLeaderPackage(const COrvaneDoc& doc, const PrimitiveRecord* run,
                               int available) {
  if (run == nullptr || available < 1 || run->type() != OBJ_LEADER) return RecordBuffer();
  const PrimitiveRecord& head = *run;
  const int n = std::min<int>(head.nrec(), available);
  const int kind = Get(run, lead::leadid);
  const int flags = Get(run, lead::ledadflag);
  const int limit = Get(run, lead::nLine);

  std::vector<Segment> segments;
  int i = 1;
  // Reading stops at the first record of another type, at the head's segment count or at the end
  // of the readable run, whichever comes first.
  for (; i < n && run[i].type() == OBJ2_LEADL && static_cast<int>(segments.size()) < limit; ++i)
    segments.push_back({run[i].Get<double>(lead::kX1), run[i].Get<double>(lead::kY1),
                        run[i].Get<double>(lead::kX2), run[i].Get<double>(lead::kY2)});
  const Segment* arrow_at = nullptr;
  // Segments of no length have no direction, so the arrow takes the first one that has. This also
  // keeps the division by `length` below away from zero.
  for (const Segment& s : segments)
    if (s.x1 != s.x2 || s.y1 != s.y2) {
      arrow_at = &s;
      break;
    }
  // A copy is needed because the cut below can move a segment's end and drop segments from the
  // vector. After that `arrow_at` is only compared with null, not followed.
  Segment arrow_segment = arrow_at ? *arrow_at : Segment{};

  const PrimitiveRecord* frame = nullptr;
  // `i` moves on only when the frame record fits the head's kind, as the text is looked for at the
  // place reached here.
  if (i < n && ((kind == lead::kRectFrame && run[i].type() == OBJ2_RECT) ||
                (kind == lead::kEllipseFrame && run[i].type() == OBJ2_ELLIPSE))) {
    frame = run + i;
    ++i;
  }
  const int text_at = i;

  if (frame != nullptr && (flags & lead::kCutToFrame) && !(flags & lead::kNoText) &&
      !segments.empty()) {
    bool cut = false;
    // The first segment that meets the frame, counted from the arrow's end, stops there and the
    // later ones are dropped. A segment from (0, 0) to (10, 0) and a frame whose left edge is at x
    // = 8 give an end at (8, 0).
    for (std::size_t k = 0; k < segments.size(); ++k) {
      double x, y;
      if (FrameCrossing(*frame, kind, segments[k], false, &x, &y)) {
        segments[k].x2 = x, segments[k].y2 = y;
        segments.resize(k + 1);
        cut = true;
        break;
      }
    }
    double x, y;
    // When no segment reaches the frame, the last one is treated as an infinite line and its end
    // moved to the crossing nearest its start. One that stops at (5, 0) is thus lengthened to (8,
    // 0) in the same example.
    if (!cut && FrameCrossing(*frame, kind, segments.back(), true, &x, &y))
      segments.back().x2 = x, segments.back().y2 = y;
  }

  RecordBuffer out;
  bool ok = true;
  // Gives the records from `from` on the leader's attributes. Records of type 0 and of the system
  // types are passed over and keep what they hold.
  auto stamp_from = [&](int from) {
    for (int k = from; k < out.count(); ++k) {
      PrimitiveRecord& r = out[k];
      if (r.type() == 0 || r.type() >= kFirstSystemType) continue;
      r.set_attr(head.attr());
      r.set_color(head.color());
      r.set_ltype(head.ltype());
      r.set_width(head.width());
      r.set_group(head.group());
      r.set_material(head.material());
    }
  };
  PrimitiveRecord package{};
  package.set_type(OBJ_PACKAGE);
  package.bytes[16] = 4;
  package.bytes[17] = 0;
  ok = out.Append(package);
  for (const Segment& s : segments) {
    PrimitiveRecord r[1];
    doc.MakeLine(r, s.x1, s.y1, s.x2, s.y2, 0, 0);
    ok = ok && out.Append(r[0]);
  }
  const int style = Get(run, lead::arrowstyle1);
  if (ok && style != 0 && arrow_at != nullptr) {
    const Segment& s = arrow_segment;
    const double length = std::hypot(s.x1 - s.x2, s.y1 - s.y2);
    // The direction is a unit vector from the segment's second point to its first, so it points
    // outward at the tip: (0, 0) to (10, 0) gives (-1, 0). A negative result counts as failure.
    ok = MakeArrowRecords(doc, &out, s.x1, s.y1, (s.x1 - s.x2) / length, (s.y1 - s.y2) / length,
                          Get(run, lead::sa1), Get(run, lead::sa2), style, 1) >= 0;
  }
  if (ok && frame != nullptr) {
    if (kind == lead::kRectFrame) {
      for (const Segment& e : RectEdges(*frame)) {
        PrimitiveRecord r[1];
        doc.MakeLine(r, e.x1, e.y1, e.x2, e.y2, 0, 0);
        ok = ok && out.Append(r[0]);
      }
    } else {
      PrimitiveRecord r[2];
      doc.MakeEllipse(r, frame->Get<double>(lead::kFrameX), frame->Get<double>(lead::kFrameY),
                      frame->Get<double>(lead::kFrameW), frame->Get<double>(lead::kFrameH),
                      frame->Get<double>(lead::kFrameRotate), 0, 0);
      ok = ok && out.Append(r, 2);
    }
  }
  // The stamping must come before the text is appended. The text would otherwise lose its own
  // colour and width, which are not among the fields copied to it below.
  if (ok) stamp_from(0);
  if (ok && !(flags & lead::kNoText) && text_at < n && IsText(run[text_at])) {
    // A text record with a count of 0 is still copied as one record, and a count that runs past
    // the end of the run is cut short.
    const int count = std::min<int>(std::max<int>(run[text_at].nrec(), 1), n - text_at);
    const int at = out.count();
    ok = out.Append(run + text_at, count);
    if (ok) {
      // The pointer is taken only after the append, which may move the buffer; until then the
      // place is kept as an index.
      PrimitiveRecord* t = out.data() + at;
      t->set_attr(head.attr());
      t->set_ltype(head.ltype());
      t->set_material(head.material());
      t->set_group(head.group());
      t->set_linkno(head.linkno());
    }
  }
  // After any failed step the result is empty, so a half-built package is not handed out.
  if (!ok || out.count() > 0xFFFF) return RecordBuffer();
  // The count is written before the end marker goes on, so the marker is not counted as part of
  // the package.
  out[0].set_nrec(static_cast<std::uint16_t>(out.count()));
  if (!out.Reserve(5)) return RecordBuffer();
  out.AppendEndMarker();
  return out;
}

int SetLeaderRecordTextAttribute(PrimitiveRecord* run, int available, int number, int value) {
  if (run == nullptr || available < 1 || run->type() != OBJ_LEADER) return 0;
  const int n = std::min<int>(run->nrec(), available);
  int result = 0;
  // The head is skipped. With several texts the result is that of the last one changed, and with
  // none it is 0.
  for (int i = 1; i < n; ++i)
    if (IsText(run[i])) result = SetTextRecordAttribute(run + i, number, value);
  return result;
}

int SetLeaderTextAttribute(COrvaneDoc& doc, int index, int number, int value, int in_package) {
  if (index < 0 || index >= doc.used_count() || doc.RecordAt(index)->type() != OBJ_LEADER)
    return 0;
  PrimitiveRecord* run = doc.RecordAt(index);
  // The records left in the document bound the run, so a head count that is too large cannot lead
  // past the used ones.
  const int result = SetLeaderRecordTextAttribute(run, doc.used_count() - index, number, value);
  const int refno = Get(run, lead::refno);
  // A refno of 0 means that no package is looked for. What happens to the package's texts does not
  // affect the result, which comes from the leader's run alone.
  if (in_package && refno != 0) {
    const int p = doc.FindLeaderPackage(refno, 0);
    if (p >= 0) {
      const int n = std::min<int>(doc.RecordAt(p)->nrec(), doc.used_count() - p);
      for (int i = p + 1; i < p + n; ++i)
        if (IsText(*doc.RecordAt(i))) SetTextRecordAttributeAt(doc, i, number, value);
    }
  }
  return result;
}

}  // namespace document
