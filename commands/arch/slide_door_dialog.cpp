/*
 * Builds the option dialog for sliding doors, with a size page of its own and the shared attribute
 * page. Settings travel as whole SlideDoorSettings copies: the dialog hands its values to the size
 * page, the page exchanges them with its controls, and SaveValues leaves the result there for
 * CopyFromSizePage to bring back. The chosen kind decides whether the pitch row can be used and
 * how it is labelled. The kind pictures are drawn in code and must be registered before the page
 * is constructed.
 */
#include "commands/arch/slide_door_dialog.h"

#include <cmath>

#include "commands/draw/option_dialog.h"
#include "platform/messages.h"
#include "ui/spin.h"

namespace commands::arch {

namespace {

using ui::ControlDecl;
using ui::ControlKind;
using P = CSlideDoorSizePage;
constexpr unsigned kRow = ui::kControlSameRow;

// Indexed by kind, so the order must match the SlideDoorSettings Type values and
// kSlideDoorBitmaps.
constexpr const char* kKindNames[P::kFigures] = {"外付け片引き", "引き違い2枚", "3本溝3枚",
                                                 "中央内側3枚",  "4枚(2組)",   "開口"};

// A 0 stands for a button the row does not have. Opening width and centre scale have no sign
// button because ExchangeData drops their sign anyway.
constexpr draw::FieldButtons kFieldButtons[] = {
    {P::kDoor, 0, 0, 0, 0, P::kDoorEval},
    {P::kPitch, 0, 0, P::kPitchZero, P::kPitchSign, P::kPitchEval},
    {P::kOffset, 0, 0, P::kOffsetZero, P::kOffsetSign, P::kOffsetEval},
    {P::kCentreScale, 0, 0, 0, 0, P::kCentreEval}};

// Typing a value ticks the check box that switches it on.
constexpr annotation::TickRule kTicks[] = {{P::kOffset, P::kOffsetCheck},
                                           {P::kCentreScale, P::kCentreCheck}};

// What the opening greys out: the pitch row.
constexpr int kPitchControls[] = {P::kPitchLabel, P::kPitchZero, P::kPitchSign, P::kPitch,
                                  P::kPitchEval, P::kPitchPick};

void RegisterSlideDoorPictures() {
  // The bare opening is the door's picture.
  RegisterDoorPictures();
  // Stops before the bare opening, whose picture comes from the door's set; the lambda copies
  // kind, so each picture keeps its own number.
  for (int kind = 0; kind < kSlideOpening; ++kind)
    ui::RegisterPicture(kSlideDoorBitmaps[kind], [kind] { return SlideDoorPicture(kind); });
}

}  // namespace

ui::Picture SlideDoorPicture(int kind) {
  if (kind == kSlideOpening) return DoorPicture(kOpeningOnly);
  // A wall seen from above (faces at rows 8 and 16) opened between the
  // jambs at columns 8 and 24, with the kind's panels in it.
  ui::Picture p(32, 24, ui::kSilver);
  const ui::Rgb ink = ui::kBlack, panel = ui::MakeRgb(0, 0, 0x80);
  p.Line(0, 8, 8, 8, ink);
  p.Line(0, 16, 8, 16, ink);
  p.Line(24, 8, 31, 8, ink);
  p.Line(24, 16, 31, 16, ink);
  p.Line(8, 8, 8, 16, ink);
  p.Line(24, 8, 24, 16, ink);
  // A panel is two pixel rows thick, y and y + 1, so a bar at row 13 ends at row 14, still clear
  // of the wall face at row 16.
  auto bar = [&](int x0, int x1, int y) {
    p.Line(x0, y, x1, y, panel);
    p.Line(x0, y + 1, x1, y + 1, panel);
  };
  switch (kind) {
    case kSlideOutside:
      // Rows 4 and 5 lie outside the face at row 8; the dotted trace runs on from the panel's end
      // to the picture's right edge.
      bar(8, 24, 4);
      p.DottedLine(24, 4, 31, 4, ink);
      break;
    case kSlideTwo:
      // Neighbouring panels share columns, here 15 to 17, to show the overlap on two tracks.
      bar(8, 17, 10);
      bar(15, 24, 13);
      break;
    case kSlideThreeTracks:
      bar(8, 14, 9);
      bar(13, 19, 11);
      bar(18, 24, 13);
      break;
    case kSlideThreeMiddleInside:
      bar(8, 14, 10);
      bar(13, 19, 13);
      bar(18, 24, 10);
      break;
    case kSlideFour:
      bar(8, 13, 10);
      // The inner pair shares one track and meets at column 16, while each outer panel overlaps
      // its neighbour by columns 12 to 13 or 19 to 20.
      bar(12, 16, 13);
      bar(16, 20, 13);
      bar(19, 24, 10);
      break;
    default:
      break;
  }
  return p;
}

// Checks run in a fixed order and the first failure wins. Writing them as !(x > 0) also rejects
// NaN. Pitch may be zero or negative, since the geometry takes its absolute value for the overlap.
// Offset, centre scale and group number count only while their flag is on, so a centre scale of 0
// passes with centre lines off.
int ValidateSlideDoorSettings(const SlideDoorSettings& s) {
  if (!(s.Door > 0 && std::isfinite(s.Door))) return 43404;
  if (!std::isfinite(s.Pitch)) return 43405;
  if (s.OffsetFlag && !std::isfinite(s.Offset)) return 43406;
  if (s.CenterFlag && !(s.Center > 0 && std::isfinite(s.Center))) return 43407;
  if (s.Group && !(s.GroupNo >= 0 && s.GroupNo <= draw::kMaxGroup)) return 43408;
  return 0;
}

// ----- Size page

const ui::DialogTemplate& CSlideDoorSizePage::Template() {
  static const ui::DialogTemplate kTemplate = [] {
    ui::DialogTemplate t;
    t.id = kTemplateId;
    t.caption = "ｻｲｽﾞ";
    std::vector<ControlDecl>& c = t.controls;
    AddKindRows(&c, "戸の種別", kKindNames, "戸当り側(&S)");
    c.push_back({ControlKind::GroupBegin, -1, "戸の寸法"});
    c.push_back({ControlKind::Label, -1, "開口幅(&W)"});
    c.push_back({ControlKind::SpinEdit, kDoor, "", "width of the opening", kRow, 10});
    c.push_back({ControlKind::Button, kDoorEval, "A", "evaluate the expression", kRow});
    c.push_back({ControlKind::Button, kDoorPick, "図面", "take it from the drawing", kRow});
    // This is only the starting text; KindChosen replaces it to suit the kind.
    c.push_back({ControlKind::Label, kPitchLabel, std::string(platform::MessageText(kWallGapText))});
    c.push_back({ControlKind::SpinEdit, kPitch, "", "gap between the panels", kRow, 10});
    c.push_back({ControlKind::Button, kPitchZero, "0", "set the value to 0", kRow});
    c.push_back({ControlKind::Button, kPitchSign, "+-", "change the sign", kRow});
    c.push_back({ControlKind::Button, kPitchEval, "A", "evaluate the expression", kRow});
    c.push_back({ControlKind::Button, kPitchPick, "図面", "take it from the drawing", kRow});
    AddOffsetGroupCentreRows(&c, kOffsetEval, kCentreEval);
    c.push_back({ControlKind::CheckBox, kClose, "包絡処理(&T)"});
    c.push_back({ControlKind::CheckBox, kSill, "敷居線(&H)", "", kRow});
    return t;
  }();
  return kTemplate;
}

namespace {
// The pictures are known before the page loads them.
const ui::DialogTemplate& RegisteredPageTemplate() {
  RegisterSlideDoorPictures();
  return CSlideDoorSizePage::Template();
}
}  // namespace

// The template argument is evaluated before the base constructor runs, which is what gets the
// pictures registered in time.
CSlideDoorSizePage::CSlideDoorSizePage()
    : WallOpeningSizePage(RegisteredPageTemplate(), kSlideDoorBitmaps) {}

void CSlideDoorSizePage::OnInitDialog() {
  // Stays false until the fields and the kind are loaded, so that filling the controls can be told
  // apart from the user's typing.
  filled_ = false;
  const draw::RealField fields[] = {{kDoor, values.IncrementD, draw::kLengthTemplates},
                                    {kPitch, values.IncrementPI, draw::kLengthTemplates},
                                    {kOffset, values.IncrementOF, draw::kLengthTemplates},
                                    {kCentreScale, values.IncrementCE, draw::kRateTemplates}};
  draw::SetUpRealFields(*this, fields);
  // Only the two sizes are bounded below at 0; pitch and offset may go negative.
  for (int id : {kDoor, kCentreScale}) Spin(id).minimum = 0;
  SetUpGroupField(values.IncrementG);
  UpdateData(false);
  SelectKind(values.Type);
  filled_ = true;
}

bool CSlideDoorSizePage::ExchangeData(bool save) {
  SlideDoorSettings& v = values;
  if (!ExchangeShared(save, &v, &v.Type)) return false;
  if (!ExchangeDouble(save, kDoor, &v.Door)) return false;
  if (!ExchangeDouble(save, kPitch, &v.Pitch)) return false;
  // A typed -900 is stored as 900, but 0 stays 0 and is left to ValidateSlideDoorSettings. Pitch
  // keeps its sign, which decides the side the next panel's track lies on.
  if (save) {
    // The opening width and the centre-line scale are sizes.
    v.Door = std::fabs(v.Door);
    v.Center = std::fabs(v.Center);
  }
  return true;
}

// The spin steps are kept even when the exchange fails; only the returned flag reports the
// failure.
bool CSlideDoorSizePage::SaveValues() {
  const bool ok = UpdateData(true);
  values.IncrementD = Spin(kDoor).real_step;
  values.IncrementPI = Spin(kPitch).real_step;
  values.IncrementOF = Spin(kOffset).real_step;
  values.IncrementCE = Spin(kCentreScale).real_step;
  values.IncrementG = Spin(kGroupNo).int_step;
  return ok;
}

// The bare opening has no panels, so its pitch row is disabled. For the outside panel the pitch is
// added to half the wall thickness, making it a gap to the wall: with a 120 wall and pitch 40 the
// panel lies 100 from the wall's middle line. The other kinds use it between tracks.
void CSlideDoorSizePage::KindChosen() {
  const int type = kind();
  for (int id : kPitchControls) SetEnabled(id, type != kSlideOpening);
  SetText(kPitchLabel, platform::MessageText(type == kSlideOutside ? kWallGapText : kPanelGapText));
}

void CSlideDoorSizePage::OnCommand(int id) {
  // Shared and field buttons are used up here, so just the two drawing picks remain below.
  if (PressSharedButton(id) || draw::PressFieldButton(*this, id, kFieldButtons)) return;
  if (id == kDoorPick) Request(&DoorRequests::Opening);
  if (id == kPitchPick) Request(&DoorRequests::Pitch);
}

void CSlideDoorSizePage::OnControlChanged(int id) { TickOnEdit(id, kTicks); }

// ----- The dialog

const ui::DialogTemplate& CSlideDoorDlg::Template() {
  static const ui::DialogTemplate kTemplate = WallOpeningDialogTemplate(kTemplateId, "引き違い戸");
  return kTemplate;
}

CSlideDoorDlg::CSlideDoorDlg()
    : CWallOpeningDlg(Template(), annotation::TabbedOptionLayout{
                                      {43390, 43392},
                                      {CSlideDoorSizePage::kTemplateId,
                                       CDoorAttribPage::kSlideTemplateId},
                                      "SlideDoor"}) {}

std::unique_ptr<annotation::OptionPage> CSlideDoorDlg::MakeSizePage() {
  return std::make_unique<CSlideDoorSizePage>();
}

void CSlideDoorDlg::CopyToSizePage(annotation::OptionPage& page) {
  static_cast<CSlideDoorSizePage&>(page).values = values;
}

void CSlideDoorDlg::CopyFromSizePage(const annotation::OptionPage& page) {
  // Replaces the complete settings, including the parts the page does not show, so anything
  // written to the dialog's values after CopyToSizePage is overwritten.
  values = static_cast<const CSlideDoorSizePage&>(page).values;
}

}  // namespace commands::arch
