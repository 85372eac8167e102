/*
 * Builds the two-page option sheet and moves the copy and paste settings between its controls and
 * `values`. Opening the dialog fills the lists of both pages once; the page switcher's callbacks
 * then load a page from `values` when it is entered and store it back when it is left, so an edit
 * reaches the other page only through `values`. Within a page, a new folder, extension or chosen
 * file leads to FillFileList and from there to UpdatePreview, which works out the file to show and
 * calls the hook. The page's `filling_` flag keeps changes made by the code itself from being
 * handled as the user's edits.
 */
#include "commands/edit/copy_paste_dialog.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <system_error>
#include <vector>

#include "commands/draw/option_dialog.h"
#include "document/orvane_doc.h"
#include "geometry/format_double.h"
#include "platform/cp932.h"
#include "platform/messages.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/settings_store.h"
#include "ui/spin.h"

namespace commands::edit {

namespace {

using ui::ControlDecl;
using ui::ControlKind;
using D = CCopyPasteDlg;
constexpr unsigned kRow = ui::kControlSameRow;

// The base class methods return false, so with this object in place each browse or colour button
// acts as if its chooser had been cancelled.
CopyPasteChoosers& NoChoosers() {
  static CopyPasteChoosers none;
  return none;
}
// Not owned: an installed object must outlive its use here or be replaced first. Null stands for
// the object of NoChoosers.
CopyPasteChoosers* g_choosers = nullptr;

// Both pages get these rows with the same control ids, which lets Exchange, FillFileList and
// UpdatePreview work on either page without asking which one it is.
void AddFileRows(std::vector<ControlDecl>* c) {
  c->insert(c->end(), {
                          {ControlKind::Label, -1, "パス(&H)"},
                          {ControlKind::Edit, D::kPath, "", "folder of the drawing files", kRow, 30},
                          {ControlKind::Button, D::kBrowseFolder, "参照(&1)", "", kRow},
                          {ControlKind::Label, -1, "ファイル名(&I)"},
                          {ControlKind::Edit, D::kFileName, "", "file name", kRow, 20},
                          {ControlKind::Button, D::kBrowseFile, "参照(&2)", "", kRow},
                          {ControlKind::CheckBox, D::kUseNumber, "番号(&N)"},
                          {ControlKind::Edit, D::kNumber, "", "file number", kRow, 8},
                          {ControlKind::CheckBox, D::kSerial, "連続(&R)", "", kRow},
                          {ControlKind::Label, -1, "拡張子(&E)"},
                          {ControlKind::ComboBox, D::kExtension, "", "extension", kRow},
                          {ControlKind::ListBox, D::kFiles, "", "drawing files of the folder", 0, 20, 8},
                          {ControlKind::Picture, D::kPreviewFrame, "", "preview", kRow, 24, 8},
                          {ControlKind::CheckBox, D::kPreview, "プレビュー(&V)"},
                      });
}

// Built once, on the first call, and kept for the life of the program, so the returned reference
// stays valid. `index` must be 0 (copy) or 1 (paste); it is not checked here.
const ui::DialogTemplate& PageTemplate(int index) {
  static const std::array<ui::DialogTemplate, 2> kPages = [] {
    std::array<ui::DialogTemplate, 2> t;
    t[0].id = D::kCopyPage;
    AddFileRows(&t[0].controls);
    t[1].id = D::kPastePage;
    AddFileRows(&t[1].controls);
    t[1].controls.insert(
        t[1].controls.end(),
        {
            {ControlKind::CheckBox, D::kRotate, "回転:(&A)"},
            {ControlKind::Button, D::kRotateZero, "0", "", kRow},
            {ControlKind::Button, D::kRotateSign, "+-", "", kRow},
            {ControlKind::SpinEdit, D::kRotateValue, "", "rotation", kRow},
            {ControlKind::Button, D::kRotateEval, "A", "", kRow},
            {ControlKind::CheckBox, D::kScale, "拡大(&S)"},
            {ControlKind::Button, D::kScaleOne, "1", "", kRow},
            {ControlKind::Button, D::kScaleSign, "+-", "", kRow},
            {ControlKind::SpinEdit, D::kScaleValue, "", "scale", kRow},
            {ControlKind::Button, D::kScaleEval, "A", "", kRow},
            {ControlKind::CheckBox, D::kLayerCheck, "レイヤ(&L)"},
            {ControlKind::EditCombo, D::kLayer, "", "layer", kRow},
            {ControlKind::Button, D::kLayerFree, "*", "the first free layer", kRow},
            {ControlKind::CheckBox, D::kColorCheck, "カラー(&C)"},
            {ControlKind::ComboBox, D::kColor, "", "colour", kRow},
            {ControlKind::CheckBox, D::kLTypeCheck, "線種(&T)"},
            {ControlKind::ComboBox, D::kLType, "", "line type", kRow},
            {ControlKind::CheckBox, D::kWidthCheck, "線幅(&W)"},
            {ControlKind::EditCombo, D::kWidth, "", "width", kRow},
            {ControlKind::CheckBox, D::kGroupCheck, "グループ(&G)"},
            {ControlKind::SpinEdit, D::kGroup, "", "group", kRow},
            {ControlKind::Button, D::kGroupFree, "*", "the first free group", kRow},
            {ControlKind::CheckBox, D::kGroupEach, "個別(&P)", "", kRow},
            {ControlKind::CheckBox, D::kFillCheck, "塗カラー(&F)"},
            {ControlKind::ComboBox, D::kFill, "", "fill colour", kRow},
            {ControlKind::Button, D::kFillColorDialog, "C", "colour dialog", kRow},
            {ControlKind::Button, D::kFillColorList, "L", "colour list", kRow},
            {ControlKind::CheckBox, D::kMaterialCheck, "材質(&M)"},
            {ControlKind::ComboBox, D::kMaterial, "", "material", kRow},
        });
    return t;
  }();
  return kPages[static_cast<std::size_t>(index)];
}

const ui::DialogTemplate& SheetTemplate() {
  static const ui::DialogTemplate kTemplate = [] {
    ui::DialogTemplate t;
    t.id = D::kTemplateId;
    t.caption = "コピー＆ペースト";
    t.controls = {
        {ControlKind::Picture, D::kTabs, "", "the copy and paste pages", 0, 60, 24},
        {ControlKind::Button, 1, "OK", "", ui::kControlDefault},
        {ControlKind::Button, 2, "ｷｬﾝｾﾙ"},
    };
    return t;
  }();
  return kTemplate;
}

// The number at the start of the first `chars` characters; false without.
bool LeadingNumber(const std::string& text, std::size_t chars, long* value) {
  // `head` must stay a named variable, because strtol's `end` points into its characters and is
  // compared below. strtol skips leading blanks and stops at the first character that is no digit,
  // so "12:walls" cut to four characters, "12:w", gives 12.
  const std::string head = text.substr(0, chars);
  const char* s = head.c_str();
  char* end = nullptr;
  const long v = std::strtol(s, &end, 10);
  // Nothing was converted, as with an empty text or one starting with a letter. A number too large
  // for a long comes back as the largest long instead, which the callers' clamps bring into range.
  if (end == s) return false;
  *value = v;
  return true;
}

// Changes only the letters a to z; the results serve for comparing, and names are shown and stored
// as they were.
std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

// The file type of an extension text containing "MPZ", "MPX", "MPW" or
// "MPP" (any case); -1 for any other.
int FileTypeOfExtension(const std::string& extension) {
  // A containing match lets the extension keep its dot: ".mpz" becomes ".MPZ" and gives type 0.
  // The extension of kFolderOnlyName, ".---", gives -1, which is how TakeChosenPath tells a plain
  // folder choice from a file.
  const std::string upper = Upper(extension);
  for (int i = 0; i < 4; ++i)
    if (upper.find(kCopyPasteExtensions[i]) != std::string::npos) return i;
  return -1;
}

}  // namespace

void SetCopyPasteChoosers(CopyPasteChoosers* choosers) { g_choosers = choosers; }
CopyPasteChoosers& GetCopyPasteChoosers() { return g_choosers ? *g_choosers : NoChoosers(); }

// A missing or unreadable folder gives an empty list and no exception, since the iteration uses
// the error-code forms. If reading fails midway, the names found so far are kept.
std::vector<std::string> CopyPasteFilesIn(const std::filesystem::path& folder, int file_type) {
  std::vector<std::string> names;
  std::error_code error;
  const std::string wanted = kCopyPasteExtensions[std::clamp(file_type, 0, 3)];
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
       it.increment(error)) {
    // Kept apart from `error`, so that one entry whose type can't be read is skipped without
    // ending the loop.
    std::error_code type_error;
    if (!it->is_regular_file(type_error)) continue;
    const std::filesystem::path& p = it->path();
    const std::string extension = p.extension().string();
    // The length test must come first: substr(1) throws on an empty extension, and a file without
    // one is turned away by its length. For a three-letter type the extension must have four
    // characters, the dot included.
    if (extension.size() != wanted.size() + 1 || Upper(extension.substr(1)) != wanted) continue;
    names.push_back(p.filename().string());
  }
  // Plain byte order, so capitals come before small letters: "B.MPZ" stands ahead of "a.mpz".
  std::sort(names.begin(), names.end());
  return names;
}

