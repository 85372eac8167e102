/*
 * Lets the user pick the fill pattern from the open documents and hands it to the application. The
 * dialog works on its own image, `pattern`, which the preview shows and each choice of a document
 * replaces. DefinePattern moves it into the application state after OK, so until then the
 * application's pattern is untouched.
 */
#include "imageeditor/paint/define_pattern_dialog.h"

#include "imageeditor/paint/pattern.h"
#include "imageeditor/qrx_doc.h"
#include "ui/modal_dialog.h"

namespace imageeditor::paint {
namespace {

const ui::DialogTemplate& PatternTemplate() {
  using K = ui::ControlKind;
  static const ui::DialogTemplate t{
      CDefinePatternDlg::kTemplate,
      "ﾊﾟﾀｰﾝの定義",
      {{K::Label, -1, "ﾊﾟﾀｰﾝの作成元(&N):"},
       {K::ComboBox, CDefinePatternDlg::kSource, "", "ﾊﾟﾀｰﾝの作成元", ui::kControlSameRow, 16},
       {K::Picture, kPreviewBox, "", "ﾌﾟﾚﾋﾞｭｰ", 0, 14, 9},
       {K::Button, 1, "OK", "", ui::kControlDefault},
       {K::Button, 2, "ｷｬﾝｾﾙ", "", ui::kControlSameRow},
       {K::Button, kHelpButtonId, "ﾍﾙﾌﾟ(&H)", "", ui::kControlSameRow}}};
  return t;
}

}  // namespace

CDefinePatternDlg::CDefinePatternDlg(const QrxAppState& app, std::vector<CQRXDoc*> documents)
    : CPreviewDlg(PatternTemplate()), app_(app), documents_(std::move(documents)) {}

void CDefinePatternDlg::OnInitDialog() {
  // The dialog edits a duplicate, and having one already counts as a choice. Without a pattern to
  // copy, the preview gets a white 200 x 200 image and `chosen` stays false.
  if (app_.fill_pattern && !Failed(DuplicateGlobalBlock(app_.fill_pattern, &pattern)))
    chosen = true;
  else
    CreateDIB(&pattern, 200, 200, 24, false, 255, 255, 255);
  // Points at the member itself, so the address stays good when a new image is moved into it.
  m_hSourceDIB = &pattern;
  CPreviewDlg::OnInitDialog();
  std::vector<std::string> items{"現在のﾊﾟﾀｰﾝ"};
  for (const CQRXDoc* doc : documents_) items.push_back(doc->title);
  SetItems(kSource, std::move(items));
  SetSelection(kSource, 0);
}

void CDefinePatternDlg::OnControlChanged(int id) {
  if (id != kSource) return;
  const int index = Selection(kSource);
  if (index < 0) return;
  // Item 0 is the current pattern, so item 1 stands for documents_[0].
  chosen_document = index > 0 && index <= static_cast<int>(documents_.size())
                        ? documents_[static_cast<std::size_t>(index - 1)]
                        : nullptr;
  if (chosen_document) {
    // Built in a local first: if that fails, the error is reported and the previous pattern
    // remains on show.
    HDIB made;
    const Status status = PatternFromDocument(*chosen_document, &made);
    if (Failed(status))
      ReportError(status);
    else
      pattern = std::move(made);
  }
  m_hSourceDIB = &pattern;
  InitPreview(&pattern, 1);
  chosen = true;
}

void CDefinePatternDlg::OnOK() {
  if (!chosen) {
    CPreviewDlg::OnCancel();
    return;
  }
  ReleasePreview();
  CPreviewDlg::OnOK();
}

void CDefinePatternDlg::OnCancel() {
  // Emptied so that DefinePattern finds nothing to take, whatever result the dialog returns.
  pattern.reset();
  ReleasePreview();
  CPreviewDlg::OnCancel();
}

bool DefinePattern(QrxAppState& app, const std::vector<CQRXDoc*>& documents) {
  CDefinePatternDlg dialog(app, documents);
  if (ui::RunModalDialog(dialog) != 1 || !dialog.pattern) return false;
  app.fill_pattern = std::move(dialog.pattern);
  return true;
}

}  // namespace imageeditor::paint
