/*
 * Carries out the image menu commands, from the question asked on the UI thread to the pixels made
 * by a worker. The asking step shows a command's dialog, writes what was confirmed to the settings
 * store and packs the same values, with the colours and fill of the moment, into the job record's
 * parameters. The worker step reads them back through Value and SettingsOf, hands the source to
 * one engine and leaves the new image in the record's result. Geometry commands then run a second
 * time on the source's mask, so that picture and mask keep the same shape. One static table of
 * rows decides which commands exist, when they are enabled and which traits their jobs get.
 */
#include "imageeditor/processing/image_commands.h"

#include <cstdlib>
#include <map>
#include <optional>

#include "imageeditor/formats/dib_ops.h"
#include "imageeditor/processing/colour/resampling.h"
#include "imageeditor/processing/dialogs/browser_dialogs.h"
#include "imageeditor/processing/dialogs/custom_filter_dialogs.h"
#include "imageeditor/processing/dialogs/dialog_templates.h"
#include "imageeditor/processing/dialogs/parameter_dialogs.h"
#include "imageeditor/processing/filters/custom_filters.h"
#include "imageeditor/processing/filters/deformations.h"
#include "imageeditor/processing/filters/effects.h"
#include "imageeditor/processing/filters/kernel_filters.h"
#include "imageeditor/processing/filters/motion_blur.h"
#include "imageeditor/processing/filters/noise_filters.h"
#include "imageeditor/processing/filters/rank_filters.h"
#include "imageeditor/processing/filters/rotation.h"
#include "imageeditor/qrx_doc.h"
#include "ui/modal_dialog.h"

namespace imageeditor {
namespace {

using R = ImageCommandRule;

// What the asking hands the worker: the command's confirmed settings and
// the colours of the moment, so the worker never reads the settings store
// from its thread.
struct CommandSettings {
  // Keyed by the bare key name, without its section, because one record serves one command. A key
  // missing here is not an error: Value then looks in the settings.
  std::map<std::string, int> values;
  // Red, green, blue for a 24-bit source, or a palette index followed by two zeros for the other
  // depths, as BackgroundFill writes it. It stays white when there was no source to work it out
  // from.
  std::uint8_t fill[3] = {255, 255, 255};
  DrawColours colours;
  // The user's filters as the custom-filter dialog closed: another
  // document's dialog may rewrite the file while this job runs.
  std::optional<std::vector<CustomFilterRecord>> custom_filters;
};

// Null means the command has nothing to ask: AskImageCommandParameters then skips the dialogs and
// Value goes straight to its fallback. Resampling and resizing share a dialog class but not a
// section, so each remembers its own size.
const char* SectionOf(std::uint32_t id) {
  switch (id) {
    case 33002: return "Rotate";
    case 33003: return "AddBorder";
    case 33005: return "Resample";
    case 33006: return "Resize";
    case 33008: return "UDFilters";
    case 33022: return "AddNoise";
    case 33028: return "Mosaic";
    case 33029: return "MotionBlur";
    case 33030: return "Wind";
    case 33033: return "EnlargeCanvas";
    case 33035: return "Pinch";
    case 33036: return "Punch";
    case 33037: return "HCyl";
    case 33038: return "VCyl";
    case 33041: return "Skew";
    case 33042: return "UnsharpMask";
    case 33043: return "HPer";
    case 33044: return "VPer";
    case 33045: return "DropShadow";
    case 33047: return "Cutout";
    case 33048: return "Buttonize";
    case 33050: return "Chisel";
    default: return nullptr;
  }
}

// Reads a command's keys on the UI thread and keeps what OK confirmed.
class SectionValues {
 public:
  // Keeps references only, so the profile, the section text and the CommandSettings must outlive
  // this object.
  SectionValues(platform::Profile& settings, const char* section, CommandSettings& out)
      : settings_(settings), section_(section), out_(out) {}
  // Reads the stored profile, not the values put so far; it serves to fill a dialog before it
  // opens.
  int Get(const char* key, int fallback) const { return settings_.GetInt(section_, key, fallback); }
  // Writes twice on purpose: to the profile, so that the next dialog opens with the value, and to
  // the job's own map, so that a later change of the profile cannot alter this job.
  void Put(const char* key, int value) {
    settings_.WriteInt(section_, key, value);
    out_.values[key] = value;
  }