// The clamp applies after the cut: "300" gives 255, "0" and "-5" give 1, and "12345" is read as
// 1234 and gives 255. Four characters are enough for "255:", the start of the longest number
// LayerItem writes.
int CCopyPasteDlg::LayerFromText(const std::string& text, int fallback) {
  long v = 0;
  return LeadingNumber(text, 4, &v) ? static_cast<int>(std::clamp(v, 1L, 255L)) : fallback;
}

// Three characters cover "16:", so the width after the colon in a list entry such as "4:0.25" does
// no harm: "4:0" reads as 4.
int CCopyPasteDlg::WidthFromText(const std::string& text, int fallback) {
  long v = 0;
  return LeadingNumber(text, 3, &v) ? static_cast<int>(std::clamp(v, 1L, 16L)) : fallback;
}

// Unlike a layer, a group may be 0. "70000" gives 65535 and "-1" gives 0, while an empty text
// gives the fallback.
int CCopyPasteDlg::GroupFromText(const std::string& text, int fallback) {
  long v = 0;
  return LeadingNumber(text, 32, &v) ? static_cast<int>(std::clamp(v, 0L, 65535L)) : fallback;
}

// ----- Pages

class CCopyPasteDlg::Page : public ui::DialogModel, public CopyPastePreviewSource {
 public:
  Page(int index, CCopyPasteDlg* owner)
      : ui::DialogModel(PageTemplate(index)), index_(index), owner_(owner) {}

