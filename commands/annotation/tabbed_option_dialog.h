// The frame of the modeless tabbed option dialogs of the annotation
// commands (dimensions, leaders) and of the grid lines: a command dialog
// with a tab control of two pages (a size page and an attribute page), OK,
// Cancel, and three buttons that hand a request back to the command: the
// text-size dialog (1035), the text attribute reference (1077) and the
// switch to the other mode (1103). The tab on show is remembered under
// "Page" in the command's settings section.
//
// Each dialog built on it supplies its page classes and templates, its tab
// texts and section, the values copied to and from each page, its request
// flags and its validation.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "app/text_style.h"
#include "ui/canvas.h"
#include "ui/command_dialog.h"
#include "ui/page_switcher.h"

namespace document {
class COrvaneDoc;
}

namespace commands::annotation {

class CTabbedOptionDlg;

// Control ids of the frame.
enum TabbedOptionControl : int {
  kOptionTabs = 1040,
  kTextSizeButton = 1035,
  kTextAttrRefButton = 1077,
  kSwitchModeButton = 1103,
};

// Requests the dialog hands back (DialogRequest).
inline constexpr int kRequestNone = 0;
inline constexpr int kRequestTextSize = 2;
inline constexpr int kRequestSwitchMode = 8;

// A page of a tabbed option dialog.
class OptionPage : public ui::DialogModel {
 public:
  using ui::DialogModel::DialogModel;
  CTabbedOptionDlg* owner = nullptr;
  document::COrvaneDoc* Document = nullptr;
  // Reads the controls into the page's values; false when a value does
  // not parse (the framework's message is shown).
  virtual bool SaveValues() { return UpdateData(true); }
};

// What a dialog built on the frame is made of.
struct TabbedOptionLayout {
  std::array<int, 2> tab_texts{43357, 43358};  // "ｻｲｽﾞ", "属性"
  std::array<int, 2> page_templates{};
  std::string section;  // the settings section of "Page"
  int tab_control = kOptionTabs;
};

// The template of a dialog on the frame: the mode switch 1103 (`switch_text`
// says which mode it goes to), the tab control `tabs`, 1035, 1077, OK and
// Cancel; the pages take `lines` lines.
ui::DialogTemplate TabbedOptionTemplate(int id, const char* caption, const char* switch_text,
                                        const char* switch_role, int tabs = kOptionTabs,
                                        int lines = 16);

class CTabbedOptionDlg : public ui::CCommandDialog, public ui::PagedDialog {
 public:
  CTabbedOptionDlg(const ui::DialogTemplate& dialog_template, TabbedOptionLayout layout);
  ~CTabbedOptionDlg() override;

  // Set by the command before each showing.
  document::COrvaneDoc* Document = nullptr;
  int TextStyleIndex = -1;
  ::TextStyle TextStyle{};
  int DialogRequest = kRequestNone;
  int ReferenceRequest = 0;
  // The dialog's screen rectangle, recorded when 1035 or 1103 is pressed.
  ui::Rect WindowRect;
  // The tab on show (kept under "Page").
  int Page = 0;
  // Set by the command before showing: the window's top left goes to that
  // of `place_at` (its size stays); the Qt side clears the flag.
  ui::Rect place_at;
  bool place_on_show = false;
  // Where the window is on the screen (the Qt side answers; none headless).
  std::function<ui::Rect()> screen_rect;

  const TabbedOptionLayout& layout() const { return layout_; }
  OptionPage* page(int index) const;

  // The handlers of 1035, 1077 and 1103, shared by every dialog on the frame.
  void OnTextSizeButton();
  void OnTextAttrRefButton();
  void OnSwitchModeButton();
  // Saves page `index` and copies its values into the option record; the
  // result of its SaveValues (1 for an index other than 0 and 1).
  bool StorePage(int index);

  void DestroyWindow() override;

  // ui::PagedDialog
  ui::PageSwitcher& page_switcher() override { return pages_; }
  ui::DialogModel* PageModel(int index) override { return page(index); }

 protected:
  // What each dialog supplies.
  virtual std::unique_ptr<OptionPage> MakePage(int index) = 0;
  virtual void CopyToPage(int index, OptionPage& page) = 0;
  virtual void CopyFromPage(int index, const OptionPage& page) = 0;
  // Copies the request flags of both pages into the record; true when any
  // is set.
  virtual bool TakeRequests() = 0;
  // The first failing check's message id; 0 when all pass; -1 when the
  // dialog stays open without a message.
  virtual int Validate() const = 0;

  void OnInitDialog() override;
  void OnControlChanged(int id) override;
  void OnCommand(int id) override;
  void OnOK() override;

 private:
  void EnterPage(int index);
  void RecordWindowRect();

  TabbedOptionLayout layout_;
  ui::PageSwitcher pages_;
  std::array<std::unique_ptr<OptionPage>, 2> page_objects_;
};

}  // namespace commands::annotation