 private:
  platform::Profile& settings_;
  const char* section_;
  CommandSettings& out_;
};

// Looks for a setting in three places: the job's confirmed values, then the command's section in
// the record's settings, then the caller's fallback. For command 33001, which has no section, a
// key not in the map gives the fallback at once.
int Value(const ImageJobRecord& r, const char* key, int fallback) {
  // The pointer form of any_cast gives null for empty parameters or another type, where the
  // reference form would throw in the worker.
  if (const auto* s = std::any_cast<CommandSettings>(&r.parameters)) {
    const auto it = s->values.find(key);
    if (it != s->values.end()) return it->second;
  }
  // A key the asking left alone: as the settings were when the job started.
  const char* section = SectionOf(r.command_id);
  if (section) return r.settings.profile().GetInt(section, key, fallback);
  return fallback;
}

// Result 1 alone counts as confirmed; for any other the asking functions return kCancelled before
// a single Put, so a dismissed dialog leaves the settings as they were.
bool Ran(const ui::DialogModel&, int result) { return result == 1; }

// The preview dialogs work on the job's source and may preview into the
// document.
void ConnectPreview(CPreviewDlg& dialog, ImageJobRecord& r) {
  dialog.m_hSourceDIB = r.source;
  dialog.m_pDocument = r.document;
  dialog.m_nApplyMode = r.apply_mode;
}

// Asks for the target size of both resampling and resizing; the command id tells the dialog which.
// The size is stored even when the job then ends as cancelled because it equals the present one.
Status AskSize(ImageJobRecord& r, SectionValues& s) {
  CResizeDlg dialog(static_cast<int>(r.command_id));
  // The test keeps a zero height from dividing; a 640 by 480 picture gives about 1.33.
  dialog.aspect_ratio = r.work_height ? static_cast<float>(r.work_width) / static_cast<float>(r.work_height) : 1.0f;
  dialog.size_group = s.Get("SizeGroup", 0);
  dialog.keep_aspect = s.Get("MaintainAspectRatio", 1);
  dialog.height = s.Get("Height", static_cast<int>(r.work_height));
  dialog.width = s.Get("Width", static_cast<int>(r.work_width));
  if (!Ran(dialog, ui::RunModalDialog(dialog))) return kCancelled;
  s.Put("SizeGroup", dialog.size_group);
  s.Put("MaintainAspectRatio", dialog.keep_aspect);
  s.Put("Height", dialog.height);
  s.Put("Width", dialog.width);
  int w = dialog.width, h = dialog.height;
  // The preset works on copies, so the store keeps the numbers from the dialog together with the
  // group. Geometry makes the same call on the stored values; the two must stay alike, or the size
  // checked here would differ from the size made there.
  SizePreset(dialog.size_group, &w, &h);
  // A size equal to the present one is nothing to do and ends as a cancel: 640 by 480 chosen for a
  // 640 by 480 picture starts no engine.
  return w == static_cast<int>(r.work_width) && h == static_cast<int>(r.work_height) ? kCancelled : kOk;
}

// The angle of the rotation dialog's choice: a quarter, half or three
// quarter turn, or the free angle in degrees.
double RotationAngle(int group, int degrees) {
  // Any group other than 0, 1 or 2 means the free angle, so group 3 with 45 degrees gives 45,
  // while group 1 gives 180 whatever the degrees say.
  return group == 0 ? 90 : group == 1 ? 180 : group == 2 ? 270 : degrees;
}
// The engine's direction: 1 clockwise ("Direction" 0), 0 counter-clockwise.
int RotationDirection(int direction) { return direction == 0 ? 1 : 0; }

// The choice is stored before the mask check, so a refused turn is still what the dialog shows
// next time. With the mask being edited, a quarter turn of 640 by 480 is refused and one of 480 by
// 480 goes on. A refusal returns kBadArgument, and the caller then leaves the record's parameters
// unset.
Status AskRotate(ImageJobRecord& r, SectionValues& s) {
  CImageRotateDlg dialog;
  dialog.bits = static_cast<int>(r.bits);
  dialog.grey = r.grey;
  dialog.direction = s.Get("Direction", 0);
  dialog.angle_group = s.Get("DegreesGroup", 0);
  dialog.degrees = s.Get("Degrees", 0);
  if (!Ran(dialog, ui::RunModalDialog(dialog))) return kCancelled;
  s.Put("Direction", dialog.direction);
  s.Put("DegreesGroup", dialog.angle_group);
  s.Put("Degrees", dialog.degrees);
  // While the mask channel is edited in the picture's place, a turn of the
  // whole of it that changes its sides would leave a mask of other sides
  // than the picture it goes back to; a floating piece turns inside it.
  if (r.document && r.document->mask_editing && r.apply_mode != kApplyFloating &&
      !RotationKeepsSize(RotationAngle(dialog.angle_group, dialog.degrees), RotationDirection(dialog.direction),
                         r.work_width, r.work_height))
    return kBadArgument;
  return kOk;
}

// Four zero widths add no border, so they end as a cancel; one side other than zero is enough to
// run. The zeros are still stored.
Status AskBorder(SectionValues& s) {
  CAddBorderDlg dialog;
  dialog.left = s.Get("Left", 0);
  dialog.right = s.Get("Right", 0);
  dialog.top = s.Get("Top", 0);
  dialog.bottom = s.Get("Bottom", 0);
  dialog.symmetric = s.Get("Symmetric", 0);
  if (!Ran(dialog, ui::RunModalDialog(dialog))) return kCancelled;
  s.Put("Left", dialog.left);
  s.Put("Right", dialog.right);
  s.Put("Top", dialog.top);
  s.Put("Bottom", dialog.bottom);
  s.Put("Symmetric", dialog.symmetric);
  return dialog.left || dialog.right || dialog.top || dialog.bottom ? kOk : kCancelled;
}

// Asks for the enlarged canvas, which may grow but not shrink. For an 800 by 600 picture, an entry
// of 500 by 700 becomes 800 by 700 and runs; 500 by 400 becomes 800 by 600, equals the picture and
// ends as a cancel.
Status AskCanvas(ImageJobRecord& r, SectionValues& s) {
  CCanvasSizeDlg dialog;
  dialog.minimum_width = static_cast<int>(r.work_width);
  dialog.minimum_height = static_cast<int>(r.work_height);
  dialog.centre_image = s.Get("CenterImage", 0);
  dialog.height = s.Get("EnlargeHeight", 0);
  dialog.width = s.Get("EnlargeWidth", 0);
  if (!Ran(dialog, ui::RunModalDialog(dialog))) return kCancelled;
  // The stored size may come from an earlier, smaller picture, so each side is raised to the
  // picture's own before it is compared and kept.
  const int w = std::max(dialog.width, dialog.minimum_width);
  const int h = std::max(dialog.height, dialog.minimum_height);
  s.Put("CenterImage", dialog.centre_image);
  s.Put("EnlargeHeight", h);
  s.Put("EnlargeWidth", w);
  return w == dialog.minimum_width && h == dialog.minimum_height ? kCancelled : kOk;
}

// Serves the drop shadow and the cutout with one dialog class. The flag picks the colour keys and
// the fallbacks, and it must agree with the section the caller opened, since both use keys such as
// HPos and Blur.
Status AskShadow(ImageJobRecord& r, SectionValues& s, bool cutout) {
  CShadowDlg dialog(cutout);
  if (cutout) {
    dialog.shadow_colour = s.Get("ShadowColor", 3);
    dialog.interior_colour = s.Get("InteriorColor", 2);
    dialog.fill_interior = s.Get("FillInterior", 1);
  } else {
    dialog.colour = s.Get("Color", 0);
  }
  // Engine repeats these fallbacks for records started without asking, so a change here needs the
  // same change there.
  dialog.horizontal = s.Get("HPos", cutout ? 4 : 8);
  dialog.vertical = s.Get("VPos", cutout ? 4 : 8);
  dialog.blur = s.Get("Blur", cutout ? 9 : 0);
  dialog.opacity = s.Get("Opacity", 255);
  if (!Ran(dialog, ui::RunModalDialog(dialog))) return kCancelled;
  if (cutout) {
    s.Put("ShadowColor", dialog.shadow_colour);
    s.Put("InteriorColor", dialog.interior_colour);
    s.Put("FillInterior", dialog.fill_interior);
  } else {
    s.Put("Color", dialog.colour);
  }
  s.Put("HPos", dialog.horizontal);
  s.Put("VPos", dialog.vertical);
  s.Put("Blur", dialog.blur);
  s.Put("Opacity", dialog.opacity);
  return kOk;
}

// Runs the dialogs that can preview, plus the early exits for settings that change nothing. The
// last argument is the very object that the Put calls write into; it is read here for the fill and
// the colours, which the caller sets before the call.
Status AskPreviewed(ImageJobRecord& r, SectionValues& s, const CommandSettings& values) {
  const int id = static_cast<int>(r.command_id);
  switch (id) {
    case 33022: {
      CAddNoiseDlg dialog;
      ConnectPreview(dialog, r);
      dialog.type = s.Get("Type", 0);
      dialog.percent = s.Get("Percent", 0);
      if (!Ran(dialog, ui::RunModalDialog(dialog))) return kCancelled;
      s.Put("Type", dialog.type);
      s.Put("Percent", dialog.percent);
      // No noise means no work, so zero percent ends as a cancel after being stored.
      return dialog.percent == 0 ? kCancelled : kOk;
    }
    case 33028: {
      CMosaicDlg dialog;
      ConnectPreview(dialog, r);
      dialog.width = s.Get("Width", 1);
      dialog.height = s.Get("Height", 1);
      dialog.symmetric = s.Get("Symmetric", 1);
      if (!Ran(dialog, ui::RunModalDialog(dialog))) return kCancelled;
      s.Put("Width", dialog.width);
      s.Put("Height", dialog.height);
      s.Put("Symmetric", dialog.symmetric);
      // Blocks of one pixel by one pixel would leave the picture as it is.
      return dialog.width == 1 && dialog.height == 1 ? kCancelled : kOk;
    }
    case 33029: {
      CMotionBlurDlg dialog;
      ConnectPreview(dialog, r);
      dialog.direction = s.Get("Direction", 0);
      dialog.distance = s.Get("Intensity", 0);
      if (!Ran(dialog, ui::RunModalDialog(dialog))) return kCancelled;
      // The dialog's distance is stored under the key Intensity, and Engine must read it by that
      // name. A distance of zero is not turned into a cancel here.
      s.Put("Direction", dialog.direction);
      s.Put("Intensity", dialog.distance);
      return kOk;
    }
    case 33030: {
      CWindDlg dialog;
      ConnectPreview(dialog, r);
      dialog.direction = s.Get("Direction", 0);
      dialog.strength = s.Get("Strength", 0);
      if (!Ran(dialog, ui::RunModalDialog(dialog))) return kCancelled;
      s.Put("Direction", dialog.direction);
      s.Put("Strength", dialog.strength);
      return kOk;
    }
    case 33035:
    case 33036:
    case 33037:
    case 33038: {
      // One dialog covers four commands, told apart by the id. SectionOf gives each its own
      // section, so their percentages are remembered separately.
      CWarpDlg dialog(id);
      ConnectPreview(dialog, r);
      dialog.percent = s.Get("Percent", 0);
      if (!Ran(dialog, ui::RunModalDialog(dialog))) return kCancelled;
      s.Put("Percent", dialog.percent);
      return dialog.percent == 0 ? kCancelled : kOk;
    }
    case 33041: {
      CSkewDlg dialog;
      ConnectPreview(dialog, r);
      // The preview needs the fill that the engine will use, so the dialog gets the bytes already
      // matched to the source's depth.
      std::copy(values.fill, values.fill + 3, dialog.fill);
      dialog.horizontal = s.Get("Horz", 0);
      dialog.vertical = s.Get("Vert", 0);
      if (!Ran(dialog, ui::RunModalDialog(dialog))) return kCancelled;
      s.Put("Horz", dialog.horizontal);
      s.Put("Vert", dialog.vertical);
      return dialog.horizontal == 0 && dialog.vertical == 0 ? kCancelled : kOk;
    }
    case 33042: {
      CUnsharpMaskDlg dialog;
      ConnectPreview(dialog, r);
      dialog.clipping = s.Get("Clipping", 1);
      dialog.strength = s.Get("Strength", 1);
      if (!Ran(dialog, ui::RunModalDialog(dialog))) return kCancelled;
      s.Put("Clipping", dialog.clipping);
      s.Put("Strength", dialog.strength);
      return kOk;
    }
    case 33043:
    case 33044: {
      CPerspectiveDlg dialog(id);
      ConnectPreview(dialog, r);
      std::copy(values.fill, values.fill + 3, dialog.fill);
      dialog.percent = s.Get("Percent", 0);
      if (!Ran(dialog, ui::RunModalDialog(dialog))) return kCancelled;
      s.Put("Percent", dialog.percent);
      // Only zero is nothing to do. A negative percentage is valid, as Engine takes the side from
      // its sign.
      return dialog.percent == 0 ? kCancelled : kOk;
    }
    case 33048: {
      CButtonizeDlg dialog;
      ConnectPreview(dialog, r);
      // Taken from the job's copy of the colours, which is also what Engine passes to
      // ButtonizeDIB, so preview and result start from the same background.
      dialog.background = values.colours.background;
      dialog.edge = s.Get("Edge", 20);
      dialog.edge_kind = s.Get("Transparent", 0);
      if (!Ran(dialog, ui::RunModalDialog(dialog))) return kCancelled;
      s.Put("Edge", dialog.edge);
      s.Put("Transparent", dialog.edge_kind);
      return kOk;
    }
    // A command that has a section but no dialog here runs unasked, and Value then takes its keys
    // from the stored settings.
    default: return kOk;
  }
}

// Leaves the answer in chosen_command and does not touch command_id or the parameters.
Status AskBrowser(ImageJobRecord& r, bool deformations) {
  CBrowserDlg dialog(deformations);
  dialog.m_hSourceDIB = r.source;
  dialog.bits = r.bits;
  if (!Ran(dialog, ui::RunModalDialog(dialog))) return kCancelled;
  r.chosen_command = dialog.chosen_command;
  return kOk;
}

// --- The worker's engines.

bool MaskRow(std::uint32_t id) {
  // The commands listed here go to Geometry, and their mask is put through the same operation
  // afterwards. An id added here needs a case in Geometry, or it ends as cancelled. Cropping
  // (33004) is absent because Crop cuts the mask itself.
  switch (id) {
    case 33000: case 33001: case 33002: case 33003: case 33005: case 33006: case 33033:
    case 33039: case 33040: case 33041:
      return true;
    default: return false;
  }
}

// Gives a reference into the record, which holds only until its parameters are replaced. Without
// settings it gives one shared default with a white fill and no values.
const CommandSettings& SettingsOf(const ImageJobRecord& r) {
  static const CommandSettings kNone;
  const auto* s = std::any_cast<CommandSettings>(&r.parameters);
  return s ? *s : kNone;
}

// Zero means no text, and the worker then leaves the progress text alone. The ranges are tested
// first; 33042 is named beside the first one because it lies outside 33008 to 33028.
int StatusTextId(std::uint32_t id) {
  if ((id >= 33008 && id <= 33028) || id == 33042) return 2009;
  if ((id >= 33035 && id <= 33041) || id == 33043 || id == 33044) return 1560;
  switch (id) {
    case 33000: return 15003;
    case 33001: return 15004;
    case 33002: return 2038;
    case 33003: return 15005;
    case 33005: return 1553;
    case 33006: return 1555;
    case 33029: case 33030: return 2009;
    case 33033: return 33033;
    case 33045: return 63025;
    case 33046: return 63527;
    case 33047: return 63530;
    case 33048: return 63528;
    case 33049: return 63529;
    case 33050: return 15028;
    default: return 0;
  }
}

// The engine of a geometry row, run on the image (fill as given) or on the
// mask (fill 0).
Status Geometry(const ImageJobRecord& r, EngineProgress* progress, const HDIB& source, HDIB* out,
                const std::uint8_t fill[3], bool mask) {
  // The operation comes from the record and the pixels from the source argument, so the picture
  // and the mask pass through here with the same settings and come out with matching shapes.
  const std::uint32_t id = r.command_id;
  const DibLayout layout = LayoutOf(source);
  switch (id) {
    case 33000: return FlipDIB(progress, source, out);
    case 33001: return MirrorDIB(progress, source, out);
    case 33002: {
      const double angle = RotationAngle(Value(r, "DegreesGroup", 0), Value(r, "Degrees", 0));
      const int clockwise = RotationDirection(Value(r, "Direction", 0));
      // The fill is mixed into the border for a mask and for the two modes named here. In other
      // modes, such as a floating piece, the fill would show as a rim around the turned part.
      const bool edges = mask || r.apply_mode == kApplyWholeImage || r.apply_mode == kApplyThroughMaskChannel;
      return RotateDIB(progress, source, out, angle, clockwise, fill[0], fill[1], fill[2], edges);
    }
    case 33003:
      // The engine takes its sides in the order top, bottom, right, left, unlike the order in
      // which the dialog stores them.
      return ExpandDIBCanvas(progress, source, out, Value(r, "Top", 0), Value(r, "Bottom", 0),
                             Value(r, "Right", 0), Value(r, "Left", 0), fill[0], fill[1], fill[2]);
    case 33005:
    case 33006: {
      // The fallbacks are the present sides, so a record without a stored size keeps the one it
      // has unless the preset changes it.
      int w = Value(r, "Width", static_cast<int>(r.work_width));
      int h = Value(r, "Height", static_cast<int>(r.work_height));
      SizePreset(Value(r, "SizeGroup", 0), &w, &h);
      // Must come before the casts: as an unsigned number, a width of -1 would become 4294967295.
      if (w < 1 || h < 1) return kBadArgument;
      if (id == 33005)
        return ResampleDIB(progress, source, out, static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h));
      // This engine gets no progress object, so it cannot report or notice a cancel through one,
      // unlike the resampling above.
      return ResizeDIB(source, out, static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h));
    }
    case 33033: {
      // The sides of the source given, so a mask is measured by its own layout.
      const int work_w = static_cast<int>(layout.width), work_h = static_cast<int>(layout.height);
      // Raising to the present side again covers keys that are missing (0) or stored for a smaller
      // picture, and keeps every margin from going negative.
      const int new_w = std::max(Value(r, "EnlargeWidth", 0), work_w);
      const int new_h = std::max(Value(r, "EnlargeHeight", 0), work_h);
      // Without centring, the picture stays in the top left and all the new room goes to the right
      // and the bottom.
      int left = 0, right = new_w - work_w, top = 0, bottom = new_h - work_h;
      if (Value(r, "CenterImage", 0)) {
        left = (new_w - work_w) >> 1;
        // An odd remainder goes to the right. From 100 to 105, left is 2, and 100 + 4 is below
        // 105, so right is 3 and the sum is exact; from 100 to 106 both are 3. The bottom is
        // treated in the same way.
        right = work_w + 2 * left < new_w ? left + 1 : left;
        top = (new_h - work_h) >> 1;
        bottom = work_h + 2 * top < new_h ? top + 1 : top;
      }
      return ExpandDIBCanvas(progress, source, out, top, bottom, right, left, fill[0], fill[1], fill[2]);
    }
    case 33039: return SpherizeDIB(progress, source, out, fill[0], fill[1], fill[2]);
    case 33040: return PentagonDIB(progress, source, out, fill[0], fill[1], fill[2]);
    case 33041:
      return SkewDIB(progress, source, out, Value(r, "Horz", 0), Value(r, "Vert", 0), fill[0], fill[1], fill[2]);
    default: return kCancelled;
  }
}