  const std::filesystem::path& preview_path() const override { return preview_path_; }

  // Runs once per opening, after Open and before any values are loaded, because Exchange selects
  // entries by their position in these lists. The names and widths are read from the owner now, so
  // the command must have set them before the dialog opens.
  void SetUp(const CopyPasteSettings& v) {
    filling_ = true;
    // The position in this list is the file type used throughout, so its order must agree with
    // kCopyPasteExtensions.
    SetItems(kExtension, {"MPZ", "MPX", "MPW", "MPP"});
    if (index_ == 1) {
      const draw::RealField fields[] = {{kRotateValue, v.RotateInc, draw::kAngleTemplates},
                                        {kScaleValue, v.ScaleInc, draw::kRateTemplates}};
      draw::SetUpRealFields(*this, fields);
      ui::SpinEditState& g = Spin(kGroup);
      g.SetValueType(ui::kSpinInteger);
      g.int_step = v.GroupInc;
      std::vector<std::string> layers, colors, ltypes, widths, fills, materials;
      for (int n = 1; n <= 255; ++n) layers.push_back(LayerItem(n));
      for (int n = 1; n <= 252; ++n) colors.push_back(std::to_string(n));
      for (int n = 1; n <= 32; ++n) ltypes.push_back(std::to_string(n));
      for (int n = 1; n <= 16; ++n) widths.push_back(WidthItem(n));
      // Entry 0 is no fill, entries 1 to 252 are the colour numbers themselves, and "RGB" lands at
      // 253, the position the colour buttons select. The colour list above has no such first
      // entry, so there colour n stands at n - 1.
      fills.push_back("なし");
      for (int n = 1; n <= 252; ++n) fills.push_back(std::to_string(n));
      fills.push_back("RGB");
      for (int n = 0; n <= 200; ++n)
        materials.push_back(std::to_string(n) + ":" + owner_->material_names[static_cast<std::size_t>(n)]);
      SetItems(kLayer, layers);
      SetItems(kColor, colors);
      SetItems(kLType, ltypes);
      SetItems(kWidth, widths);
      SetItems(kFill, fills);
      SetItems(kMaterial, materials);
    }
    filling_ = false;
  }

