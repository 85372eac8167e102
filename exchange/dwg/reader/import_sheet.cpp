/*
 * Builds the templates of the import sheet and its three pages and moves the reader's options
 * between the controls and the data. The sheet edits a working copy: opening refills it from the
 * caller's data, OK writes it back and Cancel leaves the caller's data alone. The colour and font
 * pages store each change in the copy at once, while the general page's fields stay in its
 * controls until another tab is chosen or OK is pressed. Style names and faces are kept in CP932
 * and turned into UTF-8 for display.
 */
#include "exchange/dwg/reader/import_sheet.h"

#include <algorithm>

#include "platform/cp932.h"
#include "platform/messages.h"
#include "platform/settings_store.h"
#include "text/font_list.h"
#include "text/style_record.h"

namespace exchange::dwg {
namespace {

using ui::ControlKind;
namespace ic = import_control;

constexpr int kTabCaptionGeneral = 40060;
constexpr int kTabCaptionColor = 40061;
constexpr int kTabCaptionFont = 40062;
constexpr int kVectorFontMessage = 44086;
constexpr int kScaleAutomaticMessage = 40132;
// A page step moves by the full number of rows, so no style shown before it is still shown after
// it, except near the ends.
constexpr int kScrollPage = kImportFontRows;

ui::ControlDecl Row(ControlKind kind, int id, std::string text, unsigned flags = 0, int width = 0,
                    int height = 0) {
  return {kind, id, std::move(text), "", flags, width, height, 0};
}

std::vector<ui::ControlDecl> GeneralControls() {
  std::vector<ui::ControlDecl> c;
  // Lays one group out on a single line: the first button starts the row and the others join it.
  // The order here is layout only; the number stored for a button comes from its place in
  // kRadioGroups.
  const auto radios = [&](const char* title, std::initializer_list<std::pair<int, const char*>> items) {
    c.push_back(Row(ControlKind::GroupBegin, -1, title));
    bool first = true;
    for (const auto& [id, text] : items) {
      c.push_back(Row(ControlKind::Radio, id, text, first ? 0u : ui::kControlSameRow));
      first = false;
    }
    c.push_back(Row(ControlKind::GroupEnd, -1, ""));
  };
  radios("ブロック", {{ic::kBlockAsBlock, "ブロックのまま(&B)"},
                     {ic::kBlockAsPackage, "パッケージ(&P)"},
                     {ic::kBlockExplode, "要素に分解(&D)"}});
  radios("寸法", {{ic::kDimAsDimension, "寸法図形(&B)"},
                 {ic::kDimAsPackage, "パッケージ(&P)"},
                 {ic::kDimExplode, "要素に分解(&D)"}});
  radios("MTEXT", {{ic::kMTextPlain, "通常の文字(&N)"}, {ic::kMTextBox, "矩形文字(&M)"}});
  radios("文字幅", {{ic::kTextWidthFitOnly, "フィット以外は &0"}, {ic::kTextWidthAsGiven, "指定通り(&S)"}});
  radios("ポリライン", {{ic::kPolylineLines, "線分へ変換(&L)"}, {ic::kPolylineKeep, "ポリラインのまま(&Y)"}});
  c.push_back(Row(ControlKind::CheckBox, ic::kLayerNumber, "レイヤ名の最初の数字を取る(&H)"));
  c.push_back(Row(ControlKind::CheckBox, ic::k3DTo2D, "&3次元図形を2次元図形にする"));
  c.push_back(Row(ControlKind::CheckBox, ic::kPolylineWidth, "ポリラインの線幅を有効にする(&W)"));
  c.push_back(Row(ControlKind::GroupBegin, -1, "用紙"));
  c.push_back(Row(ControlKind::Label, -1, "用紙サイズ"));
  c.push_back(Row(ControlKind::ComboBox, ic::kPaper, "", ui::kControlSameRow, 10));
  c.push_back(Row(ControlKind::Label, -1, "縮尺 1/"));
  c.push_back(Row(ControlKind::EditCombo, ic::kScale, "", ui::kControlSameRow, 10));
  // These two are not made by the helper above because they share their frame with the paper and
  // scale fields. They still form a radio group through their entry in kRadioGroups.
  c.push_back(Row(ControlKind::Radio, ic::kLandscape, "横(&H)"));
  c.push_back(Row(ControlKind::Radio, ic::kPortrait, "縦(&V)", ui::kControlSameRow));
  c.push_back(Row(ControlKind::GroupEnd, -1, ""));
  c.push_back(Row(ControlKind::CheckBox, ic::kReadPaperSpace, "ペーパー空間の図形も読み込む(&P)"));
  return c;
}

std::vector<ui::ControlDecl> ColorControls() {
  std::vector<ui::ControlDecl> c;
  // Each row: the file colour's swatch, then the drawing colour it becomes.
  c.push_back(Row(ControlKind::GroupBegin, -1, "DWG/DXF → VELMOR"));
  for (int k = 0; k < kImportColorRows; ++k) {
    // Rows count from 0 but file colours from 1, hence the caption k + 1. The swatch factory works
    // the row out again from this id, so the ids must stay consecutive.
    c.push_back(Row(ControlKind::Picture, ic::kSwatchFirst + k, std::to_string(k + 1),
                    ui::kControlOwnerDrawn, 4, 1));
    c.push_back(Row(ControlKind::ComboBox, ic::kColorFirst + k, "", ui::kControlSameRow, 8));
  }
  c.push_back(Row(ControlKind::GroupEnd, -1, ""));
  c.push_back(Row(ControlKind::GroupBegin, -1, "その他の色"));
  c.push_back(Row(ControlKind::ComboBox, ic::kOtherNumber, "", 0, 6));
  c.push_back(Row(ControlKind::ComboBox, ic::kOtherColor, "", ui::kControlSameRow, 8));
  c.push_back(Row(ControlKind::GroupEnd, -1, ""));
  return c;
}

// The rows are a window onto the style list, not one row per style, so the labels and font lists
// start empty and are filled when the page opens or scrolls.
std::vector<ui::ControlDecl> FontControls() {
  std::vector<ui::ControlDecl> c;
  for (int k = 0; k < kImportFontRows; ++k) {
    c.push_back(Row(ControlKind::Label, ic::kStyleNameFirst + k, "", 0, 12));
    c.push_back(Row(ControlKind::ComboBox, ic::kFontFirst + k, "", ui::kControlSameRow, 20));
    c.push_back(Row(ControlKind::CheckBox, ic::kBoldFirst + k, "B", ui::kControlSameRow));
    c.push_back(Row(ControlKind::CheckBox, ic::kItalicFirst + k, "I", ui::kControlSameRow));
  }
  c.push_back(Row(ControlKind::Slider, ic::kScroll, ""));
  return c;
}

// The index in this list is what the general page stores as the paper type: 0 is automatic, 1 is
// A0 and 4 is A3. Inserting or reordering names changes the meaning of stored values.
std::vector<std::string> PaperNames() {
  std::vector<std::string> names{std::string(platform::MessageText(kScaleAutomaticMessage))};
  for (const char* name : {"A0", "A1", "A2", "A3", "A4", "A5", "A6", "B0", "B1", "B2", "B3", "B4",
                           "B5", "B6", "Letter", "Legal"})
    names.emplace_back(name);
  return names;
}

// Unlike the paper, the scale is exchanged as text, so the order of this list carries no meaning
// and a value typed by hand need not be in it.
std::vector<std::string> ScaleNames() {
  std::vector<std::string> names{std::string(platform::MessageText(kScaleAutomaticMessage))};
  for (int n : {1, 2, 3, 4, 5, 10, 20, 30, 40, 50, 100, 200, 300, 400, 500, 1000, 2000, 3000, 4000,
                5000})
    names.push_back(std::to_string(n));
  return names;
}

// Each text equals its index, which lets the colour page use a selection directly as the drawing
// colour.
std::vector<std::string> ColorNames() {
  std::vector<std::string> names;
  for (int k = 0; k < kImportDrawingColors; ++k) names.push_back(std::to_string(k));
  return names;
}

// Gives -1 for a file colour outside the table, which leaves the combo box without a selection.
int ColorOf(const ImportSheetData& data, int file_color) {
  if (file_color < 0 || file_color >= static_cast<int>(data.colors.size())) return -1;
  return data.colors[file_color];
}

// Ignores a negative drawing colour, which is what a combo box without a selection gives. A short
// table grows, with the gap set to 1: in a table of 10 entries, setting file colour 12 to 5 makes
// 13 entries, with 10 and 11 at 1.
void SetColor(ImportSheetData* data, int file_color, int drawing_color) {
  if (file_color < 0 || drawing_color < 0) return;
  if (file_color >= static_cast<int>(data->colors.size())) data->colors.resize(file_color + 1, 1);
  data->colors[file_color] = drawing_color;
}

std::string VectorFontName() { return std::string(platform::MessageText(kVectorFontMessage)); }

}  // namespace

// --- Templates.

const ui::DialogTemplate& ImportGeneralPageTemplate() {
  static const ui::DialogTemplate kTemplate{kImportGeneralPage, "一般", GeneralControls()};
  return kTemplate;
}

const ui::DialogTemplate& ImportColorPageTemplate() {
  static const ui::DialogTemplate kTemplate{kImportColorPage, "カラー", ColorControls()};
  return kTemplate;
}

const ui::DialogTemplate& ImportFontPageTemplate() {
  static const ui::DialogTemplate kTemplate{kImportFontPage, "フォント", FontControls()};
  return kTemplate;
}

const ui::DialogTemplate& ImportSheetTemplate() {
  // Built once, on the first call, and shared by every sheet after that. The three tab entries
  // must keep the order of the indices in TabPageModel. The button ids 1 and 2 are also the
  // results OnOK and OnCancel end with.
  static const ui::DialogTemplate kTemplate{
      kImportSheet,
      "DWG/DXF読み込み",
      {
          Row(ControlKind::TabPage, ic::kTabs, std::string(platform::MessageText(kTabCaptionGeneral))),
          Row(ControlKind::TabPage, ic::kTabs, std::string(platform::MessageText(kTabCaptionColor))),
          Row(ControlKind::TabPage, ic::kTabs, std::string(platform::MessageText(kTabCaptionFont))),
          Row(ControlKind::TabEnd, -1, ""),
          Row(ControlKind::Button, 1, "OK", ui::kControlDefault),
          Row(ControlKind::Button, 2, "ｷｬﾝｾﾙ"),
      }};
  return kTemplate;
}

std::vector<const ui::DialogTemplate*> ImportDialogTemplates() {
  return {&ImportSheetTemplate(), &ImportGeneralPageTemplate(), &ImportColorPageTemplate(),
          &ImportFontPageTemplate()};
}

// --- General page.

CDwgInGeneralPage::CDwgInGeneralPage(ImportSheetData* data)
    : ui::DialogModel(ImportGeneralPageTemplate()), data_(data) {}

namespace {

// One radio group against an option: the checked index, or the option's
// button checked.
void ExchangeRadios(ui::DialogModel& page, bool save, std::initializer_list<int> ids, int* value) {
  // The value is a position in `ids`: with three buttons, 2 checks the third. A value outside the
  // group, such as 3, checks none, and saving with none checked leaves the value as it was. If
  // several are checked, the last one wins.
  int index = 0;
  for (int id : ids) {
    if (save && page.Checked(id)) *value = index;
    if (!save) page.SetChecked(id, index == *value);
    ++index;
  }
}

// The place of a button in its group is the number stored in the option, so the default
// nDimExplode of 2 checks kDimExplode. ExchangeData picks the groups by their index here, so
// neither order can change alone.
constexpr std::initializer_list<int> kRadioGroups[] = {
    {ic::kBlockAsBlock, ic::kBlockAsPackage, ic::kBlockExplode},
    {ic::kDimAsDimension, ic::kDimAsPackage, ic::kDimExplode},
    {ic::kMTextPlain, ic::kMTextBox},
    {ic::kTextWidthFitOnly, ic::kTextWidthAsGiven},
    {ic::kPolylineLines, ic::kPolylineKeep},
    {ic::kLandscape, ic::kPortrait},
};

}  // namespace

bool CDwgInGeneralPage::ExchangeData(bool save) {
  ReaderSettings& s = data_->settings;
  // The lists are filled on loading only, ahead of the paper selection and scale text set below.
  if (!save) {
    SetItems(ic::kPaper, PaperNames());
    SetItems(ic::kScale, ScaleNames());
  }
  ExchangeRadios(*this, save, kRadioGroups[0], &s.nBlockExplode);
  ExchangeRadios(*this, save, kRadioGroups[1], &s.nDimExplode);
  ExchangeRadios(*this, save, kRadioGroups[2], &s.m_nMTextText);
  ExchangeRadios(*this, save, kRadioGroups[3], &s.nTextWidth);
  ExchangeRadios(*this, save, kRadioGroups[4], &s.bPlinePline);
  ExchangeRadios(*this, save, kRadioGroups[5], &data_->direction);
  ExchangeCheck(save, ic::kLayerNumber, &s.bLayerNum);
  ExchangeCheck(save, ic::k3DTo2D, &s.b3DLine2D);
  ExchangeCheck(save, ic::kPolylineWidth, &s.bUsePolylineWidth);
  ExchangeCheck(save, ic::kReadPaperSpace, &s.bReadPaperSpace);
  if (save) {
    // Without a selection the earlier paper type stays, so -1 is not stored.
    if (Selection(ic::kPaper) >= 0) data_->paper_type = Selection(ic::kPaper);
  } else {
    SetSelection(ic::kPaper, data_->paper_type);
  }
  ExchangeText(save, ic::kScale, &data_->scale_text);
  return true;
}

// Clearing the other buttons cannot start a chain: a call for a button that is no longer checked
// returns at once. Check boxes are in no group and pass through the loop unchanged.
void CDwgInGeneralPage::OnControlChanged(int id) {
  // A radio button checked by the user clears the others of its group.
  if (!Checked(id)) return;
  for (const auto& group : kRadioGroups) {
    if (std::find(group.begin(), group.end(), id) == group.end()) continue;
    for (int other : group)
      if (other != id) SetChecked(other, false);
  }
}

// --- Colour page.

CDwgInColorPage::CDwgInColorPage(ImportSheetData* data)
    : ui::DialogModel(ImportColorPageTemplate()), data_(data) {}

// The template holds kImportColorRows rows, but only the first kImportShownColorRows are shown and
// filled; the rest are hidden. Row k stands for file colour k + 1.
void CDwgInColorPage::OnInitDialog() {
  for (int k = 0; k < kImportColorRows; ++k) {
    const bool shown = k < kImportShownColorRows;
    SetVisible(ic::kSwatchFirst + k, shown);
    SetVisible(ic::kColorFirst + k, shown);
    if (!shown) continue;
    SetItems(ic::kColorFirst + k, ColorNames());
    SetSelection(ic::kColorFirst + k, ColorOf(*data_, k + 1));
  }
  std::vector<std::string> numbers;
  // The list starts at 8, so an index is the file colour less 8: colour 8 is index 0 and 255 is
  // index 247. ShowOther and OnControlChanged use the same offset.
  for (int n = 8; n <= 255; ++n) numbers.push_back(std::to_string(n));
  SetItems(ic::kOtherNumber, std::move(numbers));
  SetItems(ic::kOtherColor, ColorNames());
  ShowOther();
}

void CDwgInColorPage::ShowOther() {
  // For file colour 30 this selects index 22, then shows the drawing colour it maps to. `other_`
  // has to stay within 8 to 255 to match an entry.
  SetSelection(ic::kOtherNumber, other_ - 8);
  SetSelection(ic::kOtherColor, ColorOf(*data_, other_));
}

// Stores each choice in the working copy at once, so the sheet has nothing to collect from this
// page on OK. Choosing another file colour number changes no mapping; it only makes the colour
// list show that number's entry.
void CDwgInColorPage::OnControlChanged(int id) {
  if (id >= ic::kColorFirst && id < ic::kColorFirst + kImportShownColorRows) {
    SetColor(data_, id - ic::kColorFirst + 1, Selection(id));
  } else if (id == ic::kOtherNumber && Selection(id) >= 0) {
    other_ = Selection(id) + 8;
    ShowOther();
  } else if (id == ic::kOtherColor) {
    SetColor(data_, other_, Selection(id));
  }
}

// --- Font page.

CDwgInFontPage::CDwgInFontPage(ImportSheetData* data)
    : ui::DialogModel(ImportFontPageTemplate()), data_(data) {}

// Row 0 shows style `first_`, so row 2 with `first_` at 5 is style 7. Rows past the last style
// give null, which the callers treat as an empty row. The pointer goes into the style vector and
// holds only while that vector is not resized or replaced.
ReaderTextStyle* CDwgInFontPage::StyleOfRow(int row) {
  const int index = first_ + row;
  if (index < 0 || index >= static_cast<int>(data_->styles.size())) return nullptr;
  return &data_->styles[index];
}

void CDwgInFontPage::OnInitDialog() {
  // While this is set, OnControlChanged returns at once, so filling the controls is not mistaken
  // for a choice by the user.
  filling_ = true;
  // The vector font must be entry 0: ShowRow selects it by that index and TakeFace tests for it.
  std::vector<std::string> faces{VectorFontName()};
  for (const text::FontListEntry& font : text::FontList())
    faces.push_back(platform::Cp932ToUtf8(font.face));
  for (int row = 0; row < kImportFontRows; ++row) {
    const bool has_style = StyleOfRow(row) != nullptr;
    SetItems(ic::kFontFirst + row, has_style ? faces : std::vector<std::string>{});
  }
  const int styles = static_cast<int>(data_->styles.size());
  // The inner max keeps the upper bound from going below 0 when there are fewer styles than rows;
  // std::clamp requires an upper bound not below the lower one.
  first_ = std::clamp(first_, 0, std::max(0, styles - kImportFontRows));
  SetVisible(ic::kScroll, styles > kImportFontRows);
  SetMaximum(ic::kScroll, std::max(0, styles - kImportFontRows));
  SetPosition(ic::kScroll, first_);
  ShowRows();
  filling_ = false;
}

void CDwgInFontPage::ShowRows() {
  for (int row = 0; row < kImportFontRows; ++row) ShowRow(row);
}

void CDwgInFontPage::ShowRow(int row) {
  // This runs both alone and inside OnInitDialog and Scroll, which set the flag themselves.
  // Putting the old value back, instead of clearing it, keeps their guard up for the remaining
  // rows.
  const bool was_filling = filling_;
  filling_ = true;
  const int list = ic::kFontFirst + row;
  ReaderTextStyle* style = StyleOfRow(row);
  SetText(ic::kStyleNameFirst + row, style ? platform::Cp932ToUtf8(style->name) : std::string());
  SetEnabled(list, style != nullptr);
  if (!style) {
    // An empty row is cleared and disabled in full, so nothing of a style shown there earlier
    // remains.
    SetSelection(list, -1);
    for (int id : {ic::kBoldFirst + row, ic::kItalicFirst + row}) {
      SetChecked(id, false);
      SetEnabled(id, false);
    }
    filling_ = was_filling;
    return;
  }
  const std::vector<std::string>& items = Control(list).items;
  const int vector_item = 0;
  // Showing a row can change its style: a face missing from the list turns vector_font on in the
  // working copy, and OK then passes that to the reader. The face name itself is kept.
  if (!style->vector_font) {
    const std::string face = platform::Cp932ToUtf8(style->face);
    // The search starts after entry 0 so that a face can't match the vector font's name; the list
    // must hold at least that entry.
    const auto found = std::find(items.begin() + 1, items.end(), face);
    // A face that is not installed shows the style with the vector font.
    if (found == items.end()) style->vector_font = 1;
    else SetSelection(list, static_cast<int>(found - items.begin()));
  }
  // Tested anew rather than as an else, because the block above may just have turned the vector
  // font on.
  if (style->vector_font) SetSelection(list, vector_item);
  // Bold and italic apply to outline fonts only. With the vector font the boxes show unchecked,
  // but the stored flags stay and reappear when an outline face is chosen.
  const bool toggles = !style->vector_font;
  SetChecked(ic::kBoldFirst + row, toggles && style->bold);
  SetChecked(ic::kItalicFirst + row, toggles && style->italic);
  SetEnabled(ic::kBoldFirst + row, toggles);
  SetEnabled(ic::kItalicFirst + row, toggles);
  filling_ = was_filling;
}

void CDwgInFontPage::TakeFace(int row) {
  ReaderTextStyle* style = StyleOfRow(row);
  const int list = ic::kFontFirst + row;
  const int selection = Selection(list);
  if (!style || selection < 0) return;
  const std::string face = Control(list).items[selection];
  text::FontListEntry font;
  const std::string cp932 = platform::Utf8ToCp932(face);
  // Entry 0, or a face the font lookup does not find, makes the style use the vector font.
  // Otherwise the character set and pitch are taken from the same entry as the face, so the three
  // agree.
  if (selection == 0 || !text::LookupFont(cp932, &font)) {
    style->vector_font = 1;
  } else {
    style->vector_font = 0;
    style->face = cp932;
    style->charset = font.charset;
    style->pitch_and_family = font.pitch_and_family;
  }
  // Shows the result again, since the choice of font decides whether the bold and italic boxes are
  // enabled.
  ShowRow(row);
}

void CDwgInFontPage::OnControlChanged(int id) {
  if (filling_) return;
  if (id >= ic::kFontFirst && id < ic::kFontFirst + kImportFontRows) {
    TakeFace(id - ic::kFontFirst);
  } else if (id >= ic::kBoldFirst && id < ic::kBoldFirst + kImportFontRows) {
    OnCommand(id);
  } else if (id >= ic::kItalicFirst && id < ic::kItalicFirst + kImportFontRows) {
    OnCommand(id);
  } else if (id == ic::kScroll) {
    // Code 4 goes to an absolute position, here the one the slider has already taken.
    Scroll(4, Control(ic::kScroll).position);
  }
}

void CDwgInFontPage::OnLeaveControl(int id) {
  // Takes the selection once more on leaving the list; with an unchanged selection the style gets
  // the same values again.
  if (id >= ic::kFontFirst && id < ic::kFontFirst + kImportFontRows) TakeFace(id - ic::kFontFirst);
}

void CDwgInFontPage::OnCommand(int id) {
  const bool bold = id >= ic::kBoldFirst && id < ic::kBoldFirst + kImportFontRows;
  const bool italic = id >= ic::kItalicFirst && id < ic::kItalicFirst + kImportFontRows;
  if (!bold && !italic) return;
  const int row = id - (bold ? ic::kBoldFirst : ic::kItalicFirst);
  ReaderTextStyle* style = StyleOfRow(row);
  // A row without a style or with the vector font takes no toggle; showing it again puts the box
  // back to unchecked.
  if (!style || style->vector_font) {
    ShowRow(row);
    return;
  }
  int& flag = bold ? style->bold : style->italic;
  // Flips the stored flag without reading the check box, and ShowRow then sets the box from the
  // flag. Each click must therefore arrive here once; a second call would undo the first.
  flag = flag ? 0 : 1;
  ShowRow(row);
}

void CDwgInFontPage::Scroll(int code, int position) {
  // The highest `first_` that still fills every row; 0 means all styles fit and there is nothing
  // to scroll.
  const int last = std::max(0, static_cast<int>(data_->styles.size()) - kImportFontRows);
  if (last == 0) return;
  int first = first_;
  switch (code) {
    case 0: first -= 1; break;
    case 1: first += 1; break;
    case 2: first -= kScrollPage; break;
    case 3: first += kScrollPage; break;
    case 4:
    case 5: first = position; break;
    case 6: first = 0; break;
    case 7: first = last; break;
    default: return;
  }
  // Every kind of step is limited here: with `last` at 5 and `first_` at 5, one step down gives 6,
  // comes back to 5 and ends at the next line without redrawing.
  first = std::clamp(first, 0, last);
  if (first == first_) return;
  first_ = first;
  // Moving the slider and refilling the rows can report changes of their own; the flag keeps them
  // from scrolling again or altering styles.
  filling_ = true;
  SetPosition(ic::kScroll, first_);
  ShowRows();
  filling_ = false;
}

// --- The sheet.

CDwgInSheet::CDwgInSheet(ImportSheetData* data)
    : ui::CCommandDialog(ImportSheetTemplate()),
      data_(data),
      copy_(*data),
      general_(std::make_unique<CDwgInGeneralPage>(&copy_)),
      color_(std::make_unique<CDwgInColorPage>(&copy_)),
      font_(std::make_unique<CDwgInFontPage>(&copy_)) {}

CDwgInSheet::~CDwgInSheet() = default;

// The indices follow the tab order of the sheet's template. The sheet keeps ownership of the
// pages, so the caller gets a plain pointer.
ui::DialogModel* CDwgInSheet::TabPageModel(int tab_id, int index) {
  if (tab_id != ic::kTabs) return nullptr;
  if (index == 0) return general_.get();
  if (index == 1) return color_.get();
  if (index == 2) return font_.get();
  return nullptr;
}

void CDwgInSheet::OnInitDialog() {
  // Every opening starts from the reader's values.
  copy_ = *data_;
  // The pages point at `copy_`, so they are opened only after it has been refilled; opened
  // earlier, they would show the values of the previous run.
  general_->Open();
  color_->Open();
  font_->Open();
  SetItems(ic::kTabs, {std::string(platform::MessageText(kTabCaptionGeneral)),
                       std::string(platform::MessageText(kTabCaptionColor)),
                       std::string(platform::MessageText(kTabCaptionFont))});
  int tab = platform::AppProfile().GetInt("General", "DwgInDialogPage", 0);
  // A stored page number outside 0 to 2 falls back to the general page.
  if (tab < 0 || tab > 2) tab = 0;
  SetSelection(ic::kTabs, tab);
  SetCaption(dialog_template().caption + " - " + data_->file_name);
}

bool CDwgInSheet::ExchangeData(bool save) {
  // Only the general page has values still waiting in its controls; the other two have already
  // written theirs to the working copy.
  if (save) return general_->UpdateData(true);
  return true;
}

void CDwgInSheet::OnControlChanged(int id) {
  // Each page leaves its values in the working copy as it goes; the
  // general page's fields are taken when another page is chosen.
  if (id == ic::kTabs) general_->UpdateData(true);
}

void CDwgInSheet::Close() {
  // The tab is remembered after Cancel as well as OK, since both come through here. No selection
  // is stored as 0.
  platform::AppProfile().WriteInt("General", "DwgInDialogPage", std::max(0, Selection(ic::kTabs)));
  // The pages end with 2 even after OK: their results are not looked at here, and the outcome is
  // decided by the sheet's own EndDialog.
  for (ui::DialogModel* page : {static_cast<ui::DialogModel*>(general_.get()),
                                static_cast<ui::DialogModel*>(color_.get()),
                                static_cast<ui::DialogModel*>(font_.get())})
    if (page->is_open()) page->EndDialog(2);
}

void CDwgInSheet::OnOK() {
  // This brings the general page's fields into the working copy, so it must come before the copy
  // is written back. When it fails, the sheet stays open and the caller's data is unchanged.
  if (!UpdateData(true)) return;
  *data_ = copy_;
  Close();
  EndDialog(1);
}

// The edits remain in `copy_` but go nowhere: the caller's data is not written, and the next
// opening overwrites the copy.
void CDwgInSheet::OnCancel() {
  Close();
  EndDialog(2);
}

}  // namespace exchange::dwg