// Resolves a stored colour choice against the job's copy of the colours, so that changing colours
// in the application does not affect a running job.
RgbColour DrawColour(const CommandSettings& s, int choice) {
  RgbColour c;
  GetDrawColor(s.colours, choice, c.red, c.green, c.blue);
  return c;
}

// Picks the engine in three steps: geometry commands, then the kernel filters by table, then the
// rest by switch. An id that none of them knows gives kCancelled. The engines read the source and
// write to the record's result.
Status Engine(ImageJobRecord& r, EngineProgress& progress) {
  EngineProgress* p = &progress;
  const HDIB& src = *r.source;
  HDIB* out = &r.result;
  const CommandSettings& s = SettingsOf(r);
  const std::uint32_t id = r.command_id;
  // Must come first, as the switch below has no cases for these ids and would report them as
  // cancelled.
  if (MaskRow(id)) return Geometry(r, p, src, out, s.fill, false);
  // Maps menu ids to the codes ApplyKernelFilter takes, for example 33010 to 50. It is built once
  // and constant, so several workers can read it together.
  static const std::map<std::uint32_t, int> kKernelCodes = {
      {33010, 50}, {33011, 51}, {33012, 61}, {33013, 62}, {33014, 63}, {33015, 40}, {33016, 10},
      {33017, 11}, {33018, 20}, {33019, 21}, {33020, 30}, {33021, 31}, {33025, 1}};
  if (const auto it = kKernelCodes.find(id); it != kKernelCodes.end())
    return ApplyKernelFilter(p, src, out, static_cast<int>(r.bits), it->second);
  switch (id) {
    case 33008: {
      // Only a record started without asking reads the file here.
      std::vector<CustomFilterRecord> read;
      // Points either into the record's parameters or at the local vector, which is why that
      // vector is declared outside the if: it has to live until the filter has run.
      const std::vector<CustomFilterRecord>* list = s.custom_filters ? &*s.custom_filters : &read;
      if (!s.custom_filters) {
        const Status status = ReadCustomFilterFile(CustomFilterFilePath(), &read);
        if (Failed(status)) return status;
      }
      return ApplyCustomFilter(p, src, out, Value(r, "RGB", 1), *list, Value(r, "Filter", 1));
    }
    case 33022: return AddNoiseDIB(p, src, out, Value(r, "Type", 0), Value(r, "Percent", 0));
    case 33023: return DustAndScratchDIB(p, src, out);
    case 33024: return RankFilterDIB(p, src, out, 2);
    case 33026: return RankFilterDIB(p, src, out, 0);
    case 33027: return RankFilterDIB(p, src, out, 1);
    case 33028: return MosaicDIB(p, src, out, Value(r, "Width", 1), Value(r, "Height", 1));
    case 33029:
      // The engine takes 16-bit numbers, so the stored distance has to lie within 0 to 65535;
      // 65536 would arrive as 0.
      return MotionBlurDIB(p, src, out, static_cast<std::uint16_t>(Value(r, "Intensity", 0)),
                           static_cast<std::int16_t>(Value(r, "Direction", 0)));
    // The stored direction is turned round for the engine: 0 becomes 1, and anything else becomes
    // 0.
    case 33030: return WindDIB(p, src, out, Value(r, "Strength", 0), Value(r, "Direction", 0) == 0 ? 1 : 0);
    case 33035:
    case 33036:
    case 33037:
    case 33038: {
      // All four warps share PinchDIB; the command id reaches it only through the two percentages
      // that WarpPercentages works out from it.
      int h = 100, v = 100;
      WarpPercentages(static_cast<int>(id), Value(r, "Percent", 0), &h, &v);
      return PinchDIB(p, src, out, h, v);
    }
    case 33042: return UnsharpMaskDIB(p, src, out, Value(r, "Clipping", 1), Value(r, "Strength", 1));
    case 33043:
    case 33044: {
      const int percent = Value(r, "Percent", 0);
      // The sign picks the side and the size gives the strength: -30 becomes side 0 with 30, and
      // 30 becomes side 1 with 30.
      const int side = percent >= 0 ? 1 : 0;
      const int amount = std::abs(percent);
      return id == 33043 ? PerspectiveHorzDIB(p, src, out, side, amount, s.fill[0], s.fill[1], s.fill[2])
                         : PerspectiveVertDIB(p, src, out, side, amount, s.fill[0], s.fill[1], s.fill[2]);
    }
    case 33045:
      // The fallbacks are those AskShadow offers for the plain shadow: 8, 8, 255 and 0, with
      // colour choice 0.
      return DropShadowDIB(p, src, out, *r.selection_mask, r.selection_rect, Value(r, "HPos", 8),
                           Value(r, "VPos", 8), Value(r, "Opacity", 255), Value(r, "Blur", 0),
                           DrawColour(s, Value(r, "Color", 0)));
    case 33046:
      // The refusal near the edge goes to the status bar: no message box
      // from a worker thread.
      return SeamlessTileDIB(src, out, r.selection_rect,
                             [p](const std::string& text) { p->SetProgressText(text); });
    case 33047:
      // The fallbacks follow the cutout branch of AskShadow (4, 4, 255 and 9), not the plain
      // shadow's.
      return CutoutDIB(p, src, out, *r.selection_mask, r.selection_rect, Value(r, "HPos", 4),
                       Value(r, "VPos", 4), Value(r, "Opacity", 255), Value(r, "Blur", 9),
                       DrawColour(s, Value(r, "ShadowColor", 3)), DrawColour(s, Value(r, "InteriorColor", 2)),
                       Value(r, "FillInterior", 1) != 0);
    case 33048: {
      const DibLayout layout = LayoutOf(src);
      const int edge = Value(r, "Edge", 20);
      // The edge is a percentage of each side, so it is wider along the longer one: 20 on 640 by
      // 480 gives 128 and 96. Multiplying before dividing matters, as 20 / 100 alone is 0 in whole
      // numbers.
      return ButtonizeDIB(p, src, out, static_cast<int>(layout.width) * edge / 100,
                          static_cast<int>(layout.height) * edge / 100, Value(r, "Transparent", 0) == 0,
                          s.colours.background);
    }
    // Has no section and no dialog; the foreground colour in the record is its only setting.
    case 33049: return WaxDIB(p, src, out, s.colours.foreground);
    case 33050:
      return ChiselDIB(p, src, out, *r.selection_mask, r.selection_rect, Value(r, "Size", 20),
                       s.colours.background, Value(r, "Color", 0) == 0);
    default: return kCancelled;
  }
}