  // Values into the controls (save false) or back (save true; false when
  // the rotation or the scale does not read: the page then stays).
  bool Exchange(bool save, CopyPasteSettings& v) {
    // Loading sets controls, which must not count as edits: a file name set here would otherwise
    // switch the number option off. Saving only reads them.
    filling_ = !save;
    ExchangeText(save, kPath, &v.Directory);
    ExchangeText(save, kFileName, &v.FileName);
    ExchangeText(save, kNumber, &v.FileNumber);
    ExchangeCheck(save, kUseNumber, &v.bUseNumber);
    ExchangeCheck(save, kSerial, &v.bSerial);
    ExchangeCheck(save, kPreview, &v.bPreview);
    if (save) {
      // With nothing selected the stored type stays as it was.
      if (Selection(kExtension) >= 0) v.nFileType = Selection(kExtension);
    } else {
      SetSelection(kExtension, std::clamp(v.nFileType, 0, 3));
    }
    bool ok = true;
    if (index_ == 1) ok = ExchangePaste(save, v);
    if (!save) {
      filling_ = false;
      // Comes last because the file list depends on the folder, name and extension just loaded,
      // and it sets and clears `filling_` itself.
      FillFileList();
    }
    return ok;
  }

  // Lists the folder's files of the chosen type, marks the one that fits the name field, and
  // renews the preview. Without a folder or a type the list is left empty.
  void FillFileList() {
    filling_ = true;
    SetItems(kFiles, {});
    const int type = Selection(kExtension);
    if (type >= 0) {
      const std::string folder = Text(kPath);
      if (!folder.empty()) SetItems(kFiles, CopyPasteFilesIn(CopyPasteFolder(folder), type));
      const std::string name = Upper(Text(kFileName));
      // An empty name is a prefix of any text and would mark the first file.
      if (!name.empty()) {
        const std::vector<std::string>& items = Control(kFiles).items;
        // rfind with position 0 tests for a prefix, ignoring case: "ab" marks the first name in
        // sorted order that begins so. Of "AB.MPZ" and "AB1.MPZ" it is the former, as '.' sorts
        // before '1'.
        for (std::size_t i = 0; i < items.size(); ++i)
          if (Upper(items[i]).rfind(name, 0) == 0) {
            SetSelection(kFiles, static_cast<int>(i));
            break;
          }
      }
    }
    filling_ = false;
    shown_path_ = Text(kPath);
    UpdatePreview();
  }

  // The path stays empty while the number option is on, the preview is off, or the type, name or
  // folder is missing. The hook is called each time, also with an empty path, so a shown picture
  // can be taken away.
  void UpdatePreview() {
    preview_path_.clear();
    const int type = Selection(kExtension);
    if (!Checked(kUseNumber) && Checked(kPreview) && type >= 0) {
      const std::string name = Text(kFileName), folder = Text(kPath);
      if (!name.empty() && !folder.empty()) preview_path_ = CopyPastePath(folder, name, type);
    }
    shown_name_ = Text(kFileName);
    if (on_preview_changed) on_preview_changed(preview_path_);
  }

 protected:
  void OnCommand(int id) override {
    // The scale row names no zero button; its "1" button has its own case, kScaleOne, below.
    static const draw::FieldButtons kRows[] = {
        {kRotateValue, 0, 0, kRotateZero, kRotateSign, kRotateEval},
        {kScaleValue, 0, 0, 0, kScaleSign, kScaleEval}};
    switch (id) {
      case kBrowseFolder:
        return BrowseFolder();
      case kBrowseFile:
        return BrowseFile();
      default:
        break;
    }
    if (index_ != 1) return;
    switch (id) {
      case kScaleOne:
        return UserSetText(kScaleValue, "1");
      case kLayerFree:
        return TakeFreeLayer();
      case kGroupFree:
        return TakeFreeGroup();
      case kFillColorDialog:
      case kFillColorList: {
        int chosen = 0;
        CopyPasteChoosers& c = GetCopyPasteChoosers();
        const bool ok = id == kFillColorDialog ? c.ChooseColor(fill_rgb_, &chosen)
                                               : c.ChooseListColor(fill_rgb_, &chosen);
        // A cancelled chooser leaves the colour, the list and the tick untouched.
        if (!ok) return;
        fill_rgb_ = chosen;
        SetSelection(kFill, 253);
        if (draw::EditCheckOn()) SetChecked(kFillCheck, true);
        return;
      }
      default:
        draw::PressFieldButton(*this, id, kRows);
        return;
    }
  }

