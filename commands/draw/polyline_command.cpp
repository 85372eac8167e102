/*
 * Builds one polyline from the user's clicks: a head record followed by segment records, kept in a
 * growing buffer until it is committed to the drawing. BeginStep posts the request for the current
 * step, OnPoint takes the answer, appends a segment and moves step_ on, and the popup menu changes
 * the segment kind, steps back or ends the figure. A line takes one record and an arc two, so the
 * code that looks at the tail of the buffer must tell the two apart. Each edit draws the figure
 * off before the records change and on again afterwards. Store hands the finished records to the
 * drawing and returns to the start step, where the buffer is released.
 */
#include "commands/draw/polyline_command.h"

#include <cmath>
#include <new>

#include "command/command_app.h"
#include "command/command_frame.h"
#include "command/command_view.h"
#include "command/record_drawing.h"
#include "commands/draw/draw_kit.h"
#include "document/orvane_doc.h"
#include "geometry/curve_points.h"
#include "platform/messages.h"
#include "platform/user_services.h"

namespace commands::draw {

namespace {

using command::Point2d;
using geometry::PrimitiveRecord;
namespace line = geometry::fields::line;
namespace circle = geometry::fields::circle;
namespace poly = geometry::fields::polyline;

constexpr double kDegToRad = 0.017453292519943295;
constexpr std::uint8_t kArcFlagsClockwise = geometry::kFlagMember | geometry::kFlagReversed;

// The point of an arc segment where the figure leaves it: its start angle
// when it is run clockwise, else its end angle.
Point2d ArcExit(const PrimitiveRecord* arc) {
  // A member arc keeps its start and end angles whichever way it is run; only the flag tells which
  // of the two is the exit. The angle is passed on in degrees here, while TangentAtEnd converts it
  // for std::sin and std::cos.
  const bool reversed = arc[0].flag() & geometry::kFlagReversed;
  const double angle = reversed ? Get(arc, circle::sdeg) : Get(arc, circle::edeg);
  Point2d p;
  geometry::CalcPointOnCircle(Get(arc, circle::x), Get(arc, circle::y), Get(arc, circle::r), angle,
                              &p.x, &p.y);
  return p;
}

}  // namespace

CPolyline::CPolyline() = default;
CPolyline::~CPolyline() = default;

// ----- The buffer

bool CPolyline::EnsureRoom(int count) {
  int wanted = capacity_;
  if (capacity_ == 0) wanted = kBufferStart;
  if (wanted - used_ < count + kBufferSlack) wanted += count + kBufferStep;
  if (wanted == capacity_) return true;
  // A refusal here or a failed allocation leaves capacity_, used_ and the records as they were, so
  // the figure drawn so far survives.
  if (buffer_limit_ > 0 && wanted > buffer_limit_) return false;
  try {
    buffer_.resize(static_cast<std::size_t>(wanted));  // new records are zero
  } catch (const std::bad_alloc&) {
    return false;
  }
  capacity_ = wanted;
  return true;
}

// Adds all the records or none. The head's nrec counts every record including the head itself, and
// the end marker after them is not counted in used_.
bool CPolyline::Append(const PrimitiveRecord* records, int count) {
  if (!EnsureRoom(count)) return false;
  for (int i = 0; i < count; ++i) buffer_[used_ + i] = records[i];
  used_ += count;
  buffer_[0].set_nrec(static_cast<std::uint16_t>(used_));
  buffer_[used_] = geometry::EndMarkerRecord();
  return true;
}

// Adds nothing when both points coincide, so a repeated click on the same spot leaves the figure
// unchanged.
void CPolyline::AppendLine(Point2d from, Point2d to) {
  const double dx = to.x - from.x, dy = to.y - from.y;
  if (dx * dx + dy * dy == 0.0 || !doc_) return;  // a zero-length line is skipped
  PrimitiveRecord r;
  doc_->MakeLine(&r, from.x, from.y, to.x, to.y, 0.0, 0.0);
  r.set_flag(geometry::kFlagMember);
  Append(&r, 1);
}

void CPolyline::AppendArcOrLine(const Arc& arc, Point2d from, Point2d to) {
  // The failure test has to come first: a failed construction carries radius 0 and would otherwise
  // be dropped below instead of becoming a line.
  if (!arc.ok) {
    AppendLine(from, to);
    return;
  }
  // An arc of no sweep or no radius is skipped.
  if (arc.start == arc.end || arc.r == 0.0 || !doc_) return;
  // An arc fills two records, the arc and the CMARK that closes it. They are appended in one call
  // so that a full buffer cannot leave half an arc.
  PrimitiveRecord r[2];
  doc_->MakeArc(r, arc.cx, arc.cy, arc.r, arc.start, arc.end, 0.0, 0.0);
  r[0].set_flag(arc.clockwise ? kArcFlagsClockwise : geometry::kFlagMember);
  Append(r, 2);
}

void CPolyline::FreeBuffer() {
  // Swapping with an empty vector gives the memory back, which clear() would not promise.
  // capacity_ must drop to 0 with it, or EnsureRoom would count on records that are gone.
  std::vector<PrimitiveRecord>().swap(buffer_);
  used_ = capacity_ = 0;
}

// Works on the records as they are now, so call it with false before editing them and with true
// afterwards.
void CPolyline::DrawFigure(bool on) {
  if (doc_ && used_ > 0) doc_->DrawRecord(buffer_.data(), on ? 1 : 0);
}

void CPolyline::DrawOver(void* dc, command::CommandView* view) {
  // Views of another drawing are skipped, and so is a figure with no records in use.
  if (!view || !doc_ || view->Document() != doc_ || used_ <= 0) return;
  if (auto* drawing = dynamic_cast<command::OwnColourRecordDrawing*>(view))
    drawing->DrawRecordsInOwnColours(dc, buffer_.data(), used_);
}

// Gives the figure the attributes current now, so a change made while it is being drawn applies to
// the earlier segments too. Records with a type outside the tested range are left alone.
void CPolyline::RefreshAttributes() {
  if (!doc_) return;
  for (int i = 0; i < used_; ++i) {
    const int type = buffer_[i].type();
    if (type >= 1 && type < geometry::kFirstSystemType) doc_->GetCurrentAttributes(&buffer_[i]);
  }
}

void CPolyline::SetClosed() {
  if (!doc_ || used_ == 0) return;
  PrimitiveRecord* head = buffer_.data();
  // The closed bit is added with OR so that other bits of polyflag stay set.
  Set(head, poly::polyflag, static_cast<std::uint8_t>(Get(head, poly::polyflag) | poly::kClosed));
  const document::CurrentAttributes& current = doc_->current_attributes();
  Set(head, poly::fillcolor, current.fillcolor);
  if (current.fillcolor == 253) Set(head, poly::fillrgb, current.fillrgb);
}

// ----- Geometry

CPolyline::Arc CPolyline::TangentArc(Point2d from, Point2d direction, Point2d to) {
  Arc a;
  a.ok = geometry::CalcArcFromTangent(from.x, from.y, direction.x, direction.y, to.x, to.y, &a.cx,
                                      &a.cy, &a.r, &a.start, &a.end, &a.clockwise) != 0;
  // The fallback is an arc of radius 0 at the starting point: UpdatePreview can use it as it is,
  // and AppendArcOrLine sees ok false and draws a line.
  if (!a.ok) a = Arc{false, from.x, from.y, 0, 0, 0, 0};
  return a;
}

CPolyline::Arc CPolyline::ThreePointArc(Point2d from, Point2d to, Point2d pass) {
  Arc a;
  a.ok = geometry::CalcArcFrom3PointsDir(from.x, from.y, to.x, to.y, pass.x, pass.y, &a.cx, &a.cy,
                                         &a.r, &a.start, &a.end, &a.clockwise) != 0;
  if (!a.ok) a = Arc{false, from.x, from.y, 0, 0, 0, 0};
  return a;
}

bool CPolyline::TangentAtEnd(Point2d* point, Point2d* direction) const {
  *point = {};
  *direction = {};
  // With the head alone there is no segment to be tangent to; both outputs are then zero.
  if (used_ <= 1) return false;
  const PrimitiveRecord* last = &buffer_[used_ - 1];
  if (last->type() == geometry::OBJ_LINE) {
    const double x1 = Get(last, line::x1), y1 = Get(last, line::y1);
    const double x2 = Get(last, line::x2), y2 = Get(last, line::y2);
    const double length = std::hypot(x2 - x1, y2 - y1);
    if (length == 0.0) return false;
    *point = {x2, y2};
    *direction = {(x2 - x1) / length, (y2 - y1) / length};
    return true;
  }
  // An arc is recognised from its CMARK at the tail, with the arc record just before it. The
  // smallest such figure is head, arc and mark, hence the test for three records.
  if (last->type() == geometry::CMARK && used_ >= 3 &&
      buffer_[used_ - 2].type() == geometry::OBJ_ARC) {
    const PrimitiveRecord* arc = &buffer_[used_ - 2];
    const bool reversed = arc->flag() & geometry::kFlagReversed;
    // The direction is the radius turned a quarter turn, to the left for a forward arc and to the
    // right for a reversed one. A forward arc ending at 90 degrees is left at (cx, cy + r) heading
    // (-1, 0); a reversed one whose start angle is 0 is left at (cx + r, cy) heading (0, -1).
    const double angle = (reversed ? Get(arc, circle::sdeg) : Get(arc, circle::edeg)) * kDegToRad;
    const double cx = Get(arc, circle::x), cy = Get(arc, circle::y), r = Get(arc, circle::r);
    *point = {cx + r * std::cos(angle), cy + r * std::sin(angle)};
    *direction = reversed ? Point2d{std::sin(angle), -std::cos(angle)}
                          : Point2d{-std::sin(angle), std::cos(angle)};
    return true;
  }
  return false;
}

void CPolyline::UpdatePreview(Point2d cursor) {
  Arc arc;
  // In step 1 the cursor is the arc's end and the tangent stored by BeginStep is fixed. In step 2
  // of a tangent arc the end is already answered and the cursor gives the direction from start_.
  // Otherwise the cursor is the pass point.
  if (tangent_mode_ && step_ == 1) {
    arc = TangentArc(tangent_point_, tangent_direction_, cursor);
  } else if (tangent_mode_ && step_ == 2) {
    arc = TangentArc(start_, {cursor.x - start_.x, cursor.y - start_.y}, answered_);
  } else {
    arc = ThreePointArc(current_, answered_, cursor);
  }
  for (PrimitiveRecord& r : preview_) r.Clear();
  if (doc_) {
    doc_->MakeArc(preview_, arc.cx, arc.cy, arc.r, arc.start, arc.end, 0.0, 0.0);
  } else {
    preview_[0].set_type(geometry::OBJ_ARC);
    preview_[0].set_nrec(2);
    preview_[1].set_type(geometry::CMARK);
  }
  // Set after MakeArc, as AppendArcOrLine does, so the preview runs the same way as the arc that a
  // click would add.
  preview_[0].set_flag(arc.clockwise ? kArcFlagsClockwise : geometry::kFlagMember);
  preview_[2] = geometry::EndMarkerRecord();
}

// ----- Steps

int CPolyline::Start(command::CommandView* view, document::COrvaneDoc* document, int mode) {
  // Without a view or a document nothing of the command's state is touched.
  if (!view || !document) {
    platform::ErrorBeep();
    return 0;
  }
  CCommand::Start(view, document, mode);
  step_ = 0;
  view_ = view;
  doc_ = document;
  ClearModes();
  closing_ = 0;
  BeginStep();
  return 0;
}

int CPolyline::End() {
  // An open figure is discarded, never stored.
  DrawFigure(false);
  FreeBuffer();
  step_ = 0;
  closing_ = 0;
  ClearModes();
  return CCommand::End();
}

void CPolyline::ClearModes() { arc_mode_ = tangent_mode_ = clockwise_ = 0; }

// Posts the input request that fits step_ and the modes. Paths that handle an input end here,
// directly or through another method, or the command would stop asking.
void CPolyline::BeginStep() {
  StepRow row;
  if (step_ == 0) {
    // Any path that sets step_ to 0 and comes here starts with an empty buffer and line mode.
    FreeBuffer();
    ClearModes();
    row.prompt = kPromptStart;
    PostStep(*this, &request_, row, doc_);
    return;
  }
  row.band_in_current_pen = true;
  if (step_ == 1) {
    row.shape = command::kShapeLine2D;
    row.anchor = current_;
    row.only_this_document = true;
    if (arc_mode_ && tangent_mode_) {
      // Read again for each post, because the last segment may have been added or taken back
      // since.
      TangentAtEnd(&tangent_point_, &tangent_direction_);
      UpdatePreview(current_);
      row.preview = preview_;
      row.preview_count = 3;
    }
    row.prompt = arc_mode_ && !tangent_mode_ ? kPromptArcEnd : kPromptNext;
    if (view_) view_->SetLastPoint({current_.x, current_.y, 0.0});
  } else if (tangent_mode_) {
    // A tangent arc as the first segment: its direction is asked.
    row.shape = command::kShapeLine2D;
    row.anchor = start_;
    UpdatePreview(answered_);
    row.preview = preview_;
    row.preview_count = 3;
    row.prompt = kPromptArcDirection;
    if (view_) view_->SetLastPoint({answered_.x, answered_.y, 0.0});
  } else {
    // When closing, answered_ already holds start_, so the open end of the figure, current_,
    // serves as the anchor instead.
    row.anchor = closing_ ? current_ : answered_;
    UpdatePreview(answered_);
    row.preview = preview_;
    row.preview_count = 3;
    row.prompt = kPromptArcPass;
    const Point2d last = closing_ ? current_ : answered_;
    if (view_) view_->SetLastPoint({last.x, last.y, 0.0});
  }
  PostStep(*this, &request_, row, doc_);
}

void CPolyline::UpdateRubberBand() {
  // Only arc modes have a preview to recompute; a plain line needs no records of its own.
  if (!request_.rubber_records || !arc_mode_) return;
  UpdatePreview({request_.world.x, request_.world.y});
}

void CPolyline::OnPoint(command::CommandView* view) {
  // A menu choice arrives as a call without a view. menu_choice is reset to -1 before it is
  // handled, so the same choice cannot run twice.
  if (!view && menu_choice >= 0) {
    const int choice = menu_choice;
    menu_choice = -1;
    OnMenuChoice(choice);
    return;
  }
  const Point2d point{request_.world.x, request_.world.y};
  if (view && request_.button == 1) {
    if (step_ == 0) {
      view_ = view;
      doc_ = view->Document();
      if (!doc_) {
        BeginStep();
        return;
      }
      PrimitiveRecord head;
      head.Clear();
      doc_->GetCurrentAttributes(&head);
      head.set_type(geometry::OBJ_POLYLINE);
      head.set_nrec(1);
      Set(&head, poly::polyid, std::uint8_t{0});
      // The head goes in with the first click, so from here used_ is at least 1 and used_ == 1
      // means no segment yet.
      if (!Append(&head, 1)) {
        platform::ErrorBeep();
        BeginStep();
        return;
      }
      current_ = start_ = point;
      step_ = 1;
      BeginStep();
      return;
    }
    // Once a figure is open its points must come from its own drawing; a refused click repeats the
    // step and changes nothing.
    if (RefusedFromOtherDrawing(view, doc_)) {
      BeginStep();
      return;
    }
    if (step_ == 1) {
      answered_ = point;
      DrawFigure(false);
      if (!arc_mode_) {
        AppendLine(current_, answered_);
      } else if (tangent_mode_ && used_ == 1) {
        // A first tangent arc has no segment before it to give a direction, so its end point is
        // kept in answered_ and the direction is asked next.
        step_ = 2;
        BeginStep();
        return;
      } else if (tangent_mode_) {
        TangentAtEnd(&tangent_point_, &tangent_direction_);
        AppendArcOrLine(TangentArc(tangent_point_, tangent_direction_, answered_), current_,
                        answered_);
      } else {
        // The click was the arc's end; the segment is added only when step 2 supplies the pass
        // point.
        step_ = 2;
        RefreshAttributes();
        DrawFigure(true);
        BeginStep();
        return;
      }
      RefreshAttributes();
      DrawFigure(true);
      current_ = answered_;
      BeginStep();
      return;
    }
    // Step 2: the direction of a first tangent arc, or a pass point.
    DrawFigure(false);
    if (tangent_mode_) {
      AppendArcOrLine(TangentArc(start_, {point.x - start_.x, point.y - start_.y}, answered_),
                      start_, answered_);
    } else {
      const Arc arc = ThreePointArc(current_, answered_, point);
      clockwise_ = arc.ok ? arc.clockwise : 0;
      AppendArcOrLine(arc, current_, answered_);
    }
    if (closing_) {
      // The closing arc is now in the buffer, so the work Close() put off is finished here. Store
      // posts the next step itself.
      closing_ = 0;
      SetClosed();
      RefreshAttributes();
      DrawFigure(true);
      Store();
      return;
    }
    DrawFigure(true);
    // The segment's end becomes the start of the next one, and the modes stay, so further arcs
    // follow without using the menu.
    current_ = answered_;
    step_ = 1;
    BeginStep();
    return;
  }
  if (view && request_.button == 2) {
    if (step_ == 0) {
      End();
      return;
    }
    if (step_ == 1) {
      const ListMenu menu(platform::MessageText(kMenuText));
      menu.Show(*this, view->ClientToScreen(request_.cursor));
      BeginStep();
      return;
    }
    // The pending arc input is abandoned.
    closing_ = 0;
    step_ = 1;
    BeginStep();
    return;
  }
  // Escape re-posts the step; other keys change nothing, and the step is
  // asked again so that input goes on.
  BeginStep();
}

void CPolyline::OnMenuChoice(int choice) {
  switch (choice) {
    case kMenuTangentArc:
      // The two modes work as a pair: both set is a tangent arc, arc_mode_ alone a three-point
      // arc, neither a line.
      arc_mode_ = tangent_mode_ = 1;
      break;
    case kMenuThreePointArc:
      arc_mode_ = 1;
      tangent_mode_ = 0;
      break;
    case kMenuLine:
      ClearModes();
      break;
    case kMenuBack:
      BackOne();
      // This and the other returning cases post their own next step, so they must not reach the
      // BeginStep below.
      return;
    case kMenuStartOver:
      StartOver();
      return;
    case kMenuClose:
      Close();
      return;
    case kMenuFinish:
      Store();
      return;
    default:  // continue
      break;
  }
  BeginStep();
}

void CPolyline::BackOne() {
  DrawFigure(false);
  if (used_ > 1) {
    const bool arc = buffer_[used_ - 1].type() == geometry::CMARK && used_ >= 3 &&
                     buffer_[used_ - 2].type() == geometry::OBJ_ARC;
    // Takes off a whole segment. With head, line and arc there are 4 records; going back leaves 2,
    // and current_ becomes the line's second point. Going back once more leaves the head, and
    // current_ is start_ again.
    used_ -= arc ? 2 : 1;
    buffer_[0].set_nrec(static_cast<std::uint16_t>(used_));
    buffer_[used_] = geometry::EndMarkerRecord();
    const PrimitiveRecord* last = &buffer_[used_ - 1];
    if (used_ == 1) {
      current_ = start_;
    } else if (last->type() == geometry::OBJ_LINE) {
      current_ = {Get(last, line::x2), Get(last, line::y2)};
    } else if (used_ >= 3 && buffer_[used_ - 2].type() == geometry::OBJ_ARC) {
      current_ = ArcExit(&buffer_[used_ - 2]);
    }
    step_ = 1;
  } else {
    // Only the head was left, so the start point itself is withdrawn and the command asks for a
    // new one.
    used_ = 0;
    step_ = 0;
  }
  ClearModes();
  DrawFigure(true);
  BeginStep();
}

void CPolyline::StartOver() {
  DrawFigure(false);
  used_ = 0;
  step_ = 0;
  ClearModes();
  BeginStep();
}

void CPolyline::Close() {
  // Needs two records beyond the head: two lines or a single arc will do, a single line will not.
  if (used_ < 3) {
    platform::ErrorBeep();
    BeginStep();
    return;
  }
  DrawFigure(false);
  // The comparison is exact. A figure that already ends on its start point gets the closed flag
  // without another segment.
  if (current_.x != start_.x || current_.y != start_.y) {
    if (!arc_mode_) {
      AppendLine(current_, start_);
    } else if (tangent_mode_) {
      TangentAtEnd(&tangent_point_, &tangent_direction_);
      AppendArcOrLine(TangentArc(tangent_point_, tangent_direction_, start_), current_, start_);
    } else {
      // The closing arc waits for the point it passes through.
      closing_ = 1;
      answered_ = start_;
      step_ = 2;
      DrawFigure(true);
      BeginStep();
      return;
    }
  }
  SetClosed();
  DrawFigure(true);
  ClearModes();
  Store();
}

bool CPolyline::Store() {
  DrawFigure(false);
  // The count is saved because used_ is cleared at once. The records stay in buffer_ until
  // BeginStep frees them at step 0, so they can still be committed below.
  const int count = used_;
  // The figure leaves the command whether or not the drawing takes it.
  used_ = 0;
  step_ = 0;
  closing_ = 0;
  ClearModes();
  if (count > 1) {
    // RefreshAttributes works on the records in use.
    used_ = count;
    RefreshAttributes();
    // With used_ at 0, DrawFigure and DrawOver paint nothing should they be called during the
    // commit.
    used_ = 0;
    // A negative result returns without posting a step, since the command is over.
    if (CommitFigure(*this, doc_, buffer_.data(), count, kMessageFull) < 0) return false;
    command::CommandApp* app = command::TheCommandApp();
    if (command::CommandFrame* frame = app ? app->Frame() : nullptr) frame->Refresh();
  }
  BeginStep();
  return true;
}

// ----- Undo and redo while the figure is open

int CPolyline::OnUndo(int flag) {
  // Returns 0 when no figure is open and 1 when one is. During the second input of an arc it only
  // beeps and leaves the pending arc as it was.
  if (step_ == 0) return 0;
  if (step_ == 1) {
    BackOne();
    return 1;
  }
  platform::ErrorBeep();
  return 1;
}

int CPolyline::OnRedo(int flag) {
  // A segment taken back is not kept anywhere, so an open figure has nothing to redo.
  if (step_ == 0) return 0;
  platform::ErrorBeep();
  return 1;
}

}  // namespace commands::draw
