/*
 * Runs a deletion as a chain of requests and answers. Start deletes an existing selection at once;
 * otherwise StartMode asks for a selection, opens the dialog or enters the clip steps. While
 * clipping, BeginStep posts the input for the current shape_ and step_, OnPoint takes the answer,
 * and Clip cuts the drawing once the region is complete; step_ then returns to 0 for the next
 * region. Deletions by selection, by layer and by clip are all noted in own_step_, which
 * OnSelectionDone uses to take the last one back.
 */
#include "commands/edit/delete_command.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "app/app_access.h"
#include "app/app_settings.h"
#include "command/command_app.h"
#include "command/command_picks.h"
#include "command/command_view.h"
#include "commands/draw/draw_kit.h"
#include "commands/edit/document_clip_view.h"
#include "document/orvane_doc.h"
#include "geometry/record_walk.h"
#include "platform/cp932.h"
#include "platform/user_services.h"

namespace commands::edit {

namespace {
constexpr int kMaxLayer = 255;
// The attribute kind of the view's selection by attribute that is the layer.
constexpr int kLayerAttribute = 3;
// The rubber band the view draws as a rectangle from the anchor.
constexpr int kBandRectangle = 2;

AppSettings& Settings() { return *TheAppSettings(); }

// A null view never matches, so a caller may pass its view unchecked and use it after a true
// result.
bool SameDocument(document::COrvaneDoc* a, command::CommandView* view) {
  return view && view->Document() == a;
}
}  // namespace

// ----- Dialog 352

namespace {
const ui::DialogTemplate& DeleteTemplate() {
  static const ui::DialogTemplate kTemplate = [] {
    using ui::ControlKind;
    ui::DialogTemplate t;
    t.id = CDeleteModeDlg::kTemplateId;
    t.caption = "削除";
    t.controls = {
        {ControlKind::GroupBegin, -1, "種別"},
        {ControlKind::Radio, CDeleteModeDlg::kRadioSelection, "選択した図形を削除(&S)"},
        {ControlKind::Radio, CDeleteModeDlg::kRadioLayer, "指定レイヤ番号を削除(&L)"},
        {ControlKind::Radio, CDeleteModeDlg::kRadioInside, "クリップ範囲内削除(&I)"},
        {ControlKind::Radio, CDeleteModeDlg::kRadioOutside, "クリップ範囲外削除(&O)"},
        {ControlKind::GroupEnd},
        {ControlKind::Label, CDeleteModeDlg::kLayerLabel, "ﾚｲﾔ番号(&N)："},
        {ControlKind::EditCombo, CDeleteModeDlg::kLayer, "", "layer number"},
        {ControlKind::Button, CDeleteModeDlg::kLayerSpin, "±", "", ui::kControlSameRow},
        {ControlKind::Label, CDeleteModeDlg::kShapeLabel, "ｸﾘｯﾌﾟ形状(&N)："},
        {ControlKind::ComboBox, CDeleteModeDlg::kShape, "", "clip shape"},
        {ControlKind::Button, 1, "OK", "", ui::kControlDefault},
        {ControlKind::Button, 2, "ｷｬﾝｾﾙ"},
    };
    return t;
  }();
  return kTemplate;
}

// The position in this table is the kind value: 0 selection, 1 layer, 2 inside, 3 outside.
// ExchangeData and OnControlChanged turn positions into kinds, so the order must stay.
constexpr int kKindRadios[4] = {CDeleteModeDlg::kRadioSelection, CDeleteModeDlg::kRadioLayer,
                                CDeleteModeDlg::kRadioInside, CDeleteModeDlg::kRadioOutside};

std::string LayerItem(int number, const std::string& name) {
  return std::to_string(number) + ":" + name;
}
}  // namespace

CDeleteModeDlg::CDeleteModeDlg() : ui::CCommandDialog(DeleteTemplate()) { place_at_cursor = 1; }

int CDeleteModeDlg::LayerOfText(const std::string& text) {
  // Four characters cover three digits and the colon, and atoi stops at the first non-digit.
  // "12:Wall" is cut to "12:W" and gives 12, "1000" is capped to 255, and "Wall" gives 0 and is
  // refused.
  const int value = std::atoi(text.substr(0, 4).c_str());
  if (value < 1) return -1;
  return value > kMaxLayer ? kMaxLayer : value;
}

// Kind 0 shows neither row. The kind comes as a parameter because, on a click, the member still
// holds the earlier kind until ExchangeData saves.
void CDeleteModeDlg::ShowKindControls(int k) {
  const bool layer_rows = k == 1, shape_rows = k == 2 || k == 3;
  for (int id : {kLayerLabel, kLayer, kLayerSpin}) {
    SetVisible(id, layer_rows);
    SetEnabled(id, layer_rows);
  }
  for (int id : {kShapeLabel, kShape}) {
    SetVisible(id, shape_rows);
    SetEnabled(id, shape_rows);
  }
}

void CDeleteModeDlg::OnInitDialog() {
  std::vector<std::string> items;
  // Layer n sits at list position n - 1, hence the selection of current - 1 below. Entry 0 of
  // layer_names is not used.
  for (int n = 1; n <= kMaxLayer; ++n) items.push_back(LayerItem(n, layer_names[n]));
  SetItems(kLayer, items);
  SetItems(kShape, {"矩形", "多角形", "半径指定円"});
  const int current = layer >= 1 && layer <= kMaxLayer ? layer : 1;
  layer_text = LayerItem(current, layer_names[current]);
  UpdateData(false);
  SetSelection(kLayer, current - 1);
  ShowKindControls(kind);
}

bool CDeleteModeDlg::ExchangeData(bool save) {
  if (!save) {
    for (int k = 0; k < 4; ++k) SetChecked(kKindRadios[k], k == kind);
    SetSelection(kShape, shape);
    SetText(kLayer, layer_text);
    return true;
  }
  for (int k = 0; k < 4; ++k)
    if (Checked(kKindRadios[k])) kind = k;
  shape = Selection(kShape) < 0 ? 0 : Selection(kShape);
  layer_text = Text(kLayer);
  // Only the layer kind checks the number, so a bad text does not block the other kinds. On
  // refusal layer keeps its earlier value, while kind, shape and layer_text are already stored.
  if (kind == 1) {
    const int value = LayerOfText(layer_text);
    if (value < 0) {
      // Not a layer number: the dialog stays open.
      platform::ErrorBeep();
      return false;
    }
    layer = value;
  }
  return true;
}

void CDeleteModeDlg::OnControlChanged(int id) {
  // A click on a kind shows that kind's row.
  for (int k = 0; k < 4; ++k)
    if (id == kKindRadios[k] && Checked(id)) ShowKindControls(k);
}

// ----- Command

CDelete::CDelete() : dialog_(std::make_unique<CDeleteModeDlg>()) {}
CDelete::~CDelete() = default;

int CDelete::Start(command::CommandView* view, document::COrvaneDoc* document, int mode) {
  command::CCommand::Start(view, document, mode);
  view_ = view;
  doc_ = document;
  // The object outlives a run, so the leftovers of the previous one are cleared here. A step still
  // noted in own_step_ would let the right button undo a deletion from an earlier run.
  own_step_.Clear();
  step_ = 0;
  edges_ = 0;
  preview_on_ = false;
  if (!view_ || !doc_) {
    platform::ErrorBeep();
    End();
    return 0;
  }
  if (doc_->selected_count() > 0) {
    // Whatever the mode: the selection goes at once.
    EraseAndDeleteSelection(doc_);
    End();
    return 1;
  }
  if (no_dialog()) {
    // Kind 0 maps to mode 1, and kinds 2 and 3 to the modes of the same number. Kind 1, the layer,
    // has no mode of its own and maps to 0, which opens the dialog.
    static constexpr int kModeOfKind[4] = {1, 0, 2, 3};
    mode = kModeOfKind[kind_ >= 0 && kind_ < 4 ? kind_ : 0];
  }
  StartMode(mode);
  return 1;
}

// start_kind_ remembers how the run began. BackToDialogOrEnd returns to the dialog only for 0, so
// runs begun by modes 1 to 3 end there instead.
void CDelete::StartMode(int mode) {
  switch (mode) {
    case 1:
      start_kind_ = 1, kind_ = 0;
      RequestSelection();
      break;
    case 2:
    case 3:
      // The menu items always clip with a rectangle.
      start_kind_ = mode, kind_ = mode, side_ = mode - 2, shape_ = 0;
      BeginStep();
      break;
    default:
      start_kind_ = 0;
      RequestOptionDialog();
      break;
  }
}

int CDelete::End() {
  ReleaseSelectionAtEnd(doc_);
  // An unfinished polygon is dropped without clipping.
  FreePolygonBuffer();
  edges_ = 0;
  return command::CCommand::End();
}

void CDelete::BackToDialogOrEnd() {
  if (start_kind_ == 0)
    RequestOptionDialog();
  else
    End();
}

int CDelete::ShowOptionDialog() {
  if (!doc_) return 0;
  CDeleteModeDlg& d = *dialog_;
  const document::AttributeEntry* layers = doc_->layer_table();
  for (int n = 1; n <= kMaxLayer; ++n)
    d.layer_names[n] = layers ? platform::Cp932ToUtf8(layers[n].name()) : std::string();
  d.layer = layer_;
  // A remembered clip kind falls back to the selection outside the plan view. This comes before
  // the copy to d.kind, so the dialog does not open with a disabled radio checked.
  if (view_ && !view_->IsPlan() && kind_ != 1) kind_ = 0;
  d.kind = kind_;
  d.shape = shape_;
  if (!d.Create(this)) return 0;
  if (view_ && !view_->IsPlan()) {
    // No clips outside the plan view.
    d.SetEnabled(CDeleteModeDlg::kRadioInside, false);
    d.SetEnabled(CDeleteModeDlg::kRadioOutside, false);
  }
  d.ShowWindow(true);
  return 1;
}

int CDelete::OptionDialogClosed(int result) {
  if (result != 1) {
    End();
    return 0;
  }
  const CDeleteModeDlg& d = *dialog_;
  kind_ = d.kind;
  // 0 is inside and 1 is outside. Kinds 0 and 1 give a negative side, but their branches below
  // never reach Clip.
  side_ = kind_ - 2;
  shape_ = d.shape;
  layer_ = d.layer;
  step_ = 0;
  switch (kind_) {
    case 0:
      if (doc_ && doc_->selected_count() > 0) {
        EraseAndDeleteSelection(doc_);
        End();
      } else {
        RequestSelection();
      }
      break;
    case 1:
      DeleteByLayer();
      // The dialog comes back after a layer, so several layers can be deleted in one run.
      RequestOptionDialog();
      break;
    default:
      BeginStep();
      break;
  }
  return 1;
}

void CDelete::EraseAndDeleteSelection(document::COrvaneDoc* doc) {
  if (!doc) return;
  // The redraw works on the selected records, so it has to come before they are deleted.
  RedrawSelection(doc, false);
  int records = 0;
  doc->DeleteSelectionInNewStep(&records);
  // The count is in records, not figures, and a figure may span several. The result is held at
  // zero or above.
  doc->set_live_count(std::max(0, doc->live_count() - records));
  doc->SetModifiedFlag(true);
  own_step_.Note(doc);
}

void CDelete::DeleteByLayer() {
  // Picks are taken only from a view that shows doc_; otherwise the selection would be made in
  // another drawing than the one deleted from.
  command::CommandPicks* picks = view_ && SameDocument(doc_, view_) ? view_->Picks() : nullptr;
  if (!doc_ || !picks) {
    platform::ErrorBeep();
    return;
  }
  // The deletion below takes whatever is selected, so the selection is reset before the layer's
  // figures join it. A refused confirmation makes the same call.
  doc_->SelectAll(0, 1, 0);
  // The view selects the live figures of the layer on visible, unlocked
  // layers, with redraw.
  picks->SelectByAttribute(kLayerAttribute, layer_, true, true);
  if (doc_->selected_count() == 0) return;
  if (!Settings().SelectKakunin || command::TheCommandApp()->ConfirmSelection(doc_)) {
    int first = 0, count = 0;
    doc_->MoveSelectionToEnd(&first, &count);
    EraseAndDeleteSelection(doc_);
  } else {
    doc_->SelectAll(0, 1, 0);
  }
}

// Result 2 deletes what is selected, or else takes back the own last step, or else leaves. Any
// other result deletes the selection and lets KeepOrNextSelection decide whether the run goes on.
// The answering view becomes the command's view first, so the deletion acts on the drawing where
// the selection was made.
int CDelete::OnSelectionDone(int result, command::CommandView* view) {
  if (view && view->Document()) {
    view_ = view;
    doc_ = view->Document();
  }
  const bool any = doc_ && doc_->selected_count() > 0;
  const AppSettings& s = Settings();
  if (result != 2) {
    if (any) {
      int first = 0, count = 0;
      doc_->MoveSelectionToEnd(&first, &count);
      EraseAndDeleteSelection(doc_);
      if (KeepOrNextSelection(*this, doc_)) BackToDialogOrEnd();
      return 1;
    }
    // Finishing with nothing selected forgets the noted step, so a later result 2 leaves instead
    // of undoing.
    own_step_.Clear();
    if (!s.MSelectInCmd || !s.KeepSel)
      BackToDialogOrEnd();
    else
      RequestSelection();
    return 1;
  }
  if (any) {
    EraseAndDeleteSelection(doc_);
    if (!s.KeepSel || start_kind_ != 0)
      RequestSelection();
    else
      RequestOptionDialog();
    return 1;
  }
  if (own_step_.Pending()) {
    // Only the command's own step goes back; after an Undo of the
    // application in between there is nothing of its own to take back.
    if (!own_step_.Undo()) platform::ErrorBeep();
    RequestSelection();
    return 1;
  }
  BackToDialogOrEnd();
  return 1;
}

// ----- Clip regions

void CDelete::BeginStep() {
  command::InputRequest* r = &request_;
  draw::StepRow row;
  row.input_kind = command::kKindPoint2D;
  if (shape_ == 0) {
    row.prompt = step_ == 0 ? kPromptRectFirst : kPromptRectSecond;
    if (step_ == 1) {
      row.shape = kBandRectangle;
      row.anchor = first_;
      row.only_this_document = true;
    }
  } else if (shape_ == 1) {
    row.prompt = step_ == 0 ? kPromptPolyFirst : kPromptPolyNext;
    if (step_ == 1) {
      // Below two edges the band is one line from the last vertex. From two edges on, a second
      // line to polygon_start_ shows how the polygon would close.
      row.shape = edges_ < 2 ? command::kShapeLine2D : command::kShapeTwoLines2D;
      row.anchor = first_;
      row.second_anchor = polygon_start_;
      row.only_this_document = true;
      if (view_) view_->SetLastPoint({first_.x, first_.y, 0});
    }
  } else {
    row.prompt = step_ == 0 ? kPromptCentre : kPromptRadius;
    if (step_ == 1) {
      row.shape = command::kShapeLine2D;
      row.anchor = first_;
      BuildCircleRubberBand();
      row.preview = preview_;
      row.preview_count = 2;
      row.only_this_document = true;
      if (view_) view_->SetLastPoint({first_.x, first_.y, 0});
    }
  }
  draw::PostStep(*this, r, row, doc_);
}

void CDelete::BuildCircleRubberBand() {
  draw::MakeCurvePreview(doc_, preview_, geometry::OBJ_CIRCLE, first_.x, first_.y, 0, 0, 360);
  preview_on_ = true;
}

// Only the radius in preview_ changes; the circle starts with radius 0. A centre at (10, 10) and
// the cursor at (13, 14) give hypot(3, 4) = 5.
void CDelete::UpdateRubberBand() {
  if (!preview_on_ || shape_ != 2 || step_ != 1) return;
  const double r = std::hypot(request_.world.x - first_.x, request_.world.y - first_.y);
  Set(preview_, geometry::fields::circle::r, r);
}

void CDelete::OnPoint(command::CommandView* view) {
  if (shape_ == 1)
    OnPolygonPoint(view);
  else
    OnRegionPoint(view);
}

void CDelete::OnRegionPoint(command::CommandView* view) {
  const command::Point2d p{request_.world.x, request_.world.y};
  if (request_.button == 1) {
    if (step_ == 0) {
      first_ = p;
      if (view) {
        view_ = view;
        doc_ = view->Document() ? view->Document() : doc_;
      }
      step_ = 1;
    } else {
      second_ = p;
      preview_on_ = false;
      if (shape_ == 0) {
        ClipRegion region = ClipRegion::Rectangle(first_.x, first_.y, second_.x, second_.y);
        if (view_ && view_->DrafterOn()) {
          // The box lies in the view's rotated frame; its corners go back
          // into the drawing.
          const command::Point3d a = view_->RotateToView({first_.x, first_.y, 0});
          const command::Point3d b = view_->RotateToView({second_.x, second_.y, 0});
          region = ClipRegion::Rectangle(a.x, a.y, b.x, b.y);
          // An upright box in the view's frame is tilted in the drawing, so each corner is turned
          // back separately. With the frame turned by 45 degrees, clicks at (0, 0) and (2, 0) span
          // the corners (0, 0), (1, 1), (2, 0) and (1, -1).
          for (std::size_t i = 0; i < region.px.size(); ++i) {
            const command::Point3d w = view_->RotateToWorld({region.px[i], region.py[i], 0});
            region.px[i] = w.x;
            region.py[i] = w.y;
          }
        }
        Clip(region, true);
      } else {
        const double r = std::hypot(second_.x - first_.x, second_.y - first_.y);
        Clip(ClipRegion::Circle(first_.x, first_.y, r), false);
      }
      step_ = 0;
    }
    BeginStep();
    return;
  }
  if (request_.button == 2) {
    // A right click first drops the point already entered; only with none entered does it leave
    // the clip steps.
    if (step_ == 1) {
      step_ = 0;
      preview_on_ = false;
      BeginStep();
    } else if (shape_ == 2) {
      RequestOptionDialog();
    } else {
      BackToDialogOrEnd();
    }
    return;
  }
  BeginStep();
}

void CDelete::Clip(const ClipRegion& region, bool rectangle) {
  if (!doc_) return;
  // The fallback lives on the stack, so the pointer chosen below must not be kept after this call.
  DocumentClipView fallback(doc_, view_);
  document::ClipView* clip = ClipServicesOf(view_, doc_, &fallback);
  ClipDelete(clip, region, side_, rectangle);
  own_step_.Note(doc_);
}

// ----- Polygon

void CDelete::FreePolygonBuffer() { FreeWorkBuffer(&polygon_); }

bool CDelete::AppendEdge(command::Point2d from, command::Point2d to) {
  if (polygon_.capacity() == 0 && !AllocRecordBuffer(&polygon_, kPolygonCapacity)) return true;
  // With a capacity of 200, the 199th edge goes to index 198 and its end marker to 199, the last
  // slot. One more edge ends the command, and the false result tells the caller to stop.
  if (edges_ + 1 >= kPolygonCapacity) {
    // The edges and the end marker fill the buffer.
    EndWithMessage(kMessageFull);
    return false;
  }
  geometry::PrimitiveRecord& e = polygon_[edges_];
  // The slot may still hold the end marker written after the previous edge, so it is cleared
  // before it is filled.
  e.Clear();
  if (doc_) doc_->GetCurrentAttributes(&e);
  e.set_type(geometry::OBJ_LINE);
  e.set_nrec(1);
  namespace line = geometry::fields::line;
  Set(&e, line::x1, from.x);
  Set(&e, line::y1, from.y);
  Set(&e, line::x2, to.x);
  Set(&e, line::y2, to.y);
  ++edges_;
  polygon_[edges_] = geometry::EndMarkerRecord();
  // The count leaves out the end marker.
  polygon_.set_count(edges_);
  if (view_) view_->DrawRecordsSelected(nullptr, &e, 1);
  return true;
}

void CDelete::DrawOver(void* dc, command::CommandView* view) {
  if (shape_ != 1 || step_ != 1 || edges_ == 0 || !SameDocument(doc_, view)) return;
  view->DrawRecordsSelected(dc, polygon_.data(), edges_);
}

void CDelete::ErasePolygon() {
  if (view_) view_->InvalidateView();
}

void CDelete::RemoveLastVertex() {
  if (edges_ == 0) {
    FreePolygonBuffer();
    step_ = 0;
    BeginStep();
    return;
  }
  // The removed edge's start becomes the current vertex again. After A-B and B-C, first_ is C; one
  // removal makes it B, and a second makes it A.
  --edges_;
  namespace line = geometry::fields::line;
  const geometry::PrimitiveRecord& e = polygon_[edges_];
  first_ = {Get(&e, line::x1), Get(&e, line::y1)};
  polygon_[edges_] = geometry::EndMarkerRecord();
  polygon_.set_count(edges_);
  if (edges_ == 0) first_ = polygon_start_;
  ErasePolygon();
  BeginStep();
}

void CDelete::ClosePolygonAndClip() {
  if (edges_ < 2) {
    platform::ErrorBeep();
    return;
  }
  // The comparison is exact: a last vertex precisely on the start has already closed the polygon,
  // and any other gets a closing edge.
  if (first_.x != polygon_start_.x || first_.y != polygon_start_.y) {
    if (!AppendEdge(first_, polygon_start_)) return;
  }
  ClipRegion region;
  namespace line = geometry::fields::line;
  // Each edge gives only its start, as its end is the next edge's start. A triangle A, B, C
  // becomes A, B, C, A once the first vertex is repeated below.
  for (int i = 0; i < edges_; ++i) {
    region.px.push_back(Get(&polygon_[i], line::x1));
    region.py.push_back(Get(&polygon_[i], line::y1));
  }
  region.px.push_back(region.px.front());
  region.py.push_back(region.py.front());
  // Taken before edges_ is reset. Going from A to B and back to A leaves two edges, which enclose
  // nothing and are discarded without a clip.
  const bool enough = edges_ >= 3;
  FreePolygonBuffer();
  edges_ = 0;
  ErasePolygon();
  step_ = 0;  // the next polygon follows
  if (enough) Clip(region, false);
}

void CDelete::OnPolygonPoint(command::CommandView* view) {
  const command::Point2d p{request_.world.x, request_.world.y};
  if (request_.button == 1) {
    if (step_ == 0) {
      first_ = polygon_start_ = p;
      if (view) {
        view_ = view;
        doc_ = view->Document() ? view->Document() : doc_;
      }
      if (doc_) doc_->Compact();
      edges_ = 0;
      step_ = 1;
    } else {
      if (!AppendEdge(first_, p)) return;
      first_ = p;
    }
    BeginStep();
    return;
  }
  if (request_.button == 2) {
    if (step_ == 1) {
      const command::Point2i screen =
          view ? view->ClientToScreen(request_.cursor) : request_.cursor;
      ShowListMenu(screen, kPolygonMenu);
      BeginStep();
      return;
    }
    FreePolygonBuffer();
    BackToDialogOrEnd();
    return;
  }
  // An answer with neither button carries the menu's choice. It is reset to -1 so that one choice
  // is not carried out twice.
  const int choice = menu_choice;
  menu_choice = -1;
  OnPolygonMenu(choice);
}

// Choices are positions in kPolygonMenu from 0, with the separator taking 2. Case 1 returns
// because RemoveLastVertex posts the next step itself.
void CDelete::OnPolygonMenu(int choice) {
  switch (choice) {
    case 1:
      RemoveLastVertex();
      return;
    case 3:
      ClosePolygonAndClip();
      break;
    default:
      break;
  }
  BeginStep();
}

// While a polygon is being entered, Undo removes a vertex instead of touching the drawing.
int CDelete::OnUndo(int flag) {
  if (shape_ != 1 || step_ != 1) return 0;
  RemoveLastVertex();
  return 1;
}

// Removed vertices are not kept, so during entry there is nothing to redo and a beep answers.
int CDelete::OnRedo(int flag) {
  if (shape_ != 1 || step_ != 1) return 0;
  platform::ErrorBeep();
  return 1;
}

}  // namespace commands::edit
