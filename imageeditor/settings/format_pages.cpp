/*
 * Builds the dialog templates of the file format settings, runs their property pages, and moves
 * the chosen values to and from the "Format" section of the profile. FormatTemplateOf supplies the
 * template each page constructor passes to its base, and the sheet lists the same pages in the
 * same order. Values travel from ReadFormatOptions into page members, through each page's
 * ExchangeData to the controls and back, and out again through WriteFormatOptions. The
 * transparency page also works on the open picture itself: Preview marks one palette entry there,
 * and Restore must put the saved picture back before the page is left or cancelled.
 */
#include "imageeditor/settings/format_pages.h"

#include <cstdlib>

#include "platform/user_services.h"

namespace imageeditor {

namespace {

using K = ui::ControlKind;

// The order is part of the stored setting: a button's position from 0 is the mode, so 0 keeps, 1
// drops, 2 takes the background colour and 3 uses the typed index. Preview's switch relies on the
// same positions.
const RadioIds kTransparencyButtons = {CTransparencyPage::kKeep, CTransparencyPage::kNone,
                                       CTransparencyPage::kBackground, CTransparencyPage::kIndex};
// Control numbers repeat between pages (1070 is the DPI on one, the header size or the width on
// others), so they identify a control only within its own page. The list is needed because the
// numbers have gaps, while the stored value is the position: 1083 is stored as 3.
const RadioIds kPcdButtons = {1076, 1077, 1078, 1083, 1084, 1152};
const RadioIds kColourOrderButtons = {1076, 1077};
const RadioIds kWmfButtons = {1076, 1077};
constexpr const char* kSection = "Format";

ui::ControlDecl Row(K kind, int id, const std::string& text, unsigned flags = 0) {
  return TemplateRow(kind, id, text, flags);
}

ui::DialogTemplate Page(int id, const char* caption, std::vector<ui::ControlDecl> rows) {
  ui::DialogTemplate t;
  t.id = id;
  t.caption = caption;
  t.controls = std::move(rows);
  return t;
}

std::vector<ui::ControlDecl> TransparencyRows(const char* group) {
  return {Row(K::GroupBegin, -1, group),
          Row(K::Radio, CTransparencyPage::kKeep, "元のﾌｧｲﾙの透過情報を維持する(&M)"),
          Row(K::Radio, CTransparencyPage::kNone, "透過情報を保存しない(&D)"),
          Row(K::Radio, CTransparencyPage::kBackground, "背景色を透過色に設定する(&S)"),
          Row(K::Radio, CTransparencyPage::kIndex, "次のﾊﾟﾚｯﾄ ｲﾝﾃﾞｯｸｽを透過色に設定する(&E):"),
          Row(K::SpinEdit, CTransparencyPage::kIndexEdit, "", ui::kControlSameRow),
          Row(K::GroupEnd, -1, ""),
          Row(K::Button, CTransparencyPage::kPreview, "ﾌﾟﾚﾋﾞｭｰ(&P)")};
}

std::vector<ui::ControlDecl> DpiRows() {
  return {Row(K::Label, -1, "保存される &DPI 値:"), Row(K::SpinEdit, 1070, "", ui::kControlSameRow)};
}

// The templates are function statics, so the returned pointers stay valid for the rest of the run.
// The order here is the one handed to the sheet template and has to agree with the page list in
// CFormatPropertySheet's constructor.
std::vector<const ui::DialogTemplate*> PageTemplates() {
  static const ui::DialogTemplate gif = Page(kGifPageTemplate, "GIF", TransparencyRows("GIF 89a 透過設定"));
  static const ui::DialogTemplate jpeg = Page(
      kJpegPageTemplate, "JIF/JPG",
      {Row(K::Label, -1, "保存される &DPI 値:"), Row(K::SpinEdit, 1070, "", ui::kControlSameRow),
       Row(K::Label, -1, "圧縮率(&C):"), Row(K::SpinEdit, 1005, "", ui::kControlSameRow)});
  static const ui::DialogTemplate pcd = Page(
      kPcdPageTemplate, "PCD",
      {Row(K::GroupBegin, -1, "ﾃﾞﾌｫﾙﾄ ｻｲｽﾞ"), Row(K::Radio, 1076, "Base / &16"),
       Row(K::Radio, 1077, "Base / &4"), Row(K::Radio, 1078, "&Base"),
       Row(K::Radio, 1083, "B&ase * 4"), Row(K::Radio, 1084, "Base * 1&6"),
       Row(K::Radio, 1152, "ﾌｧｲﾙをﾛｰﾄﾞするたびに選択する(&K)"), Row(K::GroupEnd, -1, "")});
  static const ui::DialogTemplate pcx = Page(kPcxPageTemplate, "PCX", DpiRows());
  static const ui::DialogTemplate png = Page(kPngPageTemplate, "PNG", TransparencyRows("透過設定"));
  // The 24-bit group is nested in the save options group, so the two GroupEnd rows at the end
  // close the inner one first, then the outer.
  static const ui::DialogTemplate raw = Page(
      kRawPageTemplate, "RAW",
      {Row(K::GroupBegin, -1, "保存ｵﾌﾟｼｮﾝ"), Row(K::Label, -1, "ﾍｯﾀﾞ ｻｲｽﾞ(&H):"),
       Row(K::SpinEdit, 1070, "", ui::kControlSameRow), Row(K::CheckBox, 1003, "上下反転する(&F)"),
       Row(K::GroupBegin, -1, "24 ﾋﾞｯﾄ ｵﾌﾟｼｮﾝ"), Row(K::Radio, 1076, "&RGB 順"),
       Row(K::Radio, 1077, "&BGR 順", ui::kControlSameRow), Row(K::CheckBox, 1006, "ﾌﾟﾚｰﾅ ﾓｰﾄﾞ(&P)"),
       Row(K::GroupEnd, -1, ""), Row(K::GroupEnd, -1, "")});
  static const ui::DialogTemplate tif = Page(kTifPageTemplate, "TIF", DpiRows());
  static const ui::DialogTemplate wmf = Page(
      kWmfPageTemplate, "WMF",
      {Row(K::GroupBegin, -1, "ｲﾝﾎﾟｰﾄ ｵﾌﾟｼｮﾝ"),
       Row(K::Radio, 1076, "ﾌｧｲﾙを開くたびにｻｲｽﾞとｵﾌﾟｼｮﾝを選択する(&A)"),
       Row(K::Radio, 1077, "可能であればﾌｧｲﾙのﾍｯﾀﾞ情報を使用する(&S)"),
       Row(K::GroupBegin, -1, "ﾍｯﾀﾞが無効のときのﾃﾞﾌｫﾙﾄ ｻｲｽﾞ"), Row(K::Label, -1, "幅(&W):"),
       Row(K::SpinEdit, 1070, "", ui::kControlSameRow), Row(K::Label, -1, "高さ(&H):"),
       Row(K::SpinEdit, 1005, "", ui::kControlSameRow), Row(K::GroupEnd, -1, ""),
       Row(K::GroupEnd, -1, "")});
  static const ui::DialogTemplate wpg = Page(kWpgPageTemplate, "WPG", DpiRows());
  return {&gif, &jpeg, &pcd, &pcx, &png, &raw, &tif, &wmf, &wpg};
}

}  // namespace

// An id that matches no page yields the sheet's template, which is how the sheet's own constructor
// gets it. `pages` has to be initialised before `sheet`, which is built from it.
const ui::DialogTemplate& FormatTemplateOf(int template_id) {
  static const std::vector<const ui::DialogTemplate*> pages = PageTemplates();
  static const ui::DialogTemplate sheet =
      MakeSheetTemplate(kFormatSheetTemplate, "ﾌｧｲﾙ ﾌｫｰﾏｯﾄの設定", pages);
  for (const ui::DialogTemplate* page : pages)
    if (page->id == template_id) return *page;
  return sheet;
}

// --- The transparency pages.

CTransparencyPage::CTransparencyPage(int template_id)
    : CPropertyPage(FormatTemplateOf(template_id)) {}

// Preview recolours a palette entry, so it needs a valid image below 24 bits as well as both
// pointers. Callers use target->busy() only after this returned true, which is what guards them
// against a null target.
bool CTransparencyPage::can_preview() const {
  if (!target || !colours) return false;
  const DibLayout layout = LayoutOf(target->image());
  return layout.valid && layout.bits < 24;
}

void CTransparencyPage::OnInitDialog() {
  SetIntegerSpinRange(*this, kIndexEdit, 0, 255);
  UpdateData(false);
  // No preview while a job may be reading the image.
  SetEnabled(kPreview, can_preview() && !target->busy());
  // Has to follow UpdateData(false), since it reads the radio button which that call checks.
  EnableIndex();
}

// The mode is exchanged before the range check, so a refused index leaves `index` unchanged
// although `mode` may already hold the new choice.
bool CTransparencyPage::ExchangeData(bool save) {
  ExchangeRadio(*this, save, kTransparencyButtons, &mode);
  int value = static_cast<int>(index);
  if (!ExchangeIntRange(save, kIndexEdit, &value, 0, 255)) return false;
  index = static_cast<unsigned>(value);
  return true;
}

void CTransparencyPage::EnableIndex() {
  const bool on = Checked(kIndex);
  SetEnabled(kIndexEdit, on);
  SetEnabled(kIndexSpin, on);
}

void CTransparencyPage::OnControlChanged(int id) {
  if (FollowRadioClick(*this, kTransparencyButtons, id)) EnableIndex();
}

void CTransparencyPage::OnCommand(int id) {
  if (id == kPreview) Preview();
}

// Marks the transparent entry by painting it in the foreground colour in the open image, keeping
// an unmarked copy in `saved_`. The state of the controls is read directly, so previewing doesn't
// change `mode` or `index`.
void CTransparencyPage::Preview() {
  // Checked again here because a job can have started since the button was enabled.
  if (!can_preview() || target->busy()) {
    platform::ErrorBeep();
    return;
  }
  shown_ = true;
  HDIB& image = target->image();
  // A repeated preview starts from the unmarked picture; otherwise the entry painted last time
  // would stay painted and be copied as if it were original.
  if (saved_) image = saved_;
  HDIB copy;
  if (const Status status = DuplicateGlobalBlock(image, &copy); Failed(status)) {
    ReportError(status);
    return;
  }
  saved_ = std::move(copy);
  // Stays -1 when nothing is to be marked, as with mode 1 or a field without a number.
  // ImageReplaced still runs then, so an earlier mark disappears from view.
  int shown_index = -1;
  switch (CheckedRadio(*this, kTransparencyButtons)) {
    case 0: shown_index = target->transparent_index(); break;
    case 2: {
      RgbColour c = colours->background;
      shown_index = static_cast<int>(FindNearestPaletteIndex(image, c.red, c.green, c.blue, false));
      break;
    }
    case 3: {
      char* end = nullptr;
      const std::string text = Text(kIndexEdit);
      const long value = std::strtol(text.c_str(), &end, 10);
      if (end != text.c_str()) shown_index = static_cast<int>(value);
      break;
    }
    default: break;
  }
  DibAccess access(image);
  // Also filters typed numbers beyond the palette: 20 in a 16-colour image marks nothing.
  if (shown_index >= 0 && static_cast<std::uint32_t>(shown_index) < access.layout().colours) {
    RgbColour c = colours->foreground;
    FindNearestPaletteIndex(image, c.red, c.green, c.blue, true);
    // Palette entries are four bytes in the order blue, green, red, reserved, so index 3 starts at
    // byte 12. The fourth byte is left alone.
    std::uint8_t* entry = access.table() + 4 * shown_index;
    entry[0] = c.blue;
    entry[1] = c.green;
    entry[2] = c.red;
  }
  target->ImageReplaced();
}

// Harmless to call twice, as `shown_` is cleared at the end and `saved_` is emptied once its image
// has been handed back.
void CTransparencyPage::Restore() {
  if (!shown_) return;
  if (saved_ && target) {
    target->image() = std::move(saved_);
    saved_ = HDIB();
    target->ImageReplaced();
  }
  shown_ = false;
}

// Drops any copy from an earlier activation, because Preview would put it back over the current
// image.
void CTransparencyPage::OnSetActive() {
  shown_ = false;
  saved_ = HDIB();
  SetEnabled(kPreview, can_preview() && !target->busy());
}

// The picture is restored before validation, so the preview is gone even when a bad index makes
// UpdateData fail.
bool CTransparencyPage::OnKillActive() {
  Restore();
  return UpdateData(true);
}

void CTransparencyPage::OnSheetCancel() { Restore(); }

// --- The other pages.

CFormatPropertyPage2::CFormatPropertyPage2() : CPropertyPage(FormatTemplateOf(kJpegPageTemplate)) {}

void CFormatPropertyPage2::OnInitDialog() {
  SetIntegerSpinRange(*this, kDpi, 1, 9999);
  SetIntegerSpinRange(*this, kCompression, 1, 99);
  UpdateData(false);
}

// The fields are checked in turn and the first refusal stops the exchange, so a bad compression
// can leave a new `dpi` already stored.
bool CFormatPropertyPage2::ExchangeData(bool save) {
  return ExchangeIntRange(save, kDpi, &dpi, 1, 9999) &&
         ExchangeIntRange(save, kCompression, &compression, 1, 99);
}

CFormatPropertyPage3::CFormatPropertyPage3() : CPropertyPage(FormatTemplateOf(kPcdPageTemplate)) {}

bool CFormatPropertyPage3::ExchangeData(bool save) {
  ExchangeRadio(*this, save, kPcdButtons, &load_size);
  return true;
}

void CFormatPropertyPage3::OnControlChanged(int id) { FollowRadioClick(*this, kPcdButtons, id); }

// One class serves the templates built from DpiRows, which differ only in id and caption.
CDpiPage::CDpiPage(int template_id) : CPropertyPage(FormatTemplateOf(template_id)) {}

void CDpiPage::OnInitDialog() {
  SetIntegerSpinRange(*this, kDpi, 1, 9999);
  UpdateData(false);
}

bool CDpiPage::ExchangeData(bool save) { return ExchangeIntRange(save, kDpi, &dpi, 1, 9999); }

CFormatPropertyPage6::CFormatPropertyPage6() : CPropertyPage(FormatTemplateOf(kRawPageTemplate)) {}

void CFormatPropertyPage6::OnInitDialog() {
  SetIntegerSpinRange(*this, kHeaderSize, 0, 9999);
  UpdateData(false);
}

// The header size goes first, so a refused value leaves the other three options untouched.
bool CFormatPropertyPage6::ExchangeData(bool save) {
  if (!ExchangeIntRange(save, kHeaderSize, &header_size, 0, 9999)) return false;
  ExchangeCheck(save, kFlip, &flip);
  ExchangeRadio(*this, save, kColourOrderButtons, &colour_order);
  ExchangeCheck(save, kPlanar, &planar);
  return true;
}

void CFormatPropertyPage6::OnControlChanged(int id) {
  FollowRadioClick(*this, kColourOrderButtons, id);
}

CFormatPropertyPage8::CFormatPropertyPage8() : CPropertyPage(FormatTemplateOf(kWmfPageTemplate)) {}

void CFormatPropertyPage8::OnInitDialog() {
  SetIntegerSpinRange(*this, kWidth, 1, 5000);
  SetIntegerSpinRange(*this, kHeight, 1, 5000);
  UpdateData(false);
}

// `prompt` is the button's position, not a yes/no flag: 0 asks at every opening, 1 uses the file's
// header where possible.
bool CFormatPropertyPage8::ExchangeData(bool save) {
  ExchangeRadio(*this, save, kWmfButtons, &prompt);
  return ExchangeIntRange(save, kWidth, &width, 1, 5000) &&
         ExchangeIntRange(save, kHeight, &height, 1, 5000);
}

void CFormatPropertyPage8::OnControlChanged(int id) { FollowRadioClick(*this, kWmfButtons, id); }

// The base is constructed before the page members, so it may only keep these addresses, not use
// the pages yet.
CFormatPropertySheet::CFormatPropertySheet()
    : CPropertySheet(FormatTemplateOf(kFormatSheetTemplate),
                     {&gif, &jpeg, &pcd, &pcx, &png, &raw, &tif, &wmf, &wpg}) {}

// The fallbacks for radio settings are positions too: PCD_LoadSize 2 selects "Base" and WMF_Prompt
// 1 the header option. Values are taken as stored, with no range check at this point.
void ReadFormatOptions(const platform::Profile& p, CFormatPropertySheet& sheet) {
  auto get = [&](const char* key, int fallback) { return p.GetInt(kSection, key, fallback); };
  sheet.gif.mode = get("GIFTransMode", 0);
  sheet.gif.index = static_cast<unsigned>(get("GIFTransIndex", 0));
  sheet.jpeg.dpi = get("JpegDPI", 300);
  sheet.jpeg.compression = get("JpegCompression", 15);
  sheet.pcd.load_size = get("PCD_LoadSize", 2);
  sheet.pcx.dpi = get("PCXDPI", 300);
  sheet.png.mode = get("PNGTransMode", 0);
  sheet.png.index = static_cast<unsigned>(get("PNGTransIndex", 0));
  sheet.raw.header_size = get("RAW_SAVE_HdrSize", 0);
  sheet.raw.flip = get("RAW_SAVE_Flip", 0);
  sheet.raw.colour_order = get("RAW_SAVE_ColorOrder", 0);
  sheet.raw.planar = get("RAW_SAVE_PlanarMode", 0);
  sheet.tif.dpi = get("TIFDPI", 300);
  sheet.wmf.prompt = get("WMF_Prompt", 1);
  sheet.wmf.width = get("WMF_Width", 100);
  sheet.wmf.height = get("WMF_Height", 100);
  sheet.wpg.dpi = get("WPGDPI", 300);
}

void WriteFormatOptions(platform::Profile& p, const CFormatPropertySheet& sheet) {
  // Taking long long lets the int and unsigned members share one lambda. The keys must match those
  // in ReadFormatOptions exactly, or a setting falls back to its default at the next read.
  auto put = [&](const char* key, long long value) {
    p.WriteInt(kSection, key, static_cast<int>(value));
  };
  put("GIFTransMode", sheet.gif.mode);
  put("GIFTransIndex", sheet.gif.index);
  put("JpegDPI", sheet.jpeg.dpi);
  put("JpegCompression", sheet.jpeg.compression);
  put("PCD_LoadSize", sheet.pcd.load_size);
  put("PCXDPI", sheet.pcx.dpi);
  put("PNGTransMode", sheet.png.mode);
  put("PNGTransIndex", sheet.png.index);
  put("RAW_SAVE_HdrSize", sheet.raw.header_size);
  put("RAW_SAVE_Flip", sheet.raw.flip);
  put("RAW_SAVE_ColorOrder", sheet.raw.colour_order);
  put("RAW_SAVE_PlanarMode", sheet.raw.planar);
  put("TIFDPI", sheet.tif.dpi);
  put("WMF_Prompt", sheet.wmf.prompt);
  put("WMF_Width", sheet.wmf.width);
  put("WMF_Height", sheet.wmf.height);
  put("WPGDPI", sheet.wpg.dpi);
}

}  // namespace imageeditor
