// Dialog 30898 "ドア": the options of DOOR on the tabbed option dialog,
// page 30899 "ｻｲｽﾞ" (kind, reference, widths, offset, group, centre line,
// opening angle, envelope, sills, closed door) and page 30900 "属性" (the
// attributes of the four groups: leaves, swing arcs, sills, centre line).
// Values are checked on OK; a "図面" or "図形から" button closes the
// dialog at once to have a value taken from the drawing.
#pragma once

#include <memory>
#include <span>
#include <vector>

#include "commands/annotation/option_page_kit.h"
#include "commands/annotation/tabbed_option_dialog.h"
#include "commands/arch/door_geometry.h"
#include "commands/draw/option_dialog.h"
#include "ui/picture.h"
#include "ui/picture_button.h"

namespace commands::arch {

// Which value a pick button asked to take from the drawing.
enum class DoorPick {
  kNone,
  kDoor1,
  kDoor2,
  kOpening,  // the opening width of a sliding door
  kPitch,
  kOffset,
  kGroup,
  kAngle,
  kAttribA,
  kAttribB,
  kAttribC,
  kAttribD,
};

// The message of the first value the command cannot use, or 0.
int ValidateDoorSettings(const DoorSettings& s);

// Bitmap ids of the five door kinds, and their pictures: a wall seen from
// above, opened between two jambs, with the kind's leaves.
inline constexpr int kDoorBitmaps[5] = {411, 412, 413, 414, 415};
ui::Picture DoorPicture(int kind);
// Makes the pictures known to the picture buttons (once is enough).
void RegisterDoorPictures();

// The pick flags the pages set.
struct DoorRequests {
  int Door1 = 0, Door2 = 0, Opening = 0, Pitch = 0, Offset = 0, Group = 0, Angle = 0;
  int Attrib[4] = {0, 0, 0, 0};
};

// A page of a door or sliding door dialog: the pick a button asked for.
class WallOpeningPage : public annotation::OptionPage {
 public:
  using annotation::OptionPage::OptionPage;
  DoorRequests requests;
};

// What the size pages of the door and sliding door dialogs share (with
// the same control ids): the kind buttons (pictures, the chosen one held
// down), the reference point, and the offset, group, centre-line,
// envelope and sill rows.
class WallOpeningSizePage : public WallOpeningPage {
 public:
  static constexpr int kKindFirst = 1520;  // kinds 0, 1, ...
  static constexpr int kCentre = 1216, kOtherReference = 126;
  static constexpr int kOffsetCheck = 1203, kOffset = 1207, kOffsetZero = 1260,
                       kOffsetSign = 1264, kOffsetPick = 111;
  static constexpr int kGroupCheck = 1042, kGroupNo = 1043, kGroupFree = 190, kGroupPick = 1005,
                       kGroupCont = 188;
  static constexpr int kCentreCheck = 1204, kCentreScale = 1208;
  static constexpr int kClose = 1024, kSill = 1027;

  static constexpr draw::GroupRowIds kGroupRow{kGroupCheck, kGroupNo, kGroupFree, kGroupPick,
                                               kGroupCont};

  // The kind buttons.
  int figure_button(int kind) const { return kKindFirst + kind; }
  const ui::CPictureButton& figure_picture(int kind) const { return pictures_[kind]; }
  int kind() const { return kind_; }

 protected:
  // `bitmaps`: the pictures of the kinds, in order (registered already).
  WallOpeningSizePage(const ui::DialogTemplate& page_template, std::span<const int> bitmaps);
  // Holds the kind's button down and releases the others, then KindChosen.
  void SelectKind(int kind);
  virtual void KindChosen() {}
  // A button both pages have (a kind, "*", the offset and group picks):
  // true when `id` is one.
  bool PressSharedButton(int id);
  // A pick button: the request is set and the dialog closes to take it.
  void Request(int DoorRequests::*flag);
  // Typing a value ticks the check box that switches it on (`ticks`, and
  // the group row's rules).
  void TickOnEdit(int id, std::span<const annotation::TickRule> ticks);
  // The integer group number field with its step.
  void SetUpGroupField(int step);
  // The template's shared rows: the kind buttons in their group box and
  // the reference radio buttons ("中心(&C)" and `other_reference`) ...
  static void AddKindRows(std::vector<ui::ControlDecl>* c, const char* kinds_caption,
                          std::span<const char* const> kind_names, const char* other_reference);
  // ... and, after the page's size rows, the offset row that closes the
  // size group box, the group row and the centre-line row.
  static void AddOffsetGroupCentreRows(std::vector<ui::ControlDecl>* c, int offset_eval,
                                       int centre_eval);
  // The chosen kind and the shared rows, read (save) or shown; false when
  // a number does not read.
  bool ExchangeShared(bool save, WallOpeningSettings* v, int* type);