  void OnControlChanged(int id) override {
    if (filling_) return;
    switch (id) {
      // Typing a name and typing a number exclude each other: the field edited last decides
      // whether the number option is on. The preview follows when the name field is left.
      case kFileName:
        SetChecked(kUseNumber, false);
        return;
      case kNumber:
        SetChecked(kUseNumber, true);
        return;
      case kExtension:
        return FillFileList();
      case kFiles: {
        const int at = Selection(kFiles);
        const std::vector<std::string>& items = Control(kFiles).items;
        if (at < 0 || at >= static_cast<int>(items.size())) return;
        filling_ = true;
        // Only the stem goes into the field, since the extension list supplies the rest: "A1.MPZ"
        // gives "A1". The flag is on so that setting the name isn't handled again as typing.
        SetText(kFileName, std::filesystem::path(items[static_cast<std::size_t>(at)]).stem().string());
        SetChecked(kUseNumber, false);
        filling_ = false;
        return UpdatePreview();
      }
      case kPreview:
        return UpdatePreview();
      default:
        break;
    }
    if (index_ != 1 || !draw::EditCheckOn()) return;
    // Editing a value ticks the option that applies it; the "each" box belongs to the group
    // option. Rotation and scale are not in this table.
    const std::pair<int, int> ticks[] = {{kLayer, kLayerCheck}, {kWidth, kWidthCheck},
                                         {kColor, kColorCheck}, {kLType, kLTypeCheck},
                                         {kFill, kFillCheck},   {kMaterial, kMaterialCheck},
                                         {kGroup, kGroupCheck}, {kGroupEach, kGroupCheck}};
    for (auto [field, check] : ticks)
      if (id == field) SetChecked(check, true);
  }

  void OnLeaveControl(int id) override {
    switch (id) {
      case kPath:
        // The folder is read again only when the text differs, apart from case, from the one last
        // listed.
        if (!platform::EqualsPathNoCase(Text(kPath), shown_path_)) FillFileList();
        return;
      case kFileName:
        if (Text(kFileName) != shown_name_) UpdatePreview();
        return;
      case kLayer:
        if (index_ == 1) {
          // Rewrites whatever was typed as a full list entry: "300" becomes entry 255, and a text
          // without a number becomes entry 1. On saving, ExchangePaste falls back to the stored
          // layer instead.
          const int layer = LayerFromText(Text(kLayer), 1);
          SetSelection(kLayer, layer - 1);
          SetText(kLayer, LayerItem(layer));
        }
        return;
      case kWidth:
        if (index_ == 1) {
          const int width = WidthFromText(Text(kWidth), 1);
          SetSelection(kWidth, width - 1);
          SetText(kWidth, WidthItem(width));
        }
        return;
      default:
        return;
    }
  }