// Cuts the selection's rectangle out of the source and the same rectangle out of its mask, so both
// results have equal sides. An empty selection ends as a cancel.
Status Crop(ImageJobRecord& r) {
  const DibRect& rect = r.selection_rect;
  if (IsEmptyRect(rect)) return kCancelled;
  const CommandSettings& s = SettingsOf(r);
  HDIB copy;
  Status status = CopyDIBRect(*r.source, &copy, rect.left, rect.top, rect.right, rect.bottom);
  if (Failed(status)) return status;
  // A selection with a mask need not fill its rectangle, so the background colour is painted
  // through that mask. This works on the copy, and the source keeps its pixels.
  if (r.selection_mask && *r.selection_mask) {
    const RgbColour& bg = s.colours.background;
    status = FillDIBThroughMask(copy, *r.selection_mask, bg.red, bg.green, bg.blue, 0, 0, true);
    if (Failed(status)) return status;
  }
  // Handed over only after the painting succeeded, so a failure up to here leaves the record's
  // result untouched.
  r.result = std::move(copy);
  if (r.source_mask && *r.source_mask)
    return CopyDIBRect(*r.source_mask, &r.result_mask, rect.left, rect.top, rect.right, rect.bottom);
  return kOk;
}

// The single list of commands: an id without a row is disabled in the menu and refused by the
// worker. Rows are not sorted by id (33042 follows 33021), so look them up through
// FindImageCommand. The last column holds the letters that ImageCommandTraits reads.
const std::vector<ImageCommandRow>& Table() {
  static const std::vector<ImageCommandRow> kRows = {
      {33000, "上下反転(&F)", "Ctrl+I", R::kAlways, ""},
      {33001, "左右反転(&M)", "Ctrl+M", R::kAlways, ""},
      {33002, "回転(&T)...", "Ctrl+R", R::kAlways, "FN"},
      {33003, "境界線を描く(&B)...", "", R::kNotMaskEditing, "WN"},
      {33004, "ﾄﾘﾐﾝｸﾞ(&C)", "Shift+R", R::kSelectionNotMaskEditing, "WN"},
      {33005, "ﾘｻﾝﾌﾟﾘﾝｸﾞ(&R)...", "Shift+S", R::kColourOrGreyNotMaskEditing, "N"},
      {33006, "ﾘｻｲｽﾞ(&I)...", "", R::kNotMaskEditing, "N"},
      {33007, "ﾌｨﾙﾀ ﾌﾞﾗｳｻﾞ(&W)...", "", R::kColourOrGrey, "B"},
      {33008, "ｶｽﾀﾑ ﾌｨﾙﾀ(&U)...", "", R::kColourOrGrey, ""},
      {33010, "ｴｯｼﾞ ﾌｨﾙﾀ(&G)/輪郭強調(&E)", "", R::kColourOrGrey, ""},
      {33011, "ｴｯｼﾞ ﾌｨﾙﾀ(&G)/輪郭強調(強) (&D)", "", R::kColourOrGrey, ""},
      {33012, "ｴｯｼﾞ ﾌｨﾙﾀ(&G)/輪郭検出(&F)", "", R::kColourOrGrey, ""},
      {33013, "ｴｯｼﾞ ﾌｨﾙﾀ(&G)/輪郭検出(水平方向) (&H)", "", R::kColourOrGrey, ""},
      {33014, "ｴｯｼﾞ ﾌｨﾙﾀ(&G)/輪郭検出(垂直方向) (&V)", "", R::kColourOrGrey, ""},
      {33015, "ｴｯｼﾞ ﾌｨﾙﾀ(&G)/輪郭のﾄﾚｰｽ(&T)", "", R::kColourOrGrey, ""},
      {33016, "ﾉｰﾏﾙ ﾌｨﾙﾀ(&N)/ぼかし(&B)", "", R::kColourOrGrey, ""},
      {33017, "ﾉｰﾏﾙ ﾌｨﾙﾀ(&N)/ぼかし(強) (&L)", "", R::kColourOrGrey, ""},
      {33018, "ﾉｰﾏﾙ ﾌｨﾙﾀ(&N)/ｼｬｰﾌﾟ(&S)", "", R::kColourOrGrey, ""},
      {33019, "ﾉｰﾏﾙ ﾌｨﾙﾀ(&N)/ｼｬｰﾌﾟ(強) (&H)", "", R::kColourOrGrey, ""},
      {33020, "ﾉｰﾏﾙ ﾌｨﾙﾀ(&N)/ｿﾌﾄ(&O)", "", R::kColourOrGrey, ""},
      {33021, "ﾉｰﾏﾙ ﾌｨﾙﾀ(&N)/ｿﾌﾄ(強) (&F)", "", R::kColourOrGrey, ""},
      {33042, "ﾉｰﾏﾙ ﾌｨﾙﾀ(&N)/ｱﾝｼｬｰﾌﾟﾏｽｸ(&U)...", "", R::kColourOrGrey, ""},
      {33022, "ｽﾍﾟｼｬﾙ ﾌｨﾙﾀ(&S)/ﾉｲｽﾞを加える(&A)...", "", R::kColourOrGrey, ""},
      {33023, "ｽﾍﾟｼｬﾙ ﾌｨﾙﾀ(&S)/ﾀﾞｽﾄ&&ｽｸﾗｯﾁ(&D)", "", R::kColourOrGrey, ""},
      {33024, "ｽﾍﾟｼｬﾙ ﾌｨﾙﾀ(&S)/拡散 (明) (&I)", "", R::kColourOrGrey, ""},
      {33025, "ｽﾍﾟｼｬﾙ ﾌｨﾙﾀ(&S)/ｴﾝﾎﾞｽ(&E)", "", R::kColourOrGrey, ""},
      {33026, "ｽﾍﾟｼｬﾙ ﾌｨﾙﾀ(&S)/拡散 (暗) (&R)", "", R::kColourOrGrey, ""},
      {33027, "ｽﾍﾟｼｬﾙ ﾌｨﾙﾀ(&S)/明るさの中間値(&M)", "", R::kColourOrGrey, ""},
      {33028, "ｽﾍﾟｼｬﾙ ﾌｨﾙﾀ(&S)/ﾓｻﾞｲｸ(&O)...", "", R::kColourOrGrey, ""},
      {33029, "変形(&O)/ぼかし(移動) (&M)...", "", R::kColourOrGreyUnlessMaskEditing, ""},
      {33030, "変形(&O)/風(&W)...", "", R::kColourOrGreyUnlessMaskEditing, ""},
      {33035, "変形(&O)/つまむ(&I)...", "", R::kColourOrGreyUnlessMaskEditing, ""},
      {33036, "変形(&O)/ﾊﾟﾝﾁ(&U)...", "", R::kColourOrGreyUnlessMaskEditing, ""},
      {33037, "変形(&O)/円柱 - 水平方向(&H)...", "", R::kColourOrGreyUnlessMaskEditing, ""},
      {33038, "変形(&O)/円柱 - 垂直方向(&V)...", "", R::kColourOrGreyUnlessMaskEditing, ""},
      {33039, "変形(&O)/球面(&C)", "", R::kColourOrGreyUnlessMaskEditing, "FN"},
      {33040, "変形(&O)/5角形(&P)", "", R::kColourOrGreyUnlessMaskEditing, "FN"},
      {33041, "変形(&O)/平行四辺形(&S)...", "", R::kColourOrGreyUnlessMaskEditing, "FN"},
      {33043, "変形(&O)/遠近法 - 水平方向(&E)...", "", R::kColourOrGreyUnlessMaskEditing, "F"},
      {33044, "変形(&O)/遠近法 - 垂直方向(&R)...", "", R::kColourOrGreyUnlessMaskEditing, "F"},
      {33034, "変形ﾌﾞﾗｳｻﾞ(&D)...", "", R::kColourOrGreyUnlessMaskEditing, "B"},
      {33045, "特殊効果(&P)/影を加える(&A)...", "", R::kColourOrGreyWithSelection, "W"},
      {33046, "特殊効果(&P)/ｼｰﾑﾚｽ接合(&R)", "", R::kColourOrGreyWithSelectionNotMaskEditing, "WN"},
      {33047, "特殊効果(&P)/切り抜き(&U)...", "", R::kColourOrGreyWithSelection, "W"},
      {33048, "特殊効果(&P)/ﾎﾞﾀﾝ化(&B)...", "", R::kColourOrGrey, ""},
      {33049, "特殊効果(&P)/ろう加工(&H)", "", R::kColourOrGrey, ""},
      {33050, "特殊効果(&P)/彫刻(&C)...", "", R::kColourOrGreyWithSelection, "W"},
      {33033, "ｷｬﾝﾊﾞｽのｻｲｽﾞ(&E)...", "", R::kNotMaskEditing, "WN"},
  };
  return kRows;
}

}  // namespace

