/*
 * Builds the dialog templates of three property pages and ties their controls to the sheet's
 * shared page data. The base page handles the two path boxes itself, through pointers that each
 * derived page returns from Paths(), while the derived pages bind their other fields in
 * BindFields. Entries and chooser results go into the page data and mark their field
 * kFieldChanged, the state the writers look for. Text set from code is bracketed by filling_, so
 * that the change handlers do not take it for an entry. The image page adds the coupling of scales
 * and sizes on top of the base handlers.
 */
#include "commands/edit/property/reference_pages.h"

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "commands/edit/property/field_text.h"
#include "commands/edit/property/reference_records.h"
#include "platform/cp932.h"
#include "platform/messages.h"
#include "platform/paths.h"

namespace commands::edit::property {

namespace {

using ui::ControlDecl;
using ui::ControlKind;

// The light grey of the mask-colour button while the images differ.
constexpr ui::Rgb kMixedColor = ui::kSilver;

ControlDecl Caption(const char* text) { return {ControlKind::Label, -1, text}; }
ControlDecl Edit(int id, const char* role, unsigned flags = 0, int width = 12) {
  return {ControlKind::Edit, id, "", role, flags, width};
}
// Works on a copy and adds its flag with OR, so flags set earlier, such as read-only, stay.
ControlDecl Beside(ControlDecl control) {
  control.flags |= ui::kControlSameRow;
  return control;
}
ControlDecl List(int id, const char* role) { return {ControlKind::ComboBox, id, "", role}; }
ControlDecl Check(int id, const char* text) { return {ControlKind::CheckBox, id, text}; }

// The file row and the folder row with their "参照..." buttons.
void AddPathRows(const char* file_label, std::vector<ControlDecl>* controls) {
  controls->insert(controls->end(),
                   {Caption(file_label), Edit(kReferenceFile, "file name", 0, 30),
                    Beside({ControlKind::Button, kBrowseFile, "参照...", "choose the file"}),
                    Caption("パス(&P):"), Edit(kReferenceFolder, "folder", 0, 30),
                    Beside({ControlKind::Button, kBrowseFolder, "参照...", "choose the folder"})});
}
// Base point, scale and rotation rows of the nine doubles.
void AddPlacementRows(std::vector<ControlDecl>* controls) {
  controls->insert(controls->end(),
                   {Caption("基点(&O):"), Edit(kBaseX, "base x"), Beside(Edit(kBaseY, "base y")),
                    Beside(Edit(kBaseZ, "base z")), Caption("拡大率(&B):"),
                    Edit(kScaleX, "scale x"), Beside(Edit(kScaleY, "scale y")),
                    Beside(Edit(kScaleZ, "scale z")), Caption("回転(&R):"),
                    Edit(kRotationX, "rotation about x"),
                    Beside(Edit(kRotationY, "rotation about y")),
                    Beside(Edit(kRotation, "rotation about z"))});
}
// Appends the row with the selection count, so it comes last on each page whatever rows were added
// before.
ui::DialogTemplate Finish(int id, std::vector<ControlDecl> controls) {
  controls.push_back(Caption("選択された個数："));
  controls.push_back(Beside({ControlKind::Label, kCountText, ""}));
  ui::DialogTemplate t;
  t.id = id;
  t.controls = std::move(controls);
  return t;
}

// A page text (UTF-8) as the page data keeps it; false when it has a
// character CP932 cannot hold.
bool ToField(const std::string& text, char (&field)[kReferencePathBytes]) {
  // The conversion goes to a temporary, so a text that fails leaves the field as it was. The
  // length limit counts CP932 bytes: 130 two-byte characters make 260 bytes, and 129 of them (258
  // bytes) are kept.
  std::string cp932;
  if (!platform::TryUtf8ToCp932(text, &cp932)) return false;
  CopyReferencePath(cp932, field);
  return true;
}

// A chosen local path in the stored form the references keep (UTF-8).
std::string StoredFormOf(const std::string& local) {
  return platform::DefaultPathMapper().ToStored(std::filesystem::path(local));
}
// A stored folder (CP932) as a local folder for a chooser to start at.
std::string LocalFormOf(const char* stored_folder) {
  std::string utf8;
  // An empty or unconvertible folder gives an empty string, as does one without a local form, so
  // the chooser is still called, just without a start folder.
  if (!platform::TryCp932ToUtf8(stored_folder, &utf8) || utf8.empty()) return {};
  const std::optional<std::filesystem::path> local = platform::DefaultPathMapper().ToLocal(utf8);
  return local ? local->string() : std::string();
}

}  // namespace

// Each page copies this object when it is constructed. Choosers must therefore be installed before
// a page is made; a later change here does not reach existing pages.
ReferenceChoosers& DefaultReferenceChoosers() {
  static ReferenceChoosers choosers;
  return choosers;
}

// ----- What the three pages share

ReferencePropPage::ReferencePropPage(const ui::DialogTemplate& dialog_template, int slot,
                                     int filter_message)
    : PropertyPage(dialog_template, slot), filter_message_(filter_message) {}

// No BindFields override binds the two path boxes, so they are filled here.
void ReferencePropPage::OnInitDialog() {
  PropertyPage::OnInitDialog();
  for (int id : DisabledControls()) SetEnabled(id, false);
  ShowPaths();
}

// The page data hold the path of the first reference loaded, even when others differ. A mixed
// field is therefore shown empty rather than with a path that is true of only some.
void ReferencePropPage::ShowPaths() {
  const PathFields p = Paths();
  // Without the flag, a change notification from SetText would mark the paths as changed just
  // because they were displayed, and the writer would then relink the references.
  filling_ = true;
  SetText(kReferenceFile, *p.name_state == kFieldMixed ? "" : platform::Cp932ToUtf8(*p.name));
  SetText(kReferenceFolder,
          *p.folder_state == kFieldMixed ? "" : platform::Cp932ToUtf8(*p.folder));
  filling_ = false;
}

void ReferencePropPage::OnControlChanged(int id) {
  if (id != kReferenceFile && id != kReferenceFolder) {
    PropertyPage::OnControlChanged(id);
    return;
  }
  if (filling_) return;
  // The text goes into the page data as it is typed, so that OK takes it
  // even before the field loses the focus; an empty text, or one that
  // cannot be stored, leaves every reference's own.
  const PathFields p = Paths();
  const bool file = id == kReferenceFile;
  // A reference to the whole array, because ToField takes the field with its size as part of the
  // type.
  char(&field)[kReferencePathBytes] = file ? *p.name : *p.folder;
  std::int32_t* state = file ? p.name_state : p.folder_state;
  const std::string text = Text(id);
  // Only the state tells whether the bytes count. With two overlays in folder A, typing B marks
  // the folder changed; clearing the box marks it mixed, so the writer skips it and both keep A,
  // although the field still holds earlier text.
  if (text.empty() || !ToField(text, field))
    *state = kFieldMixed;
  else
    *state = kFieldChanged;
}

void ReferencePropPage::OnLeaveControl(int id) {
  if (id != kReferenceFile && id != kReferenceFolder) {
    PropertyPage::OnLeaveControl(id);
    return;
  }
  const PathFields p = Paths();
  const bool file = id == kReferenceFile;
  // In any other state nothing typed was kept. Refilling the box from the field would then show
  // the first reference's path in a box meant to be empty.
  if (*(file ? p.name_state : p.folder_state) != kFieldChanged) return;
  // Shows what is kept: a text longer than the field is cut.
  filling_ = true;
  SetText(id, platform::Cp932ToUtf8(file ? *p.name : *p.folder));
  filling_ = false;
}

void ReferencePropPage::OnCommand(int id) {
  if (id == kBrowseFile) BrowseFile();
  if (id == kBrowseFolder) BrowseFolder();
}

void ReferencePropPage::BrowseFile() {
  // An uninstalled chooser is an empty std::function, and calling it would throw.
  if (!choosers.file) return;
  const PathFields p = Paths();
  // The start folder and name come from the field bytes whatever their state, so with differing
  // references the dialog opens at the first one's file.
  const std::optional<std::string> chosen =
      choosers.file(std::string(platform::MessageText(filter_message_)), LocalFormOf(*p.folder),
                    platform::Cp932ToUtf8(*p.name));
  if (!chosen || chosen->empty()) return;
  // The chosen path splits into its folder (ending in the separator) and
  // its name with extension.
  const std::string stored = StoredFormOf(*chosen);
  const std::string folder(platform::StoredFolder(stored));
  const std::string name(platform::StoredFileName(stored));
  if (name.empty() || !ToField(name, *p.name) ||
      !ToField(folder, *p.folder))
    return;
  *p.name_state = kFieldChanged;
  *p.folder_state = kFieldChanged;
  // Refills both boxes from the page data, so they show the text as kept, including any cut.
  ShowPaths();
}

// Only the folder is marked, so the writer joins the new folder with each reference's own name:
// files a and b, moved to folder F, are looked for as a and b in F.
void ReferencePropPage::BrowseFolder() {
  if (!choosers.folder) return;
  const PathFields p = Paths();
  const std::optional<std::string> chosen = choosers.folder(LocalFormOf(*p.folder));
  if (!chosen || chosen->empty()) return;
  if (!ToField(StoredFormOf(*chosen), *p.folder)) return;
  *p.folder_state = kFieldChanged;
  ShowPaths();
}

// ----- Overlays

const ui::DialogTemplate& COverlayPropPage::Template() {
  // Built on the first call and shared by every later page of this kind; the returned reference
  // stays valid.
  static const ui::DialogTemplate kTemplate = [] {
    std::vector<ControlDecl> c;
    AddPathRows("ファイル(&N):", &c);
    c.insert(c.end(), {Check(kOverlayShown, "表示(&D):"), Beside(Check(kOverlayPrinted, "印刷(&P):")),
                       Beside(Check(kOverlaySnap, "スナップ(&S):")), Caption("表示色(&C):"),
                       List(kOverlayDisplayColor, "display colour"), Caption("レイヤ(&L):"),
                       List(kReferenceLayerMode, "layers shown")});
    AddPlacementRows(&c);
    c.insert(c.end(), {Caption("2D/3D:"), Edit(k3DText, "2D or 3D", ui::kControlReadOnly)});
    return Finish(kTemplateId, std::move(c));
  }();
  return kTemplate;
}

COverlayPropPage::COverlayPropPage()
    : ReferencePropPage(Template(), kSlotOverlays, kDrawingFileFilter) {}

void COverlayPropPage::BindFields() {
  OverlayPageData& b = pages().overlays;
  using O = OverlayPageData;
  // Item order must match the codes: the loader gives 0 when bit 2 of the flags byte is set and 1
  // when it is clear, and the writer turns them back the same way.
  SetItems(kOverlayDisplayColor, {"指定色", "そのまま"});
  SetItems(kReferenceLayerMode, {"保存時", "すべて表示", "個別指定"});
  BindCheck(kOverlayShown, &b.shown, &b.state[O::kShown]);
  BindCheck(kOverlayPrinted, &b.printed, &b.state[O::kPrinted]);
  BindCheck(kOverlaySnap, &b.snap, &b.state[O::kSnap]);
  BindList(kOverlayDisplayColor, &b.display_color, &b.state[O::kDisplayColor], {0, 1});
  BindList(kReferenceLayerMode, &b.layer_mode, &b.state[O::kLayerMode], {0, 1, 2});
}

ReferencePropPage::PathFields COverlayPropPage::Paths() {
  OverlayPageData& b = pages().overlays;
  return {&b.file_name, &b.folder, &b.state[OverlayPageData::kFileName],
          &b.state[OverlayPageData::kFolder]};
}

std::vector<int> COverlayPropPage::DisabledControls() const {
  // The placement of an overlay is shown nowhere: its boxes stay empty.
  return {kBaseX, kBaseY, kBaseZ, kScaleX, kScaleY, kScaleZ, kRotationX, kRotationY, kRotation,
          k3DText};
}

// ----- Symbols

const ui::DialogTemplate& CSymbolPropPage::Template() {
  static const ui::DialogTemplate kTemplate = [] {
    std::vector<ControlDecl> c;
    AddPathRows("ﾌｧｲﾙ名(&N):", &c);
    AddPlacementRows(&c);
    c.insert(c.end(), {Caption("表示(&D):"), List(kReferenceDisplay, "display"),
                       Caption("スナップ(&S):"), List(kSymbolSnap, "snap"),
                       Caption("レイヤ(&L):"), List(kReferenceLayerMode, "layers shown"),
                       Caption("2D/3D:"), Edit(k3DText, "2D or 3D", ui::kControlReadOnly)});
    return Finish(kTemplateId, std::move(c));
  }();
  return kTemplate;
}

CSymbolPropPage::CSymbolPropPage()
    : ReferencePropPage(Template(), kSlotSymbols, kDrawingFileFilter) {}

void CSymbolPropPage::BindFields() {
  SymbolPageData& b = pages().symbols;
  using S = SymbolPageData;
  SetItems(kReferenceDisplay, {"そのまま", "境界矩形"});
  SetItems(kSymbolSnap, {"する", "しない"});
  // The first two items stand the other way round from the overlay page, because byte 18 codes
  // them differently for symbols. Sharing one list would store the wrong mode.
  SetItems(kReferenceLayerMode, {"すべて表示", "保存時", "個別指定"});
  // The order must follow the Field enum from kX to kZRotation, since one index picks the control,
  // value, state and operator. For example, f = 4 ties kScaleY to y_scale, state[4] and op[4].
  const int ids[9] = {kBaseX, kBaseY, kBaseZ, kScaleX, kScaleY, kScaleZ,
                      kRotationX, kRotationY, kRotation};
  double* values = &b.x;
  for (int f = 0; f < S::kNumbers; ++f) BindNumber(ids[f], values + f, &b.state[f], &b.op[f]);
  BindList(kReferenceDisplay, &b.display, &b.state[S::kDisplay], {0, 1});
  // The code is the flag bit itself, so 1 means snap off, the reverse of the overlay's snap field.
  BindList(kSymbolSnap, &b.snap, &b.state[S::kSnap], {0, 1});
  BindList(kReferenceLayerMode, &b.layer_mode, &b.state[S::kLayerMode], {0, 1, 2});
}

ReferencePropPage::PathFields CSymbolPropPage::Paths() {
  SymbolPageData& b = pages().symbols;
  return {&b.file_name, &b.folder, &b.state[SymbolPageData::kFileName],
          &b.state[SymbolPageData::kFolder]};
}

std::vector<int> CSymbolPropPage::DisabledControls() const { return {k3DText}; }

// ----- Images

const ui::DialogTemplate& CImagePropPage::Template() {
  static const ui::DialogTemplate kTemplate = [] {
    std::vector<ControlDecl> c;
    AddPathRows("ﾌｧｲﾙ名(&N):", &c);
    AddPlacementRows(&c);
    c.insert(c.end(),
             {Caption("サイズ(&Z)"), Edit(kItemWidth, "x size"), Beside(Edit(kItemHeight, "y size")),
              Check(kKeepRatio, "縦横比を保持(&K)"), Caption("透明度(&T):"),
              Edit(kImageTransparency, "transparency", 0, 5), Beside(Caption("%")),
              Caption("表示(&D):"), List(kReferenceDisplay, "display"),
              Check(kImageAlpha, "α合成(&A)"), Check(kImageMask, "マスクカラー合成(&M):"),
              Beside({ControlKind::Picture, kImageMaskColor, "", "the mask colour", 0, 4, 1})});
    return Finish(kTemplateId, std::move(c));
  }();
  return kTemplate;
}

CImagePropPage::CImagePropPage() : ReferencePropPage(Template(), kSlotImages, kImageFileFilter) {}

void CImagePropPage::BindFields() {
  ImagePageData& b = pages().images;
  using I = ImagePageData;
  // The flag keeps a repeated call from replacing the snapshot with values entered in the
  // meantime, which would apply an operator on top of its own result.
  if (!loaded_taken_) {
    // The single image's values as loaded: what keep-ratio works from.
    loaded_taken_ = true;
    const double* values = &b.x;
    for (int f = 0; f < I::kNumbers; ++f) loaded_[f] = values[f];
  }
  SetItems(kReferenceDisplay, {"そのまま", "境界矩形"});
  // Fields 6 and 7 are the sizes here, not rotations, so the controls are paired with fields by
  // name. The z base point and z scale are left out; their boxes are disabled.
  const std::pair<int, int> numbers[] = {{kBaseX, I::kX},         {kBaseY, I::kY},
                                         {kScaleX, I::kXScale},   {kScaleY, I::kYScale},
                                         {kItemWidth, I::kXSize}, {kItemHeight, I::kYSize},
                                         {kRotation, I::kZRotation}};
  double* values = &b.x;
  for (auto [id, f] : numbers) BindNumber(id, values + f, &b.state[f], &b.op[f]);
  // The page data keep a byte value of 0..255 while the box is labelled in percent. The field has
  // no operator, as op covers only the nine doubles.
  BindPercent(kImageTransparency, &b.transparency, &b.state[I::kTransparency]);
  BindList(kReferenceDisplay, &b.display, &b.state[I::kDisplay], {0, 1});
  BindCheck(kImageAlpha, &b.alpha, &b.state[I::kAlpha]);
  BindCheck(kImageMask, &b.mask, &b.state[I::kMask]);
}

ReferencePropPage::PathFields CImagePropPage::Paths() {
  ImagePageData& b = pages().images;
  return {&b.file_name, &b.folder, &b.state[ImagePageData::kFileName],
          &b.state[ImagePageData::kFolder]};
}

std::vector<int> CImagePropPage::DisabledControls() const {
  return {kBaseZ, kScaleZ, kRotationX, kRotationY};
}

void CImagePropPage::OnInitDialog() {
  ReferencePropPage::OnInitDialog();
  const ImagePageData& b = pages().images;
  // The grey is for display only. mask_color still holds the first image's colour, and it is not
  // written unless a colour is chosen.
  shown_mask_color_ = b.state[ImagePageData::kMaskColor] == kFieldMixed
                          ? kMixedColor
                          : static_cast<ui::Rgb>(b.mask_color);
  filling_ = true;
  SetChecked(kKeepRatio, sheet->KeepRatio != 0);
  filling_ = false;
  // loaded_ holds one image's values, so a ratio can be worked out for a single image only.
  SetEnabled(kKeepRatio, b.count == 1);
}

// Each row's follower is the same kind of value on the other axis, and is itself the id of a row.
// OnLeaveControl relies on this when it looks up the follower's link without a null check.
const CImagePropPage::Link* CImagePropPage::LinkOf(int id) {
  using I = ImagePageData;
  static const Link kLinks[] = {
      {kScaleX, I::kXScale, kItemWidth, I::kXSize, kScaleY, I::kYScale},
      {kScaleY, I::kYScale, kItemHeight, I::kYSize, kScaleX, I::kXScale},
      {kItemWidth, I::kXSize, kScaleX, I::kXScale, kItemHeight, I::kYSize},
      {kItemHeight, I::kYSize, kScaleY, I::kYScale, kItemWidth, I::kXSize},
  };
  for (const Link& link : kLinks)
    if (link.id == id) return &link;
  return nullptr;
}

// Starts from the loaded value, not from the last result, because the writer also applies the
// operator once to the stored value. A field that is unchanged or was emptied gives its loaded
// value.
double CImagePropPage::Resulting(int field) const {
  const ImagePageData& b = pages().images;
  double value = loaded_[field];
  if (b.state[field] == kFieldChanged) ApplyEditOperator(&value, (&b.x)[field], b.op[field]);
  return value;
}

// A scale and the size along its axis are alternatives: the one entered
// empties the other, which the writer then derives.
void CImagePropPage::EmptyLinked(const Link& link) {
  // Without the flag, emptying the size box could come back through OnControlChanged and empty the
  // scale just typed.
  filling_ = true;
  SetText(link.emptied_id, "");
  filling_ = false;
  // The writer looks at the scale first. If an old scale entry stayed marked as changed, a size
  // typed after it would be ignored.
  pages().images.state[link.emptied_field] = kFieldMixed;
}

void CImagePropPage::OnControlChanged(int id) {
  if (id == kKeepRatio) {
    if (!filling_) sheet->KeepRatio = Checked(kKeepRatio) ? 1 : 0;
    return;
  }
  ReferencePropPage::OnControlChanged(id);
  const Link* link = filling_ ? nullptr : LinkOf(id);
  if (link != nullptr) EmptyLinked(*link);
}

void CImagePropPage::OnLeaveControl(int id) {
  const Link* link = LinkOf(id);
  ImagePageData& b = pages().images;
  // Must be read before the base handler takes the entry over; afterwards it could equal the new
  // value and the ratio would be 1.
  const double before = link ? Resulting(link->field) : 0;
  ReferencePropPage::OnLeaveControl(id);
  if (link == nullptr || b.state[link->field] != kFieldChanged) return;
  // An empty follower box has no value to carry along, and a zero start value would divide by
  // zero.
  if (!Checked(kKeepRatio) || b.count != 1 || Text(link->follower_id).empty() ||
      !std::isfinite(before) || before == 0)
    return;
  // The other axis follows by the ratio of the value that results from the
  // entry (after its operator) to the one before it.
  const double after = Resulting(link->field);
  // With loaded scales x 2 and y 3, entering 4 for x gives 3 * 4 / 2 = 6 for y. Leaving the box
  // again without a new entry gives a ratio of 4 / 4, so y stays 6.
  const double follower = Resulting(link->follower_field) * after / before;
  if (!std::isfinite(follower)) return;
  (&b.x)[link->follower_field] = follower;
  // The follower is already a final value, so any operator left from an earlier entry must be
  // replaced, or it would be applied to the stored value again.
  b.op[link->follower_field] = kOperatorSet;
  b.state[link->follower_field] = kFieldChanged;
  filling_ = true;
  SetText(link->follower_id, FormatFieldValue(follower, kOperatorSet));
  filling_ = false;
  // Empties the follower's own alternative too, so that on both axes the writer derives the same
  // kind of value.
  EmptyLinked(*LinkOf(link->follower_id));
}

void CImagePropPage::OnCommand(int id) {
  if (id != kImageMaskColor) {
    ReferencePropPage::OnCommand(id);
    return;
  }
  if (!choosers.color) return;
  const std::optional<ui::Rgb> chosen = choosers.color(shown_mask_color_);
  if (!chosen) return;
  shown_mask_color_ = *chosen;
  ImagePageData& b = pages().images;
  // Marks the field even when the same colour is picked again; with several images, the chosen
  // colour then goes to all that take part.
  b.mask_color = static_cast<std::int32_t>(*chosen);
  b.state[ImagePageData::kMaskColor] = kFieldChanged;
}

// Each factory call makes a new page, which takes the default choosers installed by that time.
void RegisterReferencePages() {
  RegisterPropertyPage(kSlotOverlays, [] { return std::make_unique<COverlayPropPage>(); });
  RegisterPropertyPage(kSlotSymbols, [] { return std::make_unique<CSymbolPropPage>(); });
  RegisterPropertyPage(kSlotImages, [] { return std::make_unique<CImagePropPage>(); });
}

}  // namespace commands::edit::property
