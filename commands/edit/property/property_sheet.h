// The entity property sheet "図形のﾌﾟﾛﾊﾟﾃｨ" (template 30777): a modeless
// command dialog with tab control 1301, one tab per slot whose page data
// counts at least one primitive (tab text string 40600 + slot), and the
// page base every property page derives from.
//
// Pages are made per slot by the factories registered for it (a slot
// without one gets a page that shows only its count). The page on show is
// committed and closed on a tab switch and when the sheet closes; a page
// reads and writes only the page data of its slot. The tab on show is
// remembered under "General"/"PropertyPage".
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "commands/edit/property/page_data.h"
#include "ui/command_dialog.h"
#include "ui/page_switcher.h"

namespace document {
class COrvaneDoc;
}

namespace commands::edit::property {

class CEntityPropertySheet;

// Control ids every page shares.
inline constexpr int kCountText = 1739;

// The base of the pages: fields bound to page data, shown from it when the
// page opens and committed into it as the user edits and leaves them.
class PropertyPage : public ui::DialogModel {
 public:
  PropertyPage(const ui::DialogTemplate& dialog_template, int slot);

  int slot() const { return slot_; }
  CEntityPropertySheet* sheet = nullptr;

  // Takes the entry of the field being edited, as its losing the focus
  // does (a tab switch or the sheet's closing).
  void CommitPending();

 protected:
  // The page data of the sheet and the drawing.
  PropertyPages& pages() const;
  document::COrvaneDoc* document() const;

  // Binds the page's fields to its page data; called on every opening.
  virtual void BindFields() = 0;
  // A double with state and operator, typed as ParseFieldValue reads it.
  void BindNumber(int id, double* value, std::int32_t* state, std::int32_t* op);
  // A double shown only.
  void BindShownNumber(int id, const double* value, const std::int32_t* state);
  // A whole number shown only.
  void BindShownInteger(int id, const std::int32_t* value, const std::int32_t* state);
  // A transparency: typed as a percentage, kept as 0..255.
  void BindPercent(int id, std::int32_t* value, std::int32_t* state);
  // A check box of 0 or 1; one showing mixed values is three-state, and
  // left indeterminate it changes nothing.
  void BindCheck(int id, std::int32_t* value, std::int32_t* state);
  // A drop-down list whose item i stands for codes[i].
  void BindList(int id, std::int32_t* value, std::int32_t* state, std::vector<std::int32_t> codes);
  // A typed whole number within minimum..maximum; an entry outside the
  // range sounds the error beep and leaves the field alone.
  void BindWholeNumber(int id, std::int32_t* value, std::int32_t* state, int minimum, int maximum);
  // A text shown only.
  void BindShownText(int id, std::string text, const std::int32_t* state);

  void OnInitDialog() override;
  void OnControlChanged(int id) override;
  void OnLeaveControl(int id) override;

  // True while the page fills its controls from the page data: what it
  // shows then is no change of the user's.
  bool filling_ = false;

 private:
  enum class Kind { kNumber, kShownNumber, kShownInteger, kPercent, kCheck, kList, kWhole, kShownText };
  struct Binding {
    Kind kind;
    int id;
    void* value;
    std::int32_t* state;
    std::int32_t* op;
    std::vector<std::int32_t> codes = {};  // list codes; whole-number range
    std::string text = {};                 // a shown text
  };
  Binding* Find(int id);
  void Show(const Binding& b);

  int slot_;
  std::vector<Binding> bindings_;
  int pending_ = -1;
};

// Makes the page of a slot.
using PropertyPageFactory = std::function<std::unique_ptr<PropertyPage>()>;
// Registers the page of a slot (later registrations replace earlier ones).
void RegisterPropertyPage(int slot, PropertyPageFactory factory);

class CEntityPropertySheet : public ui::CCommandDialog, public ui::PagedDialog {
 public:
  static constexpr int kTemplateId = 30777;
  static constexpr int kTabs = 1301;
  static const ui::DialogTemplate& Template();

  CEntityPropertySheet();
  ~CEntityPropertySheet() override;

  // Set by the command before each showing.
  document::COrvaneDoc* Document = nullptr;
  PropertyPages* Pages = nullptr;
  // The keep-ratio option of the object and image pages, read back by the
  // command when the sheet closes.
  std::int32_t KeepRatio = 1;
  // The tab on show; kept under "General"/"PropertyPage".
  int RememberedTab = 0;

  // The slot of a tab (-1 when the tab does not exist), and its page.
  int SlotOfTab(int tab) const;
  PropertyPage* PageOfTab(int tab) const;
  int tab_count() const { return static_cast<int>(tabs_.size()); }

  void DestroyWindow() override;

  // ui::PagedDialog
  ui::PageSwitcher& page_switcher() override { return switcher_; }
  ui::DialogModel* PageModel(int index) override { return PageOfTab(index); }

 protected:
  void OnInitDialog() override;
  void OnControlChanged(int id) override;

 private:
  bool LeavePage(int tab);
  void EnterPage(int tab);

  ui::PageSwitcher switcher_;
  std::vector<int> tabs_;  // slot by tab position
  std::array<std::unique_ptr<PropertyPage>, kPageSlots> pages_;
};

}  // namespace commands::edit::property