 private:
  bool ExchangePaste(bool save, CopyPasteSettings& v) {
    ExchangeCheck(save, kRotate, &v.bRotate);
    ExchangeCheck(save, kScale, &v.bScale);
    ExchangeCheck(save, kLayerCheck, &v.LayerChange);
    ExchangeCheck(save, kColorCheck, &v.ColorChange);
    ExchangeCheck(save, kLTypeCheck, &v.LTypeChange);
    ExchangeCheck(save, kWidthCheck, &v.WidthChange);
    ExchangeCheck(save, kGroupCheck, &v.GroupChange);
    ExchangeCheck(save, kGroupEach, &v.GroupEach);
    ExchangeCheck(save, kFillCheck, &v.FillColorChange);
    ExchangeCheck(save, kMaterialCheck, &v.MaterialChange);
    bool ok = ExchangeDouble(save, kRotateValue, &v.Rotate);
    // The call stands before `&& ok` so that the scale is exchanged even when the rotation did not
    // read. The values below are stored in that case too, although the result is false.
    ok = ExchangeDouble(save, kScaleValue, &v.Scale) && ok;
    if (save) {
      v.Layer = LayerFromText(Text(kLayer), v.Layer);
      v.Width = WidthFromText(Text(kWidth), v.Width);
      v.Group = GroupFromText(Text(kGroup), v.Group);
      if (Selection(kColor) >= 0) v.Color = Selection(kColor) + 1;
      if (Selection(kLType) >= 0) v.LType = Selection(kLType) + 1;
      if (Selection(kFill) >= 0) v.FillColor = std::min(Selection(kFill), 253);
      if (Selection(kMaterial) >= 0) v.Material = Selection(kMaterial);
      v.FillRGB = fill_rgb_;
      v.RotateInc = Spin(kRotateValue).real_step;
      v.ScaleInc = Spin(kScaleValue).real_step;
      v.GroupInc = Spin(kGroup).int_step;
    } else {
      // Limited before use because LayerItem and WidthItem index the owner's arrays with these
      // numbers unchecked.
      const int layer = std::clamp(v.Layer, 1, 255), width = std::clamp(v.Width, 1, 16);
      SetSelection(kLayer, layer - 1);
      SetText(kLayer, LayerItem(layer));
      SetSelection(kWidth, width - 1);
      SetText(kWidth, WidthItem(width));
      SetSelection(kColor, std::clamp(v.Color, 1, 252) - 1);
      SetSelection(kLType, std::clamp(v.LType, 1, 32) - 1);
      SetSelection(kFill, std::clamp(v.FillColor, 0, 253));
      SetSelection(kMaterial, std::clamp(v.Material, 0, 200));
      // A negative group shows as an empty field, and an empty field reads back as the stored
      // group, so the negative value survives a load and a save.
      SetText(kGroup, v.Group >= 0 ? std::to_string(v.Group) : std::string());
      fill_rgb_ = v.FillRGB;
    }
    return ok;
  }

  // The number comes first and ends at the colon, which is what LayerFromText relies on to read
  // the entry back. `n` must lie within 0 to 255.
  std::string LayerItem(int n) const {
    return std::to_string(n) + ":" + owner_->layer_names[static_cast<std::size_t>(n)];
  }
  // The table holds hundredths, so a stored 25 is formatted from 0.25.
  std::string WidthItem(int n) const {
    return std::to_string(n) + ":" +
           geometry::FormatDoubleString(owner_->widths[static_cast<std::size_t>(n)] * 0.01, 2);
  }

  void TakeFreeLayer() {
    if (owner_->doc == nullptr) return;
    // The search is given the layer now in the field, or 1 if it holds no number. A result of 0 or
    // less changes nothing.
    const int layer = owner_->doc->GetFreeLayer(LayerFromText(Text(kLayer), 1));
    if (layer <= 0) return;
    SetSelection(kLayer, layer - 1);
    SetText(kLayer, LayerItem(layer));
    if (draw::EditCheckOn()) SetChecked(kLayerCheck, true);
  }

  void TakeFreeGroup() {
    if (owner_->doc == nullptr) return;
    const int group = owner_->doc->GetFreeGroup(GroupFromText(Text(kGroup), 0));
    // Here 0 is a usable result, so only a negative one means that no group was found.
    if (group < 0) return;
    SetText(kGroup, std::to_string(group));
    if (draw::EditCheckOn()) SetChecked(kGroupCheck, true);
  }

  // Takes the folder of a chosen path and, for a drawing file, its name and
  // type (the number option then goes off).
  void TakeChosenPath(const std::string& chosen, bool name_always) {
    const std::filesystem::path p(chosen);
    SetText(kPath, p.parent_path().string());
    const int type = FileTypeOfExtension(p.extension().string());
    // After a plain folder choice the path ends in "--------.---", whose type is -1: the folder is
    // taken, while name, extension and number option stay.
    if (type >= 0 || name_always) {
      if (type >= 0 || !name_always) SetSelection(kExtension, type);
      SetText(kFileName, p.stem().string());
      SetChecked(kUseNumber, false);
    }
    FillFileList();
  }

  void BrowseFolder() {
    std::string chosen;
    if (!GetCopyPasteChoosers().ChooseFolder(Text(kPath), kFolderOnlyName, index_ == 0, &chosen))
      return;
    TakeChosenPath(chosen, false);
  }

