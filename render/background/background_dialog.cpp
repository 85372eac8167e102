/*
 * Edits a BackgroundRecord in a tabbed dialog with a page for the plain colour or tiled picture
 * and a page for the two hemispheres of the environment map. A change in a control is stored in
 * the dialog's record at once, and the opening values take the same way through the handlers, with
 * filling_ holding back the rules meant for typing. Sliders, choosers and the small buttons enter
 * text into an edit and leave the storing to that edit's handler. A measuring button sets a flag
 * and presses OK; the command then finds the field through FirstPick and PickField.
 */
#include "render/background/background_dialog.h"

#include <algorithm>
#include <climits>
#include <filesystem>

#include "geometry/format_double.h"
#include "platform/cp932.h"
#include "platform/messages.h"
#include "platform/numbers.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"
#include "render/preview/edit_number.h"
#include "ui/controls.h"
#include "ui/spin.h"

namespace render::background {

using preview::EditNumber;

namespace {

constexpr char kSection[] = "BackGround";
constexpr const char* kKindItems[7] = {"使用しない", "球", "円柱", "平面", "立方体", "カラー",
                                       "グラデーション"};

// Read from the profile at each call, so a changed setting counts from the next edit; the default
// of 1 leaves the rule on.
bool EditCheckOn() { return platform::AppProfile().GetInt("General", "bEditCheck", 1) != 0; }

// A colour edit as a channel: its leading integer held to 0..255 (the
// limit, not the low 8 bits: 300 is 255, never 44).
int ChannelOfText(const std::string& text) {
  return static_cast<int>(std::clamp(platform::ParseLong(text), 0L, 255L));
}

std::string NumberText(double value) { return geometry::FormatDoubleString(value, geometry::kDecimalsTrim); }

// A path the record's field holds whole (260 bytes of CP932 and the
// terminator); false for a longer one or one CP932 cannot write.
bool PathFits(const std::string& text, std::string* cp932) {
  // The size is taken after the conversion, so a character that needs two bytes in CP932 counts
  // twice.
  return platform::TryUtf8ToCp932(text, cp932) && cp932->size() < static_cast<std::size_t>(kBackPathSize);
}

// The way back from PathFits: the record keeps CP932, the controls work in UTF-8.
std::string PathText(const char (&field)[kBackPathSize]) {
  return platform::Cp932ToUtf8(FieldText(field));
}

// Replaces an expression in an edit by its value. The result is entered as typed text, so the
// page's handler stores it; when the evaluation fails the edit keeps its text.
void EvaluateInto(ui::DialogModel& page, int edit) {
  std::string text;
  if (ui::EvaluateFieldText(page.Text(edit), true, ui::kSpinInteger, &text)) page.UserSetText(edit, text);
}

}  // namespace

// Turns a record's kind into its row in the combo box. Row i of kKindItems stands for
// kHemisphereKinds[i], so both tables must keep the same order. A kind outside the table gives -1,
// which selects no row.
int KindIndex(int kind) {
  for (int i = 0; i < 7; ++i)
    if (kHemisphereKinds[i] == kind) return i;
  return -1;
}

// The ids are filled in by position, so their order must follow the members of HemisphereIds.
// Inner pairs belong to picture or colour 1 and 2, triples to red, green and blue. The lower table
// has to stay parallel, because the code shared by both hemispheres reaches its controls only
// through these members.
const HemisphereIds kUpperIds{
    1866, {1662, 1663}, {1795, 1894}, {1796, 1895}, {1868, 1896},
    {1869, 1897}, {1935, 1937}, {1777, 1898}, {1871, 1900}, {1691, 1693}, {1875, 1903},
    {1872, 1901}, {1936, 1938}, {1873, 1922}, {1696, 1694}, {1692, 1695}, {1876, 1904},
    {1923, 1924}, {1472, 1473}, {1891, 1919}, {1892, 1920},
    {{1877, 1881, 1885}, {1905, 1909, 1913}},
    {{1878, 1882, 1886}, {1906, 1910, 1914}},
    {{1880, 1884, 1888}, {1908, 1912, 1916}},
    1889, {1890, 1918}, 1917};
const HemisphereIds kLowerIds{
    1818, {1676, 1677}, {1793, 1838}, {1794, 1839}, {1811, 1840},
    {1812, 1841}, {1939, 1941}, {1776, 1842}, {1814, 1844}, {1685, 1688}, {1820, 1847},
    {1815, 1845}, {1940, 1942}, {1816, 1867}, {1686, 1689}, {1687, 1690}, {1821, 1848},
    {1925, 1926}, {1470, 1471}, {1836, 1863}, {1837, 1864},
    {{1822, 1826, 1830}, {1849, 1853, 1857}},
    {{1823, 1827, 1831}, {1850, 1854, 1858}},
    {{1825, 1829, 1833}, {1852, 1856, 1860}},
    1834, {1835, 1862}, 1861};

namespace {
// The hemisphere index h is 0 for the upper and 1 for the lower half here, in kHalf and in
// FieldsOf; the flags of the measuring buttons are numbered by it too.
const HemisphereIds& Ids(int h) { return h == 0 ? kUpperIds : kLowerIds; }
const char* const kHalf[2] = {"Upper", "Lower"};
const char* const kChannelName[3] = {"Red", "Green", "Blue"};

// Ties the number edit, the slider, the profile key and the byte of one channel together, so that
// filling, storing and saving can loop over the three channels.
struct ColorRow {
  int edit, slider;
  const char* step_key;
  std::uint8_t ColorBlock::*channel;
};
constexpr ColorRow kBackChannels[] = {
    {kBackRed, kBackRedSlider, "incBackRed", &ColorBlock::R},
    {kBackGreen, kBackGreenSlider, "incBackGreen", &ColorBlock::G},
    {kBackBlue, kBackBlueSlider, "incBackBlue", &ColorBlock::B},
};
// Same order as kChannelName and as the id triples, since one index ch runs through all of them.
constexpr std::uint8_t ColorBlock::*kChannels[3] = {&ColorBlock::R, &ColorBlock::G, &ColorBlock::B};
}  // namespace

// Takes a path already in CP932. An empty one switches the texture off, which is how the page
// constructors set up a preview without a picture.
void ShowPicturePath(preview::ImagePreview& preview, std::string_view cp932_path) {
  preview.mode = preview::kPreviewTexture;
  // The picture block holds 263 bytes; the record's paths hold 260.
  SetFieldText(preview.material.Texture.Path, cp932_path);
  preview.material.Texture.On = cp932_path.empty() ? 0 : 1;
}

void RememberPictureFolder(const std::string& chosen) {
  std::string folder = std::filesystem::path(chosen).parent_path().string();
  // The slash is needed because PictureBrowseStart appends its text directly to the folder.
  // "/home/a/sky.bmp" is remembered as "/home/a/", and "/sky.bmp" as "/" without a second slash. A
  // bare file name has no folder and stores an empty string.
  if (!folder.empty() && folder.back() != '/') folder += '/';
  platform::AppProfile().WriteString(kSection, "Path", folder);
}

// Until a folder has been remembered, the start consists of the message text alone.
std::string PictureBrowseStart() {
  return platform::AppProfile().GetString(kSection, "Path", "") + std::string(platform::MessageText(48455));
}

// ---------------------------------------------------------------------------
// The colour page.

const ui::DialogTemplate& CBackColorPage::Template() {
  using ui::ControlKind;
  constexpr unsigned kRow = ui::kControlSameRow;
  static const ui::DialogTemplate kTemplate{
      kColorPageTemplate,
      "背景色",
      {
          {ControlKind::Radio, kBackColorRadio, "カラー", "a plain colour", 0, 0, 0, 0},
          {ControlKind::Radio, kBackPictureRadio, "画像", "a tiled picture", kRow, 0, 0, 0},
          {ControlKind::Label, -1, "赤(&R)", "", 0, 0, 0, 0},
          {ControlKind::SpinEdit, kBackRed, "", "red of the background", kRow, 6, 0, 0},
          {ControlKind::Slider, kBackRedSlider, "", "red", kRow, 16, 0, 0},
          {ControlKind::Label, -1, "緑(&G)", "", 0, 0, 0, 0},
          {ControlKind::SpinEdit, kBackGreen, "", "green of the background", kRow, 6, 0, 0},
          {ControlKind::Slider, kBackGreenSlider, "", "green", kRow, 16, 0, 0},
          {ControlKind::Label, -1, "青(&B)", "", 0, 0, 0, 0},
          {ControlKind::SpinEdit, kBackBlue, "", "blue of the background", kRow, 6, 0, 0},
          {ControlKind::Slider, kBackBlueSlider, "", "blue", kRow, 16, 0, 0},
          {ControlKind::Picture, kBackSwatch, "", "the background colour", 0, 10, 2, 0},
          {ControlKind::Button, kBackChooseColor, "参照", "the system colour dialog", kRow, 0, 0, 0},
          {ControlKind::Picture, kBackPictureFrame, "", "the background picture", 0, 12, 5, 0},
          {ControlKind::Label, -1, "パス(&P)", "", 0, 0, 0, 0},
          {ControlKind::Edit, kBackPath, "", "picture file", kRow, 24, 0, kBackPathSize - 1},
          {ControlKind::Button, kBackBrowse, "参照", "choose a picture file", kRow, 0, 0, 0},
          {ControlKind::Label, -1, "幅(枚・&W)", "", 0, 0, 0, 0},
          {ControlKind::SpinEdit, kBackTilesX, "", "tiles across", kRow, 10, 0, 0},
          {ControlKind::Button, kBackEvaluateX, "A", "evaluate the expression", kRow, 0, 0, 0},
          {ControlKind::Button, kBackCopyX, "=", "the same as the height", kRow, 0, 0, 0},
          {ControlKind::Label, -1, "高さ(枚・&H)", "", 0, 0, 0, 0},
          {ControlKind::SpinEdit, kBackTilesY, "", "tiles down", kRow, 10, 0, 0},
          {ControlKind::Button, kBackEvaluateY, "A", "evaluate the expression", kRow, 0, 0, 0},
          {ControlKind::Button, kBackCopyY, "=", "the same as the width", kRow, 0, 0, 0},
      }};
  return kTemplate;
}

CBackColorPage::CBackColorPage(CBackGroundDlg& dialog) : ui::DialogModel(Template()), dialog_(dialog) {
  ShowPicturePath(picture, {});
}

// Sets types, steps and ranges of the spin edits before any value is entered, then fills the
// controls from the dialog's copy of the record. Each value passes through OnControlChanged and is
// written back to the field it came from.
void CBackColorPage::OnInitDialog() {
  filling_ = true;
  BackgroundRecord& r = dialog_.record;
  const platform::Profile& profile = platform::AppProfile();
  for (const ColorRow& row : kBackChannels) {
    SetMaximum(row.slider, 255);
    SetPosition(row.slider, r.BackColor.*row.channel);
    ui::SpinEditState& spin = Spin(row.edit);
    spin.SetValueType(ui::kSpinInteger);
    spin.int_step = profile.GetInt(kSection, row.step_key, 1);
    spin.SetRange(0, 255);
  }
  for (auto [id, key] : {std::pair{kBackTilesX, "incBackWidth"}, std::pair{kBackTilesY, "incBackHeight"}}) {
    ui::SpinEditState& spin = Spin(id);
    spin.SetValueType(ui::kSpinInteger);
    spin.int_step = profile.GetInt(kSection, key, 1);
    spin.SetRange(1, INT_MAX);
  }
  // Saved before the fill, so that the radio buttons show the kind the record was opened with.
  const int kind = r.BackKind;
  // Written as typed, so that the values go back through the handlers.
  for (const ColorRow& row : kBackChannels) UserSetText(row.edit, platform::FormatC("%d", r.BackColor.*row.channel));
  UserSetText(kBackPath, PathText(r.BackPath));
  UserSetText(kBackTilesX, NumberText(r.BackTilesX));
  UserSetText(kBackTilesY, NumberText(r.BackTilesY));
  const bool picture = kind == 128;
  SetChecked(kBackPictureRadio, picture);
  SetChecked(kBackColorRadio, !picture);
  // Comes after the radio buttons, so that no handler run during the fill decides the kind: 128
  // stays the picture, any other kind becomes 0.
  r.BackKind = picture ? 128 : 0;
  filling_ = false;
}

// Saves the step of each spin edit under the key OnInitDialog reads it from; a key renamed in one
// place must be renamed in the other.
void CBackColorPage::WriteSteps() {
  platform::Profile& profile = platform::AppProfile();
  for (const ColorRow& row : kBackChannels) profile.WriteInt(kSection, row.step_key, Spin(row.edit).int_step);
  profile.WriteInt(kSection, "incBackWidth", Spin(kBackTilesX).int_step);
  profile.WriteInt(kSection, "incBackHeight", Spin(kBackTilesY).int_step);
}

// With "bEditCheck": typing on this page means the plain background, so the
// environment map goes off and the kind follows what was typed.
void CBackColorPage::EditCheckColor(bool picture) {
  // Without the test of filling_, merely opening the dialog would switch the environment map off,
  // as the fill enters its values like typing.
  if (filling_ || !EditCheckOn()) return;
  dialog_.record.EnvMapOn = 0;
  dialog_.env_page().SetChecked(kEnvMapOnCheck, false);
  SetChecked(kBackPictureRadio, picture);
  SetChecked(kBackColorRadio, !picture);
  dialog_.record.BackKind = picture ? 128 : 16;
}

// Only the edits store a colour. A slider moved to 200 enters "200" into its edit, whose branch
// stores the byte 200 and sets the slider to 200. Typing 300 stores 255 and moves the slider to
// 255, while the text in the edit is left as typed.
void CBackColorPage::OnControlChanged(int id) {
  BackgroundRecord& r = dialog_.record;
  for (const ColorRow& row : kBackChannels) {
    if (id == row.edit) {
      // Runs before the preview is updated, so that the preview already sees the kind that belongs
      // to a plain colour.
      EditCheckColor(false);
      const int value = ChannelOfText(Text(id));
      r.BackColor.*row.channel = static_cast<std::uint8_t>(value);
      dialog_.UpdatePreview();
      if (repaint_swatch) repaint_swatch();
      SetPosition(row.slider, value);
      return;
    }
    if (id == row.slider) {
      UserSetText(row.edit, platform::FormatC("%d", Control(id).position));
      return;
    }
  }
  switch (id) {
    case kBackPath: {
      EditCheckColor(true);
      std::string cp932;
      if (!PathFits(Text(id), &cp932)) {
        // Refused whole rather than cut: the field keeps its path.
        platform::ErrorBeep();
        // SetText and not UserSetText, because putting the old path back is no typing and needs no
        // storing.
        SetText(id, PathText(r.BackPath));
        return;
      }
      SetFieldText(r.BackPath, cp932);
      dialog_.UpdatePreview();
      ShowPicturePath(picture, cp932);
      if (repaint_picture) repaint_picture();
      return;
    }
    case kBackTilesX:
    case kBackTilesY: {
      EditCheckColor(true);
      const double value = EditNumber(Text(id));
      // A count below 1 is not stored: the record keeps its last count while the edit keeps the
      // text. A stored count may itself be below 1, which is why the fill passes here without a
      // beep.
      if (value < 1) {
        if (!filling_) platform::ErrorBeep();  // below the spin edit's range
        return;
      }
      (id == kBackTilesX ? r.BackTilesX : r.BackTilesY) = value;
      dialog_.UpdatePreview();
      return;
    }
    case kBackPictureRadio:
    case kBackColorRadio: {
      // A radio button that goes off is ignored; the one that goes on does the work for both.
      if (!Checked(id)) return;
      const bool picture = id == kBackPictureRadio;
      EditCheckColor(picture);
      // The other button and the kind are set here as well, since EditCheckColor returns early
      // when its rule is off or the page is being filled.
      SetChecked(picture ? kBackColorRadio : kBackPictureRadio, false);
      r.BackKind = picture ? 128 : 16;
      dialog_.UpdatePreview();
      return;
    }
    default: return;
  }
}

void CBackColorPage::OnCommand(int id) {
  switch (id) {
    case kBackChooseColor: {
      // The choosers are optional callbacks: without one the button does nothing, and a cancelled
      // choice leaves the record alone.
      if (!dialog_.services.choose_color) return;
      const BackgroundRecord& r = dialog_.record;
      const std::optional<ui::Rgb> chosen =
          dialog_.services.choose_color(ui::MakeRgb(r.BackColor.R, r.BackColor.G, r.BackColor.B));
      if (!chosen) return;
      // Entered as three typed numbers, so that each channel updates its byte, slider, swatch and
      // preview through the edit's handler.
      UserSetText(kBackRed, platform::FormatC("%d", ui::RedOf(*chosen)));
      UserSetText(kBackGreen, platform::FormatC("%d", ui::GreenOf(*chosen)));
      UserSetText(kBackBlue, platform::FormatC("%d", ui::BlueOf(*chosen)));
      return;
    }
    case kBackBrowse: {
      if (!dialog_.services.choose_picture) return;
      if (const std::optional<std::string> chosen = dialog_.services.choose_picture(PictureBrowseStart())) {
        // The path goes through the same length and character check as a typed one. The folder is
        // remembered in either case, so the next browse starts where the last choice was made.
        UserSetText(kBackPath, *chosen);
        RememberPictureFolder(*chosen);
      }
      return;
    }
    case kBackEvaluateX: EvaluateInto(*this, kBackTilesX); return;
    case kBackEvaluateY: EvaluateInto(*this, kBackTilesY); return;
    // Copies the text and not the stored number, so an expression not evaluated yet arrives as an
    // expression.
    case kBackCopyX: UserSetText(kBackTilesX, Text(kBackTilesY)); return;
    case kBackCopyY: UserSetText(kBackTilesY, Text(kBackTilesX)); return;
    default: return;
  }
}

// ---------------------------------------------------------------------------
// The environment-map page.

namespace {

// The pieces of a hemisphere's fields.
struct HemisphereFields {
  std::int32_t* kind;
  char (*path)[kBackPathSize];
  double *width, *height, *position;
  ColorBlock* color;
};
HemisphereFields FieldsOf(BackgroundRecord& r, int h) {
  if (h == 0) return {&r.UpperKind, r.UpperPath, r.UpperWidth, r.UpperHeight, r.UpperPosition, r.UpperColor};
  return {&r.LowerKind, r.LowerPath, r.LowerWidth, r.LowerHeight, r.LowerPosition, r.LowerColor};
}

// What an id of the page is: its hemisphere, picture or colour index, role
// and, for colours, channel.
enum class Role { kNone, kCombo, kPath, kBrowse, kWidth, kHeight, kPosition, kEvaluate, kCopy, kPick,
                  kColor, kSlider, kChooseColor };
// Members a role does not use keep their defaults. RoleOf fills the struct by position, so a new
// member belongs at the end.
struct IdRole {
  Role role = Role::kNone;
  int h = 0, i = 0, channel = 0;
  // Also the path edit of a browse button and the number edit of a slider; the handlers send their
  // text there.
  int target = 0, source = 0;  // edits of "A" and "=" buttons
  int pick = -1;               // flag index of a "図面" button
};

// Finds an id by comparing it with the tables of both hemispheres, as the ids follow no pattern
// that could be computed. OnControlChanged and OnCommand both use it, so one set of handlers
// serves upper and lower controls alike.
IdRole RoleOf(int id) {
  for (int h = 0; h < 2; ++h) {
    const HemisphereIds& k = Ids(h);
    if (id == k.combo) return {Role::kCombo, h};
    for (int i = 0; i < 2; ++i) {
      // The flags run by hemisphere, then picture, then width, height and position. The height of
      // the lower picture 2 is 1 * 6 + 1 * 3 + 1 = 10; PickField splits the number again and must
      // use the same order.
      const int base_pick = h * 6 + i * 3;
      if (id == k.path[i]) return {Role::kPath, h, i};
      if (id == k.browse[i]) return {Role::kBrowse, h, i, 0, k.path[i]};
      if (id == k.width[i]) return {Role::kWidth, h, i};
      if (id == k.height[i]) return {Role::kHeight, h, i};
      if (id == k.position[i]) return {Role::kPosition, h, i};
      if (id == k.width_evaluate[i]) return {Role::kEvaluate, h, i, 0, k.width[i]};
      if (id == k.height_evaluate[i]) return {Role::kEvaluate, h, i, 0, k.height[i]};
      if (id == k.position_evaluate[i]) return {Role::kEvaluate, h, i, 0, k.position[i]};
      if (id == k.width_copy[i]) return {Role::kCopy, h, i, 0, k.width[i], k.height[i]};
      if (id == k.height_copy[i]) return {Role::kCopy, h, i, 0, k.height[i], k.width[i]};
      if (id == k.width_pick[i]) return {Role::kPick, h, i, 0, 0, 0, base_pick};
      if (id == k.height_pick[i]) return {Role::kPick, h, i, 0, 0, 0, base_pick + 1};
      if (id == k.position_pick[i]) return {Role::kPick, h, i, 0, 0, 0, base_pick + 2};
      if (id == k.choose_color[i]) return {Role::kChooseColor, h, i};
      for (int c = 0; c < 3; ++c) {
        if (id == k.color[i][c]) return {Role::kColor, h, i, c};
        if (id == k.color_slider[i][c]) return {Role::kSlider, h, i, c, k.color[i][c]};
      }
    }
  }
  // An id of no hemisphere control gives kNone with h = 0, so callers can call FieldsOf with the
  // result before they look at the role.
  return {};
}

// Declares the controls of all kinds together; LayOut later shows those the chosen kind uses and
// hides the rest.
void AddHemisphere(std::vector<ui::ControlDecl>& c, int h) {
  using ui::ControlKind;
  constexpr unsigned kRow = ui::kControlSameRow;
  const HemisphereIds& k = Ids(h);
  c.push_back({ControlKind::GroupBegin, -1, h == 0 ? "上半球" : "下半球", "", 0, 0, 0, 0});
  c.push_back({ControlKind::ComboBox, k.combo, "", "the model of the hemisphere", 0, 14, 0, 0});
  for (int i = 0; i < 2; ++i) {
    const std::string n = i == 0 ? "1" : "2";
    c.push_back({ControlKind::Picture, k.frame[i], "", "picture " + n, 0, 8, 3, 0});
    c.push_back({ControlKind::Label, k.path_label[i], "パス(&P)", "", kRow, 0, 0, 0});
    c.push_back({ControlKind::Edit, k.path[i], "", "picture file " + n, kRow, 20, 0, kBackPathSize - 1});
    c.push_back({ControlKind::Button, k.browse[i], "参照", "choose a picture file", kRow, 0, 0, 0});
    // A 0 in length_label or copy leaves that control out: a position has a single label and no
    // other dimension to copy from. Width and height get two labels each, one for a number of
    // tiles and one for a length, of which LayOut shows at most one.
    struct Length {
      int tiles_label, length_label, edit, evaluate, copy, pick;
      const char* tiles_text;
      const char* length_text;
    };
    const Length lengths[] = {
        {k.width_tiles_label[i], k.width_length_label[i], k.width[i], k.width_evaluate[i], k.width_copy[i],
         k.width_pick[i], "幅(枚・&W)", "幅(長・&W)"},
        {k.height_tiles_label[i], k.height_length_label[i], k.height[i], k.height_evaluate[i],
         k.height_copy[i], k.height_pick[i], "高さ(枚・&H)", "高さ(長・&H)"},
        {k.position_label[i], 0, k.position[i], k.position_evaluate[i], 0, k.position_pick[i], "位置(&Z)",
         nullptr},
    };
    for (const Length& l : lengths) {
      c.push_back({ControlKind::Label, l.tiles_label, l.tiles_text, "", 0, 0, 0, 0});
      if (l.length_label) c.push_back({ControlKind::Label, l.length_label, l.length_text, "", kRow, 0, 0, 0});
      c.push_back({ControlKind::SpinEdit, l.edit, "", "", kRow, 10, 0, 0});
      c.push_back({ControlKind::Button, l.evaluate, "A", "evaluate the expression", kRow, 0, 0, 0});
      if (l.copy) c.push_back({ControlKind::Button, l.copy, "=", "the other dimension", kRow, 0, 0, 0});
      c.push_back({ControlKind::Button, l.pick, "図面", "measure in the drawing", kRow, 0, 0, 0});
    }
  }
  const char* const labels[3] = {"赤(&R)", "緑(&G)", "青(&B)"};
  for (int i = 0; i < 2; ++i) {
    for (int ch = 0; ch < 3; ++ch) {
      c.push_back({ControlKind::Label, k.color_label[i][ch], labels[ch], "", 0, 0, 0, 0});
      c.push_back({ControlKind::SpinEdit, k.color[i][ch], "", "", kRow, 6, 0, 0});
      c.push_back({ControlKind::Slider, k.color_slider[i][ch], "", "", kRow, 14, 0, 0});
    }
    c.push_back({ControlKind::Picture, i == 0 ? k.swatch : k.gradient_swatch, "",
                 i == 0 ? "colour 1" : "colour 1 to colour 2", 0, 8, 1, 0});
    c.push_back({ControlKind::Button, k.choose_color[i], "参照", "the system colour dialog", kRow, 0, 0, 0});
  }
  c.push_back({ControlKind::GroupEnd, -1, "", "", 0, 0, 0, 0});
}

}  // namespace

const ui::DialogTemplate& CEnvMapPage::Template() {
  // Built once, on the first call; the lambda lets both hemispheres be appended before the
  // template becomes const.
  static const ui::DialogTemplate kTemplate = [] {
    ui::DialogTemplate t{kEnvMapPageTemplate, "環境マップ", {}};
    t.controls.push_back({ui::ControlKind::CheckBox, kEnvMapOnCheck, "有効(&E)", "environment map on", 0, 0, 0, 0});
    AddHemisphere(t.controls, 0);
    AddHemisphere(t.controls, 1);
    return t;
  }();
  return kTemplate;
}

CEnvMapPage::CEnvMapPage(CBackGroundDlg& dialog) : ui::DialogModel(Template()), dialog_(dialog) {
  for (auto& hemisphere : pictures)
    for (preview::ImagePreview& p : hemisphere) ShowPicturePath(p, {});
}

// Prepares each hemisphere's controls before Fill enters its values, and lays the page out after
// both are filled. filling_ stays set throughout, so that the fill does not switch the environment
// map on.
void CEnvMapPage::OnInitDialog() {
  filling_ = true;
  BackgroundRecord& r = dialog_.record;
  const int env_on = r.EnvMapOn;
  const platform::Profile& profile = platform::AppProfile();
  for (int h = 0; h < 2; ++h) {
    const HemisphereIds& k = Ids(h);
    SetItems(k.combo, {std::begin(kKindItems), std::end(kKindItems)});
    for (int i = 0; i < 2; ++i) {
      const std::string n = std::to_string(i);
      const std::pair<int, std::string> lengths[] = {{k.width[i], "Width"}, {k.height[i], "Height"},
                                                     {k.position[i], "Position"}};
      for (const auto& [id, key] : lengths) {
        ui::SpinEditState& spin = Spin(id);
        spin.SetValueType(ui::kSpinInteger);
        // The keys are put together from half, field and picture index, such as incUpperWidth0 or
        // incLowerPosition1. WriteSteps must build the same names, or the saved steps are not
        // found again.
        spin.int_step = profile.GetInt(kSection, "inc" + std::string(kHalf[h]) + key + n, 1);
        // A position may be negative, whereas widths and heights start at 0.
        spin.SetRange(key == "Position" ? INT_MIN : 0, INT_MAX);
      }
      for (int ch = 0; ch < 3; ++ch) {
        ui::SpinEditState& spin = Spin(k.color[i][ch]);
        spin.SetValueType(ui::kSpinInteger);
        spin.int_step = profile.GetInt(kSection, "inc" + std::string(kHalf[h]) + kChannelName[ch] + n, 1);
        spin.SetRange(0, 255);
        SetMaximum(k.color_slider[i][ch], 255);
      }
    }
    Fill(h);
  }
  SetChecked(kEnvMapOnCheck, env_on != 0);
  // Puts back the exact number. The check box's handler can store only 0 or 1, and the command
  // compares the whole record to decide whether the drawing was modified.
  r.EnvMapOn = env_on;
  // Needed although the combo's handler lays out too: that handler returns early when no row is
  // selected. For a kind outside the table all flags in LayOut are false, and the hemisphere keeps
  // just its combo box.
  LayOut(0);
  LayOut(1);
  filling_ = false;
}

// Enters one hemisphere's values as typed, so that OnControlChanged also sets the picture
// previews. The combo box shows no selection for a kind KindIndex does not know.
void CEnvMapPage::Fill(int h) {
  const HemisphereIds& k = Ids(h);
  HemisphereFields f = FieldsOf(dialog_.record, h);
  SetSelection(k.combo, KindIndex(*f.kind));
  for (int i = 0; i < 2; ++i) {
    UserSetText(k.path[i], PathText(f.path[i]));
    UserSetText(k.width[i], NumberText(f.width[i]));
    UserSetText(k.height[i], NumberText(f.height[i]));
    UserSetText(k.position[i], NumberText(f.position[i]));
    for (int ch = 0; ch < 3; ++ch) {
      const int value = f.color[i].*kChannels[ch];
      UserSetText(k.color[i][ch], platform::FormatC("%d", value));
      SetPosition(k.color_slider[i][ch], value);
    }
  }
}

// The counterpart of the reading in OnInitDialog, with the same keys. It reads the spin edits' own
// steps, so it has to run while the page still has them.
void CEnvMapPage::WriteSteps() {
  platform::Profile& profile = platform::AppProfile();
  for (int h = 0; h < 2; ++h) {
    const HemisphereIds& k = Ids(h);
    for (int i = 0; i < 2; ++i) {
      const std::string n = std::to_string(i), half = kHalf[h];
      profile.WriteInt(kSection, "inc" + half + "Width" + n, Spin(k.width[i]).int_step);
      profile.WriteInt(kSection, "inc" + half + "Height" + n, Spin(k.height[i]).int_step);
      profile.WriteInt(kSection, "inc" + half + "Position" + n, Spin(k.position[i]).int_step);
      for (int ch = 0; ch < 3; ++ch)
        profile.WriteInt(kSection, "inc" + half + kChannelName[ch] + n, Spin(k.color[i][ch]).int_step);
    }
  }
}

// Shows what the record's kind uses and must run again whenever that kind changes. Kind 32, for
// example, sets h1, lh, c1 and c2: height and position of picture 1, the tiles label of the
// height, both colours and the gradient swatch. With p1 and s1 false it has no path, no width and
// no plain swatch.
void CEnvMapPage::LayOut(int h) {
  const HemisphereIds& k = Ids(h);
  const int kind = *FieldsOf(dialog_.record, h).kind;
  // The digit is the picture or colour: kinds 2 and 8 use a second picture, and kind 32 a second
  // colour.
  const bool p1 = kind == 1 || kind == 2 || kind == 4 || kind == 8;
  const bool h1 = kind == 1 || kind == 2 || kind == 8 || kind == 4 || kind == 32;
  const bool p2 = kind == 2 || kind == 8;
  const bool c1 = kind == 16 || kind == 32;
  const bool s1 = kind == 16;
  const bool c2 = kind == 32;
  // lw and lh choose the labels that count tiles, ll those that name a length. Kind 4 is the one
  // measured in lengths, so it is left out of the first two; otherwise both labels of a row would
  // show.
  const bool lw = kind == 1 || kind == 2 || kind == 8;
  const bool lh = kind == 1 || kind == 2 || kind == 8 || kind == 32;
  const bool ll = kind == 4;
  auto show = [this](std::initializer_list<int> ids, bool on) {
    for (int id : ids) SetVisible(id, on);
  };
  // Picture 1: path, browse, preview and width; height and position.
  show({k.path_label[0], k.path[0], k.browse[0], k.frame[0], k.width[0], k.width_evaluate[0],
        k.width_copy[0], k.width_pick[0]},
       p1);
  show({k.height[0], k.height_evaluate[0], k.height_copy[0], k.height_pick[0], k.position_label[0],
        k.position[0], k.position_evaluate[0], k.position_pick[0]},
       h1);
  show({k.path_label[1], k.path[1], k.browse[1], k.frame[1], k.width[1], k.width_evaluate[1], k.width_copy[1],
        k.width_pick[1], k.height[1], k.height_evaluate[1], k.height_copy[1], k.height_pick[1],
        k.position_label[1], k.position[1], k.position_evaluate[1], k.position_pick[1], k.width_tiles_label[1],
        k.height_tiles_label[1]},
       p2);
  // Picture 2 appears only for kinds 2 and 8, which count tiles, so its length labels are never
  // needed.
  show({k.width_length_label[1], k.height_length_label[1]}, false);
  show({k.width_tiles_label[0]}, lw);
  show({k.height_tiles_label[0]}, lh);
  show({k.width_length_label[0], k.height_length_label[0]}, ll);
  for (int i = 0; i < 2; ++i)
    for (int ch = 0; ch < 3; ++ch)
      show({k.color_label[i][ch], k.color[i][ch], k.color_slider[i][ch]}, i == 0 ? c1 : c2);
  show({k.choose_color[0]}, c1);
  show({k.swatch}, s1);
  show({k.choose_color[1], k.gradient_swatch}, c2);
}

// The opposite of the colour page's rule: an edit on this page switches the environment map on.
// During the fill it must not, or opening the dialog would do so.
void CEnvMapPage::EditChecked() {
  if (filling_ || !EditCheckOn()) return;
  SetChecked(kEnvMapOnCheck, true);
  dialog_.record.EnvMapOn = 1;
}

// Stores a change in the field that RoleOf finds for the id. The check box belongs to neither
// hemisphere and is handled before the lookup.
void CEnvMapPage::OnControlChanged(int id) {
  BackgroundRecord& r = dialog_.record;
  if (id == kEnvMapOnCheck) {
    r.EnvMapOn = Checked(id) ? 1 : 0;
    dialog_.UpdatePreview();
    return;
  }
  const IdRole role = RoleOf(id);
  HemisphereFields f = FieldsOf(r, role.h);
  switch (role.role) {
    case Role::kCombo: {
      const int index = Selection(id);
      // With no row selected the record keeps its kind, even one the combo box cannot show.
      if (index < 0 || index > 6) return;
      *f.kind = kHemisphereKinds[index];
      dialog_.UpdatePreview();
      LayOut(role.h);
      if (filling_ || !EditCheckOn()) return;
      // Choosing a model switches the map on. Row 0 switches it off only if the other hemisphere
      // is at row 0 too; while that one still has a model, the check box stays as it is.
      if (index != 0) {
        EditChecked();
      } else if (Selection(Ids(1 - role.h).combo) == 0) {
        SetChecked(kEnvMapOnCheck, false);
        r.EnvMapOn = 0;
      }
      return;
    }
    case Role::kPath: {
      std::string cp932;
      if (!PathFits(Text(id), &cp932)) {
        platform::ErrorBeep();
        SetText(id, PathText(f.path[role.i]));
        return;
      }
      SetFieldText(f.path[role.i], cp932);
      dialog_.UpdatePreview();
      ShowPicturePath(pictures[role.h][role.i], cp932);
      if (repaint_pictures) repaint_pictures();
      // Reached only by an accepted path; a refused one returns above and does not switch the map
      // on.
      EditChecked();
      return;
    }
    case Role::kWidth:
    case Role::kHeight:
    case Role::kPosition: {
      double* field = role.role == Role::kWidth    ? f.width
                      : role.role == Role::kHeight ? f.height
                                                   : f.position;
      // Each of the three pointers leads to a pair of numbers, of which role.i takes the one for
      // this picture.
      field[role.i] = EditNumber(Text(id));
      dialog_.UpdatePreview();
      EditChecked();
      return;
    }
    case Role::kColor: {
      const int value = ChannelOfText(Text(id));
      f.color[role.i].*kChannels[role.channel] = static_cast<std::uint8_t>(value);
      SetPosition(Ids(role.h).color_slider[role.i][role.channel], value);
      if (repaint_swatches) repaint_swatches();
      dialog_.UpdatePreview();
      EditChecked();
      return;
    }
    case Role::kSlider:
      // As on the colour page, the slider enters its number into the edit, and the edit's branch
      // stores it.
      UserSetText(role.target, platform::FormatC("%d", Control(id).position));
      return;
    default: return;
  }
}

// Buttons change the record only by way of an edit, so checks, preview and slider follow as if the
// user had typed. The exception is the measuring button, which closes the dialog.
void CEnvMapPage::OnCommand(int id) {
  const IdRole role = RoleOf(id);
  HemisphereFields f = FieldsOf(dialog_.record, role.h);
  switch (role.role) {
    case Role::kEvaluate: EvaluateInto(*this, role.target); return;
    case Role::kCopy: UserSetText(role.target, Text(role.source)); return;
    case Role::kPick: dialog_.Pick(role.pick); return;
    case Role::kChooseColor: {
      if (!dialog_.services.choose_color) return;
      const ColorBlock& c = f.color[role.i];
      const std::optional<ui::Rgb> chosen = dialog_.services.choose_color(ui::MakeRgb(c.R, c.G, c.B));
      if (!chosen) return;
      const HemisphereIds& k = Ids(role.h);
      // The ids of a colour are indexed red, green, blue, so the three parts must be entered in
      // that order.
      UserSetText(k.color[role.i][0], platform::FormatC("%d", ui::RedOf(*chosen)));
      UserSetText(k.color[role.i][1], platform::FormatC("%d", ui::GreenOf(*chosen)));
      UserSetText(k.color[role.i][2], platform::FormatC("%d", ui::BlueOf(*chosen)));
      return;
    }
    case Role::kBrowse: {
      if (!dialog_.services.choose_picture) return;
      if (const std::optional<std::string> chosen = dialog_.services.choose_picture(PictureBrowseStart())) {
        UserSetText(role.target, *chosen);
        RememberPictureFolder(*chosen);
      }
      return;
    }
    default: return;
  }
}

// ---------------------------------------------------------------------------
// The dialog.

const ui::DialogTemplate& CBackGroundDlg::Template() {
  using ui::ControlKind;
  // The titles are fetched once, on the first call. The order of the two pages has to agree with
  // TabPageModel: 0 is the colour page, 1 the environment map.
  static const ui::DialogTemplate kTemplate{
      kBackgroundDialog,
      "背景の設定",
      {
          {ControlKind::TabPage, kBackgroundTabs, std::string(platform::MessageText(48500)), "", 0, 0, 0, 0},
          {ControlKind::TabPage, kBackgroundTabs, std::string(platform::MessageText(48501)), "", 0, 0, 0, 0},
          {ControlKind::TabEnd, -1, "", "", 0, 0, 0, 0},
          {ControlKind::Picture, kBackgroundPreview, "", "background preview", 0, 12, 5, 0},
          {ControlKind::Button, 1, "OK", "", ui::kControlDefault, 0, 0, 0},
          {ControlKind::Button, 2, "ｷｬﾝｾﾙ", "", 0, 0, 0, 0},
      }};
  return kTemplate;
}

// The pages receive a dialog that is still being built, so their constructors may keep the
// reference but must not use its members.
CBackGroundDlg::CBackGroundDlg()
    : ui::CCommandDialog(Template()),
      color_page_(std::make_unique<CBackColorPage>(*this)),
      env_page_(std::make_unique<CEnvMapPage>(*this)) {
  place_at_cursor = 0;
}

CBackGroundDlg::~CBackGroundDlg() = default;

// The dialog keeps ownership of the pages; another tab control or index gives nullptr.
ui::DialogModel* CBackGroundDlg::TabPageModel(int tab_id, int index) {
  if (tab_id != kBackgroundTabs) return nullptr;
  if (index == 0) return color_page_.get();
  if (index == 1) return env_page_.get();
  return nullptr;
}

// Splits a flag's number into the field it measures: 8 gives hemisphere 8 / 6 = 1, picture (8 % 6)
// / 3 = 0 and field 8 % 3 = 2, the lower position of picture 1. The pointer leads into the record,
// so the command can store the distance directly. Numbers outside 0..11, such as the -1 of
// FirstPick, give nullptr.
double* CBackGroundDlg::PickField(int index) {
  if (index < 0 || index >= 12) return nullptr;
  HemisphereFields f = FieldsOf(record, index / 6);
  const int picture = (index % 6) / 3;
  double* fields[3] = {f.width, f.height, f.position};
  return &fields[index % 3][picture];
}

// Tells the command why the dialog closed with OK: -1 means the button itself, any other number a
// measurement for that field.
int CBackGroundDlg::FirstPick() const {
  for (int i = 0; i < 12; ++i)
    if (pick[i]) return i;
  return -1;
}

void CBackGroundDlg::UpdatePreview() {
  if (update_preview) update_preview();
}

void CBackGroundDlg::OnInitDialog() {
  // The flags outlive the closing, because the command reads them after the measurement. They are
  // cleared on reopening, or the next plain OK would ask for a measurement again.
  pick.fill(0);
  // The environment-map page first, so that the colour page's typing rule
  // finds its check box; both fill from the copy.
  env_page_->Open();
  color_page_->Open();
  SetItems(kBackgroundTabs,
           {std::string(platform::MessageText(48500)), std::string(platform::MessageText(48501))});
  // The last tab is kept across openings, so after a measurement the dialog returns to the page it
  // was started from.
  if (last_tab_ < 0 || last_tab_ > 1) last_tab_ = 0;
  SetSelection(kBackgroundTabs, last_tab_);
  UpdatePreview();
}

void CBackGroundDlg::OnControlChanged(int id) {
  if (id == kBackgroundTabs && Selection(id) >= 0) last_tab_ = Selection(id);
}

// The flag is set before the press, since pressing button 1 closes the dialog and the command then
// looks for it.
void CBackGroundDlg::Pick(int index) {
  if (index < 0 || index >= 12) return;
  pick[index] = 1;
  PressButton(1);
}

// The steps are saved and the pages ended before the base class destroys the window. A call
// without a window skips both, so a second call does not write the steps again. Ending the pages
// with 2 loses no edits, as they were stored in the record when made.
void CBackGroundDlg::DestroyWindow() {
  if (window_exists()) {
    color_page_->WriteSteps();
    env_page_->WriteSteps();
    if (color_page_->is_open()) color_page_->EndDialog(2);
    if (env_page_->is_open()) env_page_->EndDialog(2);
  }
  ui::CCommandDialog::DestroyWindow();
}

}  // namespace render::background
