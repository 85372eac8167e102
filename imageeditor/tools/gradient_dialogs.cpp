/*
 * Lets the user set the direction or the origin of the gradient fills in two dialogs with a live
 * preview. RunFillStyleOptions copies the stored values and the matched colours into a dialog,
 * whose OnInitDialog clamps them and sets up the controls. Each change of the dial, a slider or an
 * edit updates the dialog's value and asks for a new preview, which ApplyToPreview draws. Only
 * after OK are the values written to the "FloodFill" section, where ReadFloodFillSettings finds
 * them for the next fill.
 */
#include "imageeditor/tools/gradient_dialogs.h"

#include <algorithm>
#include <string>

#include "imageeditor/paint/define_pattern_dialog.h"
#include "imageeditor/tools/fill_style_options.h"
#include "imageeditor/processing/dialogs/parameter_dialogs.h"
#include "imageeditor/qrx_app_state.h"
#include "imageeditor/tools/flood_fill.h"
#include "imageeditor/tools/gradients.h"
#include "imageeditor/tools/style_bar_model.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"
#include "ui/modal_dialog.h"

namespace imageeditor {
namespace {

using K = ui::ControlKind;
constexpr unsigned kRow = ui::kControlSameRow;

// The ids carry meaning: RunFillStyleOptions stores a choice only when the dialog ends with 1, the
// id of OK.
void AddButtons(ui::DialogTemplate& t) {
  t.controls.push_back({K::Button, 1, "OK", "", ui::kControlDefault});
  t.controls.push_back({K::Button, 2, "ｷｬﾝｾﾙ", "", kRow});
  t.controls.push_back({K::Button, kHelpButtonId, "ﾍﾙﾌﾟ(&H)", "", kRow});
}

// The template is built on the first call and kept for the program's life, so the returned
// reference stays valid.
const ui::DialogTemplate& DirectionTemplate() {
  static const ui::DialogTemplate t = [] {
    ui::DialogTemplate d{CGradientDirectionDlg::kTemplate, "ｸﾞﾗﾃﾞｰｼｮﾝの方向", {}};
    d.controls = {{K::Picture, kPreviewBox, "", "ﾌﾟﾚﾋﾞｭｰ", 0, 14, 9},
                  {K::Picture, CGradientDirectionDlg::kDial, "", "方向", kRow, 10, 5},
                  {K::Label, -1, "方向(&D):"},
                  {K::Edit, CGradientDirectionDlg::kDirection, "", "0 - 359", kRow, 5},
                  {K::Label, -1, "度", "", kRow}};
    AddButtons(d);
    return d;
  }();
  return t;
}

const ui::DialogTemplate& OriginTemplate() {
  static const ui::DialogTemplate t = [] {
    using D = CGradientOriginDlg;
    ui::DialogTemplate d{D::kTemplate, "ｸﾞﾗﾃﾞｰｼｮﾝの開始位置", {}};
    d.controls = {{K::Slider, D::kVerticalSlider, "", "垂直方向 (上から)", 0, 4},
                  {K::Picture, kPreviewBox, "", "ﾌﾟﾚﾋﾞｭｰ", kRow, 14, 9},
                  {K::Slider, D::kHorizontalSlider, "", "水平方向", 0, 14},
                  {K::Label, -1, "垂直方向(&V):"},
                  {K::Edit, D::kVerticalEdit, "", "0 - 100", kRow, 4},
                  {K::Label, -1, "%", "", kRow},
                  {K::Label, -1, "水平方向(&R):"},
                  {K::Edit, D::kHorizontalEdit, "", "0 - 100", kRow, 4},
                  {K::Label, -1, "%", "", kRow}};
    AddButtons(d);
    return d;
  }();
  return t;
}

// The text of an edit as the system's atoi reads it (0 for no number).
long AtoI(const std::string& text) {
  long v = 0;
  return LeadingNumber(text, &v) ? v : 0;
}

// The preview's source: a black picture of the box's size.
HDIB BlackSource(int width, int height) {
  HDIB source;
  // A box of size 0 still gives a 1 x 1 picture. The black pixels do not enter the gradient:
  // ApplyToPreview takes only the width and height from the source.
  CreateDIB(&source, static_cast<std::uint32_t>(std::max(width, 1)),
            static_cast<std::uint32_t>(std::max(height, 1)), 24, false, 0, 0, 0);
  return source;
}

// A gradient for the preview; a failure is told and shows the source.
void KeepGradient(Status status, HDIB* result) {
  if (Failed(status)) {
    ReportError(status);
    result->reset();
  }
}

}  // namespace

// --- Direction.

CGradientDirectionDlg::CGradientDirectionDlg() : CPreviewDlg(DirectionTemplate()) {}

// The number, the typed copy and the source picture are in place before the base class starts up;
// the dial is set after it.
void CGradientDirectionDlg::OnInitDialog() {
  direction = std::clamp(direction, 0, 359);
  typed_ = direction;
  source_ = BlackSource(box_pixel_width, box_pixel_height);
  // The base class gets a pointer to a member, so source_ must not be replaced by a temporary or
  // freed while the dialog is open.
  m_hSourceDIB = &source_;
  CPreviewDlg::OnInitDialog();
  SetPosition(kDial, direction);
}

// The exchange works on typed_, the number of the edit, and not on direction, which the preview
// shows and RunFillStyleOptions stores.
bool CGradientDirectionDlg::ExchangeData(bool save) {
  return ExchangeIntRange(save, kDirection, &typed_, 0, 359);
}

void CGradientDirectionDlg::ShowDirection() {
  SetPosition(kDial, direction);  // the dial redraws
  RequestPreviewUpdate();
}

// The member is set before ShowDirection, which reads it for both the dial and the preview.
void CGradientDirectionDlg::PointDial(int x, int y) {
  direction = DirectionAt(x, y);
  SetText(kDirection, std::to_string(direction));
  ShowDirection();
}

// Typing 400 leaves "400" in the edit while the dial and the preview use 359; an empty edit counts
// as 0.
void CGradientDirectionDlg::OnControlChanged(int id) {
  if (id != kDirection) return;
  // The edit keeps what was typed; the knob shows the number held.
  direction = static_cast<int>(std::clamp<long>(AtoI(Text(kDirection)), 0, 359));
  ShowDirection();
}

void CGradientDirectionDlg::ApplyToPreview(const HDIB& source, HDIB* result) {
  const DibLayout l = LayoutOf(source);
  // A source without a valid layout is reported as out of memory, and the result is left empty.
  if (!l.valid) return KeepGradient(kOutOfMemory, result);
  KeepGradient(LinearGradient(l.width, l.height, result, first, second, direction), result);
}

// --- Origin.

CGradientOriginDlg::CGradientOriginDlg() : CPreviewDlg(OriginTemplate()) {}

void CGradientOriginDlg::OnInitDialog() {
  origin_x = std::clamp(origin_x, 0, 100);
  origin_y = std::clamp(origin_y, 0, 100);
  horizontal_ = origin_x;
  // The slider and the edit count from the top, origin_y from the bottom: an origin_y of 30 is
  // shown as 70. Every crossing between the two must do this subtraction.
  vertical_ = 100 - origin_y;
  source_ = BlackSource(box_pixel_width, box_pixel_height);
  m_hSourceDIB = &source_;
  CPreviewDlg::OnInitDialog();
  // The ranges are set before the positions, so that a position up to 100 lies within its slider's
  // range.
  SetMaximum(kHorizontalSlider, 100);
  SetMaximum(kVerticalSlider, 100);
  SetPosition(kHorizontalSlider, origin_x);
  SetPosition(kVerticalSlider, 100 - origin_y);
}

// The vertical edit goes first; when its exchange fails, the horizontal one is not tried.
bool CGradientOriginDlg::ExchangeData(bool save) {
  return ExchangeIntRange(save, kVerticalEdit, &vertical_, 0, 100) &&
         ExchangeIntRange(save, kHorizontalEdit, &horizontal_, 0, 100);
}

// Each slider and its edit are kept in step: a moved slider rewrites the edit, while typing moves
// the slider and leaves the text alone. Typing 150 puts the slider at 100 with "150" still in the
// edit.
void CGradientOriginDlg::OnControlChanged(int id) {
  switch (id) {
    case kHorizontalSlider:
      origin_x = Control(id).position;
      SetText(kHorizontalEdit, std::to_string(origin_x));
      break;
    case kVerticalSlider:
      // A slider at 25 from the top gives an origin_y of 75, while the edit shows 25, as the
      // slider does.
      origin_y = 100 - Control(id).position;
      SetText(kVerticalEdit, std::to_string(Control(id).position));
      break;
    case kHorizontalEdit:
      origin_x = static_cast<int>(std::clamp<long>(AtoI(Text(id)), 0, 100));
      SetPosition(kHorizontalSlider, origin_x);
      break;
    case kVerticalEdit: {
      // The value is clamped before it is turned over, so origin_y stays within 0-100 too: typing
      // 20 gives 80, typing 150 gives 0.
      const int value = static_cast<int>(std::clamp<long>(AtoI(Text(id)), 0, 100));
      SetPosition(kVerticalSlider, value);
      origin_y = 100 - value;
      break;
    }
    default:
      // Other controls, such as the buttons, leave without asking for a new preview.
      return;
  }
  RequestPreviewUpdate();
}

void CGradientOriginDlg::ApplyToPreview(const HDIB& source, HDIB* result) {
  const DibLayout l = LayoutOf(source);
  if (!l.valid) return KeepGradient(kOutOfMemory, result);
  // The percentages are scaled to the preview's size by the function the fill itself uses, so the
  // origin sits at the same proportion in the box as in the filled area.
  const int ox = GradientOriginPixel(origin_x, l.width);
  const int oy = GradientOriginPixel(origin_y, l.height);
  Status status = kOk;
  switch (style) {
    case kFillCircular: status = CircularGradient(l.width, l.height, ox, oy, result, first, second); break;
    case kFillRadial: status = RadialGradient(l.width, l.height, ox, oy, result, first, second); break;
    // The rectangular gradient also serves any style other than circular and radial;
    // RunFillStyleOptions passes just these three.
    default: status = RectangularGradient(l.width, l.height, ox, oy, result, first, second); break;
  }
  KeepGradient(status, result);
}

// --- The style bar's options button.

void RunFillStyleOptions(QrxAppState& app, int style, const std::vector<CQRXDoc*>& documents,
                         const HDIB* active_image) {
  platform::Profile& settings = *app.settings;
  RgbColour first = app.colours.foreground, second = app.colours.background;
  // BuildFillImage matches the colours in the same way, so the preview starts from the colours the
  // fill will use. The application's own colours are not changed, as these are copies.
  MatchGradientColours(active_image, &first, &second);
  switch (style) {
    case kFillSolid:
      platform::UserServices().MessageBox(kNoStyleOptionsMessage, "", platform::kMbOk);
      break;
    case kFillPattern:
      paint::DefinePattern(app, documents);
      break;
    case kFillLinear: {
      CGradientDirectionDlg dialog;
      dialog.first = first;
      dialog.second = second;
      // Reading through ReadFloodFillSettings gives the dialog a direction already within 0-359,
      // whatever the store holds.
      dialog.direction = ReadFloodFillSettings(settings).direction;
      if (ui::RunModalDialog(dialog) == 1)
        settings.WriteInt("FloodFill", "Direction", dialog.direction);
      break;
    }
    case kFillRectangular:
    case kFillCircular:
    case kFillRadial: {
      CGradientOriginDlg dialog;
      dialog.first = first;
      dialog.second = second;
      dialog.style = style;
      // The three styles share one stored origin, so an origin chosen for the circular gradient
      // also applies to the rectangular and radial ones.
      const FloodFillSettings stored = ReadFloodFillSettings(settings);
      dialog.origin_x = stored.origin_x;
      dialog.origin_y = stored.origin_y;
      if (ui::RunModalDialog(dialog) == 1) {
        settings.WriteInt("FloodFill", "OriginX", dialog.origin_x);
        settings.WriteInt("FloodFill", "OriginY", dialog.origin_y);
      }
      break;
    }
    // A style outside the known ones opens nothing and stores nothing.
    default:
      break;
  }
}

// This list has to follow the switch above: a dialog added there needs its template id here as
// well.
std::vector<int> FillStyleDialogTemplates() {
  return {CGradientDirectionDlg::kTemplate, CGradientOriginDlg::kTemplate,
          paint::CDefinePatternDlg::kTemplate};
}

}  // namespace imageeditor
