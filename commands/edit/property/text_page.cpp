/*
 * Moves the properties of the selected texts between the page data and the dialog's controls.
 * Numbers and the origin are bound once and then handled by the base class; font and string are
 * handled here, since they need a lookup or a conversion to CP932. An edit of either marks its
 * state changed and sets a pending flag, and leaving the field or closing the page takes the value
 * into the page data. The filling_ flag is raised around the page's own writes to these controls
 * so that they do not count as edits.
 */
#include "commands/edit/property/text_page.h"

#include <cstring>
#include <new>
#include <string_view>
#include <utility>

#include "commands/edit/property/page_controls.h"
#include "platform/cp932.h"
#include "platform/user_services.h"
#include "text/font_list.h"

namespace commands::edit::property {

namespace {

using ui::ControlKind;

// The origin list, in the order of the page's origin index.
constexpr const char* kOrigins[] = {"左下", "中央下", "右下", "左中", "中央中",
                                    "右中", "左上", "中央上", "右上"};

}  // namespace

const ui::DialogTemplate& CPropTextPage::Template() {
  // Built on the first call and kept for the program's life, so the reference handed to the base
  // constructor stays valid.
  static const ui::DialogTemplate kTemplate = MakeTemplate(
      kTemplateId, {
        Label("位置(&I):"),
        Field(kTextX, "x"),
        Field(kTextY, "y", ui::kControlSameRow),
        Label("原点(&O):"),
        {ControlKind::ComboBox, kTextOrigin, "", "origin of the text", 0, 12},
        Label("高さ(&H):"),
        Field(kTextHeight, "character height"),
        Label("幅(&W):"),
        Field(kTextWidth, "character width"),
        Label("間隔(&P):"),
        Field(kTextSpacing, "character spacing"),
        Label("改行幅(&L):"),
        Field(kTextLinePitch, "line spacing"),
        Label("回転(&R):"),
        Field(kTextRotation, "rotation in degrees"),
        Label("傾き(&K):"),
        Field(kTextSlant, "slant in degrees"),
        Label("フォント(&F):"),
        {ControlKind::EditCombo, kTextFont, "", "font face", ui::kControlOwnerDrawn, 24},
        Label("文字列(&T):"),
        {ControlKind::MultiEdit, kTextString, "", "the string", 0, 40, 5},
    });
  return kTemplate;
}

// font_list_ keeps the address of fonts_, so fonts_ must be declared before it and must stay in
// place while the page lives.
CPropTextPage::CPropTextPage() : PropertyPage(Template(), kSlotTexts), font_list_(&fonts_) {}

void CPropTextPage::BindFields() {
  TextPageData& b = pages().texts;
  using T = TextPageData;
  BindNumber(kTextX, &b.x, &b.state[T::kX], &b.op[T::kOpX]);
  BindNumber(kTextY, &b.y, &b.state[T::kY], &b.op[T::kOpY]);
  SetItems(kTextOrigin, std::vector<std::string>(std::begin(kOrigins), std::end(kOrigins)));
  // The bound values equal the item positions: the block holds the index 0..8, and the record's
  // origin code is converted only on loading and storing.
  BindList(kTextOrigin, &b.origin, &b.state[T::kOrigin], {0, 1, 2, 3, 4, 5, 6, 7, 8});
  BindNumber(kTextHeight, &b.height, &b.state[T::kHeight], &b.op[T::kOpHeight]);
  BindNumber(kTextWidth, &b.width, &b.state[T::kWidth], &b.op[T::kOpWidth]);
  BindNumber(kTextSpacing, &b.spacing, &b.state[T::kSpacing], &b.op[T::kOpSpacing]);
  BindNumber(kTextLinePitch, &b.line_pitch, &b.state[T::kLinePitch], &b.op[T::kOpLinePitch]);
  BindNumber(kTextRotation, &b.rotation, &b.state[T::kRotation], &b.op[T::kOpRotation]);
  BindNumber(kTextSlant, &b.slant, &b.state[T::kSlant], &b.op[T::kOpSlant]);
}

void CPropTextPage::OnInitDialog() {
  PropertyPage::OnInitDialog();
  font_pending_ = string_pending_ = false;
  const TextPageData& b = pages().texts;
  using T = TextPageData;
  // The faces are refilled before FillFontList, which builds its items from them through the
  // pointer given in the constructor.
  fonts_.clear();
  for (const text::FontListEntry& font : text::FontList())
    fonts_.push_back({platform::Cp932ToUtf8(font.face), font.type});
  font_list_.FillFontList();
  ShowFontList(b.state[T::kFaceName] != kFieldMixed ? platform::Cp932ToUtf8(b.face_name) : "");
  filling_ = true;
  // Texts with different strings leave the edit empty instead of showing one of them.
  if (b.state[T::kText] != kFieldMixed)
    SetText(kTextString, platform::Cp932ToUtf8(pages().text_string));
  filling_ = false;
}

void CPropTextPage::OnControlChanged(int id) {
  // Without this test, filling a control would mark its field changed, and OK would write it to
  // every selected text.
  if (filling_) return;
  TextPageData& b = pages().texts;
  if (id == kTextFont) {
    // Choosing or typing a face; it is looked up when the field is left. A
    // chosen item becomes the field's text, as the list shows it.
    b.state[TextPageData::kFaceName] = kFieldChanged;
    const int index = Selection(kTextFont);
    // Only a new selection copies its item into the field. If the user chooses item 1 and then
    // types over it, the selection may still be 1, and copying again would wipe out the typing.
    if (index != chosen_item_) {
      chosen_item_ = index;
      if (index >= 0) {
        filling_ = true;
        SetText(kTextFont, Control(kTextFont).items[index]);
        filling_ = false;
      }
    }
    font_pending_ = true;
    return;
  }
  if (id == kTextString) {
    b.state[TextPageData::kText] = kFieldChanged;
    string_pending_ = true;
    return;
  }
  PropertyPage::OnControlChanged(id);
}

void CPropTextPage::OnLeaveControl(int id) {
  if (id == kTextFont) {
    // Passing through the field without an edit does no lookup, so a face that is not in the list
    // stays as loaded.
    if (font_pending_) TakeFont();
  } else if (id == kTextString) {
    if (string_pending_) TakeString();
  } else {
    PropertyPage::OnLeaveControl(id);
  }
}

// Catches OK pressed while the cursor is still in the font or string field. Loading needs nothing
// here, as OnInitDialog fills both controls.
bool CPropTextPage::ExchangeData(bool save) {
  if (save) {
    if (font_pending_) TakeFont();
    if (string_pending_) TakeString();
  }
  return true;
}

void CPropTextPage::ShowFontList(const std::string& face) {
  std::vector<std::string> faces;
  for (const ui::FontComboLogic::Item& item : font_list_.items()) faces.push_back(item.text);
  filling_ = true;
  SetItems(kTextFont, std::move(faces));
  // Reset together with the selection, so that choosing any item next, even the same one, is seen
  // as a new choice.
  chosen_item_ = -1;
  SetSelection(kTextFont, -1);
  SetText(kTextFont, face);
  filling_ = false;
}

void CPropTextPage::TakeFont() {
  font_pending_ = false;
  TextPageData& b = pages().texts;
  using T = TextPageData;
  // The list's selection when the field shows it, else the typed name.
  const std::string typed = Text(kTextFont);
  const int index = Selection(kTextFont);
  const auto& items = font_list_.items();
  // The selection counts only while the field is empty or still shows that item. With "Arial"
  // chosen and "vel-mor" typed over it, -1 is passed and the typed name decides.
  font_list_.Select(index >= 0 && index < static_cast<int>(items.size()) &&
                            (typed.empty() || items[index].text == typed)
                        ? index
                        : -1);
  ui::FontEntry chosen;
  const bool known = font_list_.GetSelectedFont(typed, &chosen) == 1;
  // A known face is shown in the list's spelling, so "arial" turns into "Arial"; an unknown one
  // stays as typed.
  ShowFontList(known ? chosen.face : typed);
  const std::string face = platform::Utf8ToCp932(chosen.face);
  // At most 31 bytes are kept, cut at a whole character, so the zeroed buffer always ends in a
  // zero byte.
  const std::string_view kept = platform::TruncateCp932(face, T::kFaceNameBytes - 1);
  std::memset(b.face_name, 0, sizeof b.face_name);
  std::memcpy(b.face_name, kept.data(), kept.size());
  b.charset = b.pitch_family = 0;
  if (!known || face.empty()) {
    // An unknown face changes no text's font.
    b.state[T::kFaceName] = kFieldMixed;
    return;
  }
  text::FontListEntry font;
  // The entries in fonts_ carry only face and type, so character set and pitch come from a second
  // lookup by the CP932 name. If it finds nothing, both stay 0.
  if (text::LookupFont(face, &font) == 1) {
    b.charset = font.charset;
    b.pitch_family = font.pitch_and_family;
  }
  b.state[T::kFaceName] = kFieldChanged;
}

void CPropTextPage::TakeString() {
  string_pending_ = false;
  TextPageData& b = pages().texts;
  const std::string typed = Text(kTextString);
  // Mixed doubles as "leave alone": storing writes only changed fields, so an emptied edit cannot
  // erase the strings.
  if (typed.empty()) {
    b.state[TextPageData::kText] = kFieldMixed;
    return;
  }
  try {
    // Line breaks come as CR LF from the edit, as the string stores them.
    std::string stored = platform::Utf8ToCp932(typed);
    // The conversion is complete before the page data is touched, so running out of memory cannot
    // leave half a string there.
    pages().text_string = std::move(stored);
  } catch (const std::bad_alloc&) {
    // The string keeps what it held; so does its state.
    platform::ShowMessage(kMessageNoMemory, platform::kMbOk);
  }
}

}  // namespace commands::edit::property
