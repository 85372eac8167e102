// The input steps of DIM in figure mode: every dimension is built by the
// figure builder as one OBJ_DIM with its package and committed as a whole.
// The steps follow those of the classic kinds; they differ in the builder,
// the horizontal or vertical lock, and the definition points of chains.
#include <algorithm>
#include <cmath>

#include "command/command_view.h"
#include "commands/annotation/dimension_command.h"
#include "commands/annotation/dimension_figure.h"
#include "commands/draw/draw_kit.h"
#include "commands/draw/option_dialog.h"
#include "document/orvane_doc.h"
#include "geometry/angles.h"
#include "geometry/curve_points.h"
#include "geometry/record_walk.h"
#include "platform/user_services.h"

namespace commands::annotation {

namespace {

namespace circle = geometry::fields::circle;

// Unlike Coincide in the builder, a difference of exactly 1e-6 already counts as distinct.
bool EqualPoints(Point a, Point b) {
  return std::fabs(a.x - b.x) < 1e-6 && std::fabs(a.y - b.y) < 1e-6;
}
Point Middle(Point a, Point b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }
bool IsCircleOrArc(const PrimitiveRecord* e) {
  return e && (e->type() == geometry::OBJ_CIRCLE || e->type() == geometry::OBJ_ARC);
}
Point CentreOf(const PrimitiveRecord* e) { return {Get(e, circle::x), Get(e, circle::y)}; }

}  // namespace

// ----- Shared pieces

bool CDimension::FigureAt(Point p) {
  // False means that nothing was committed or that the command stopped during the commit. Callers
  // then return at once without starting another step.
  BuildFigure(dim_, p, 1, 1);
  return dim_.CommitBuffer(0) != 0 && running_;
}

// Suits the last click of a dimension: on success the command is back at step 0 with text placing
// off, ready for the next one.
bool CDimension::FinishFigure(Point p) {
  if (!FigureAt(p)) return false;
  dim_.TextPlacing = 0;
  dim_.Step = 0;
  return true;
}

// Must follow BuildFigure, as it reads the dimension line back from the preview into chain points
// 0 and 1. Without such a line the old points stay. From here on TextPlacing is 1, so later builds
// take the cursor as the place of the value.
void CDimension::FigureLine() {
  ClassicDimension& d = dim_;
  const int at = FigureInPreview(d);
  if (at >= 0) {
    const PrimitiveRecord* head = &d.PreviewRecords[at];
    // Only the records from the header to the end of the buffer may be searched.
    const DimensionParts parts = FindDimensionParts(head, d.PreviewCapacity - at);
    if (parts.diml > 0) {
      const ElementPoints e = GetElementPoints(head + parts.diml);
      PutChainPoint(0, e.start);
      PutChainPoint(1, e.end);
    }
  }
  d.AnchorPoint = Middle(ChainPoint(0), ChainPoint(1));
  d.TextPlacing = 1;
}

// Measures against chain points 0 and 1, so FigureLine or ArcMiddle has to set them first. It also
// moves the engine's text anchor to their middle.
bool CDimension::FigureTextFits() {
  ClassicDimension& d = dim_;
  const int at = FigureInPreview(d);
  if (at < 0) return false;
  const PrimitiveRecord* head = &d.PreviewRecords[at];
  const DimensionParts parts = FindDimensionParts(head, d.PreviewCapacity - at);
  if (parts.text < 0) return false;
  return ValueTextFits(d, 0, head + parts.text, head->nrec() - parts.text) != 0;
}

// Replaces chain points 0 and 1 by a straight line through the middle of the arc, which gives the
// text a direction and a length to fit. Its callers ignore the returned fit and go on to ask for
// the position.
bool CDimension::ArcMiddle(Point c, bool is_circle) {
  ClassicDimension& d = dim_;
  Point m;
  if (is_circle) {
    const double r = Distance(c, ChainPoint(0));
    m = {c.x - r, c.y};
    PutChainPoint(0, {m.x, m.y + 10000});
    PutChainPoint(1, {m.x, m.y - 10000});
  } else {
    const Point p0 = ChainPoint(0), p1 = ChainPoint(1);
    const double r = Distance(c, p0);
    const double a1 = AngleOfNoFull({p0.x - c.x, p0.y - c.y});
    double a2 = AngleOfNoFull({p1.x - c.x, p1.y - c.y});
    // The end angle is lifted past the start so the average lies on the arc: 350 and 20 become 350
    // and 380, with the middle at 365, that is 5 degrees. Averaging 350 and 20 directly would land
    // on the opposite side.
    if (a2 < a1) a2 += 360;
    geometry::CalcPointOnCircle(c.x, c.y, r, (a1 + a2) / 2, &m.x, &m.y);
    const Point v{p1.x - p0.x, p1.y - p0.y};
    // The line runs parallel to the chord and is twice as long, with the arc's middle at its
    // centre.
    PutChainPoint(0, {m.x + v.x, m.y + v.y});
    PutChainPoint(1, {m.x - v.x, m.y - v.y});
  }
  const bool fits = FigureTextFits();
  d.AnchorPoint = m;
  return fits;
}

// Shrinks the measured line to its start point instead of removing it, so the figure behind it
// keeps its index. When record 0 is something else, such as the figure itself, nothing changes.
void CDimension::CollapseFigureLine() {
  if (dim_.PreviewCapacity < 1) return;
  PrimitiveRecord* r = dim_.PreviewRecords.data();
  if (r->type() != geometry::OBJ_LINE) return;
  r->Set<double>(32, r->Get<double>(16));
  r->Set<double>(40, r->Get<double>(24));
}

// FigureLine must have run before. A fitting value is committed and the step returns to 0;
// otherwise the command moves to next_step with TextPlacing still 1. False tells the caller to
// return without starting a step.
bool CDimension::CommitOrAskPosition(int next_step) {
  ClassicDimension& d = dim_;
  if (FigureTextFits()) {
    if (!d.CommitBuffer(0) || !running_) return false;
    d.TextPlacing = 0;
    d.Step = 0;
    return true;
  }
  // The uncommitted figure stays only in the preview; the next build replaces it.
  d.AnchorPoint = Middle(ChainPoint(0), ChainPoint(1));
  d.Step = next_step;
  return true;
}

// The setup for a first point runs even when the pick then misses. On a miss the user hears a beep
// and the step does not advance.
const PrimitiveRecord* CDimension::PickRoundElement(command::CommandView* view, Point p) {
  ClassicDimension& d = dim_;
  FirstPointSetup(view, p);
  const PrimitiveRecord* e = PickElementAt(view, p, false, &d.PickedIndex, &d.PickedSegment);
  if (!e) {
    platform::ErrorBeep();
    return nullptr;
  }
  d.PickedType = e->type();
  return e;
}

// AnchorPoint must hold the element's centre. A click on the centre gives no direction and is
// refused, as is a point that leaves no length along a locked axis.
bool CDimension::TakeElementPoint(Point p, Point* on) {
  ClassicDimension& d = dim_;
  const PrimitiveRecord* e = d.PickedElement();
  if (IsCircleOrArc(e) && !EqualPoints(p, d.AnchorPoint)) {
    *on = SnapToElement(d.params, e, p);
    if (HasAxisLength(d.params, d.AnchorPoint, *on)) return true;
  }
  platform::ErrorBeep();
  return false;
}

// ----- Steps

void CDimension::BeginFigureStep() {
  // Most kinds share the prompts of the classic steps; only 8 and 9 have their own, since they go
  // straight from the point on the element to the value.
  switch (Kind) {
    case 0:
    case 1:
    case 3:
      BeginLinearStep();
      break;
    case 2:
      BeginFreeTextLinearStep();
      break;
    case 4:
      BeginSerialStep();
      break;
    case 5:
    case 12:
      BeginArcLengthStep();
      break;
    case 6:
    case 7:
      BeginRadialStep();
      break;
    case 8:
    case 9:
      BeginFigureDirectRadialStep();
      break;
    case 10:
      BeginThreePointAngleStep();
      break;
    case 11:
      BeginTwoLineAngleStep();
      break;
    default:
      Post(kPromptFirst, command::kKindPoint2D, 1, false, false);
      break;
  }
}

void CDimension::BeginFigureDirectRadialStep() {
  switch (dim_.Step) {
    case 0:
      BeginFirstStep(kPromptCircle, command::kKindSelect, 0);
      break;
    case 1:
      // Both callers' later checks and the rubber band start from the centre stored at step 0.
      SetLastPoint(dim_.AnchorPoint);
      Post(Kind == 9 ? kPromptDiameter : kPromptRadius, command::kKindSelect, 1, true, false);
      break;
    default:
      Post(kPromptValue, command::kKindSelect, 0, true, true);
      break;
  }
}

void CDimension::OnFigurePoint(command::CommandView* view) {
  switch (Kind) {
    case 0:
    case 1:
    case 3:
      OnFigureLinearPoint(view);
      break;
    case 2:
      OnFigureFreeTextPoint(view);
      break;
    case 4:
      OnFigureSerialPoint(view);
      break;
    case 5:
    case 12:
      OnFigureArcPoint(view);
      break;
    case 6:
    case 7:
      OnFigureRadialPoint(view);
      break;
    case 8:
    case 9:
      OnFigureDirectRadialPoint(view);
      break;
    case 10:
      OnFigureThreePointAnglePoint(view);
      break;
    case 11:
      OnFigureTwoLineAnglePoint(view);
      break;
    default:
      if (draw::StepsBack(Request)) BackToDialog();
      else BeginStep();
      break;
  }
}

// Steps 0 to 2 take the two points and the line's position; from step 3 on each click adds a chain
// point. Only marks and lines are committed here, and the figures follow after OnFigureChoice
// finishes the chain.
void CDimension::OnFigureLinearPoint(command::CommandView* view) {
  ClassicDimension& d = dim_;
  if (draw::StepsBack(Request)) {
    // Stepping back from an open chain shows the menu instead of dropping the points already
    // entered.
    if (d.Step == 0) BackToDialog();
    else if (d.Step <= 2) GiveUp();
    else {
      ChainMenu(view);
      BeginStep();
    }
    return;
  }
  const Point p{Request.world.x, Request.world.y};
  // Pair 0 and 1 belongs to the overall dimension and pair 2 and 3 to the start of the chain; both
  // measure the same two picks.
  auto set_bases = [&]() {
    d.BasePoints[0] = d.BasePoints[2] = d.Pick1;
    d.BasePoints[1] = d.BasePoints[3] = d.Pick2;
  };
  auto open_chain = [&](Point a, Point b) {
    if (!d.CommitPointMark(a) || !running_) return false;
    if (!d.CommitPointMark(b) || !running_) return false;
    // PointCount is the index of the last chain point here, so the next click fills index 4.
    d.PointCount = 3;
    d.Step = 3;
    return true;
  };
  switch (d.Step) {
    case 0:
      FirstPointSetup(view, p);
      d.AnchorPoint = d.Pick1;
      d.Step = 1;
      break;
    case 1:
      d.Pick2 = p;
      if (EqualPoints(d.Pick1, p) || !HasAxisLength(d.params, d.Pick1, p)) {
        platform::ErrorBeep();
        break;
      }
      if (!Alloc()) return;
      d.Step = 2;
      set_bases();
      // Fixed lengths already settle the position, so the lines are built at once without asking
      // for it. Record 0 is the emptied measured line and record 1 the dimension line.
      if (FixedLengths()) {
        if (!FigureAt(d.Pick2)) return;
        const ElementPoints e = GetElementPoints(&d.PreviewRecords[1]);
        PutChainPoint(2, e.start);
        PutChainPoint(3, e.end);
        d.StoreBuiltPoints();
        // A mark that fails while the command still runs leaves step 2 in force, so the position
        // is asked for after all.
        if (!open_chain({d.BuiltX[0], d.BuiltY[0]}, {d.BuiltX[1], d.BuiltY[1]}) && !running_)
          return;
      }
      break;
    case 2: {
      d.Pick3 = p;
      if (!FigureAt(p)) return;
      // Both lines are read before the marks are committed. Record 2 supplies chain points 0 and
      // 1, record 1 the points 2 and 3 from which the chain goes on.
      const ElementPoints e2 = GetElementPoints(&d.PreviewRecords[2]);
      const ElementPoints e1 = GetElementPoints(&d.PreviewRecords[1]);
      PutChainPoint(0, e2.start);
      PutChainPoint(1, e2.end);
      PutChainPoint(2, e1.start);
      PutChainPoint(3, e1.end);
      d.StoreBuiltPoints();
      auto built = [&](int i) { return Point{d.BuiltX[i], d.BuiltY[i]}; };
      if (d.LastAdded - d.FirstAdded > 2 &&
          (!EqualPoints(built(0), built(2)) || !EqualPoints(built(1), built(3))))
        d.ChainHasExtensions = 1;
      // Under a lock, a dimension line not parallel to the picks lies at different distances from
      // them, so extension lines are needed.
      if (d.params.Locked() &&
          !geometry::IsParallelByAngle(d.Pick1.x, d.Pick1.y, d.Pick2.x, d.Pick2.y, e1.start.x,
                                       e1.start.y, e1.end.x, e1.end.y))
        d.ChainHasExtensions = 1;
      set_bases();
      // Without extension mode the bases drop onto the built line, so they are not left at the
      // picked points.
      if (!d.params.ExtensionMode) {
        d.BasePoints[0] = d.BasePoints[2] = FootOnLine(d.Pick1, built(2), built(3));
        d.BasePoints[1] = d.BasePoints[3] = FootOnLine(d.Pick2, built(2), built(3));
      }
      if (!open_chain(d.BasePoints[0], d.BasePoints[1]) && !running_) return;
      break;
    }
    default: {
      d.Pick4 = p;
      const Point f = FootOnLine(p, ChainPoint(2), ChainPoint(3));
      // A foot that falls on an existing point would make a segment without length, so the click
      // is refused and the step repeats.
      if (!IsNewChainPoint(d.Points, 2, d.PointCount, f)) {
        platform::ErrorBeep();
        break;
      }
      const Point b = d.params.ExtensionMode
                          ? p
                          : FootOnLine(p, {d.BuiltX[2], d.BuiltY[2]}, {d.BuiltX[3], d.BuiltY[3]});
      if (d.ChainHasExtensions) {
        if (!d.CommitExtensionLine(b) || !running_) return;
        if (!d.CommitPointMark(b) || !running_) return;
      } else if (!d.CommitPointMark(f) || !running_) {
        return;
      }
      // Both arrays are filled at the same index, which lets SortChainPoints later move each point
      // together with its base.
      ++d.PointCount;
      PutChainPoint(d.PointCount, f);
      d.BasePoints[d.PointCount] = b;
      break;
    }
  }
  BeginStep();
}

void CDimension::OnFigureChoice(int choice) {
  ClassicDimension& d = dim_;
  // Only finishing the chain differs in figure mode; the classic handlers deal with the other
  // choices.
  if (choice != kFinishChain) {
    if (Kind == 4) OnSerialChoice(choice);
    else OnLinearChoice(choice);
    return;
  }
  if (Kind == 4) {
    d.Step = 2;
    // No second point means no segment to dimension, so the command goes back to its dialog.
    if (d.PointCount == 0) {
      ResetDimension();
      BackToDialog();
      return;
    }
    d.TextStepActive = 1;
    // The count changes meaning: ChainTextCount becomes the end of the segments, and PointCount
    // starts again as the index of the segment being built.
    d.ChainTextCount = d.PointCount;
    d.PointCount = 0;
    return;
  }
  ++d.Step;
  // Points may be clicked in any order; after sorting, neighbours in the array bound one segment
  // each. With PointCount 5, points 2 to 5 give segments 2, 3 and 4.
  SortChainPoints(&d.Points, &d.BasePoints, 2, d.PointCount);
  // The marks and lines of the entry give way to the figures.
  d.RemoveCommittedMarks(3, true);
  d.ChainTextCount = d.PointCount;
  // With a second line, segment 0 between points 0 and 1 is the overall dimension and comes first.
  // Otherwise the chain starts at segment 2.
  d.PointCount = d.HasSecondLine ? 0 : 2;
  d.TextStepActive = 1;
}

void CDimension::OnFigureSerialPoint(command::CommandView* view) {
  ClassicDimension& d = dim_;
  // Step 0 has no earlier point to project from, and stepping back carries no point to move. The
  // projected point is written into Request because OnSerialPoint reads it there.
  if (d.Step >= 1 && !draw::StepsBack(Request)) {
    // The point first moves onto the locked axis through the last one.
    const Point p = ProjectToAxisLine(d.params, d.AnchorPoint, {Request.world.x, Request.world.y});
    Request.world.x = p.x;
    Request.world.y = p.y;
  }
  OnSerialPoint(view);
}

void CDimension::OnFigureFreeTextPoint(command::CommandView* view) {
  ClassicDimension& d = dim_;
  if (draw::StepsBack(Request)) {
    if (d.Step == 0) BackToDialog();
    else GiveUp();
    return;
  }
  const Point p{Request.world.x, Request.world.y};
  // The order matters: FigureLine needs the fresh preview, and the measured line must be collapsed
  // before CommitOrAskPosition may commit the buffer. Pick3 keeps the position for builds made
  // while the value is placed.
  auto built = [&](Point at) {
    BuildFigure(d, at, 1, 1);
    FigureLine();
    CollapseFigureLine();
    d.Pick3 = at;
    return CommitOrAskPosition(3);
  };
  switch (d.Step) {
    case 0:
      FirstPointSetup(view, p);
      d.AnchorPoint = d.Pick1;
      d.Step = 1;
      break;
    case 1:
      if (EqualPoints(d.Pick1, p) || !HasAxisLength(d.params, d.Pick1, p)) {
        platform::ErrorBeep();
        break;
      }
      d.Pick2 = p;
      if (!Alloc()) return;
      d.Step = 2;
      // With fixed lengths the second point also serves as the position, and the command either
      // finishes or asks only for the value.
      if (FixedLengths() && !built(d.Pick2)) return;
      break;
    case 2:
      if (!built(p)) return;
      break;
    default:
      d.Pick4 = p;
      if (!FinishFigure(p)) return;
      break;
  }
  BeginStep();
}

void CDimension::OnFigureArcPoint(command::CommandView* view) {
  ClassicDimension& d = dim_;
  if (draw::StepsBack(Request)) {
    StepBackFromPick();
    return;
  }
  const Point p{Request.world.x, Request.world.y};
  // The value's position is always asked for here, whether the text would fit or not, so the
  // direction click itself commits nothing.
  auto direction = [&](Point at) {
    d.Pick2 = at;
    BuildFigure(d, at, 1, 1);
    FigureLine();
    const PrimitiveRecord* e = d.PickedElement();
    const bool is_circle = e && e->type() == geometry::OBJ_CIRCLE;
    const Point c = e ? CentreOf(e) : Point{};
    ArcMiddle(c, is_circle);
    // Once the value is being placed, BuildFigure takes the radius and side from Pick2, so it has
    // to lie on the arc just found.
    d.Pick2 = d.AnchorPoint;
    d.Step = 2;
    return true;
  };
  switch (d.Step) {
    case 0: {
      const PrimitiveRecord* e = PickRoundElement(view, p);
      if (!e) break;
      d.AnchorPoint = SnapToElement(d.params, e, p);
      if (!Alloc()) return;
      d.Step = 1;
      // Without a direction click, the point that picked the element decides between inside and
      // outside.
      if (FixedLengths() && !direction(d.Pick1)) return;
      break;
    }
    case 1:
      if (!direction(p)) return;
      break;
    default:
      d.Pick3 = p;
      if (!FinishFigure(p)) return;
      break;
  }
  BeginStep();
}

void CDimension::OnFigureRadialPoint(command::CommandView* view) {
  ClassicDimension& d = dim_;
  if (draw::StepsBack(Request)) {
    StepBackThroughBuild();
    return;
  }
  const Point p{Request.world.x, Request.world.y};
  auto built = [&](Point at) {
    BuildFigure(d, at, 1, 1);
    FigureLine();
    CollapseFigureLine();
    d.Pick3 = at;
    return CommitOrAskPosition(3);
  };
  // The measured line of record 0 goes when the position lies as far from
  // it as from the dimension line (the dimension runs along it).
  auto on_measured_line = [&](Point at) {
    // Record 0 may already be something other than the measured line, and then there is nothing to
    // drop.
    const PrimitiveRecord* r0 = &d.PreviewRecords[0];
    if (r0->type() != geometry::OBJ_LINE) return;
    const double a = DistanceToLine(at, {r0->Get<double>(16), r0->Get<double>(24)},
                                    {r0->Get<double>(32), r0->Get<double>(40)});
    const double b = DistanceToLine(at, ChainPoint(0), ChainPoint(1));
    if (std::fabs(a - b) <= 1e-6) CollapseFigureLine();
  };
  switch (d.Step) {
    case 0: {
      const PrimitiveRecord* e = PickRoundElement(view, p);
      if (!e) break;
      const Point c = CentreOf(e);
      // A locked diameter needs no point on the element. Any start direction will do, here 45
      // degrees from the centre, and BuildFigure mirrors Pick2 to find Pick1. No step is set
      // because CommitOrAskPosition sets it to 0 or 3.
      if (Kind == 7 && d.params.Locked()) {
        d.Pick1 = c;
        d.Pick2 = SnapToElement(d.params, e, {c.x + 1000, c.y + 1000});
        if (!Alloc()) return;
        if (!built(d.Pick2)) return;
        break;
      }
      d.AnchorPoint = c;
      d.Step = 1;
      break;
    }
    case 1: {
      Point on;
      if (!TakeElementPoint(p, &on)) break;
      d.Pick2 = on;
      // The buffers are allocated only after a valid point, so a refused click leaves nothing to
      // free.
      if (!Alloc()) return;
      d.Step = 2;
      if (FixedLengths() && !built(d.Pick2)) return;
      break;
    }
    case 2:
      d.Pick3 = p;
      BuildFigure(d, p, 1, 1);
      FigureLine();
      // Here the measured line goes only when it lies along the dimension line; with fixed lengths
      // it goes in any case. The check must come before the figure can be committed.
      on_measured_line(p);
      if (!CommitOrAskPosition(3)) return;
      break;
    default:
      d.Pick4 = p;
      // The rebuild for these kinds adds the measured line again, so it has to be checked once
      // more before the commit. This is why FinishFigure is not used.
      BuildFigure(d, p, 1, 1);
      on_measured_line(p);
      if (!d.CommitBuffer(0) || !running_) return;
      d.TextPlacing = 0;
      d.Step = 0;
      break;
  }
  BeginStep();
}

void CDimension::OnFigureDirectRadialPoint(command::CommandView* view) {
  ClassicDimension& d = dim_;
  if (draw::StepsBack(Request)) {
    if (d.Step == 0) {
      BackToDialog();
      return;
    }
    // The buffers exist from step 0 on, so going back to the pick has to free them before it
    // allocates them anew.
    if (d.Step == 1) {
      d.FreeBuffers();
      d.Step = 0;
      BeginStep();
      return;
    }
    GiveUp();
    return;
  }
  const Point p{Request.world.x, Request.world.y};
  auto built = [&](Point at) {
    d.Pick2 = at;
    BuildFigure(d, at, 1, 1);
    FigureLine();
    return CommitOrAskPosition(2);
  };
  switch (d.Step) {
    case 0: {
      const PrimitiveRecord* e = PickRoundElement(view, p);
      if (!e) break;
      if (!Alloc()) return;
      const Point c = CentreOf(e);
      // The lock alone fixes the diameter's direction, so step 1 is skipped and the command either
      // commits or asks for the value.
      if (Kind == 9 && d.params.Locked()) {
        d.Pick1 = c;
        if (!built(SnapToElement(d.params, e, {c.x + 1000, c.y + 1000}))) return;
        break;
      }
      d.AnchorPoint = c;
      d.Step = 1;
      break;
    }
    case 1: {
      Point on;
      if (!TakeElementPoint(p, &on)) break;
      if (!built(on)) return;
      break;
    }
    default:
      d.Pick3 = p;
      if (!FinishFigure(p)) return;
      break;
  }
  BeginStep();
}

void CDimension::OnFigureThreePointAnglePoint(command::CommandView* view) {
  ClassicDimension& d = dim_;
  if (draw::StepsBack(Request)) {
    StepBackThroughBuild();
    return;
  }
  const Point p{Request.world.x, Request.world.y};
  if (d.Step <= 2) {
    // Result 1 means that both rays are known, 2 that the sweep is chosen. With other results the
    // step stays as TakeThreePointAngle left it.
    const int taken = TakeThreePointAngle(view, p);
    if (taken == 1) {
      if (!Alloc()) return;
      // A build with final 0 takes no link or reference numbers; the figure that counts is built
      // by FinishFigure at the last click.
      BuildFigure(d, d.Pick2, 1, 0);
      d.AnchorPoint = d.Pick1;
      d.Step = 2;
    } else if (taken == 2) {
      BuildFigure(d, p, 1, 0);
      FigureLine();
      // Replaces the anchor and chain points that FigureLine has just set, using Pick1 as the
      // arc's centre.
      ArcMiddle(d.Pick1, false);
      d.Step = 3;
    }
  } else {
    d.Pick4 = p;
    if (!FinishFigure(p)) return;
  }
  BeginStep();
}

void CDimension::OnFigureTwoLineAnglePoint(command::CommandView* view) {
  ClassicDimension& d = dim_;
  if (draw::StepsBack(Request)) {
    OnTwoLineAnglePoint(view);  // the classic way back
    return;
  }
  const Point p{Request.world.x, Request.world.y};
  switch (d.Step) {
    case 0:
    case 1:
      // Both lines are taken by the same call; until the pair is complete the command only asks
      // again.
      if (!TakeLinePair(view, p)) break;
      if (!Alloc()) return;
      BuildFigure(d, d.Pick2, 1, 0);
      d.Step = 2;
      break;
    case 2:
      d.Pick3 = p;
      BuildFigure(d, p, 1, 0);
      FigureLine();
      ArcMiddle(d.Pick1, false);
      d.Step = 3;
      break;
    default:
      d.Pick4 = p;
      // The figure is committed before the picked lines are redrawn, so this step repeats the
      // reset of FinishFigure instead of calling it.
      if (!FigureAt(p)) return;
      RedrawPickedLines();
      d.TextPlacing = 0;
      d.Step = 0;
      break;
  }
  BeginStep();
}

// Builds the figures of a finished chain one after the other. Each value that fits is committed
// without asking; at the first that does not, the method stops and waits for a click. It is called
// again with clicked set, finishes that segment and goes on.
void CDimension::OnFigureSerialTextPoint(bool clicked) {
  ClassicDimension& d = dim_;
  if (clicked) {
    if (Request.button == 0 && Request.key == command::kKeyEscape) {
      // The whole chain is dropped.
      d.CancelCommitted(true);
      ResetDimension();
      BeginStep();
      return;
    }
    if (Request.button != 1 && Request.button != 2) {
      BeginStep();
      return;
    }
    // Pick1 is free once the chain is closed and now carries the cursor for the text position.
    d.Pick1 = {Request.world.x, Request.world.y};
    if (d.TextPlacing) {
      int pos = 0;
      d.PreviewRecords[0] = geometry::EndMarkerRecord();
      // The right button gives the figure without a visible value.
      BuildChainFigure(d, &pos, d.Pick1, Request.button == 1 ? 1 : 0, 1);
      // In kind 4 the primitive drawn for this segment during entry gives way to its figure. The
      // index depends on PointCount, so this must happen before the count is raised.
      if (Kind == 4) d.RemovePrimitive(d.FirstAdded + d.PointCount, false);
      if (!d.CommitBuffer(0) || !running_) return;
      ++d.PointCount;
      if (d.PointCount >= d.ChainTextCount) {
        ResetDimension();
        BeginStep();
        return;
      }
    }
  }
  while (d.PointCount < d.ChainTextCount) {
    // Segment 1 would join the end of the overall line to the start of the chain and is no
    // dimension. With ChainTextCount 5 the figures are 0, 2, 3 and 4.
    if (d.HasSecondLine && d.PointCount == 1) {
      ++d.PointCount;
      continue;
    }
    // Switched off first so the value is tried at its default place, not at the last click.
    d.TextPlacing = 0;
    if (!ChainTextFits(d, d.Pick1)) {
      d.TextPlacing = 1;
      BeginStep();
      return;
    }
    if (Kind == 4) d.RemovePrimitive(d.FirstAdded + d.PointCount, false);
    // Commits the figure ChainTextFits has left in the preview, without building it again.
    if (!d.CommitBuffer(0) || !running_) return;
    ++d.PointCount;
  }
  ResetDimension();
  BeginStep();
}

// True means the undo is refused and dealt with here; false lets the caller carry it out. Kinds
// below 5 and kind 10 work from free points and hold no element.
bool CDimension::FigureUndo() {
  ClassicDimension& d = dim_;
  // While a picked circle, arc or line is held the drawing must not
  // change under it: the rubber band keeps reading it.
  const bool holds = d.Step > 0 && (d.PickedIndex >= 0 || d.FirstLineIndex >= 0) &&
                     Kind >= 5 && Kind != 10;
  if (!holds) return false;
  platform::ErrorBeep();
  return true;
}

}  // namespace commands::annotation