const std::vector<ImageCommandRow>& ImageCommandTable() { return Table(); }

// Null for an unknown id, which each caller here tests. The pointer leads into the static table,
// so it stays valid and must not be freed.
const ImageCommandRow* FindImageCommand(std::uint32_t id) {
  for (const ImageCommandRow& row : Table())
    if (row.id == id) return &row;
  return nullptr;
}

// Tells whether the command can be used on the document as it is now. A missing document or an
// unknown id gives false.
bool UpdateImageCommandUI(const CQRXDoc* doc, std::uint32_t id) {
  const ImageCommandRow* row = FindImageCommand(id);
  if (!doc || !row) return false;
  const bool colour = doc->bits == 24;
  // An 8-bit picture counts only when it is grey. One with a colour palette is left with the rules
  // that ask for no depth, such as turning, resizing and cropping.
  const bool grey = doc->bits == 8 && doc->grey;
  const bool selection = !IsEmptyRect(doc->selection_rect);
  const bool mask = doc->mask_editing;
  switch (row->rule) {
    case R::kAlways: return true;
    case R::kNotMaskEditing: return !mask;
    case R::kSelectionNotMaskEditing: return selection && !mask;
    case R::kColourOrGreyNotMaskEditing: return (colour || grey) && !mask;
    case R::kColourOrGrey: return colour || grey;
    // Mask editing blocks only grey pictures here: a 24-bit document passes with or without it,
    // whereas kColourOrGreyNotMaskEditing above refuses both.
    case R::kColourOrGreyUnlessMaskEditing: return colour || (grey && !mask);
    case R::kColourOrGreyWithSelection: return (colour || grey) && selection;
    case R::kColourOrGreyWithSelectionNotMaskEditing: return (colour || grey) && selection && !mask;
  }
  // Reached by a rule that has no case above, which leaves its command disabled.
  return false;
}