  // Set once the page shows its values (edits before that are no user's).
  bool filled_ = false;

 private:
  std::vector<ui::CPictureButton> pictures_;
  int kind_ = 0;
};

class CDoorSizePage : public WallOpeningSizePage {
 public:
  // The whole settings copy, of which the page shows its part.
  DoorSettings values;
  static constexpr int kFigures = 5;

  static constexpr int kTemplateId = 30899;
  static constexpr int kHinge = kOtherReference;
  static constexpr int kDoor1 = 1205, kDoor1Copy = 1261, kDoor1Eval = 1265, kDoor1Pick = 1213;
  static constexpr int kDoor2Check = 1202, kDoor2 = 1206, kDoor2Zero = 1259, kDoor2Copy = 1263,
                       kDoor2Eval = 1266, kDoor2Pick = 1214;
  static constexpr int kOffsetEval = 1267, kCentreEval = 1268;
  static constexpr int kAngleLabel = 1549, kAngle = 1215, kAngleEval = 1548, kAnglePick = 112;
  static constexpr int kLead = 1028;
  static const ui::DialogTemplate& Template();

  CDoorSizePage();
  bool SaveValues() override;
  // Greys out what the kind does not use.
  void UpdateEnables();

 protected:
  void OnInitDialog() override;
  bool ExchangeData(bool save) override;
  void OnCommand(int id) override;
  void OnControlChanged(int id) override;
  void KindChosen() override { UpdateEnables(); }
};

// The attributes of the four groups, shared by the door (template 30900,
// first group "ドア(&A)") and the sliding door (30903, "戸(&A)").
class CDoorAttribPage : public WallOpeningPage {
 public:
  static constexpr int kTemplateId = 30900, kSlideTemplateId = 30903;
  static const ui::DialogTemplate& Template(int id = kTemplateId);
  // The check box, list, pick and boxes of group g (A-D).
  static const annotation::AttributeColumn& Column(int g);

  explicit CDoorAttribPage(int template_id = kTemplateId);
  WallOpeningSettings values;
  bool SaveValues() override;
  // Puts the focus on a box (a value refused on OK).
  void FocusBox(int id) { RequestFocus(id); }

 protected:
  void OnInitDialog() override;
  bool ExchangeData(bool save) override;
  void OnCommand(int id) override;
  void OnControlChanged(int id) override;
  void OnLeaveControl(int id) override;

 private:
  annotation::AttributeColumnValues ColumnValues(int g);
  std::vector<std::unique_ptr<layer::AttributeBoxes>> boxes_;
};

// The frame of those dialogs: the tab control, OK and Cancel.
ui::DialogTemplate WallOpeningDialogTemplate(int id, const char* caption);

// The tabbed dialog of a door kind: its size page (0) and the attribute
// page (1). It hands the pick a button asked for back to the command and
// refuses values the command cannot use.
class CWallOpeningDlg : public annotation::CTabbedOptionDlg {
 public:
  DoorPick pick = DoorPick::kNone;

 protected:
  CWallOpeningDlg(const ui::DialogTemplate& dialog_template, annotation::TabbedOptionLayout layout);
  // The settings copy the attribute page shows.
  virtual WallOpeningSettings& common() = 0;
  virtual const WallOpeningSettings& common() const = 0;
  virtual std::unique_ptr<annotation::OptionPage> MakeSizePage() = 0;
  virtual void CopyToSizePage(annotation::OptionPage& page) = 0;
  virtual void CopyFromSizePage(const annotation::OptionPage& page) = 0;
  // The message of the first size value the command cannot use, or 0.
  virtual int ValidateSizes() const = 0;

  std::unique_ptr<annotation::OptionPage> MakePage(int index) override;
  void CopyToPage(int index, annotation::OptionPage& page) override;
  void CopyFromPage(int index, const annotation::OptionPage& page) override;
  bool TakeRequests() override;
  int Validate() const override;
};

class CDoorDlg : public CWallOpeningDlg {
 public:
  static constexpr int kTemplateId = 30898;
  static const ui::DialogTemplate& Template();

  CDoorDlg();

  // Filled by the command before showing, read back after OK.
  DoorSettings values;

 protected:
  WallOpeningSettings& common() override { return values; }
  const WallOpeningSettings& common() const override { return values; }
  std::unique_ptr<annotation::OptionPage> MakeSizePage() override;
  void CopyToSizePage(annotation::OptionPage& page) override;
  void CopyFromSizePage(const annotation::OptionPage& page) override;
  int ValidateSizes() const override { return ValidateDoorSettings(values); }
};

}  // namespace commands::arch
