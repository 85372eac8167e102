/*
 * Carries the colour menu's commands from the menu to the finished image. UpdateColorCommandUI
 * tells whether a command may be chosen; ColourCommandKind then bundles the traits, the asking and
 * the worker for the job. AskColorCommandParameters runs the dialogs, which leave their choices in
 * the program's settings, and ColorCommandThreadProc reads them from the settings held by the job
 * record. The dialogs are callbacks set through SetColourCommandDialogs and kept in one static
 * object; a command whose callback is missing is disabled.
 */
#include "imageeditor/tools/colour_commands.h"

#include <cstdio>
#include <cstdlib>

#include "imageeditor/formats/dib_ops.h"
#include <algorithm>

#include "imageeditor/processing/colour/colour_data.h"
#include "imageeditor/processing/colour/depth_conversion.h"
#include "imageeditor/processing/colour/optimised_palette.h"
#include "imageeditor/processing/colour/two_colours.h"
#include "imageeditor/processing/colour/hsl_adjustments.h"
#include "imageeditor/processing/colour/palette_files.h"
#include "imageeditor/processing/colour/tone_adjustments.h"
#include "imageeditor/qrx_doc.h"
#include "imageeditor/tools/palette_edit_dialog.h"
#include "platform/numbers.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"

namespace imageeditor {
namespace {

// IsReduction needs kTwo to kXColours to be consecutive, and ColourCommandTraits needs the same of
// kIncrease16 to kIncrease24. The adjustment dialogs choose their rows and engines by these same
// numbers.
enum : std::uint32_t {
  kColorize = 32828, kGreyScale = 32829, kNegative = 32830, kPosterize = 32831,
  kSolarize = 32832, kPaletteEdit = 32833, kPaletteLoad = 32834, kPaletteSave = 32835,
  kCountColours = 32836, kBrightness = 32839, kHighlight = 32841, kHsl = 32842, kRgb = 32843,
  kGamma = 32844, kEqualize = 32845, kStretch = 32847, kTwo = 32848, kSixteen = 32849,
  kTwoFiftySix = 32850, kThirtyTwoK = 32851, kSixtyFourK = 32852, kXColours = 32853,
  kIncrease16 = 32854, kIncrease256 = 32855, kIncrease24 = 32856,
};

constexpr char kTone[] = "色調を補正しています";

// One object for the whole program, made at first use and shared by the setter, the menu state and
// the asking.
ColourCommandDialogs& Dialogs() {
  static ColourCommandDialogs dialogs;
  return dialogs;
}

// These are the commands answered by the `adjustment` callback. A new one also needs its case in
// UpdateColorCommandUI and in the worker, and a row or a dialog in adjustment_dialogs.cpp.
bool IsAdjustment(std::uint32_t id) {
  switch (id) {
    case kColorize: case kPosterize: case kSolarize: case kBrightness: case kHighlight:
    case kHsl: case kRgb: case kGamma: return true;
    default: return false;
  }
}

bool IsReduction(std::uint32_t id) { return id >= kTwo && id <= kXColours; }

// While asking, on the UI thread: the program's settings themselves.
int Setting(const ImageJobRecord& r, const char* section, const char* key, int fallback) {
  return r.document ? r.document->app().settings->GetInt(section, key, fallback) : fallback;
}

// On the worker: the settings as the job was started with them.
int JobSetting(const ImageJobRecord& r, const char* section, const char* key, int fallback) {
  return r.settings.profile().GetInt(section, key, fallback);
}

// The palette load's worker: the file's palette applied by "PalLoadMethod"
// (0 nearest colour, 1 error diffusion, 2 the indices kept).
Status LoadPaletteInto(ImageJobRecord& record, EngineProgress& progress) {
  if (!record.document || !record.source) return kBadArgument;
  const platform::Profile& settings = record.settings.profile();
  // The path and method come from StorePaletteLoadChoice, by way of the job's settings.
  const std::string path = settings.GetString("General", "PalLoadFileName", "");
  const int method = settings.GetInt("General", "PalLoadMethod", 0);
  // Entries a short RIFF palette does not set stay black, never whatever
  // the memory held.
  ColourTable table{};
  std::uint32_t count = 0;
  Status s = LoadPaletteText(path, &table, &count);
  // Only "not a palette file" leads on to the RIFF reader; any other failure, such as one in
  // reading, is returned at once. The table is cleared again because the text reader may have set
  // some entries before giving up.
  if (s == kNotPaletteFile) {
    table.fill(0);
    s = LoadPaletteRiff(path, &table, &count);
  }
  if (Failed(s)) return s;
  const HDIB* image = record.source;
  HDIB raised;
  // The indices of a 4-bit image reach just 16 entries, so it is raised to 8 bits before a palette
  // of 256 is applied. `raised` is declared outside the block because `image` points to it until
  // the end.
  if (LayoutOf(*image).bits == 4 && count == 256) {
    progress.SetProgressText("増色処理を実行しています");
    if (const Status r = IncreaseDIBColorDepth(&progress, *image, &raised, 8); Failed(r)) return r;
    image = &raised;
  }
  progress.SetProgressText("ﾊﾟﾚｯﾄを適用しています");
  // Method 2 exchanges the table alone, so there is no search for matching colours and no progress
  // to report.
  if (method == 2) return ReplaceDIBColorTable(*image, &record.result, count, table.data());
  // A palette of 16 entries gives a 4-bit image and any other count an 8-bit one. The stored
  // method 1 is passed on as 2, everything else as 0.
  return ConvertDIBColorDepth(&progress, *image, &record.result, count == 16 ? 4 : 8, 0, &table,
                              method == 1 ? 2 : 0, false, "");
}

// The reductions' workers, with the parameters their dialogs stored.
Status Reduce(ImageJobRecord& r, EngineProgress& progress) {
  const HDIB& source = *r.source;
  HDIB* result = &r.result;
  auto get = [&](const char* section, const char* key, int fallback = 0) {
    return JobSetting(r, section, key, fallback);
  };
  const std::string qcd = FindColourDataFile().string();
  // The boost rectangle: the selection, when there is one and boosting is on.
  auto boost = [&](const char* section) {
    // All three conditions must hold. Otherwise the rectangle is empty, and that is what tells the
    // engine there is no area to favour, even though the stored amount is still passed on.
    const bool on = !IsEmptyRect(r.selection_rect) && get(section, "Boost") &&
                    get(section, "BoostAmount") >= 1;
    return on ? r.selection_rect : DibRect{};
  };
  switch (r.command_id) {
    case kTwo: {
      const int channel = get("Dither2", "Palette");
      // A stored 0, which is also the fallback, means weighted.
      const bool weighted = get("Dither2", "Weight") == 0;
      switch (get("Dither2", "Method")) {
        case 1: return OrderedDither2(source, result, channel);
        case 2:
          // "ErrorMethod" counts from 0, but 0 is what the undithered case below passes to the
          // same function, so the stored numbers move up by one: 0 goes in as 1.
          return ReduceDIBToTwoColors(&progress, source, result, get("Dither2", "ErrorMethod") + 1,
                                      channel, weighted);
        default: return ReduceDIBToTwoColors(&progress, source, result, 0, channel, weighted);
      }
    }
    case kSixteen:
    case kTwoFiftySix: {
      const bool many = r.command_id == kTwoFiftySix;
      const char* section = many ? "Dither256" : "Dither16";
      const int method = get(section, "Method");
      // A nonzero "Palette" converts with the colour data file and the method as stored. Zero goes
      // on to ReduceDIBColors, which takes no such file and gets the method as 0 or 2.
      if (get(section, "Palette") != 0)
        return ConvertDIBColorDepth(&progress, source, result, many ? 8 : 4, 0, nullptr, method,
                                    get(section, "ReduceBleed") != 0, qcd);
      ReduceColoursRequest request;
      const bool windows = many && get(section, "IncWinColors") != 0;
      // Including the Windows colours leaves 236 of the 256 entries for the image, since the
      // system's static colours take up 20.
      request.colours = many ? (windows ? 236 : 256) : 16;
      request.method = method == 0 ? 0 : 2;
      request.bits = many ? 8 : 4;
      request.boost = boost(section);
      request.boost_amount = get(section, "BoostAmount");
      request.reduce_bleed = get(section, "ReduceBleed") != 0;
      request.include_windows_colours = windows;
      return ReduceDIBColors(&progress, source, result, request);
    }
    case kThirtyTwoK:
    case kSixtyFourK:
      // The image stays at 24 bits per pixel; 15 or 16 goes in as a separate argument, because
      // neither count of colours fits a colour table.
      return ConvertDIBColorDepth(&progress, source, result, 24,
                                  r.command_id == kThirtyTwoK ? 15 : 16, nullptr,
                                  get("DitherK", "Method") ? 2 : 0, false, "");
    default: {
      ReduceColoursRequest request;
      // Held to 17..256 because the result has 8 bits: a stored 10 is taken as 17 and 300 as 256.
      // Up to 16 colours belong to the 4-bit command.
      request.colours = std::clamp(get("DitherX", "Colors", 200), 17, 256);
      request.method = get("DitherX", "Method") == 0 ? 0 : 2;
      request.bits = 8;
      request.boost = boost("DitherX");
      request.boost_amount = get("DitherX", "BoostAmount");
      request.reduce_bleed = get("DitherX", "ReduceBleed") != 0;
      request.include_windows_colours = get("DitherX", "IncWinColors") != 0;
      return ReduceDIBColors(&progress, source, result, request);
    }
  }
}

}  // namespace

// A submenu's name stands before the first slash of a caption. Later slashes are part of the name,
// as in "明るさ/ｺﾝﾄﾗｽﾄ", so splitting at each of them would make menus that do not exist. The third
// text is a shortcut or, for the depth changes, the number of bits.
const std::vector<ColourCommandRow>& ColourCommandTable() {
  static const std::vector<ColourCommandRow> rows = {
      {kBrightness, "色調補正(&A)/明るさ/ｺﾝﾄﾗｽﾄ(&B)...", "Shift+B"},
      {kGamma, "色調補正(&A)/ｶﾞﾝﾏ補正(&G)...", "Shift+G"},
      {kHighlight, "色調補正(&A)/ﾊｲﾗｲﾄ/中間調/ｼｬﾄﾞｳ(&H)...", "Shift+M"},
      {kHsl, "色調補正(&A)/色相/彩度/明度(&U)...", "Shift+H"},
      {kRgb, "色調補正(&A)/&RGBｶﾗｰ...", "Shift+U"},
      {kColorize, "単色効果(&C)...", "Shift+L"},
      {kGreyScale, "ｸﾞﾚｰｽｹｰﾙ(&G)", ""},
      {kEqualize, "ﾋｽﾄｸﾞﾗﾑ機能(&T)/平均化(&E)", "Shift+E"},
      {kStretch, "ﾋｽﾄｸﾞﾗﾑ機能(&T)/引き伸ばす(&S)", "Shift+T"},
      {kNegative, "色の反転(&N)", ""},
      {kPosterize, "ﾎﾟｽﾀﾘｾﾞｰｼｮﾝ(&P)...", "Shift+Z"},
      {kSolarize, "ｿﾗﾘｾﾞｰｼｮﾝ(&O)...", "", true},
      {kPaletteEdit, "ﾊﾟﾚｯﾄの編集(&E)...", "Shift+P"},
      {kPaletteLoad, "ﾊﾟﾚｯﾄの交換(&L)...", "Shift+O"},
      {kPaletteSave, "ﾊﾟﾚｯﾄの保存(&S)...", "", true},
      {kCountColours, "使用色数のｶｳﾝﾄ(&U)", ""},
      {kTwo, "減色(&D)/&2 色...", "(1 ﾋﾞｯﾄ)"},
      {kSixteen, "減色(&D)/&16 色...", "(4 ﾋﾞｯﾄ)"},
      {kTwoFiftySix, "減色(&D)/2&56 色...", "(8 ﾋﾞｯﾄ)"},
      {kThirtyTwoK, "減色(&D)/&32000 色...", "(15 ﾋﾞｯﾄ)"},
      {kSixtyFourK, "減色(&D)/&64000 色...", "(16 ﾋﾞｯﾄ)", true},
      {kXColours, "減色(&D)/&X 色...", "(8 ﾋﾞｯﾄ)"},
      {kIncrease16, "増色(&I)/&16 色", "(4 ﾋﾞｯﾄ)"},
      {kIncrease256, "増色(&I)/2&56 色", "(8 ﾋﾞｯﾄ)"},
      {kIncrease24, "増色(&I)/1&677 万色", "(24 ﾋﾞｯﾄ)"},
  };
  return rows;
}

// Replaces the whole set: a callback left empty in `dialogs` disables its commands even if it was
// set before.
void SetColourCommandDialogs(ColourCommandDialogs dialogs) { Dialogs() = std::move(dialogs); }

// The callbacks are tested first, then the image's depth and the mask mode. An 8-bit image outside
// mask editing can be reduced to 2 or 16 colours and increased to 24 bits, but not changed to 256
// colours, which it already has.
bool UpdateColorCommandUI(const CQRXDoc* doc, std::uint32_t id) {
  if (!doc || !doc->image) return false;
  const ColourCommandDialogs& dialogs = Dialogs();
  if (IsAdjustment(id) && !dialogs.adjustment) return false;
  if (IsReduction(id) && !dialogs.reduction) return false;
  if (id == kPaletteLoad && !dialogs.palette_load) return false;
  if (id == kPaletteSave && !dialogs.palette_save) return false;
  const std::uint32_t d = LayoutOf(doc->image).bits;
  const bool m = doc->mask_editing;
  switch (id) {
    case kColorize: case kPosterize: case kSolarize: case kBrightness: case kHighlight:
    case kHsl: case kRgb: case kGamma:
      return d != 1;
    case kGreyScale: return !doc->grey;
    case kNegative: return true;
    // A 24-bit image has no palette to edit. Loading one is allowed for it below, as the load
    // converts the image to the palette's depth.
    case kPaletteEdit: return d != 24 && !m;
    case kPaletteLoad: return d != 1 && !m;
    // Saving is allowed during mask editing, unlike editing and loading, because it leaves the
    // image as it is.
    case kPaletteSave: return d != 1 && d != 24;
    case kCountColours: return d > 1 && !m;
    case kEqualize: case kStretch: return d != 1 && d != 4;
    case kTwo: return d > 1 && !m;
    case kSixteen: return d > 4 && !m;
    case kTwoFiftySix: return d > 8 && !m;
    case kThirtyTwoK: case kSixtyFourK: case kXColours: return d == 24 && !m;
    case kIncrease16: return d < 4 && !m;
    case kIncrease256: return d < 8 && !m;
    case kIncrease24: return d < 24 && !m;
    default: return false;
  }
}

ImageJobTraits ColourCommandTraits(std::uint32_t id) {
  ImageJobTraits t;
  // These two finish during the asking and start no job, so the default traits will do.
  if (id == kPaletteSave || id == kCountColours) return t;
  // The commands that may change the depth or the colour table of the result. Pixels of one image
  // share both, so they cannot be applied to a part of it.
  const bool always = id == kGreyScale || id == kPaletteLoad || IsReduction(id) ||
                      (id >= kIncrease16 && id <= kIncrease24);
  t.always_whole = always;
  // The palette load has both flags; the other commands in `always` have just the first.
  t.palette_images_whole = !always || id == kPaletteLoad;
  t.recolours_table = id == kColorize || id == kHsl || id == kRgb;
  return t;
}

void SetColorCommandTraits(ImageJobRecord& record) {
  record.traits = ColourCommandTraits(record.command_id);
}

namespace {

void RememberFolder(platform::Profile& settings, const std::string& path) {
  // Both kinds of slash count, and the last one is kept: "C:\Pal\a.pal" stores "C:\Pal\". A bare
  // file name leaves the stored folder alone.
  const std::size_t slash = path.find_last_of("/\\");
  if (slash != std::string::npos)
    settings.WriteString("General", "PaletteDirectory", path.substr(0, slash + 1));
}

}  // namespace

// Has to be called while asking, before the job starts, since LoadPaletteInto learns of the choice
// through these keys alone.
void StorePaletteLoadChoice(platform::Profile& settings, const PaletteFileChoice& choice) {
  RememberFolder(settings, choice.path);
  settings.WriteInt("General", "PalLoadMethod", choice.method);
  settings.WriteInt("General", "PalLoadType", choice.filter_index);
  settings.WriteString("General", "PalLoadFileName", choice.path);
}

// The path is not stored: the save happens during the asking, which gets it directly. The type is
// stored because AskColorCommandParameters picks the file format by it.
void StorePaletteSaveChoice(platform::Profile& settings, const PaletteFileChoice& choice) {
  RememberFolder(settings, choice.path);
  settings.WriteInt("General", "PalSaveType", choice.filter_index);
}

std::string PaletteDirectory(const platform::Profile& settings) {
  return settings.GetString("General", "PaletteDirectory", "C:\\QRX\\");
}

std::string ColourCountText(std::uint32_t count) {
  char text[96];
  // The cast makes the argument match %lu whatever type stands behind std::uint32_t.
  std::snprintf(text, sizeof text, "この画像で使用されている色数: %lu.",
                static_cast<unsigned long>(count));
  return text;
}

// kRunJob sends the command on to the worker, kCancelled ends it, and kAskingDidTheWork says that
// everything was done here.
Status AskColorCommandParameters(ImageJobRecord& record) {
  const std::uint32_t id = record.command_id;
  const ColourCommandDialogs& dialogs = Dialogs();
  if (IsAdjustment(id) || IsReduction(id)) {
    const auto& ask = IsReduction(id) ? dialogs.reduction : dialogs.adjustment;
    // A missing callback counts as a cancelled dialog.
    if (!ask || !ask(record)) return kCancelled;
    // Parameters that change nothing run no job.
    auto zero = [&](const char* key, int fallback = 0) {
      return Setting(record, "Adjust", key, fallback) == fallback;
    };
    switch (id) {
      case kBrightness: return zero("Brightness") && zero("Contrast") ? kCancelled : kRunJob;
      case kPosterize: return zero("Posterize", 8) ? kCancelled : kRunJob;
      case kSolarize: return zero("Solarize", 255) ? kCancelled : kRunJob;
      case kHighlight:
        return zero("Highlight", 100) && zero("Midtone", 50) && zero("Shadow") ? kCancelled
                                                                                : kRunJob;
      case kHsl: return zero("Hue") && zero("Saturation") && zero("Luminance") ? kCancelled : kRunJob;
      case kRgb: return zero("Red") && zero("Green") && zero("Blue") ? kCancelled : kRunJob;
      // Colorize, gamma and the reductions have no neutral test here and run whenever their dialog
      // is accepted.
      default: return kRunJob;
    }
  }
  switch (id) {
    case kPaletteEdit: {
      if (!record.document) return kBadArgument;
      CPaletteEditDlg dialog(*record.document);
      dialog.start_index = 0;
      // With this set, closing the dialog without a change does not give 1, and the document is
      // not marked as modified for nothing.
      dialog.report_unchanged_as_cancel = true;
      dialog.choose_colour = dialogs.choose_colour;
      if (dialog.Run() != 1) return kCancelled;
      record.document->SetModifiedFlag(true);  // no undo snapshot of palette edits
      return kAskingDidTheWork;
    }
    case kPaletteLoad:
      return dialogs.palette_load && dialogs.palette_load(record) ? kRunJob : kCancelled;
    case kPaletteSave: {
      std::string path;
      if (!dialogs.palette_save || !dialogs.palette_save(record, &path)) return kCancelled;
      // Read after the dialog, which may have changed the type. 1 is the text format, and any
      // other number gives a RIFF file.
      const bool text = Setting(record, "General", "PalSaveType", 1) == 1;
      const Status s = text ? SavePaletteText(path, *record.source)
                            : SavePaletteRiff(path, *record.source);
      // Reported here because the status returned below does not carry the failure.
      if (Failed(s)) ReportError(s);
      return kAskingDidTheWork;
    }
    case kCountColours: {
      std::uint32_t count = 0;
      if (!record.source) return kBadArgument;
      // Counted at once with a null progress. The final kCancelled is no failure: the count
      // changes no image, so no job has to follow.
      if (const Status s = CountDIBColors(nullptr, *record.source, &count); Failed(s)) return s;
      platform::UserServices().MessageBox(ColourCountText(count), "",
                                          platform::kMbOk | platform::kMbIconInformation);
      return kCancelled;
    }
    default:
      // Grey scale, negative, the histogram commands and the increases have nothing to ask.
      return kRunJob;
  }
}

// Reads the source and leaves the new image in record.result. An engine's failure is returned as
// the status, to be told by the caller.
Status ColorCommandThreadProc(ImageJobRecord& record, EngineProgress& progress) {
  // Both the pointer and the block it points to may be empty.
  if (!record.source || !*record.source) return kBadArgument;
  const HDIB& source = *record.source;
  HDIB* result = &record.result;
  // Reads the job's settings, not the program's, so a dialog opened meanwhile cannot change the
  // values of a running job.
  auto adjust = [&](const char* key, int fallback) {
    return JobSetting(record, "Adjust", key, fallback);
  };
  Status s = kOk;
  switch (record.command_id) {
    case kColorize:
      progress.SetProgressText(kTone);
      s = ColorizeDIB(&progress, source, result, adjust("ColorizeHue", 0),
                      adjust("ColorizeSaturation", 0));
      break;
    case kGreyScale:
      progress.SetProgressText(kTone);
      s = ConvertDIBToGreyScale(&progress, source, result);
      break;
    case kNegative:
      progress.SetProgressText(kTone);
      s = InvertDIB(source, result);
      break;
    case kPosterize:
      progress.SetProgressText(kTone);
      s = PosterizeDIB(&progress, source, result, adjust("Posterize", 7));
      break;
    case kSolarize:
      progress.SetProgressText(kTone);
      s = ApplyDIBToneCurve(&progress, source, result, adjust("Solarize", 255), 4);
      break;
    case kBrightness: {
      progress.SetProgressText(kTone);
      const int brightness = adjust("Brightness", 0), contrast = adjust("Contrast", 0);
      // Without brightness the contrast pass works directly on the source. Both at 0 do not get
      // this far from the dialog, as the asking cancels them.
      if (brightness == 0) {
        s = ApplyDIBToneCurve(&progress, source, result, contrast, 3);
        break;
      }
      s = ApplyDIBToneCurve(&progress, source, result, brightness, 2);
      if (!Failed(s) && contrast != 0) {
        // The brightness result becomes the source of the second pass, so it is moved out of the
        // record first; `result` still points to record.result, which is empty again by then.
        const HDIB first = std::move(record.result);
        record.result.reset();
        s = ApplyDIBToneCurve(&progress, first, result, contrast, 3);
      }
      break;
    }
    case kHighlight:
      progress.SetProgressText(kTone);
      s = AdjustDIBHighlightMidtoneShadow(&progress, source, result, adjust("Highlight", 100),
                                          adjust("Midtone", 50), adjust("Shadow", 0));
      break;
    case kHsl:
      progress.SetProgressText(kTone);
      s = AdjustDIBHSL(&progress, source, result, adjust("Hue", 0), adjust("Saturation", 0),
                       adjust("Luminance", 0));
      break;
    case kRgb:
      progress.SetProgressText(kTone);
      s = AdjustDIBRGB(&progress, source, result, adjust("Red", 0), adjust("Green", 0),
                       adjust("Blue", 0));
      break;
    case kGamma: {
      progress.SetProgressText(kTone);
      // Kept as text in the settings, so it is parsed here. The fallback is the one the dialog
      // starts with.
      const std::string text = record.settings.profile().GetString("Adjust", "Gamma", "2.20");
      s = AdjustDIBGamma(&progress, source, result, static_cast<float>(platform::ParseDouble(text)));
      break;
    }
    case kEqualize:
      progress.SetProgressText("ﾋｽﾄｸﾞﾗﾑを平均化しています");
      s = EqualizeDIBHistogram(&progress, source, result);
      break;
    case kStretch:
      progress.SetProgressText("ﾋｽﾄｸﾞﾗﾑを引き伸ばしています");
      s = StretchDIBHistogram(&progress, source, result);
      break;
    case kIncrease16: case kIncrease256: case kIncrease24:
      progress.SetProgressText("増色処理を実行しています");
      s = IncreaseDIBColorDepth(&progress, source, result,
                                record.command_id == kIncrease16 ? 4
                                : record.command_id == kIncrease256 ? 8 : 24);
      break;
    case kPaletteLoad:
      s = LoadPaletteInto(record, progress);
      break;
    case kTwo: case kSixteen: case kTwoFiftySix: case kThirtyTwoK: case kSixtyFourK:
    case kXColours:
      progress.SetProgressText("減色処理を実行しています");
      s = Reduce(record, progress);
      break;
    // Palette editing, palette saving and the colour count end here too if they are sent to the
    // worker, as they are done while asking.
    default:
      s = kBadArgument;
      break;
  }
  return s;
}

// One static object, so the reference stays good after the call. The functions stand in the order
// of their use: traits, asking, worker.
const ImageJobKind& ColourCommandKind() {
  static const ImageJobKind kind{2, ColourCommandTraits, AskColorCommandParameters,
                                 ColorCommandThreadProc};
  return kind;
}

}  // namespace imageeditor
