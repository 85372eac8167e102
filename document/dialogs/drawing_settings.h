// The four-page sheet of the drawing settings command (PROPERTYD): paper
// and scale, origin and paper frame, status and comment, user-defined
// properties. The sheet edits working values; OK and "更新(&U)" write them
// into the drawing, and the command runs the origin pick and the two-point
// move of the paper frame between two showings of the sheet.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "document/dialogs/property_page.h"
#include "ui/command_dialog.h"
#include "ui/page_switcher.h"

namespace document {

// The settings a drawing keeps beside its records (with its file).
struct DrawingFileSettings {
  std::string comment;  // CP932, at most 255 bytes
  int frame_color = 0;
  int frame_shown = 1;
  std::string path;  // UTF-8; empty while the drawing has no file
};

// What the command needs of the application, which implements it; tests
// install a fake.
class DrawingSettingsHost : public PropertyImportSource {
 public:
  virtual DrawingFileSettings FileSettings(const COrvaneDoc& doc) = 0;
  // Stores comment, frame colour and frame switch (the path is not changed).
  virtual void SetFileSettings(COrvaneDoc& doc, const DrawingFileSettings& settings) = 0;
  // The application's choice of drawing the paper frame in the drawing's own
  // colour (1) or in its own.
  virtual int UseDrawingFrameColor() = 0;
  virtual void SetUseDrawingFrameColor(int use) = 0;
  // The colour dialog on `current` with the application's sixteen custom
  // colours, which it takes back; false when cancelled.
  virtual bool ChooseColor(int current, int* chosen) = 0;
  // Both go to the application's repaint of the main frame and its views
  // unless the host does more.
  virtual void UpdateAllViews(COrvaneDoc& doc);
  virtual void RepaintMainFrame();
  virtual void DrawOriginMark(COrvaneDoc& doc, bool on) {}
  virtual void DrawPaperFrame(COrvaneDoc& doc) {}
};

// The host the command uses; null restores the built-in one, which keeps
// the file settings in memory and shows no file dialog.
void SetDrawingSettingsHost(DrawingSettingsHost* host);
DrawingSettingsHost& GetDrawingSettingsHost();

// The sheet's working values.
struct DrawingSettingsValues {
  double drawing_scale = 1.0;
  int paper_size_index = 0;
  int orientation = 0;
  double paper_width = 0, paper_height = 0;
  double paper_origin_x = 0, paper_origin_y = 0;
  double paper_lower_edge = 0;  // paper origin y - height / scale
  double annotation_ratio = 1.0;
  double annotation_factor = 1.0;
  double length_unit_factor = 1.0;  // the drawing's, to derive the factor
  int frame_color = 0;
  int frame_shown = 1;
  int use_drawing_frame_color = 0;
  double origin_x = 0, origin_y = 0;
  int origin_mark = 0;
  std::string comment;  // UTF-8
};

DrawingSettingsValues ReadDrawingSettings(const COrvaneDoc& doc, DrawingSettingsHost& host);
// Writes the values into the drawing and the application, rebuilds the
// paper frame, updates the views and marks the drawing modified. The
// comment keeps at most 255 bytes, never splitting a character.
void ApplyDrawingSettings(COrvaneDoc& doc, DrawingSettingsHost& host,
                          const DrawingSettingsValues& values);

// What the status page shows (UTF-8).
struct DrawingStatusTexts {
  std::string live, saved, undo, capacity;
  std::string created, modified, size, file_name, folder;
};
// Compacts the drawing and collects its figures and its file's facts.
DrawingStatusTexts CollectDrawingStatus(COrvaneDoc& doc, const std::string& path);

// Control ids of the sheet and its pages.
enum DrawingSettingsControl : int {
  kDrawingSettingsSheet = 30791,
  kPaperPage = 30792,
  kOriginFramePage = 30793,
  kStatusPage = 30794,
  kSheetTabs = 1301,
  kSheetUpdate = 3,
  // Page 1.
  kSheetOriginX = 1088,
  kSheetOriginY = 1089,
  kSheetPickOrigin = 1090,
  kSheetResetOrigin = 1091,
  kSheetShowOrigin = 1092,
  kSheetShowFrame = 1490,
  kSheetFrameColor = 1491,
  kSheetMoveFrame = 1492,
  kSheetUseDrawingColor = 1514,
  // Page 2.
  kStatusLive = 1503,
  kStatusSaved = 1512,
  kStatusUndo = 1513,
  kStatusCapacity = 1514,
  kStatusCreated = 1515,
  kStatusModified = 1516,
  kStatusSize = 1517,
  kStatusFileName = 1518,
  kStatusFolder = 1519,
  kStatusComment = 1470,
  // Page 0.
  kPaperOrientationIcon = 165,
};

// The templates of the sheet and its first three pages.
const std::vector<const ui::DialogTemplate*>& DrawingSettingsTemplates();

// The scale and paper controls of the sheet's paper page, which the
// scale-and-paper dialog shows as they are: the two scales, then the group
// "レイアウトの設定" with the paper, its size and its orientation picture.
const std::vector<ui::ControlDecl>& PaperControls();
// The orientation picture of a paper (landscape or portrait) as the text
// of control kPaperOrientationIcon gives it; its pictures are registered
// with the picture library.
inline constexpr int kLandscapePicture = 134, kPortraitPicture = 133;
void RegisterPaperOrientationPictures();
// The paper controls' start: the orientation buttons and the picture for a
// table size only, the picture of the orientation.
void ShowPaperOrientation(ui::DialogModel& dialog, int paper_size_index, int orientation);

// The rules of the paper controls shared with the scale-and-paper dialog:
// a table size sets width and height by orientation, typing a size selects
// the free size, the drawing scale is copied into the annotation scale.
// The rule sets texts that notify the dialog again: callers ignore those
// notifications while it runs.
void ApplyPaperControlRule(ui::DialogModel& dialog, int changed_id);

class DrawingSettingsSheet : public ui::CCommandDialog, public ui::PagedDialog {
 public:
  class Page;
  DrawingSettingsSheet(DrawingSettingsValues* values, PropertySetItemArray* properties,
                       std::string* property_list_text);
  ~DrawingSettingsSheet() override;

