/*
 * Builds a 3D polyline click by click in a private record buffer and hands it to the drawing in
 * one commit. Slot 0 holds the head, the slots after it the edges, and slot used_ the end marker;
 * the head's record count has to follow used_. A change to a visible figure is wrapped in
 * DrawFigure(false) and DrawFigure(true), because erasing needs the records as they were drawn.
 * BeginStep() at step 0 frees the buffer, so the restart path need only reset used_ and step_.
 */
#include "commands/model3d/space_polyline_command.h"

#include <new>

#include "command/command_app.h"
#include "command/command_frame.h"
#include "command/command_view.h"
#include "commands/draw/draw_kit.h"
#include "document/orvane_doc.h"
#include "platform/messages.h"
#include "platform/user_services.h"

namespace commands::model3d {

namespace {

using command::Point3d;
using geometry::PrimitiveRecord;
namespace line3d = geometry::fields::line3d;
namespace poly3d = geometry::fields::poly3d;

// Exact comparison without tolerance: even the smallest gap gets a closing edge in CloseFigure().
bool SamePoint(Point3d a, Point3d b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

}  // namespace

// ----- The buffer

bool CPolyline3D::EnsureRoom(int count) {
  // Example with count 1: at 189 used of 200, 11 are free and nothing grows; at 190 used, 10 are
  // free, fewer than the 11 asked for, and the size becomes 200 + 1 + 200 = 401. The slack also
  // leaves room for the end marker at buffer_[used_].
  int wanted = capacity_ == 0 ? kBufferStart : capacity_;
  // One more record than the figure holds for the end marker.
  if (wanted - used_ < count + kBufferSlack) wanted += count + kBufferStep;
  if (wanted == capacity_) return true;
  if (buffer_limit_ > 0 && wanted > buffer_limit_) return false;
  try {
    buffer_.resize(static_cast<std::size_t>(wanted));  // new records are zero
  } catch (const std::bad_alloc&) {
    return false;
  }
  capacity_ = wanted;
  return true;
}

bool CPolyline3D::Append(const PrimitiveRecord* records, int count) {
  if (!EnsureRoom(count)) return false;
  for (int i = 0; i < count; ++i) buffer_[used_ + i] = records[i];
  used_ += count;
  // Written after the copy, so adding the head itself works too: it becomes record 0 with a count
  // of 1.
  buffer_[0].set_nrec(static_cast<std::uint16_t>(used_));
  buffer_[used_] = geometry::EndMarkerRecord();
  return true;
}

bool CPolyline3D::AppendEdge(Point3d from, Point3d to) {
  PrimitiveRecord r;
  r.Clear();
  if (doc_) doc_->GetCurrentAttributes(&r);
  r.set_type(geometry::OBJ_3DLINE);
  r.set_flag(geometry::kFlagMember);
  r.set_nrec(1);
  Set(&r, line3d::x1, from.x);
  Set(&r, line3d::y1, from.y);
  Set(&r, line3d::z1, from.z);
  Set(&r, line3d::x2, to.x);
  Set(&r, line3d::y2, to.y);
  Set(&r, line3d::z2, to.z);
  return Append(&r, 1);
}

void CPolyline3D::FreeBuffer() {
  // Swapping with an empty temporary gives the memory back; clear() would keep the allocation.
  std::vector<PrimitiveRecord>().swap(buffer_);
  used_ = capacity_ = 0;
}

void CPolyline3D::DrawFigure(bool on) {
  if (doc_ && used_ > 1) doc_->DrawRecord(buffer_.data(), on ? 1 : 0);
}

// Restyles the whole open figure, so a change of the current attributes reaches edges drawn
// earlier as well. System record types are passed over.
void CPolyline3D::RefreshAttributes() {
  if (!doc_) return;
  for (int i = 0; i < used_; ++i) {
    const int type = buffer_[i].type();
    if (type >= 1 && type < geometry::kFirstSystemType) doc_->GetCurrentAttributes(&buffer_[i]);
  }
}

// ----- Steps

int CPolyline3D::Start(command::CommandView* view, document::COrvaneDoc* document, int mode) {
  if (!view || !document) {
    platform::ErrorBeep();
    return 0;
  }
  CCommand::Start(view, document, mode);
  step_ = 0;
  view_ = view;
  doc_ = document;
  BeginStep();
  return 0;
}

int CPolyline3D::End() {
  // An open figure is discarded, never stored.
  DrawFigure(false);
  FreeBuffer();
  step_ = 0;
  return CCommand::End();
}

void CPolyline3D::BeginStep() {
  draw::StepRow row;
  row.input_kind = command::kKindPoint3D;
  if (step_ == 0) {
    FreeBuffer();
    row.prompt = kPromptStart;
  } else {
    row.prompt = kPromptNext;
    row.shape = command::kShapeLine3D;
    row.anchor3d = last_;
    row.band_in_current_pen = true;
    row.only_this_document = true;
    if (view_) view_->SetLastPoint(last_);
  }
  draw::PostStep(*this, &request_, row, doc_);
}

void CPolyline3D::UpdateRubberBand() {
  if (step_ != 1 || !doc_) return;
  const command::RubberPen pen = draw::CurrentBandPen(*doc_);
  request_.pen2.color = pen.color;
  request_.pen2.style = pen.style;
}

void CPolyline3D::DrawOver(void* dc, command::CommandView* view) {
  if (!view || view->Document() != doc_ || used_ <= 1) return;
  view->DrawRecordsSelected(dc, buffer_.data(), used_);
}

void CPolyline3D::OnPoint(command::CommandView* view) {
  if (request_.button == 0) {
    if (menu_choice >= 0) {
      const int choice = menu_choice;
      // Reset before it is handled, so that one menu choice is not carried out twice.
      menu_choice = -1;
      OnMenuChoice(choice);
      return;
    }
    // Escape asks for the same point again; other keys change nothing.
    BeginStep();
    return;
  }
  if (request_.button == 2) {
    if (step_ == 0) {
      End();
      return;
    }
    if (view) {
      const draw::ListMenu menu(platform::MessageText(kMenuText));
      menu.Show(*this, view->ClientToScreen(request_.cursor));
    }
    BeginStep();
    return;
  }
  if (request_.button != 1 || !view) {
    BeginStep();
    return;
  }
  const Point3d point = request_.world;
  if (step_ == 0) {
    view_ = view;
    doc_ = view->Document();
    if (!doc_) {
      BeginStep();
      return;
    }
    doc_->Compact();
    PrimitiveRecord head;
    head.Clear();
    doc_->GetCurrentAttributes(&head);
    head.set_type(geometry::OBJ_3DPOLY);
    head.set_nrec(1);
    Set(&head, poly3d::polyid, std::uint8_t{0});
    if (!Append(&head, 1)) {
      platform::ErrorBeep();
      BeginStep();
      return;
    }
    // The first click makes no edge: the figure is the head alone until a second point arrives.
    last_ = first_ = point;
    step_ = 1;
    BeginStep();
    return;
  }
  DrawFigure(false);
  // Zero-length edges are kept. A buffer that cannot grow refuses the
  // point and keeps the figure as it is.
  if (AppendEdge(last_, point)) {
    last_ = point;
  } else {
    platform::ErrorBeep();
  }
  RefreshAttributes();
  DrawFigure(true);
  BeginStep();
}

void CPolyline3D::OnMenuChoice(int choice) {
  switch (choice) {
    case kMenuBack:
      BackOneVertex();
      break;
    case kMenuStartOver:
      Restart();
      break;
    case kMenuClose:
      // Closing needs the head and two edges, which takes three picked points.
      if (used_ < 3) {
        platform::ErrorBeep();
        break;
      }
      CloseFigure();
      Finish();
      // Finish() has either posted the next step itself or the command has ended, so the
      // BeginStep() below must not run.
      return;
    case kMenuFinish:
      Finish();
      return;
    default:  // continue
      break;
  }
  BeginStep();
}

// Example: points A, B, C give the head, AB and BC. Going back drops BC and last_ becomes B;
// again, and the head is left with last_ at A; once more, and the start point is asked for anew.
// The start of the dropped edge is copied out before the end marker overwrites its slot.
void CPolyline3D::BackOneVertex() {
  DrawFigure(false);
  if (used_ > 1) {
    const PrimitiveRecord& dropped = buffer_[used_ - 1];
    const Point3d from{Get(&dropped, line3d::x1), Get(&dropped, line3d::y1),
                       Get(&dropped, line3d::z1)};
    --used_;
    buffer_[0].set_nrec(static_cast<std::uint16_t>(used_));
    buffer_[used_] = geometry::EndMarkerRecord();
    last_ = used_ == 1 ? first_ : from;
    step_ = 1;
  } else {
    used_ = 0;
    step_ = 0;
  }
  DrawFigure(true);
}

void CPolyline3D::Restart() {
  DrawFigure(false);
  used_ = 0;
  step_ = 0;
}

void CPolyline3D::CloseFigure() {
  DrawFigure(false);
  if (!SamePoint(last_, first_) && !AppendEdge(last_, first_)) platform::ErrorBeep();
  // Fetched after AppendEdge(), because growing the buffer can move the records.
  PrimitiveRecord* head = buffer_.data();
  Set(head, poly3d::polyflag, static_cast<std::uint8_t>(Get(head, poly3d::polyflag) | 1));
  if (doc_) Set(head, poly3d::fillcolor, doc_->current_attributes().fillcolor);
  DrawFigure(true);
}

bool CPolyline3D::Finish() {
  DrawFigure(false);
  const int count = used_;
  // The figure leaves the command whether or not the drawing takes it.
  step_ = 0;
  if (count > 1) {
    RefreshAttributes();
    // Zeroed before the commit, with the size kept in count, so that an End() run during the
    // commit finds no figure to take off the screen.
    used_ = 0;
    if (draw::CommitFigure(*this, doc_, buffer_.data(), count, kMessageFull) < 0) return false;
    command::CommandApp* app = command::TheCommandApp();
    if (command::CommandFrame* frame = app ? app->Frame() : nullptr) frame->Refresh();
  }
  used_ = 0;
  BeginStep();
  return true;
}

// ----- Undo and redo while the figure is open

int CPolyline3D::OnUndo(int flag) {
  // Returns 0 when no figure is open. With just the head left, undo drops the start point too and
  // goes back to step 0.
  if (step_ == 0) return 0;
  BackOneVertex();
  BeginStep();
  return 1;
}

int CPolyline3D::OnRedo(int flag) {
  if (step_ == 0) return 0;
  platform::ErrorBeep();
  return 1;
}

}  // namespace commands::model3d