  void BrowseFile() {
    std::string chosen;
    // With no extension selected the chooser still gets a valid type, 0.
    const int type = std::max(Selection(kExtension), 0);
    if (!GetCopyPasteChoosers().ChooseFile(Text(kPath), Text(kFileName), type, index_ == 0, &chosen))
      return;
    const std::filesystem::path p(chosen);
    SetText(kPath, p.parent_path().string());
    const int chosen_type = FileTypeOfExtension(p.extension().string());
    // Unlike a folder choice, a chosen file gives its name even if its type is unknown: "plan.dat"
    // sets "plan" and leaves the extension list alone.
    if (chosen_type >= 0) SetSelection(kExtension, chosen_type);
    SetText(kFileName, p.stem().string());
    SetChecked(kUseNumber, false);
    FillFileList();
  }

  int index_;
  // The dialog owns its pages, so this pointer stays valid as long as the page does.
  CCopyPasteDlg* owner_;
  bool filling_ = false;
  // The fill list can only say "RGB"; the colour itself is held here between loading and saving.
  int fill_rgb_ = 0;
  // The folder and name texts at the last listing and preview, compared in OnLeaveControl to skip
  // needless work.
  std::string shown_path_, shown_name_;
  std::filesystem::path preview_path_;
};

// ----- The dialog

CCopyPasteDlg::CCopyPasteDlg() : ui::CCommandDialog(SheetTemplate()) {
  place_at_cursor = 0;
  for (int i = 0; i < 2; ++i)
    pages_objects_[static_cast<std::size_t>(i)] = std::make_unique<Page>(i, this);
  // Both callbacks hold `this` and reach into the pages, which therefore have to exist before the
  // switcher shows one.
  pages_.leave = [this](int index) { return LeavePage(index); };
  pages_.enter = [this](int index) { EnterPage(index); };
}

// Defined here because destroying the page pointers needs the full Page class, which the header
// only declares.
CCopyPasteDlg::~CCopyPasteDlg() = default;

// An index outside 0 to 1 gives the nearest page; PageModel is the one that answers null for it.
ui::DialogModel& CCopyPasteDlg::page(int index) {
  return *pages_objects_[static_cast<std::size_t>(std::clamp(index, 0, 1))];
}

const std::filesystem::path& CCopyPasteDlg::preview_path(int index) const {
  return pages_objects_[static_cast<std::size_t>(std::clamp(index, 0, 1))]->preview_path();
}

void CCopyPasteDlg::OnInitDialog() {
  pages_.Reset();
  pages_.SetTabs({std::string(platform::MessageText(kCopyTabText)),
                  std::string(platform::MessageText(kPasteTabText))});
  // Both pages are opened and their lists filled before one is shown, since entering a page
  // selects entries in those lists.
  for (auto& p : pages_objects_) {
    p->Open();
    p->SetUp(values);
  }
  pages_.Show(std::clamp(values.Mode, 0, 1));
}

void CCopyPasteDlg::EnterPage(int index) {
  pages_objects_[static_cast<std::size_t>(std::clamp(index, 0, 1))]->Exchange(false, values);
}

// Returns false to keep the page when its rotation or scale does not read; Mode then keeps its old
// value. An index that is no page has nothing to store and counts as left.
bool CCopyPasteDlg::LeavePage(int index) {
  if (index < 0 || index > 1) return true;
  if (!pages_objects_[static_cast<std::size_t>(index)]->Exchange(true, values)) return false;
  values.Mode = index;
  return true;
}

bool CCopyPasteDlg::ExchangeData(bool save) {
  // Loading needs nothing here because EnterPage does it page by page; saving means leaving the
  // page now shown.
  if (!save) return true;
  return pages_.LeaveCurrent();
}

void CCopyPasteDlg::OnControlChanged(int id) {
  if (id == kTabs) pages_.OnTabChanged();
}

void CCopyPasteDlg::DestroyWindow() {
  // Cancel takes the values back too; the command ignores them.
  if (pages_.current() >= 0) LeavePage(pages_.current());
  // The page was stored above, before the switcher is reset and the window goes. The result of
  // that store is ignored, so a rotation or scale that does not read cannot hold up the closing.
  pages_.Reset();
  ui::CCommandDialog::DestroyWindow();
}

}  // namespace commands::edit