// Turns a row's letters into flags. Each letter is searched for on its own, so their order does
// not matter: WN sets whole_image and no_cropping. An unknown id keeps the default traits.
ImageJobTraits ImageCommandTraits(std::uint32_t id) {
  ImageJobTraits traits;
  const ImageCommandRow* row = FindImageCommand(id);
  if (!row) return traits;
  const std::string letters = row->traits;
  traits.whole_image = letters.find('W') != std::string::npos;
  traits.no_cropping = letters.find('N') != std::string::npos;
  traits.float_first = letters.find('F') != std::string::npos;
  traits.browse_first = letters.find('B') != std::string::npos;
  return traits;
}

void SetImageCommandTraits(ImageJobRecord& record) { record.traits = ImageCommandTraits(record.command_id); }

// Gives the background in the form the engines expect for this image's depth: {255, 255, 255} for
// white on 24 bits, or the nearest palette entry's index followed by two zeros on the others.
void BackgroundFill(const DrawColours& colours, const HDIB& image, std::uint8_t fill[3]) {
  std::uint8_t r = colours.background.red, g = colours.background.green, b = colours.background.blue;
  if (LayoutOf(image).bits == 24) {
    fill[0] = r, fill[1] = g, fill[2] = b;
    return;
  }
  fill[0] = static_cast<std::uint8_t>(FindNearestPaletteIndex(image, r, g, b, false));
  fill[1] = fill[2] = 0;
}

