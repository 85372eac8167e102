/*
 * Holds the steps that drawing commands share: settings go between the profile and bound members,
 * a StepRow becomes a posted input request, and finished records become an undo step. A primitive
 * already in the document goes through CommitAdded, new records of one figure through
 * CommitFigure, and a run of several primitives through CommitRunWhole, which makes room first.
 * The storing helpers differ in what a failure does to the command: some end it, others beep and
 * leave it running. GroupScope is the one piece that changes the drawing's current attributes, and
 * it puts them back when it goes out of scope.
 */
#include "commands/draw/draw_kit.h"

#include <algorithm>

#include "app/app_access.h"
#include "app/app_settings.h"
#include "command/command_app.h"
#include "command/command_frame.h"
#include "command/command_picks.h"
#include "command/command_view.h"
#include "document/attribute_tables.h"
#include "document/chain_document.h"
#include "document/orvane_doc.h"
#include "geometry/primitive_record.h"
#include "platform/cp932.h"
#include "platform/messages.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"

namespace commands::draw {

// ----- Settings

void ResetSettings(std::span<const SettingBinding> table) {
  // A binding points at either an int or a double member. Defaults are held as doubles, so one
  // meant for an int loses any fraction.
  for (const SettingBinding& b : table) {
    if (int* const* i = std::get_if<int*>(&b.member)) {
      **i = static_cast<int>(b.default_value);
    } else {
      *std::get<double*>(b.member) = b.default_value;
    }
  }
}

void LoadSettings(command::CommandApp& app, std::string_view section,
                  std::span<const SettingBinding> table) {
  // The member's present value is passed as the fallback for a key that is not stored. Members
  // therefore need sensible values, such as those from ResetSettings, before this runs.
  for (const SettingBinding& b : table) {
    if (int* const* i = std::get_if<int*>(&b.member)) {
      **i = app.CommandProfile().GetInt(section, b.key, **i);
    } else {
      double* d = std::get<double*>(b.member);
      *d = app.GetProfileDouble(section, b.key, *d);
    }
  }
}

void SaveSettings(command::CommandApp& app, std::string_view section,
                  std::span<const SettingBinding> table) {
  for (const SettingBinding& b : table) {
    if (int* const* i = std::get_if<int*>(&b.member)) {
      app.CommandProfile().WriteInt(section, b.key, **i);
    } else {
      app.WriteProfileDouble(section, b.key, *std::get<double*>(b.member));
    }
  }
}

bool StartWithSettings(command::CCommand& command, command::CommandView* view,
                       document::COrvaneDoc* doc, int mode, std::string_view section,
                       std::span<const SettingBinding> table) {
  if (!view || !doc) {
    platform::ErrorBeep();
    return false;
  }
  // The qualified name calls the base class version directly, so a command can use this helper
  // inside its own Start override without calling itself again.
  command.CCommand::Start(view, doc, mode);
  // Without an application the members keep their values and the start still succeeds.
  if (command::CommandApp* app = command::TheCommandApp()) LoadSettings(*app, section, table);
  return true;
}

void SaveSettings(std::string_view section, std::span<const SettingBinding> table) {
  if (command::CommandApp* app = command::TheCommandApp()) SaveSettings(*app, section, table);
}

// ----- Input steps

command::RubberPen CurrentBandPen(const document::COrvaneDoc& doc) {
  command::RubberPen pen;
  const document::CurrentAttributes& current = doc.current_attributes();
  // Either table may be missing; the pen then keeps its default for that property.
  if (const document::AttributeEntry* colors = doc.color_table()) {
    pen.color = colors[current.color].Get<std::uint32_t>(document::color_entry::kColor);
  }
  if (const document::AttributeEntry* ltypes = doc.ltype_table()) {
    const int style = ltypes[current.ltype].Get<std::int16_t>(document::ltype_entry::kClass);
    // Pens know five dash styles; anything else draws solid.
    pen.style = style >= 0 && style <= 4 ? style : command::kPenSolid;
  }
  pen.width = 0;
  return pen;
}

int PickFigureAt(command::CommandView* view, command::Point2d p, std::uint32_t mask) {
  command::CommandPicks* picks = view ? view->Picks() : nullptr;
  document::COrvaneDoc* doc = view ? view->Document() : nullptr;
  if (!picks || !doc) return -1;
  // Selected or not, on unlocked layers.
  int index = picks->FindNearestEntity(mask, p, 3, 1);
  // From here on the result is a record index inside the used part of the store, or -1.
  if (index < 0 || index >= doc->used_count()) return -1;
  const geometry::PrimitiveRecord* head = doc->RecordAt(index);
  if (head->type() == geometry::OBJ_POLYLINE) {
    // The picked segment stands for the line; its head holds no coordinates.
    double distance = 0;
    // The offset counts from the head, so a head at 40 with offset 3 gives record 43. An offset of
    // 0 would be the head itself and is refused.
    int offset = 0;
    if (!picks->PickPolylineSegment(head, p.x, p.y, &distance, &offset) || offset <= 0 ||
        index + offset >= doc->used_count()) {
      return -1;
    }
    index += offset;
    const int type = doc->RecordAt(index)->type();
    if (type != geometry::OBJ_LINE && type != geometry::OBJ_ARC) return -1;
  }
  return index;
}

void BandFromPicks(StepRow* row, int step, const command::Point2d* picks) {
  // Step 1 reads one pick and step 2 reads two, so that many must be set. Other steps leave the
  // row as it is.
  if (step == 1) {
    row->shape = command::kShapeLine2D;
    row->anchor = picks[0];
  } else if (step == 2) {
    row->shape = command::kShapeTwoLines2D;
    row->anchor = picks[0];
    row->second_anchor = picks[1];
  }
}

bool FollowCursorView(command::CommandView** view, document::COrvaneDoc** doc) {
  command::CommandApp* app = command::TheCommandApp();
  command::CommandView* cursor = app ? app->CursorView() : nullptr;
  // With no usable cursor view, the caller's view and document stay untouched.
  if (!cursor || !cursor->Document()) return false;
  *view = cursor;
  // The result tells whether the document changed, not the view. Moving to a second view of the
  // same drawing updates *view and still returns false.
  if (cursor->Document() == *doc) return false;
  *doc = cursor->Document();
  return true;
}

bool RefusedFromOtherDrawing(command::CommandView* view, const document::COrvaneDoc* doc) {
  // A missing view or document is not a refusal: false here does not prove that either pointer is
  // set.
  if (!view || !doc || !view->Document() || view->Document() == doc) return false;
  platform::ErrorBeep();
  return true;
}

void PostStep(command::CCommand& command, command::InputRequest* request, const StepRow& row,
              document::COrvaneDoc* doc) {
  // Initialising comes first, so that the row's values below are laid over it and not wiped by it.
  command.InitInputRequest(request);
  request->point_input = row.snap;
  request->input_kind = row.input_kind;
  request->shape = row.shape;
  request->anchor2d = row.anchor;
  request->second_anchor2d = row.second_anchor;
  request->anchor3d = row.anchor3d;
  if (row.band_in_current_pen && doc) request->pen2 = CurrentBandPen(*doc);
  // The request receives the row's preview records by pointer, so they must stay alive as long as
  // the request uses them. Without a preview the count is forced to 0 to match.
  request->rubber_records = row.preview;
  request->rubber_count = row.preview ? row.preview_count : 0;
  request->document = row.only_this_document ? doc : nullptr;
  request->accept_ctrl = row.ctrl_accepts_unsnapped ? 1 : 0;
  request->raw_clicks = row.raw_clicks ? 1 : 0;
  request->prompt = PromptText(row.prompt);
  command.ShowPrompt(request->prompt);
  command.StartInput(request);
}

// ----- Storing a figure

int CommitAdded(command::CCommand& command, document::COrvaneDoc* doc, int index,
                int full_message) {
  // A negative index is how a failed add arrives here. The command is ended, so a caller that gets
  // -1 must not go on with its input steps.
  if (!doc || index < 0) {
    platform::ShowMessage(full_message, platform::kMbOk);
    command.End();
    return -1;
  }
  // The figure is drawn before its undo step is opened, as every command
  // stores it.
  doc->DrawPrimitive(index, 1);
  doc->BeginUndoStep();
  // The creation is marked after the step is opened, so that it is recorded in this step and not
  // in the one before.
  doc->MarkPrimitiveCreated(index, 1);
  doc->SetModifiedFlag(true);
  return index;
}

int CommitFigure(command::CCommand& command, document::COrvaneDoc* doc,
                 const geometry::PrimitiveRecord* records, int count, int full_message) {
  // A missing document becomes -1 and takes the same failure path as a refused add.
  const int index = doc ? doc->AddPrimitive(count, records) : -1;
  return CommitAdded(command, doc, index, full_message);
}

bool CommitCurvePolyline(command::CCommand& command, document::COrvaneDoc* doc,
                         const geometry::PrimitiveRecord* records, int count, int full_message,
                         int no_reference_message) {
  namespace poly = geometry::fields::polyline;
  const int index = CommitFigure(command, doc, records, count, full_message);
  // CommitAdded has already shown the message and ended the command.
  if (index < 0) return false;
  const int refno = doc->GetFreeCurveRefNo(1);
  if (refno > 0) {
    // The number goes into the stored head before the copy is taken, so the copy handed to the
    // generator carries it too. The head is reached by index each time, as a pointer would not
    // survive a move of the store.
    Set(doc->records() + index, poly::refno, static_cast<std::uint16_t>(refno));
    // The store may move while the generated polyline is appended: copy.
    const std::vector<geometry::PrimitiveRecord> copy(doc->records() + index,
                                                      doc->records() + index + count);
    const int added = doc->GenerateCurveRecord(copy.data(), count);
    if (added >= 0) {
      // The generated polyline belongs to the curve's undo step.
      doc->DrawPrimitive(added, 1);
      // No new undo step is opened here: one undo takes back the curve and its polyline together.
      doc->MarkPrimitiveCreated(added, 1);
      return true;
    }
    // The number is taken back, so that the curve does not refer to a polyline that was never
    // made.
    Set(doc->records() + index, poly::refno, std::uint16_t{0});
  }
  platform::ShowMessage(no_reference_message, platform::kMbOk);
  // The curve itself is stored even without its polyline, so this still counts as success after
  // the message.
  return true;
}

bool CommitOrEnd(command::CCommand& command, document::COrvaneDoc* doc, int index) {
  if (!doc || index < 0) {
    // Ends the command without a message, unlike CommitAdded on its own.
    command.End();
    return false;
  }
  // The index has passed the test above, so message number 0 is never shown.
  CommitAdded(command, doc, index, 0);
  return true;
}

bool CommitOrBeep(command::CCommand& command, document::COrvaneDoc* doc, int index) {
  if (!doc || index < 0) {
    // The command is not ended, so the user can try the step again.
    platform::ErrorBeep();
    return false;
  }
  return CommitAdded(command, doc, index, 0) >= 0;
}

bool MakeRoomForRun(document::COrvaneDoc* doc, int count) {
  // By the store's own growth rule, so that no primitive of the run can be
  // refused half way.
  const long long needed = static_cast<long long>(doc->used_count()) + count + 1000;
  if (needed < doc->capacity()) return true;
  // Grows by half the capacity or by count + 5000, whichever is more. With capacity 10000, 9500
  // used and a run of 400, 10900 are needed and the store grows by 5400 to 15400. The sums are
  // made in 64 bits, so a size beyond the int range is refused instead of wrapping.
  const long long grown = doc->capacity() + std::max<long long>(doc->capacity() / 2, count + 5000);
  return grown <= 0x7FFFFFFF && doc->ResizePrimitiveArray(static_cast<int>(grown));
}

bool CommitRunWhole(document::COrvaneDoc* doc, geometry::PrimitiveRecord* run, int count,
                    int full_message, bool apply_current, int replaced) {
  if (!doc || !run || count <= 0) {
    platform::ErrorBeep();
    return false;
  }
  // Room is made before the undo step is opened, so a refusal here leaves no empty step and the
  // figure to be replaced is still in place.
  if (!MakeRoomForRun(doc, count)) {
    platform::ErrorBeep();
    return false;
  }
  doc->BeginUndoStep();
  // The old figure is deleted inside the same step that adds the run, so one undo swaps them back.
  // A negative index replaces nothing.
  if (replaced >= 0) {
    doc->DrawPrimitive(replaced, 0);
    doc->DeletePrimitive(replaced, 1);
  }
  geometry::AddRecordsOptions options;
  options.current_attributes = apply_current;
  options.clear_links = true;
  options.message_id = full_message;
  if (!geometry::AddRecordsToDocument(*doc, run, count, options, nullptr, nullptr)) {
    platform::ErrorBeep();
    return false;
  }
  return true;
}

bool StoreSideChain(command::CCommand& command, document::COrvaneDoc* doc,
                    const std::vector<command::Point2d>& vertices, bool polyline, bool closed,
                    int full_message) {
  // Sides join neighbouring vertices only, so a closed chain must repeat its first vertex at the
  // end: a square comes as 5 vertices and gives 4 sides. An empty or single-vertex list has
  // nothing to store and counts as success.
  const int n = static_cast<int>(vertices.size()) - 1;
  if (n <= 0) return true;
  // A polyline head counts its records in 16 bits: more sides go as lines.
  const bool as_polyline = polyline && n + 1 <= 0xFFFF;
  std::vector<geometry::PrimitiveRecord> run;
  // Two more than the sides: the head and the end marker.
  run.reserve(static_cast<std::size_t>(n) + 2);
  if (as_polyline) {
    namespace f = geometry::fields::polyline;
    geometry::PrimitiveRecord head;
    head.Clear();
    // The attributes are filled in first; type, record count, flags and fill are then set over
    // them.
    if (doc) doc->GetCurrentAttributes(&head);
    head.set_type(geometry::OBJ_POLYLINE);
    head.set_nrec(static_cast<std::uint16_t>(n + 1));
    Set(&head, f::polyflag, closed ? f::kClosed : 0);
    Set(&head, f::fillcolor, 0);
    if (closed && doc) {
      const auto& current = doc->current_attributes();
      Set(&head, f::fillcolor, current.fillcolor);
      if (current.fillcolor == 253) Set(&head, f::fillrgb, current.fillrgb);
    }
    run.push_back(head);
  }
  // Sides that belong to a polyline carry flag 8, loose lines carry 0.
  for (int k = 0; k < n; ++k)
    run.push_back(CurrentLineRecord(doc, vertices[k], vertices[k + 1], as_polyline ? 8 : 0));
  // The marker closes the run but is not counted in the call below: a square polyline has 6
  // entries here and is passed as 5.
  run.push_back(geometry::EndMarkerRecord());
  // The records carry the current attributes already, and an open head
  // keeps its fill off.
  if (!CommitRunWhole(doc, run.data(), static_cast<int>(run.size()) - 1, full_message, false)) {
    platform::ShowMessage(full_message, platform::kMbOk);
    command.End();
    return false;
  }
  return true;
}

void RefuseWithMessage(int message) {
  platform::ErrorBeep();
  platform::ShowMessage(message, platform::kMbOk);
}

// ----- Previews

geometry::PrimitiveRecord LineRecord(command::Point2d a, command::Point2d b, std::uint8_t flag) {
  namespace f = geometry::fields::line;
  geometry::PrimitiveRecord r;
  r.Clear();
  r.set_type(geometry::OBJ_LINE);
  r.set_nrec(1);
  r.set_flag(flag);
  Set(&r, f::x1, a.x);
  Set(&r, f::y1, a.y);
  Set(&r, f::x2, b.x);
  Set(&r, f::y2, b.y);
  return r;
}

geometry::PrimitiveRecord CurrentLineRecord(const document::COrvaneDoc* doc, command::Point2d a,
                                            command::Point2d b, std::uint8_t flag) {
  geometry::PrimitiveRecord r = LineRecord(a, b, flag);
  if (doc) {
    doc->GetCurrentAttributes(&r);
    // The flag is set again so that the caller's value holds whatever the attribute call writes.
    r.set_flag(flag);
  }
  return r;
}

void MakeCurvePreview(const document::COrvaneDoc* doc, geometry::PrimitiveRecord* preview,
                      int type, double cx, double cy, double r, double start, double end) {
  // The caller's array must have room for three records: two for the curve and one for the end
  // marker.
  for (int i = 0; i < 3; ++i) preview[i].Clear();
  if (doc) {
    doc->MakeArc(preview, cx, cy, r, start, end, 0.0, 0.0);
  } else {
    // Without a document the two curve records are filled by hand and carry no current attributes.
    preview[0].set_nrec(2);
    preview[1].set_type(geometry::CMARK);
    namespace f = geometry::fields::circle;
    Set(preview, f::x, cx);
    Set(preview, f::y, cy);
    Set(preview, f::r, r);
    Set(preview, f::sdeg, start);
    Set(preview, f::edeg, end);
  }
  // The type is set last for both branches: MakeArc builds an arc, while the caller may want
  // another curve type with the same fields.
  preview[0].set_type(static_cast<std::uint8_t>(type));
  preview[2] = geometry::EndMarkerRecord();
}

// ----- Group numbers

GroupScope::GroupScope(document::COrvaneDoc* doc, bool on, int* group, bool advance)
    : doc_(on && doc && group ? doc : nullptr) {
  // When the scope is off, doc_ is null and the destructor restores nothing either.
  if (!doc_) return;
  saved_ = doc_->current_attributes().group;
  // A number out of range is pulled to the nearest limit, so -3 becomes 0. The number finally used
  // is written back through `group`, where the caller can save it.
  int number = std::clamp(*group, 0, kMaxGroup);
  if (advance) {
    // The search starts from the clamped number; a negative answer keeps that number.
    const int free = doc_->GetFreeGroup(number);
    if (free >= 0) number = free;
  }
  *group = number;
  doc_->current_attributes().group = static_cast<std::uint16_t>(number);
}

GroupScope::~GroupScope() {
  // Only records made while this object lives get the group number. The document must outlive the
  // object.
  if (doc_) doc_->current_attributes().group = saved_;
}

// ----- List menus

ListMenu::ListMenu(std::string_view items) : text_(items) {
  std::size_t start = 0;
  // The test is <= so that a trailing newline still yields its empty last item: "A\n" gives "A"
  // and "", and an empty text gives one empty item.
  while (start <= items.size()) {
    const std::size_t end = items.find('\n', start);
    items_.emplace_back(items.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
}

bool ListMenu::IsSeparator(int index) const { return Item(index) == "-"; }

std::string_view ListMenu::Item(int index) const {
  // An index outside the list gives an empty text, so IsSeparator answers false for it.
  if (index < 0 || index >= size()) return {};
  return items_[index];
}

int ListMenu::Show(command::CCommand& command, command::Point2i screen) const {
  return command.ShowListMenu(screen, text_);
}

// ----- Selection-driven commands

bool KeepSelectionOn() {
  // Missing settings count as off, and both switches must be on for the selection to be kept.
  const AppSettings* app_settings = TheAppSettings();
  return app_settings && app_settings->IdleSel != 0 && app_settings->KeepSel != 0;
}

void ReleaseSelection(document::COrvaneDoc* doc) {
  // Nothing is touched when the selection is to be kept or is already empty.
  if (!doc || KeepSelectionOn() || doc->CountSelected() == 0) return;
  doc->SelectAll(0, 1, 1);
}

void AnswerSelection(command::CCommand& command, int result, command::CommandView* view,
                     command::CommandView** bound_view, document::COrvaneDoc** doc,
                     const std::function<void()>& go_on) {
  // The document of the view that answered wins over the one the command holds; the latter is used
  // when the view has none.
  document::COrvaneDoc* d = view && view->Document() ? view->Document() : *doc;
  if (d && d->CountSelected() > 0) {
    const AppSettings* app_settings = TheAppSettings();
    // With MSelectInCmd on, an existing selection is not taken at once. Three selected figures
    // with a result other than 2 lead to another selection request, and a result of 2 then goes on
    // with them.
    if (result != 2 && app_settings && app_settings->MSelectInCmd) {
      command.RequestSelection();
      return;
    }
    if (view) *bound_view = view;
    *doc = d;
    // View and document are stored before this call, so the continuation already works on the
    // drawing that holds the selection.
    go_on();
    return;
  }
  // Result 2 with nothing selected leaves the selection step: to the option dialog, or out of the
  // command when it runs without dialogs. Any other result asks again.
  if (result == 2) {
    if (command.no_dialog())
      command.End();
    else
      command.RequestOptionDialog();
    return;
  }
  command.RequestSelection();
}

}  // namespace commands::draw
