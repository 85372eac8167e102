/*
 * Builds outlines by appending one side record to the drawing for each accepted corner, through
 * CHatch. The three counters describe one unbroken run of records: closed sides start at first,
 * and the open outline's sides follow at first + closed. Clicks enter through TakeCornerClick,
 * which leaves the caller's step at 1 while corners are added; StepRowOf then supplies the next
 * request from the state the click left. Code that adds or removes sides has to keep the counters
 * and the records in step.
 */
#include "commands/draw/outline_entry.h"

#include "command/command_view.h"
#include "commands/draw/hatch_command.h"
#include "document/orvane_doc.h"
#include "platform/user_services.h"

namespace commands::draw {

namespace line_f = geometry::fields::line;

bool OutlineEntry::TakeFirstCorner(command::CommandView* clicked, command::CommandView** view,
                                   document::COrvaneDoc** doc, command::Point2d point) {
  if (!clicked || !clicked->Document()) return false;
  if (first < 0) {
    *view = clicked;
    *doc = clicked->Document();
    (*doc)->Compact();
    // Compact runs before this count is read, so first is the index the next appended record will
    // get.
    first = (*doc)->used_count();
  } else if (clicked->Document() != *doc) {
    return false;
  }
  last = start = point;
  sides = 0;
  return true;
}

int OutlineEntry::TakeNextCorner(document::COrvaneDoc* doc, command::Point2d point) {
  if (point.x == last.x && point.y == last.y) {
    platform::ErrorBeep();
    return 0;
  }
  // last and sides change only after the side is stored, so a refused side can be tried again from
  // the same corner.
  if (!CHatch::AddBoundarySide(doc, last, point)) {
    platform::ErrorBeep();
    return -1;
  }
  ++sides;
  last = point;
  return 1;
}

CornerClick OutlineEntry::TakeCornerClick(command::CommandView* clicked,
                                          command::CommandView** view, document::COrvaneDoc** doc,
                                          int* step, command::Point2d point) {
  if (*step == 0) {
    if (TakeFirstCorner(clicked, view, doc, point)) *step = 1;
    return CornerClick::kAsked;
  }
  if (clicked->Document() != *doc) return CornerClick::kAsked;
  if (*step != 1) return CornerClick::kOtherStep;
  // A repeated corner returns 0 and is simply asked again; only -1 becomes kFull.
  return TakeNextCorner(*doc, point) < 0 ? CornerClick::kFull : CornerClick::kAsked;
}

StepRow OutlineEntry::NextCornerRow(int prompt, command::CommandView* view) const {
  StepRow row;
  row.snap = 1;
  row.prompt = prompt;
  row.only_this_document = true;
  row.anchor = last;
  if (sides == 0) {
    row.shape = command::kShapeLine2D;
  } else {
    // The closing side is shown from the first corner to the cursor.
    row.shape = command::kShapeTwoLines2D;
    row.second_anchor = start;
  }
  if (view) view->SetLastPoint({last.x, last.y, 0.0});
  return row;
}

bool OutlineEntry::StepRowOf(int step, const OutlinePrompts& prompts, command::CommandView* view,
                             StepRow* row) const {
  *row = StepRow{};
  row->snap = 1;
  switch (step) {
    case 0:
      row->prompt = prompts.area_start;
      return true;
    case 1:
      *row = NextCornerRow(prompts.next_point, view);
      return true;
    case 2:
    case 3:
      row->prompt = prompts.base_point;
      row->only_this_document = true;
      return true;
    default:
      return false;
  }
}

StepRow OutlineEntry::RangeEndRow(int prompt) const {
  StepRow row;
  row.snap = 0;
  row.prompt = prompt;
  row.shape = command::kShapeLine2D;
  row.anchor = last;
  row.only_this_document = true;
  return row;
}

void OutlineEntry::StepBack(document::COrvaneDoc* doc, command::CommandView* view) {
  if (!doc || sides <= 0) return;
  // With first 100, closed 4 and sides 3 the last side is record 106; once it is gone, record 105
  // ends at the corner to go on from.
  const int index = first + closed + sides - 1;
  CHatch::RemoveBoundarySides(doc, index, 1);
  --sides;
  if (sides == 0) {
    last = start;
  } else {
    const geometry::PrimitiveRecord* side = doc->records() + index - 1;
    last = {Get(side, line_f::x2), Get(side, line_f::y2)};
  }
  if (view) view->SetLastPoint({last.x, last.y, 0.0});
}

void OutlineEntry::RemoveOpen(document::COrvaneDoc* doc) {
  CHatch::RemoveBoundarySides(doc, first + closed, sides);
  sides = 0;
  // Closed outlines still count from first, so it is given up only when there are none.
  if (closed == 0) first = -1;
}

void OutlineEntry::RemoveAll(document::COrvaneDoc* doc) {
  CHatch::RemoveBoundarySides(doc, first, closed + sides);
  closed = 0;
  sides = 0;
  first = -1;
}

}  // namespace commands::draw