// Asks for a command's settings and packs them into the record. Commands without a section show no
// dialog but still get the colours and the fill. With any status other than kOk the record's
// parameters stay as they were, though confirmed settings may already be in the store.
Status AskImageCommandParameters(ImageJobRecord& r) {
  // The document is required because the settings store and the current colours are reached
  // through its application state.
  if (!r.document) return kBadArgument;
  QrxAppState& app = r.document->app();
  CommandSettings values;
  values.colours = app.colours;
  // Must come before the dialogs, since the skew and perspective previews copy this fill.
  if (r.source && *r.source) BackgroundFill(app.colours, *r.source, values.fill);
  const std::uint32_t id = r.command_id;
  Status status = kOk;
  // The browsers return here without setting parameters, because they only choose a command and
  // have no settings of their own.
  if (id == 33007 || id == 33034) return AskBrowser(r, id == 33034);
  if (const char* section = SectionOf(id)) {
    // Writes into values through a reference, so it must not be used once values has been moved
    // into the record.
    SectionValues s(*app.settings, section, values);
    switch (id) {
      case 33002: status = AskRotate(r, s); break;
      case 33003: status = AskBorder(s); break;
      case 33005:
      case 33006: status = AskSize(r, s); break;
      case 33008: {
        int filter = 0, flags = 0;
        std::vector<CustomFilterRecord> list;
        status = AskCustomFilter(r, &filter, &flags, &list);
        if (status == kOk) {
          s.Put("Filter", filter);
          s.Put("RGB", flags);
          // Kept in the record so that the worker uses the list the dialog closed with and does
          // not read the file.
          values.custom_filters = std::move(list);
          // With no flag set the filter has nothing to work on, so the job ends as a cancel
          // although the choice is stored.
          if (flags == 0) status = kCancelled;
        }
        break;
      }
      case 33033: status = AskCanvas(r, s); break;
      case 33045: status = AskShadow(r, s, false); break;
      case 33047: status = AskShadow(r, s, true); break;
      case 33050: {
        CChiselDlg dialog;
        dialog.colour = s.Get("Color", 0);
        dialog.size = s.Get("Size", 20);
        if (!Ran(dialog, ui::RunModalDialog(dialog))) {
          // The break leaves only the inner switch; the status then keeps the parameters from
          // being set below.
          status = kCancelled;
          break;
        }
        s.Put("Color", dialog.colour);
        s.Put("Size", dialog.size);
        break;
      }
      default: status = AskPreviewed(r, s, values); break;
    }
  }
  // Last use of values: it is moved, not copied, and only after every check has passed.
  if (status == kOk) r.parameters = std::move(values);
  return status;
}

