/*
 * Lets the user store the current view into a slot of the drawing or bring one back. Each opening
 * copies the stored views into the dialog, which works on that copy and writes the whole set back
 * through the view's settings interface on OK. Storing leaves the dialog open for more slots,
 * while a recall that meets no damaged record passes on to the base OnOK. The command owns the
 * dialog, hands it the view and document before each opening, and ends once the dialog has closed.
 */
#include "commands/navigation/view_store_command.h"

#include "document/orvane_doc.h"
#include "platform/user_services.h"
#include "view/navigation/navigation_target.h"
#include "view/navigation/stored_view_thumbnail.h"
#include "view/navigation/view_settings_target.h"

namespace view::navigation {

namespace {

const ui::DialogTemplate& ViewStoreTemplate() {
  // Built on the first call and kept until the program ends, so the reference given to the dialog
  // base stays valid.
  static const ui::DialogTemplate kTemplate = [] {
    using ui::ControlKind;
    ui::DialogTemplate t;
    t.id = CViewStoreDlg::kTemplateId;
    t.caption = "表示範囲登録";
    t.controls.push_back({ControlKind::Radio, CViewStoreDlg::kStore, "登録(&S)"});
    t.controls.push_back(
        {ControlKind::Radio, CViewStoreDlg::kRecall, "呼出(&L)", "", ui::kControlSameRow});
    t.controls.push_back({ControlKind::Picture, CViewStoreDlg::kThumbnail, "",
                          "the drawing and the stored views", ui::kControlOwnerDrawn, 30, 10});
    // Button ids run on from kFirstSlotButton: i = 8 gives 1198, labelled 9. The next id, 1199, is
    // already kStore, so a tenth slot would need new ids.
    for (int i = 0; i < kStoredViewSlots; ++i) {
      t.controls.push_back({ControlKind::Picture, CViewStoreDlg::kFirstSlotButton + i,
                            std::to_string(i + 1), "stored view " + std::to_string(i + 1),
                            ui::kControlOwnerDrawn | (i > 0 ? ui::kControlSameRow : 0u), 3, 1});
    }
    t.controls.push_back({ControlKind::Button, 1, "OK", "", ui::kControlDefault});
    t.controls.push_back({ControlKind::Button, 2, "ｷｬﾝｾﾙ"});
    return t;
  }();
  return kTemplate;
}

}  // namespace

CViewStoreDlg::CViewStoreDlg() : ui::CCommandDialog(ViewStoreTemplate()) {
  place_at_cursor = 0;  // top-left corner at the cursor
}

// Null when there is no view or when the view does not offer the settings interface; callers must
// test the result.
ViewSettingsTarget* CViewStoreDlg::Settings() const {
  return dynamic_cast<ViewSettingsTarget*>(view);
}

void CViewStoreDlg::OnInitDialog() {
  // Without a settings interface the dialog keeps the views it already holds.
  if (ViewSettingsTarget* s = Settings()) views = s->LoadStoredViews();
  selected = InitialSlot(views, selected);
  for (int i = 0; i < kStoredViewSlots; ++i) SetChecked(kFirstSlotButton + i, i == selected);
  SetChecked(kStore, mode == 0);
  SetChecked(kRecall, mode != 0);
  ThumbnailChanged();
}

// The picture control's position serves as a change counter, read back through
// thumbnail_revision().
void CViewStoreDlg::ThumbnailChanged() { SetPosition(kThumbnail, Control(kThumbnail).position + 1); }

void CViewStoreDlg::SelectSlot(int slot) {
  if (slot < 0 || slot >= kStoredViewSlots) return;
  // Clearing before setting matters when the same slot is picked again: the button still ends up
  // checked.
  SetChecked(kFirstSlotButton + selected, false);
  selected = slot;
  SetChecked(kFirstSlotButton + selected, true);
  ThumbnailChanged();
}

void CViewStoreDlg::SetThumbnailSize(int width, int height) {
  thumb_width_ = width;
  thumb_height_ = height;
}

ViewTransform CViewStoreDlg::ThumbnailView() const {
  ViewTransform base = view ? view->Transform() : ViewTransform{};
  double box[4] = {0, 0, 0, 0};
  // Entry 2 of the extents is skipped because the box is flat. Without a document the box stays
  // all zeros.
  if (document) {
    const double* e = document->extents();
    box[0] = e[0];
    box[1] = e[1];
    box[2] = e[3];
    box[3] = e[4];
  }
  return ThumbnailTransform(base, box, thumb_width_, thumb_height_);
}

void CViewStoreDlg::ClickThumbnail(int x, int y) {
  // A negative slot means the click hit no stored view, and the selection stays.
  const int slot = SlotAtPixel(views, selected, ThumbnailView(), x, y);
  if (slot >= 0) SelectSlot(slot);
}

void CViewStoreDlg::OnCommand(int id) {
  if (id >= kFirstSlotButton && id < kFirstSlotButton + kStoredViewSlots) {
    SelectSlot(id - kFirstSlotButton);
  }
}

void CViewStoreDlg::OnOK() {
  // Remembered in the dialog, so the next opening starts with the same choice.
  mode = Checked(kRecall) ? 1 : 0;
  if (mode == 1) {
    Recall();
  } else {
    Store();
  }
}

void CViewStoreDlg::Store() {
  if (!view) return;
  StoreView(view->Transform(), selected, &views);
  if (ViewSettingsTarget* s = Settings()) s->SaveStoredViews(views);
  // The stored views are saved with the drawing: without the mark they
  // would be lost on closing without a question.
  if (document) document->SetModifiedFlag();
  ThumbnailChanged();
}

void CViewStoreDlg::Recall() {
  ViewSettingsTarget* s = Settings();
  if (s) s->SaveStoredViews(views);
  // An empty slot leaves the view as it is, and the dialog still goes on to the base OnOK.
  if (view && SlotInUse(views[selected])) {
    const Box3 extent = s ? s->DrawingExtent() : Box3{0, 0, 0, 0, 0, 0};
    if (RecallView(views, selected, extent, &view->Transform()) == RecallResult::kDamaged) {
      // A damaged record changes nothing; the dialog stays for another slot.
      platform::ErrorBeep();
      return;
    }
    view->InvalidateView();
    view->PushViewHistory();
  }
  if (document) document->SetModifiedFlag();
  ui::CCommandDialog::OnOK();
}

// ----- Command

CViewStore::CViewStore() = default;
CViewStore::~CViewStore() = default;

int CViewStore::Start(command::CommandView* view, document::COrvaneDoc* document, int mode) {
  CCommand::Start(view, document, mode);
  target_ = view;
  // Made once for each command object, which is what carries mode and selected from one opening to
  // the next.
  if (!dialog_) dialog_ = std::make_unique<CViewStoreDlg>();
  RequestOptionDialog();
  return 0;
}

int CViewStore::ShowOptionDialog() {
  // Both must be set before Create, because OnInitDialog loads the stored views through them.
  dialog_->view = NavigationOf(target_);
  dialog_->document = document();
  if (!dialog_->Create(this)) return 0;
  dialog_->ShowWindow(true);
  return 0;
}

int CViewStore::OptionDialogClosed(int result) {
  End();
  return 0;
}

}  // namespace view::navigation
