/*
 * Runs a tabbed property dialog whose pages edit shared page data in place. A page binds control
 * ids to pointers into that data; opening it fills the controls, and user edits travel back
 * through OnControlChanged and OnLeaveControl. The state beside a value tells whether it was
 * changed or is mixed, which shows as empty. The sheet needs Pages set before it opens, makes
 * pages just for slots that have primitives, and commits the page on show before a tab switch or
 * closing.
 */
#include "commands/edit/property/property_sheet.h"

#include <map>
#include <string>

#include "commands/edit/property/field_text.h"
#include "geometry/format_double.h"
#include "platform/messages.h"
#include "platform/numbers.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"

namespace commands::edit::property {

namespace {

// Built on first use, so a registration that runs during static initialization still finds a
// constructed map.
std::map<int, PropertyPageFactory>& Factories() {
  static std::map<int, PropertyPageFactory> factories;
  return factories;
}

// The page of a slot that has no page of its own yet: its count only.
class CountOnlyPage : public PropertyPage {
 public:
  // TemplateOf is static because it runs before the base, and so the object, is constructed.
  explicit CountOnlyPage(int slot) : PropertyPage(TemplateOf(slot), slot) {}

 protected:
  void BindFields() override {}

 private:
  static const ui::DialogTemplate& TemplateOf(int slot) {
    static std::array<ui::DialogTemplate, kPageSlots> templates = [] {
      std::array<ui::DialogTemplate, kPageSlots> t;
      for (int s = 0; s < kPageSlots; ++s) {
        t[s].id = kPageTemplates[s];
        t[s].controls = {
            {ui::ControlKind::Label, -1, s == kSlotAttributes ? "選択された総数：" : "選択された個数："},
            {ui::ControlKind::Label, kCountText, "", "", ui::kControlSameRow},
        };
      }
      return t;
    }();
    return templates[slot];
  }
};

}  // namespace

void RegisterPropertyPage(int slot, PropertyPageFactory factory) {
  // A slot outside 0..kPageSlots-1 is ignored without a sign to the caller.
  if (slot >= 0 && slot < kPageSlots) Factories()[slot] = std::move(factory);
}

// ----- The page base

PropertyPage::PropertyPage(const ui::DialogTemplate& dialog_template, int slot)
    : ui::DialogModel(dialog_template), slot_(slot) {}

// Needs both sheet and its Pages; the sheet sets the page's back pointer right after making it,
// before any opening.
PropertyPages& PropertyPage::pages() const { return *sheet->Pages; }
document::COrvaneDoc* PropertyPage::document() const { return sheet ? sheet->Document : nullptr; }

// Only the addresses are kept, so the page data must stay in place for as long as the page is
// bound to it.
void PropertyPage::BindNumber(int id, double* value, std::int32_t* state, std::int32_t* op) {
  bindings_.push_back({Kind::kNumber, id, value, state, op});
}
// The casts let one Binding type serve every kind. Shown-only kinds have no branch in
// OnControlChanged or OnLeaveControl, so nothing is written through these pointers.
void PropertyPage::BindShownNumber(int id, const double* value, const std::int32_t* state) {
  bindings_.push_back({Kind::kShownNumber, id, const_cast<double*>(value),
                       const_cast<std::int32_t*>(state), nullptr});
}
void PropertyPage::BindShownInteger(int id, const std::int32_t* value, const std::int32_t* state) {
  bindings_.push_back({Kind::kShownInteger, id, const_cast<std::int32_t*>(value),
                       const_cast<std::int32_t*>(state), nullptr});
}
void PropertyPage::BindPercent(int id, std::int32_t* value, std::int32_t* state) {
  bindings_.push_back({Kind::kPercent, id, value, state, nullptr});
}
void PropertyPage::BindCheck(int id, std::int32_t* value, std::int32_t* state) {
  bindings_.push_back({Kind::kCheck, id, value, state, nullptr});
}

void PropertyPage::BindList(int id, std::int32_t* value, std::int32_t* state,
                            std::vector<std::int32_t> codes) {
  bindings_.push_back({Kind::kList, id, value, state, nullptr, std::move(codes)});
}
void PropertyPage::BindWholeNumber(int id, std::int32_t* value, std::int32_t* state, int minimum,
                                   int maximum) {
  // The range travels in codes: codes[0] is the minimum and codes[1] the maximum, as
  // OnLeaveControl reads them.
  bindings_.push_back({Kind::kWhole, id, value, state, nullptr, {minimum, maximum}});
}
void PropertyPage::BindShownText(int id, std::string text, const std::int32_t* state) {
  bindings_.push_back({Kind::kShownText, id, nullptr, const_cast<std::int32_t*>(state), nullptr,
                       {}, std::move(text)});
}

// The result points into bindings_, so it holds only until the next Bind call or the clearing in
// OnInitDialog.
PropertyPage::Binding* PropertyPage::Find(int id) {
  for (Binding& b : bindings_)
    if (b.id == id) return &b;
  return nullptr;
}

void PropertyPage::Show(const Binding& b) {
  const bool mixed = *b.state == kFieldMixed;
  switch (b.kind) {
    case Kind::kNumber:
      SetText(b.id, mixed ? "" : FormatFieldValue(*static_cast<double*>(b.value), *b.op));
      break;
    case Kind::kShownNumber:
      SetText(b.id, mixed ? "" : geometry::FormatDoubleString(*static_cast<double*>(b.value),
                                                              geometry::kDecimalsTrim));
      break;
    case Kind::kShownInteger:
    case Kind::kWhole:
      SetText(b.id, mixed ? "" : std::to_string(*static_cast<std::int32_t*>(b.value)));
      break;
    case Kind::kShownText:
      SetText(b.id, mixed ? "" : b.text);
      break;
    case Kind::kList: {
      // Stays -1 when the values are mixed or the code is not in the list. With codes {0, 2, 5}, a
      // value of 5 selects item 2 and a value of 3 selects none.
      int index = -1;
      for (int i = 0; !mixed && i < static_cast<int>(b.codes.size()); ++i)
        if (b.codes[i] == *static_cast<std::int32_t*>(b.value)) index = i;
      SetSelection(b.id, index);
      break;
    }
    case Kind::kPercent:
      SetText(b.id, mixed ? "" : FormatPercentField(*static_cast<std::int32_t*>(b.value)));
      break;
    case Kind::kCheck: {
      // Mixed values make the box three-state, showing the indeterminate
      // mark.
      const std::int32_t v = *static_cast<std::int32_t*>(b.value);
      SetThreeState(b.id, mixed);
      // Only 1 shows as checked; any other value shows as unchecked.
      SetCheckState(b.id, mixed ? ui::kIndeterminate : v == 1 ? ui::kChecked : ui::kUnchecked);
      break;
    }
  }
}

void PropertyPage::OnInitDialog() {
  // A page can be opened again, and BindFields appends, so old bindings must go first.
  bindings_.clear();
  pending_ = -1;
  BindFields();
  // What the page shows is no change of the user's.
  filling_ = true;
  // Filling a control may report a change; without the flag that would mark untouched fields as
  // kFieldChanged.
  for (const Binding& b : bindings_) Show(b);
  SetText(kCountText, std::to_string(pages().Count(slot_)));
  filling_ = false;
}

void PropertyPage::OnControlChanged(int id) {
  Binding* b = filling_ ? nullptr : Find(id);
  if (b == nullptr) return;
  switch (b->kind) {
    case Kind::kList: {
      const int index = Selection(id);
      // No selection means nothing to write. Otherwise the item is turned into its code: with
      // codes {0, 2, 5}, item 1 stores 2.
      if (index < 0 || index >= static_cast<int>(b->codes.size())) {
        *b->state = kFieldMixed;
      } else {
        *b->state = kFieldChanged;
        *static_cast<std::int32_t*>(b->value) = b->codes[index];
      }
      break;
    }
    case Kind::kNumber:
    case Kind::kPercent:
    case Kind::kWhole:
      // Typing marks the field; its text is read when the field is left.
      *b->state = kFieldChanged;
      // Remembered so that CommitPending can still read the text if the page is left while the
      // field has the focus.
      pending_ = id;
      break;
    case Kind::kCheck: {
      // A three-state box left indeterminate changes nothing.
      const int shown = GetCheckState(id);
      if (shown == ui::kIndeterminate) {
        *b->state = kFieldMixed;
      } else {
        *b->state = kFieldChanged;
        *static_cast<std::int32_t*>(b->value) = shown;
      }
      break;
    }
    default:
      break;
  }
}

// Turns typed text into the bound value. The state can only go to mixed here; kFieldChanged comes
// from OnControlChanged, so passing through a field without typing does not mark it.
void PropertyPage::OnLeaveControl(int id) {
  Binding* b = Find(id);
  if (b == nullptr) return;
  if (pending_ == id) pending_ = -1;
  const std::string text = Text(id);
  if (b->kind == Kind::kNumber) {
    // An emptied field, or one that reads as no number, is left alone.
    if (text.empty() || !ParseFieldValue(text, static_cast<double*>(b->value), b->op))
      *b->state = kFieldMixed;
  } else if (b->kind == Kind::kPercent) {
    if (text.empty() || !ParsePercentField(text, static_cast<std::int32_t*>(b->value)))
      *b->state = kFieldMixed;
  } else if (b->kind == Kind::kWhole) {
    std::size_t consumed = 0;
    // The range is checked on the long, before narrowing to 32 bits. With a range of 1..255, an
    // entry of 300 beeps and leaves the stored value as it was.
    const long n = platform::ParseLong(text, &consumed);
    if (text.empty() || consumed == 0) {
      *b->state = kFieldMixed;
    } else if (n < b->codes[0] || n > b->codes[1]) {
      // Out of range (a curve's divisions must fit a byte): refused.
      platform::ErrorBeep();
      *b->state = kFieldMixed;
    } else {
      *static_cast<std::int32_t*>(b->value) = static_cast<std::int32_t>(n);
    }
  }
}

void PropertyPage::CommitPending() {
  // OnLeaveControl resets pending_, so a second call finds nothing to do.
  if (pending_ >= 0) OnLeaveControl(pending_);
}

// ----- The sheet

const ui::DialogTemplate& CEntityPropertySheet::Template() {
  static const ui::DialogTemplate kTemplate = [] {
    using ui::ControlKind;
    ui::DialogTemplate t;
    t.id = kTemplateId;
    t.caption = "図形のﾌﾟﾛﾊﾟﾃｨ";
    t.controls = {
        {ControlKind::Picture, kTabs, "", "the pages of the selected kinds", 0, 60, 16},
        {ControlKind::Button, 1, "OK", "", ui::kControlDefault},
        {ControlKind::Button, 2, "ｷｬﾝｾﾙ"},
    };
    return t;
  }();
  return kTemplate;
}

CEntityPropertySheet::CEntityPropertySheet()
    : ui::CCommandDialog(Template()), switcher_(*this, kTabs) {
  // The top-left corner at the mouse cursor, kept on the screen.
  place_at_cursor = 0;
  // The callbacks capture this, so they are tied to this one sheet object.
  switcher_.leave = [this](int tab) { return LeavePage(tab); };
  switcher_.enter = [this](int tab) { EnterPage(tab); };
}

CEntityPropertySheet::~CEntityPropertySheet() {
  // Done here while the pages and tabs still exist; in the base destructor this class's
  // DestroyWindow would no longer be reached.
  if (window_exists()) DestroyWindow();
}

int CEntityPropertySheet::SlotOfTab(int tab) const {
  return tab >= 0 && tab < tab_count() ? tabs_[tab] : -1;
}

// pages_ is indexed by slot, not by tab. If only slots 0 and 2 have primitives, tab 1 is slot 2
// and its page is pages_[2].
PropertyPage* CEntityPropertySheet::PageOfTab(int tab) const {
  const int slot = SlotOfTab(tab);
  return slot >= 0 ? pages_[slot].get() : nullptr;
}

void CEntityPropertySheet::OnInitDialog() {
  ui::CCommandDialog::OnInitDialog();
  // The present value is the default, so it survives when the profile has no entry.
  RememberedTab = platform::AppProfile().GetInt("General", "PropertyPage", RememberedTab);
  tabs_.clear();
  for (auto& page : pages_) page.reset();
  std::vector<std::string> texts;
  for (int slot = 0; slot < kPageSlots && Pages; ++slot) {
    // A slot without primitives gets neither page nor tab, which is why tab positions and slots
    // differ.
    if (Pages->Count(slot) <= 0) continue;
    const auto made = Factories().find(slot);
    std::unique_ptr<PropertyPage> page =
        made != Factories().end() ? made->second() : std::make_unique<CountOnlyPage>(slot);
    page->sheet = this;
    pages_[slot] = std::move(page);
    tabs_.push_back(slot);
    texts.emplace_back(platform::MessageText(kFirstTabText + slot));
  }
  switcher_.Reset();
  switcher_.SetTabs(std::move(texts));
  // Returning here leaves RememberedTab as loaded, so an empty selection does not overwrite it on
  // closing.
  if (tabs_.empty()) return;
  // A remembered tab the selection does not have shows the first.
  switcher_.Show(RememberedTab >= 0 && RememberedTab < tab_count() ? RememberedTab : 0);
  // Read back because the first tab may have been shown instead. It is a tab position, so the same
  // number can mean another slot for another selection.
  RememberedTab = switcher_.current();
}

// Takes the half-typed entry before the page's own data exchange. It returns true even when an
// entry was refused, so bad input does not hold the user on the page.
bool CEntityPropertySheet::LeavePage(int tab) {
  if (PropertyPage* page = PageOfTab(tab)) {
    page->CommitPending();
    page->UpdateData(true);
  }
  return true;
}

void CEntityPropertySheet::EnterPage(int tab) {
  if (PropertyPage* page = PageOfTab(tab)) page->Open();
}

void CEntityPropertySheet::OnControlChanged(int id) {
  if (id == kTabs && switcher_.OnTabChanged()) RememberedTab = switcher_.current();
}

// Commits while window and pages both exist, then takes them down. The entries go into Pages, so
// that data must outlive this call. Without a window, as on a repeated call, nothing is committed
// or saved again.
void CEntityPropertySheet::DestroyWindow() {
  if (window_exists()) {
    if (switcher_.current() >= 0) LeavePage(switcher_.current());
    platform::AppProfile().WriteInt("General", "PropertyPage", RememberedTab);
  }
  // The window goes first: it shows the pages.
  ui::CCommandDialog::DestroyWindow();
  switcher_.Reset();
  for (auto& page : pages_) page.reset();
  tabs_.clear();
}

}  // namespace commands::edit::property
