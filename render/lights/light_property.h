// LIGHTPROPERTY (33221): the lights of the drawing edited through its light
// objects. The user selects light objects; the modeless dialog "ライトの
// プロパティ" (template 493 "ライトの設定") opens on the light whose number the
// selection carries, with the pages "種類と色" and "スポットと減衰" beside an
// icon list of all 200 lights. OK writes the edited table into the drawing
// (no undo step; the drawing is marked modified when it changed) and gives
// the selected light objects the current number in one undo step. A "図面"
// button closes the dialog for three points whose angle goes into the cone
// angle, and the dialog opens again where it was.
#pragma once

#include <functional>
#include <memory>

#include "command/command.h"
#include "document/render_records.h"
#include "render/library/library_host.h"
#include "render/library/record_lists.h"
#include "render/library/window_place.h"
#include "render/lights/light_library.h"
#include "render/lights/light_pages.h"
#include "render/lights/light_preview.h"
#include "ui/command_dialog.h"

namespace document {
class COrvaneDoc;
}

namespace render::lights {

inline constexpr int kLightPropertyDialog = 493;
enum LightPropertyControl : int {
  kLightTabs = 1111,
  kLightList = 1669,
  kLightLibraryButton = 1676,
  kLightImportButton = 1734,
};
inline constexpr int kLightPreviewWindow = 4096;

class CLightPropertyDlg : public ui::CCommandDialog, public LightPageOwner, public LightLibraryOwner {
 public:
  CLightPropertyDlg();
  ~CLightPropertyDlg() override;
  static const ui::DialogTemplate& Template();

  // The dialog's copy of the drawing's light table (256 lights, 1-200 used).
  LightRecord lights[kLightTableSlots]{};
  int currentLight = 1;
  int pickAngleA = 0, pickAngleB = 0;
  // A pick started in the library window, and what the library reopens
  // with after it: folder, file, light and tab.
  int libraryPickA = 0, libraryPickB = 0;
  bool PickPending() const { return pickAngleA || pickAngleB || libraryPickA || libraryPickB; }
  // The cone angle a finished pick goes into (null: none pending).
  double* PickedAngle();

  CLightPage1& page1() { return *page1_; }
  CLightPage2& page2() { return *page2_; }
  library::LightListModel& list() { return list_; }
  LightPreview& preview() { return preview_; }
  int current_tab() const { return current_tab_; }
  // The list item the user chose (a click): its light becomes current.
  void ChooseItem(int item);
  int selected_item() const { return selected_item_; }

  // Set by the widgets: repaint the preview; select and show a list item;
  // draw an item again.
  std::function<void()> repaint_preview;
  std::function<void(int item)> show_item, redraw_item;
  // "x", "y", "cx", "cy" of "LightProperty": the window opens at the cursor
  // with the saved size.
  library::DialogWindowPlace window_place;

  ui::DialogModel* TabPageModel(int tab_id, int index) override;
  void DestroyWindow() override;

  // LightPageOwner
  LightRecord* EditedLight() override;
  bool Numbered() const override { return true; }
  int CurrentNumber() const override { return currentLight; }
  void SetCurrentNumber(int number) override { currentLight = number; }
  void UpdatePreview(bool repaint) override;
  void RequestPick(int angle) override;
  void LightLabelChanged() override;
  void LightIconChanged() override;
  void ScrollListToCurrent() override;

  // "ﾗｲﾌﾞﾗﾘ(&B).." (1676): the light library beside the dialog (mode 1).
  void OpenLibrary();
  CLightLibraryDlg* library() { return library_host_.library(); }
  library::LibraryHost<CLightLibraryDlg, LightRecord>& library_host() { return library_host_; }
  // LightLibraryOwner: the library's light onto the chosen list item, and
  // the library's closing (carrying a pending pick over).
  void ApplyLibraryText(const std::string& text) override;
  void CloseLibrary() override;
 protected:
  void OnInitDialog() override;
  void OnOK() override;
  void OnControlChanged(int id) override;
  void OnCommand(int id) override;

 private:
  void ShowTab();
  // "ｲﾝﾎﾟｰﾄ(&I)...": the import dialog on a copy of the table; OK takes it.
  void ImportLights();
  void CloseLibraryWindow(bool press_ok_for_pick);
  library::LibraryHost<CLightLibraryDlg, LightRecord> library_host_;
  std::unique_ptr<CLightPage1> page1_;
  std::unique_ptr<CLightPage2> page2_;
  library::LightListModel list_;
  LightPreview preview_;
  int current_tab_ = 0;
  int selected_item_ = 0;
};

// The drawing's lights 0 to `last` into `lights`.
void CopyLightRecords(const document::COrvaneDoc& doc, LightRecord* lights, int last);
// Lights 0 to `last` into the drawing's table; first every light object on
// a visible layer whose number is one of them (1..200) is drawn again with
// the kind its light has in `lights`. True when the table changed.
bool WriteLightRecords(document::COrvaneDoc& doc, const LightRecord* lights, int last);
// What LIGHTPROPERTY and LIGHTSET share: the drawing's table into the
// dialog, and the dialog's table back with the light symbols redrawn.
void CopyLightTableToDialog(const document::COrvaneDoc& doc, CLightPropertyDlg& dialog);
// Every light object on a visible layer is drawn again with the kind its
// light has in the dialog (numbers outside 1..200 are left alone); then
// the dialog's table replaces the drawing's, which is marked modified when
// it changed.
void WriteLightTable(document::COrvaneDoc& doc, const CLightPropertyDlg& dialog);
// The end of a cone-angle pick: the angle of three points (0..180) into the
// pending field; the dialog is asked for again whatever the result.
void FinishAnglePick(command::CCommand& command, CLightPropertyDlg& dialog, int result);

class CLightProperty : public command::CCommand {
 public:
  static constexpr int kCommandId = 33221;
  static constexpr int kMessageNoLight = 48392, kMessageUndoLost = 51300, kTitle = 48399;

  CLightProperty();
  ~CLightProperty() override;
  const char* GetRuntimeClass() const override { return "CLightProperty"; }
  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  int End() override;
  int ShowOptionDialog() override;
  int OptionDialogClosed(int result) override;
  void OnInputDone(int result, command::CommandView* view) override;
  int OnSelectionDone(int result, command::CommandView* view) override;

  CLightPropertyDlg& dialog() { return *dialog_; }
  // The number the selection carries (see the walk); true when found.
  bool FindSelectedLight(const document::COrvaneDoc& doc);
  void ApplyLightNumber();

 private:
  void ClearSelection(document::COrvaneDoc* doc);
  void AfterDialog();
  std::unique_ptr<CLightPropertyDlg> dialog_;
  command::CommandView* view_ = nullptr;
  document::COrvaneDoc* doc_ = nullptr;
};

// General "KeepSel" and "HighLight" of the application's settings.
bool KeepSelectionOn();
bool HighLightOn();
// The layer of a primitive is hidden.
bool OnHiddenLayer(const document::COrvaneDoc& doc, int index);

}  // namespace render::lights