// The worker's entry: completes the record if nobody was asked, sets the progress text, makes the
// picture and then the mask. An id without a row, or a record without a source, ends as cancelled
// before any work.
Status ImageCommandThreadProc(ImageJobRecord& r, EngineProgress& progress) {
  Status status = kCancelled;
  const std::uint32_t id = r.command_id;
  if (!FindImageCommand(id) || !r.source || !*r.source) return status;
  if (!r.parameters.has_value() && r.document) {
    // A record that was not asked for (a command without a dialog started
    // directly): the colours the record was started with.
    CommandSettings values;
    values.colours = r.colours;
    // Without this the fill would stay at its white default. The values stay empty, so Value takes
    // each key from the record's settings.
    BackgroundFill(r.colours, *r.source, values.fill);
    r.parameters = std::move(values);
  }
  if (const int text = StatusTextId(id)) progress.SetProgressText(ProcessingString(text));
  // Leaves before the mask step below, because Crop has already cut the mask with the same
  // rectangle.
  if (id == 33004) return Crop(r);
  status = Engine(r, progress);
  // The mask follows only when the picture did not fail, and the status returned is then the
  // mask's, so a failure there is reported although the picture is already in the result.
  if (MaskRow(id) && !Failed(status) && r.source_mask && *r.source_mask) {
    // Room that the operation adds around the mask gets 0, whatever fill the picture has.
    static const std::uint8_t kBlack[3] = {0, 0, 0};
    status = Geometry(r, &progress, *r.source_mask, &r.result_mask, kBlack, true);
  }
  return status;
}

// Bundles this module's functions for the job runner: traits, the asking step and the worker step.
// The object is built on the first call and shared afterwards.
const ImageJobKind& ImageCommandKind() {
  static const ImageJobKind kind = [] {
    ImageJobKind k;
    k.kind = 1;
    k.traits = ImageCommandTraits;
    k.ask = AskImageCommandParameters;
    k.work = ImageCommandThreadProc;
    return k;
  }();
  return kind;
}

}  // namespace imageeditor
