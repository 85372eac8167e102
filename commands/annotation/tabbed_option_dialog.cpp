/*
 * Runs a dialog frame with two option pages on tabs and a shared row of buttons. Opening the
 * dialog makes both pages and shows one of them; entering a page copies the dialog's values into
 * it, and leaving it copies them back. The text-size, attribute-reference and mode-switch buttons
 * record a request and go through OnOK, which stores the shown page and then closes the dialog or
 * keeps it open. The pages exist from OnInitDialog until DestroyWindow.
 */
#include "commands/annotation/tabbed_option_dialog.h"

#include "platform/messages.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"

namespace commands::annotation {

// `tabs` must equal the layout's tab_control: FrameTabs makes the tab widget, and OnControlChanged
// follows it, only for that id.
ui::DialogTemplate TabbedOptionTemplate(int id, const char* caption, const char* switch_text,
                                        const char* switch_role, int tabs, int lines) {
  using ui::ControlKind;
  return {id,
          caption,
          {
              {ControlKind::Button, kSwitchModeButton, switch_text, switch_role},
              {ControlKind::Picture, tabs, "", "the pages of the options", 0, 60, lines},
              {ControlKind::Button, kTextSizeButton, "文字ｻｲｽﾞ(&M)...", "the size of the text"},
              {ControlKind::Button, kTextAttrRefButton, "文字属性参照(&Z)",
               "take the text attributes from a text in the drawing", ui::kControlSameRow},
              {ControlKind::Button, 1, "OK", "", ui::kControlDefault},
              {ControlKind::Button, 2, "ｷｬﾝｾﾙ", ""},
          }};
}

CTabbedOptionDlg::CTabbedOptionDlg(const ui::DialogTemplate& dialog_template,
                                   TabbedOptionLayout layout)
    : ui::CCommandDialog(dialog_template), layout_(std::move(layout)), pages_(*this, layout_.tab_control) {
  // Centred on the mouse cursor, kept on the screen.
  place_at_cursor = 4;
  pages_.leave = [this](int index) { return StorePage(index); };
  pages_.enter = [this](int index) { EnterPage(index); };
}

CTabbedOptionDlg::~CTabbedOptionDlg() = default;

// Null for an index other than 0 or 1, and also before OnInitDialog and after DestroyWindow, when
// no page objects exist.
OptionPage* CTabbedOptionDlg::page(int index) const {
  return index == 0 || index == 1 ? page_objects_[index].get() : nullptr;
}

void CTabbedOptionDlg::OnInitDialog() {
  ui::CCommandDialog::OnInitDialog();
  Page = platform::AppProfile().GetInt(layout_.section, "Page", Page);
  for (int i = 0; i < 2; ++i) {
    page_objects_[i] = MakePage(i);
    // A page's request buttons close the dialog through owner, so it is set before the page is
    // shown.
    page_objects_[i]->owner = this;
    page_objects_[i]->Document = Document;
  }
  pages_.Reset();
  pages_.SetTabs({std::string(platform::MessageText(layout_.tab_texts[0])),
                  std::string(platform::MessageText(layout_.tab_texts[1]))});
  // A stored page other than 0 or 1 shows the size page.
  pages_.Show(Page == 1 ? 1 : 0);
  Page = pages_.current();
  // A text-size request still set on opening is served at once: with a Document, the dialog goes
  // straight to OnOK. Other leftover requests are cleared.
  if (DialogRequest == kRequestTextSize) {
    OnTextSizeButton();
  } else {
    DialogRequest = kRequestNone;
    ReferenceRequest = 0;
  }
}

void CTabbedOptionDlg::EnterPage(int index) {
  OptionPage* p = page(index);
  if (!p) return;
  CopyToPage(index, *p);
  // The page's values go into its controls; request flags start clear.
  p->Open();
}

bool CTabbedOptionDlg::StorePage(int index) {
  OptionPage* p = page(index);
  if (!p) return true;
  // The values are copied back even when saving fails; the result only tells the caller about the
  // failure.
  const bool ok = p->SaveValues();
  CopyFromPage(index, *p);
  return ok;
}

void CTabbedOptionDlg::OnControlChanged(int id) {
  if (id == layout_.tab_control && pages_.OnTabChanged()) Page = pages_.current();
}

void CTabbedOptionDlg::OnCommand(int id) {
  switch (id) {
    case kTextSizeButton:
      OnTextSizeButton();
      break;
    case kTextAttrRefButton:
      OnTextAttrRefButton();
      break;
    case kSwitchModeButton:
      OnSwitchModeButton();
      break;
    default:
      break;
  }
}

void CTabbedOptionDlg::RecordWindowRect() { WindowRect = screen_rect ? screen_rect() : ui::Rect{}; }

void CTabbedOptionDlg::OnTextSizeButton() {
  if (!Document) return;
  DialogRequest = kRequestTextSize;
  ReferenceRequest = 0;
  // Recorded before closing, because the reader returns an empty rectangle once the window is
  // gone.
  RecordWindowRect();
  OnOK();
}

void CTabbedOptionDlg::OnTextAttrRefButton() {
  DialogRequest = kRequestNone;
  ReferenceRequest = 1;
  OnOK();
}

void CTabbedOptionDlg::OnSwitchModeButton() {
  RecordWindowRect();
  DialogRequest = kRequestSwitchMode;
  ReferenceRequest = 0;
  OnOK();
}

void CTabbedOptionDlg::OnOK() {
  const bool ok = pages_.current() < 0 || StorePage(pages_.current());
  const bool requested = TakeRequests();
  // A request closes the dialog even when the page failed to save, and skips Validate.
  if (requested || DialogRequest == kRequestTextSize) {
    ui::CCommandDialog::OnOK();
    return;
  }
  if (!ok) return;
  // Zero closes the dialog, a positive result is the number of the message to show, and a negative
  // one keeps the dialog open silently.
  const int failed = Validate();
  if (failed > 0) {
    platform::ErrorBeep();
    platform::ShowMessage(failed, platform::kMbOk);
    return;
  }
  if (failed == 0) ui::CCommandDialog::OnOK();
}

void CTabbedOptionDlg::DestroyWindow() {
  // Without a window nothing is stored, so a repeated call does not write the settings again.
  if (window_exists()) {
    platform::AppProfile().WriteInt(layout_.section, "Page", Page);
    if (pages_.current() >= 0) StorePage(pages_.current());
  }
  ui::CCommandDialog::DestroyWindow();
  pages_.Reset();
  page_objects_[0].reset();
  page_objects_[1].reset();
}

}  // namespace commands::annotation