  // Set by the command before the sheet is shown.
  int paper_origin_upper_left = 0;  // "PropertyDrawing"/"bPaperOrgUL"
  DrawingStatusTexts status;
  std::vector<std::string> offered_names;  // CP932
  DrawingSettingsHost* host = nullptr;
  // Runs the apply logic for "更新(&U)".
  std::function<void()> on_update;

  // Set by "図面(&Z)" and "用紙枠の移動(&M)", which close the sheet with OK.
  bool pick_origin = false;
  bool move_paper = false;

  ui::DialogModel& page(int index);
  PropertyListPage& property_page() { return *property_page_; }
  int current_page() const { return pages_.current(); }
  ui::PageSwitcher& page_switcher() override { return pages_; }
  ui::DialogModel* PageModel(int index) override {
    return index >= 0 && index < 4 ? &page(index) : nullptr;
  }
  // Reads the page on show into the working values; false (with the beep,
  // the page staying on show) when a denominator is not a positive number.
  bool LeavePage();

 protected:
  void OnInitDialog() override;
  bool ExchangeData(bool save) override;
  void OnCommand(int id) override;
  void OnControlChanged(int id) override;
  void OnOK() override;
  void OnCancel() override;

 private:
  void EnterPage(int index);
  void StorePage();

  DrawingSettingsValues* values_;
  PropertySetItemArray* properties_;
  std::string* list_text_;
  std::unique_ptr<Page> paper_page_, origin_page_, status_page_;
  std::unique_ptr<PropertyListPage> property_page_;
  ui::PageSwitcher pages_{*this, kSheetTabs};
};

}  // namespace document
