/*
 * Describes three dialogs as static control tables and supplies the behaviour behind them. Each
 * constructor hands its table to ui::CCommandDialog, and OnInitDialog then copies the public
 * members, or the titles of the open drawings, into the controls. The colour and document dialogs
 * copy the user's choice back in their closing handlers, so callers set the members before opening
 * and read the result afterwards. The error log takes its text and flag the same way but hands
 * nothing back.
 */
#include "render/render_dialogs.h"

#include <algorithm>
#include <numeric>

#include "fileio/drawing_documents.h"

namespace render {

using ui::ControlKind;
namespace rc = render_color_control;

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid for every dialog made from it.
const ui::DialogTemplate& RenderColorTemplate() {
  static const ui::DialogTemplate kTemplate{
      kRenderColorDialog,
      "カラー設定",
      {
          {ControlKind::GroupBegin, -1, "カラー数", "", 0, 0, 0, 0},
          {ControlKind::Radio, rc::k24Bit, "&24Bitカラー", "", 0, 0, 0, 0},
          {ControlKind::Radio, rc::k8Bit, "&8Bitカラー", "", 0, 0, 0, 0},
          {ControlKind::GroupEnd, -1, "", "", 0, 0, 0, 0},
          {ControlKind::GroupBegin, -1, "パレット", "", 0, 0, 0, 0},
          {ControlKind::Radio, rc::kHalftone, "ハーフトンパレット(&H)", "", 0, 0, 0, 0},
          {ControlKind::Radio, rc::kOctree, "オクツリーパレット(&O)", "", 0, 0, 0, 0},
          {ControlKind::GroupEnd, -1, "", "", 0, 0, 0, 0},
          {ControlKind::Button, 1, "OK", "", ui::kControlDefault, 0, 0, 0},
          {ControlKind::Button, 2, "ｷｬﾝｾﾙ", "", 0, 0, 0, 0},
      }};
  return kTemplate;
}

const ui::DialogTemplate& SelectDocumentTemplate() {
  static const ui::DialogTemplate kTemplate{
      kSelectDocumentDialog,
      "ドキュメントの選択",
      {
          {ControlKind::ListBox, kSelectDocumentList, "", "開いている図面", 0, 32, 8, 0},
          {ControlKind::Button, 1, "OK", "", ui::kControlDefault, 0, 0, 0},
          {ControlKind::Button, 2, "ｷｬﾝｾﾙ", "", 0, 0, 0, 0},
      }};
  return kTemplate;
}

const ui::DialogTemplate& RenderErrorLogTemplate() {
  static const ui::DialogTemplate kTemplate{
      kRenderErrorLogDialog,
      "レンダリングエラーログ",
      {
          {ControlKind::MultiEdit, kErrorLogText, "", "見つからないファイルなど",
           ui::kControlReadOnly, 60, 12, 0},
          {ControlKind::Button, 1, "続行(&C)", "", ui::kControlDefault, 0, 0, 0},
          {ControlKind::Button, 2, "ｷｬﾝｾﾙ", "", 0, 0, 0, 0},
      }};
  return kTemplate;
}

CRenderColorDlg::CRenderColorDlg() : ui::CCommandDialog(RenderColorTemplate()) {}

void CRenderColorDlg::OnInitDialog() {
  // A palette other than 0 or 1 checks neither radio, and StoreChoices then leaves the member as
  // it was.
  if (palette == 0 || palette == 1) {
    SetChecked(rc::kHalftone, palette == 0);
    SetChecked(rc::kOctree, palette == 1);
  }
  if (bit_count == 8 || bit_count == 24) {
    SetChecked(rc::k8Bit, bit_count == 8);
    SetChecked(rc::k24Bit, bit_count == 24);
    // With bit_count 24 both palette radios are disabled, though the one matching `palette` stays
    // checked.
    SetEnabled(rc::kHalftone, bit_count == 8);
    SetEnabled(rc::kOctree, bit_count == 8);
  }
}

void CRenderColorDlg::OnControlChanged(int id) {
  // The partner is unchecked by hand. Testing Checked(id) makes a notice for a radio being cleared
  // do nothing, so the two cannot undo each other.
  if ((id == rc::kHalftone || id == rc::kOctree) && Checked(id))
    SetChecked(id == rc::kHalftone ? rc::kOctree : rc::kHalftone, false);
  if ((id == rc::k24Bit || id == rc::k8Bit) && Checked(id)) {
    SetChecked(id == rc::k24Bit ? rc::k8Bit : rc::k24Bit, false);
    SetEnabled(rc::kHalftone, id == rc::k8Bit);
    SetEnabled(rc::kOctree, id == rc::k8Bit);
  }
}

void CRenderColorDlg::StoreChoices() {
  // A disabled palette radio still counts: 24 bits with octree checked gives bit_count 24 and
  // palette 1.
  if (Checked(rc::k24Bit)) bit_count = 24;
  if (Checked(rc::k8Bit)) bit_count = 8;
  if (Checked(rc::kHalftone)) palette = 0;
  if (Checked(rc::kOctree)) palette = 1;
}

void CRenderColorDlg::OnOK() {
  // Stored first, so the members are current when the base handler runs.
  StoreChoices();
  ui::CCommandDialog::OnOK();
}

void CRenderColorDlg::OnCancel() {
  StoreChoices();
  ui::CCommandDialog::OnCancel();
}

CSelectDocumentDlg::CSelectDocumentDlg(const fileio::DrawingDocuments& documents)
    : ui::CCommandDialog(SelectDocumentTemplate()), documents_(documents) {}

void CSelectDocumentDlg::OnInitDialog() {
  // The drawings the user has open (not the hidden ones kept for
  // references), sorted by title as a sorted list box keeps them.
  std::vector<std::pair<std::string, document::COrvaneDoc*>> entries;
  for (const auto& drawing : documents_.drawings())
    if (drawing->visible && drawing->doc && drawing->state)
      entries.emplace_back(drawing->state->title, drawing->doc.get());
  // Titles compare byte by byte, so "Zoo" comes before "attic"; drawings with equal titles keep
  // the order of drawings().
  std::stable_sort(entries.begin(), entries.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::string> titles;
  // Emptied because a second opening would otherwise append to the old rows. Row i of the list box
  // must be listed_[i], as OnOK looks the drawing up by row.
  listed_.clear();
  for (auto& [title, doc] : entries) {
    titles.push_back(title);
    listed_.push_back(doc);
  }
  SetItems(kSelectDocumentList, std::move(titles));
}

void CSelectDocumentDlg::OnOK() {
  const int index = Selection(kSelectDocumentList);
  // The pointer is borrowed from documents_; no selection, or an index past the list, gives null.
  selected_ = index >= 0 && index < static_cast<int>(listed_.size()) ? listed_[index] : nullptr;
  ui::CCommandDialog::OnOK();
}

CRenderErrorLogDlg::CRenderErrorLogDlg() : ui::CCommandDialog(RenderErrorLogTemplate()) {}

void CRenderErrorLogDlg::OnInitDialog() {
  SetText(kErrorLogText, log);
  // Button 1 is relabelled and button 2 hidden, which leaves one way to answer.
  if (continue_flag == 0) {
    SetText(1, "OK");
    SetVisible(2, false);
  }
}

}  // namespace render
