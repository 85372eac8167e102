/*
 * Turns the selection into a small drawing file and turns such a file back into records that can
 * be placed in a drawing. The settings yield a path; WriteSelectionFile copies the gathered
 * selection into a temporary drawing whose origin is the base point and saves it, and
 * ReadSourceFile opens the file privately and hands it to TakeSourceRecords, which fills a
 * PasteSource. PlaceRecords works on a loose run of records, while FixUpPastedRecords and
 * ApplyAttributeChanges work on records already in a document, from a given index to its end.
 * Because the base point is stored at the origin, scaling and turning about (0, 0) keep it fixed
 * until the final move.
 */
#include "commands/edit/copy_paste_files.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <system_error>

#include "app/orvane_app.h"
#include "commands/edit/copy_fixups.h"
#include "commands/edit/drag_kit.h"
#include "document/orvane_doc.h"
#include "fileio/block_files.h"
#include "fileio/document_file.h"
#include "fileio/drawing_documents.h"
#include "fileio/drawing_io.h"
#include "fileio/file_hooks.h"
#include "fileio/mpp_file_converter.h"
#include "fileio/new_drawing.h"
#include "fileio/old_native_formats.h"
#include "geometry/angles.h"
#include "geometry/record_attributes.h"
#include "geometry/record_transform.h"
#include "geometry/record_walk.h"
#include "platform/messages.h"
#include "platform/paths.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"

namespace commands::edit {

using geometry::PrimitiveRecord;

namespace {

constexpr char kSection[] = "CopyPaste";
constexpr int kMessageNotFound = 45291, kMessageNoReadMemory = 45292, kMessageReadFailed = 45293,
              kMessageNotGathered = 45294, kMessageNoWriteMemory = 45295;
// Room the paste keeps behind the source records.
constexpr int kSpareSourceRecords = 1000;
// Room a drawing keeps behind its records when figures are added to it.
constexpr int kRoomBehindRecords = 1000;

void ShowWithLine(int message, const std::string& line) {
  std::string text(platform::MessageText(message));
  text += "\n";
  text += line;
  platform::UserServices().MessageBox(text, "", platform::kMbOk | platform::kMbIconExclamation);
}

// Marks the save of a drawing that is thrown away right after it, for the
// time of that save.
class WriteOnlySave {
 public:
  // The earlier value is kept rather than assumed false, so a save nested in another one leaves
  // the flag as the outer one set it.
  WriteOnlySave() : before_(fileio::SessionFlags().write_only) {
    fileio::SessionFlags().write_only = true;
  }
  // Restoring in the destructor covers both the failed and the successful return of the save.
  ~WriteOnlySave() { fileio::SessionFlags().write_only = before_; }
  // A copy would put the flag back a second time, at the end of its own life, so copying is ruled
  // out.
  WriteOnlySave(const WriteOnlySave&) = delete;
  WriteOnlySave& operator=(const WriteOnlySave&) = delete;

 private:
  bool before_;
};

}  // namespace

// ----- Settings

std::vector<draw::SettingBinding> CopyPasteSettings::Bindings() {
  // The table holds addresses of this object's members, so it must not outlive the object or serve
  // for a copy of it; Load and Save each build a fresh one. The strings are the stored key names:
  // changing one makes the value saved under the old name unreachable.
  return {
      {"Mode", &Mode, 0},
      {"bMagFactor", &bMagFactor, 0},
      {"bPreview", &bPreview, 1},
      {"bUseNumber", &bUseNumber, 0},
      {"bSerial", &bSerial, 0},
      {"nFileType", &nFileType, 0},
      {"bRotate", &bRotate, 0},
      {"bScale", &bScale, 0},
      {"Rotate", &Rotate, 0},
      {"Scale", &Scale, 1},
      {"LayerChange", &LayerChange, 0},
      {"ColorChange", &ColorChange, 0},
      {"LTypeChange", &LTypeChange, 0},
      {"WidthChange", &WidthChange, 0},
      {"GroupChange", &GroupChange, 0},
      {"FillColorChange", &FillColorChange, 0},
      {"MaterialChange", &MaterialChange, 0},
      {"Layer", &Layer, 1},
      {"Color", &Color, 1},
      {"LType", &LType, 1},
      {"Width", &Width, 1},
      {"Group", &Group, 1},
      {"FillColor", &FillColor, 1},
      {"FillRGB", &FillRGB, 0},
      {"Material", &Material, 1},
      {"RotateInc", &RotateInc, 1},
      {"ScaleInc", &ScaleInc, 1},
      {"LayerInc", &LayerInc, 1},
      {"ColorInc", &ColorInc, 1},
      {"LTypeInc", &LTypeInc, 1},
      {"WidthInc", &WidthInc, 1},
      {"GroupInc", &GroupInc, 1},
      {"FillColorInc", &FillColorInc, 1},
      {"MaterialInc", &MaterialInc, 1},
      {"GroupEach", &GroupEach, 0},
  };
}

// Values arrive as they are stored. Clamp is a separate step that Load does not run, so it has to
// follow before code relies on the ranges.
void CopyPasteSettings::Load(COrvaneApp& app) {
  const std::vector<draw::SettingBinding> bindings = Bindings();
  draw::LoadSettings(app, kSection, bindings);
  platform::Profile& profile = app.profile();
  Directory = profile.GetString(kSection, "Directory", Directory);
  FileName = profile.GetString(kSection, "FileName", FileName);
  FileNumber = profile.GetString(kSection, "FileNumber", FileNumber);
}

void CopyPasteSettings::Save(COrvaneApp& app) {
  const std::vector<draw::SettingBinding> bindings = Bindings();
  draw::SaveSettings(app, kSection, bindings);
  platform::Profile& profile = app.profile();
  profile.WriteString(kSection, "Directory", Directory);
  profile.WriteString(kSection, "FileName", FileName);
  profile.WriteString(kSection, "FileNumber", FileNumber);
}

// Only the values are limited; the switches, the spin steps and FillRGB stay as they are. A Layer
// of 300 becomes 255 and a Color of 0 becomes 1, while Group and FillColor may be 0.
void AttributeOverrides::ClampValues() {
  Layer = std::clamp(Layer, 1, 255);
  Color = std::clamp(Color, 1, 252);
  LType = std::clamp(LType, 1, 32);
  Width = std::clamp(Width, 1, 16);
  Group = std::clamp(Group, 0, 65535);
  FillColor = std::clamp(FillColor, 0, 253);
  Material = std::clamp(Material, 0, 200);
}

void CopyPasteSettings::Clamp() {
  Mode = std::clamp(Mode, 0, 1);
  // The upper end is the last index of kCopyPasteExtensions, so a new file type means changing
  // this limit, the one in CopyPastePath and the table together.
  nFileType = std::clamp(nFileType, 0, 3);
  ClampValues();
  // A NaN passes through std::clamp unchanged, so angle and scale are tested for being finite and
  // fall back to the values that change nothing.
  if (!std::isfinite(Rotate)) Rotate = 0;
  if (!std::isfinite(Scale)) Scale = 1;
}

// ----- Paths

std::string NumberedFileName(long long counter) {
  // Six zeros go in front and the last six characters are kept: 42 gives "00000042" and then
  // "__000042", while 1234567 gives "__234567". Counters a million apart therefore share a name,
  // and so do 42 and -42.
  std::string digits = "000000" + std::to_string(counter < 0 ? -counter : counter);
  return "__" + digits.substr(digits.size() - 6);
}

std::filesystem::path CopyPasteFolder(std::string_view directory) {
  // A backslash anywhere or a colon as the second character marks the stored form, so "C:" alone
  // counts too. Text without either is used as a local path directly.
  const bool stored = directory.find('\\') != std::string_view::npos ||
                      (directory.size() >= 2 && directory[1] == ':');
  if (stored) {
    // When the mapper finds no local folder, the text falls through and is used unchanged.
    if (auto local = platform::DefaultPathMapper().ToLocal(directory)) return *local;
  }
  return std::filesystem::path(std::string(directory));
}

std::filesystem::path CopyPastePath(std::string_view directory, std::string_view name,
                                    int file_type) {
  // The extension is appended as text, not swapped in, so a name with a dot keeps all of it:
  // "plan.v2" with type 0 becomes "plan.v2.MPZ".
  std::string file(name);
  file += '.';
  file += kCopyPasteExtensions[std::clamp(file_type, 0, 3)];
  return CopyPasteFolder(directory) / file;
}

std::filesystem::path CopyPastePathOf(const CopyPasteSettings& s, long long counter) {
  // The number comes from the caller's counter; the FileNumber text in the settings is not
  // consulted here.
  return CopyPastePath(s.Directory, s.bUseNumber ? NumberedFileName(counter) : s.FileName,
                       s.nFileType);
}

// ----- Copy

WriteResult WriteSelectionFile(document::COrvaneDoc& doc, command::Point2d base, bool mag_factor,
                               const std::filesystem::path& path) {
  const int first = GatherSelection(&doc);
  if (first < 0) {
    platform::ShowMessage(kMessageNotGathered, platform::kMbOk);
    return WriteResult::kNotGathered;
  }
  // The gathered figures form one block at the end of the array, so the count is what lies from
  // first onwards: 120 records in use with first at 100 gives 20. A count of 0 is not refused and
  // leads to a drawing without figures.
  const int count = doc.used_count() - first;
  // Owned by this function, so every return below also discards the temporary drawing.
  fileio::OpenedDrawing copy;
  if (!fileio::NewDrawing(copy.doc.get(), copy.state.get())) {
    platform::ShowMessage(kMessageNoWriteMemory, platform::kMbOk);
    return WriteResult::kNoMemory;
  }
  document::COrvaneDoc& out = *copy.doc;
  fileio::DeleteContents(&out, copy.state.get());
  // The array is sized once for the copies and the room a drawing keeps
  // behind its records: fresh memory is what the copy costs most.
  const long long sized = static_cast<long long>(out.used_count()) + count + kRoomBehindRecords + 1;
  // The sum is made in long long so that it cannot overflow an int. When it exceeds the int range
  // the resize is skipped, and AddPrimitive decides whether the copies fit.
  if (count > 0 && out.capacity() < sized && sized <= std::numeric_limits<int>::max())
    out.ResizePrimitiveArray(static_cast<int>(sized));
  const int at = count > 0 ? out.AddPrimitive(count, doc.records() + first) : 0;
  if (at < 0) {
    platform::ShowMessage(kMessageNoWriteMemory, platform::kMbOk);
    return WriteResult::kNoMemory;
  }
  // The copies are the new drawing's plain records: no selection, no undo
  // levels of the source.
  document::ClearCopiedRecordState(out.records() + at, count);
  // Moving comes before scaling: with the base point at (0, 0) first, the scaling about the origin
  // leaves it there. For a base of (10, 5), a point at (12, 5) lands on (2, 0).
  geometry::MovePrimitives(out.records() + at, count, -base.x, -base.y, 0);
  const double ratio = doc.page_settings().annotation_ratio;
  // Zero and non-finite ratios are kept away from the division, and 1 needs no work. A ratio of 50
  // gives a factor of 0.02, so a length of 100 is written as 2.
  if (mag_factor && ratio != 1.0 && ratio != 0 && std::isfinite(ratio)) {
    const double f = 1.0 / ratio;
    geometry::ScalePrimitives(out.records() + at, count, 0, 0, 0, f, f, f, 1);
  }
  constexpr int kTableEntries = 256;
  // Records refer to layers, colours, line types and widths by number, so the tables go along for
  // those numbers to keep their meaning in the file.
  std::copy_n(doc.layer_table(), kTableEntries, out.layer_table());
  std::copy_n(doc.color_table(), kTableEntries, out.color_table());
  std::copy_n(doc.ltype_table(), kTableEntries, out.ltype_table());
  std::copy_n(doc.width_table(), kTableEntries, out.width_table());
  CloneOleItems(doc, out, at);
  // Block definitions go along only for the block references among them.
  bool has_blocks = false;
  // The walk steps into packages, so a block reference nested in one is found as well, and it ends
  // at the first hit.
  for (int i = at; i < at + count && !has_blocks; i += geometry::StepIntoPackages(out.records()[i]))
    has_blocks = out.records()[i].type() == geometry::OBJ_BLOCK;
  if (has_blocks) ImportBlockDefinitions(doc, out, at);
  // The flags and the selected count describe the same thing and are reset together.
  out.SetPrimitiveFlagsFrom(0, geometry::kFlagSelected, 0);
  out.set_selected_count(0);
  // The origin is held both in the page settings and in the file state, and both are zeroed.
  // TakeSourceRecords takes the file's origin off every figure, so anything but zero would shift
  // the base point on paste.
  out.page_settings().origin_x = out.page_settings().origin_y = 0;
  copy.state->settings.origin_x = copy.state->settings.origin_y = 0;
  // The writer reports its own failure with the path. The drawing goes
  // away after the save: its records need not be kept aside for it.
  WriteOnlySave write_only;
  if (!fileio::SaveCopyAs(path, &out, copy.state.get())) return WriteResult::kNotSaved;
  return WriteResult::kWritten;
}

// ----- Paste

PasteSource::PasteSource() = default;
// The special members are defined here because the header only forward-declares OpenedDrawing, and
// destroying a unique_ptr to it needs the complete type.
PasteSource::~PasteSource() = default;
PasteSource::PasteSource(PasteSource&&) noexcept = default;
PasteSource& PasteSource::operator=(PasteSource&&) noexcept = default;

void PasteSource::Close() {
  records.Release();
  has_items = false;
  drawing.reset();
}

// The drawing is consumed in every case. After a false return the source may be partly filled, and
// the caller must close it, as ReadSourceFile does.
bool TakeSourceRecords(std::unique_ptr<fileio::OpenedDrawing> drawing, int file_type,
                       PasteSource* source, const fileio::HeldKinds* as_read) {
  source->Close();
  document::COrvaneDoc& doc = *drawing->doc;
  const fileio::DrawingFileState& state = *drawing->state;
  double ox = state.settings.origin_x, oy = state.settings.origin_y;
  // The older formats keep their figures measured from the file's own
  // origin already; their reader keeps where the drawing's origin lay.
  if (file_type == 3) {
    // Without a converter in the state, the origin from the settings stays in force.
    if (const auto* mpp = fileio::MppFileConverter::ConverterOf(state)) {
      ox = mpp->point_b_x;
      oy = mpp->point_b_y;
    }
  } else if (file_type == 2) {
    if (const auto* mpw = fileio::MpwFileConverter::ConverterOf(state)) {
      ox = mpw->point_b_x;
      oy = mpw->point_b_y;
    }
  }
  // One bad coordinate drops both, since subtracting a NaN or an infinity would spoil every
  // figure: (NaN, 20) is treated as (0, 0).
  if (!std::isfinite(ox) || !std::isfinite(oy)) ox = oy = 0;
  // The drawing is measured only when it is kept: the source itself holds
  // records alone.
  const fileio::HeldKinds held = fileio::PrepareFileRecordsUnmeasured(doc, ox, oy, as_read);
  bool has_items = false;
  // The flag only decides whether the walk is worth making; has_items needs a record of that type
  // actually found.
  if (held.rect_items) {
    for (geometry::PrimitiveSpan p : geometry::WalkPrimitives(doc.records(), doc.used_count()))
      if (doc.records()[p.index].type() == geometry::OBJ_RECTITEM) has_items = true;
  }
  // Read before TakeRecords below, which takes the array away from the drawing.
  const int count = doc.used_count();
  source->has_items = has_items;
  if (has_items) {
    doc.CalcExtents(0);
    // The drawing is needed for cloning its embedded items: it keeps its
    // records and the source gets a copy.
    if (!source->records.Reallocate(count + kSpareSourceRecords)) return false;
    source->records.Append(doc.records(), count);
    source->records.AppendEndMarker();
    source->drawing = std::move(drawing);
    return true;
  }
  // Otherwise the drawing goes away: its array becomes the source's as it
  // is, grown only when it lacks the spare room behind the records.
  source->records = doc.TakeRecords();
  if (source->records.capacity() < count + kSpareSourceRecords &&
      !source->records.Reallocate(count + kSpareSourceRecords))
    return false;
  source->records.set_count(count);
  source->records.AppendEndMarker();
  return true;
}

ReadResult ReadSourceFile(const std::filesystem::path& path, int file_type, PasteSource* source) {
  source->Close();
  // With an error code the file tests report trouble by returning false instead of throwing, so an
  // unreadable path ends as kMissing, as does a folder.
  std::error_code error;
  if (path.empty() || !std::filesystem::is_regular_file(path, error)) {
    ShowWithLine(kMessageNotFound, path.string());
    return ReadResult::kMissing;
  }
  // A drawing of its own, never a window's, and never one of the program's
  // set of drawings: nothing of it outlives this source.
  auto drawing = std::make_unique<fileio::OpenedDrawing>();
  // A drawing the program holds open (in a window) is read from a copy of
  // its file: the open drawing and its hold on the file stay as they are.
  std::filesystem::path read_path = path, temporary;
  if (COrvaneApp* app = TheApp(); app && app->IsDocumentOpen(path)) {
    temporary = fileio::MakeExclusiveCopy(path, app->drawing_documents().temporary_folder(),
                                          path.extension().string());
    // If no copy could be made, the original path is read instead.
    if (!temporary.empty()) read_path = temporary;
  }
  bool read = false;
  // What the open learnt of the records spares the preparing its own walks.
  std::optional<fileio::HeldKinds> as_read;
  {
    fileio::QuietOpen quiet;
    read = fileio::OpenDrawing(read_path, drawing->doc.get(), drawing->state.get(), &as_read);
  }
  if (!temporary.empty()) {
    // Done whether or not the read succeeded, so that the temporary copy does not stay behind. The
    // lock goes first because some platforms refuse to remove a file that is still held.
    drawing->state->lock.Release();
    std::filesystem::remove(temporary, error);
  }
  if (!read) {
    platform::ShowMessage(kMessageReadFailed, platform::kMbOk);
    return ReadResult::kNotRead;
  }
  // A drawing kept for its embedded items lives as long as the source, and would otherwise hold
  // the file for all that time.
  drawing->state->lock.Release();
  // A file that reads as a drawing without any figure is not one of ours.
  if (drawing->doc->live_count() <= 0) {
    platform::ShowMessage(kMessageReadFailed, platform::kMbOk);
    return ReadResult::kNotRead;
  }
  if (!TakeSourceRecords(std::move(drawing), file_type, source,
                         as_read ? &*as_read : nullptr)) {
    source->Close();
    platform::ShowMessage(kMessageNoReadMemory, platform::kMbOk);
    return ReadResult::kNoMemory;
  }
  return ReadResult::kRead;
}

// ----- Placing

double PasteAngle(const CopyPasteSettings& s, double ctrl_angle, double drafter_angle) {
  // All angles are in degrees and the sum is not reduced to one turn: Rotate 30, Ctrl turns of 90
  // and a drafter angle of 15 give 135, or 105 with bRotate off.
  return (s.bRotate ? s.Rotate : 0.0) + ctrl_angle + drafter_angle;
}

PastePlacement PlacementOf(const CopyPasteSettings& s, double ratio, double angle,
                           command::Point2d at) {
  PastePlacement p;
  // Unusable or unticked values become exactly 1 or 0, the values for which PlaceRecords skips a
  // step.
  p.scale = s.bScale && std::isfinite(s.Scale) ? s.Scale : 1.0;
  p.ratio = std::isfinite(ratio) && ratio > 0 ? ratio : 1.0;
  p.angle = std::isfinite(angle) ? angle : 0.0;
  p.at = at;
  return p;
}

// The order matters, as every step but the last works about (0, 0). With scale 2, ratio 1, angle
// 90 and a target of (100, 50), the point (10, 0) goes to (20, 0), then (0, 20), then (100, 70).
// Moving earlier would scale and turn the target position too.
void PlaceRecords(PrimitiveRecord* run, int count, const PastePlacement& place) {
  if (run == nullptr || count <= 0) return;
  if (place.scale != 1.0)
    geometry::ScalePrimitives(run, count, 0, 0, 0, place.scale, place.scale, place.scale, 0);
  if (place.ratio != 1.0) ScaleRecordsForUnits(run, count, 0, 0, place.ratio, place.ratio);
  if (place.angle != 0.0) {
    const double rad = place.angle * geometry::kDegToRad;
    geometry::RotatePrimitives(run, count, 0, 0, 0, place.angle, std::cos(rad), std::sin(rad));
  }
  geometry::MovePrimitives(run, count, place.at.x, place.at.y, 0);
}

int FixUpPastedRecords(document::COrvaneDoc& doc, int first) {
  first = std::max(first, 0);
  // The offsets are zero because the records already lie in their place; the call is made for its
  // other work on them.
  fileio::MoveAndPlainRecords(doc, first, 0, 0);
  // Curves generated earlier are removed before new ones are made, so that they do not end up
  // there twice.
  doc.RemoveGeneratedCurves(first);
  doc.RegenerateCurves(first);
  doc.RenumberDimensionLinks(first);
  doc.RenumberDimensions(first);
  doc.RenumberLeaders(first);
  // Fetched after the calls above, which can change the record array; a pointer taken earlier
  // might be stale.
  PrimitiveRecord* rec = doc.records();
  for (int i = first; i < doc.used_count() && rec[i].type() != geometry::EMARK;
       i += geometry::StepIntoPackages(rec[i])) {
    const int type = rec[i].type();
    // The style is reset only on texts that span at least two records; a shorter one is left
    // untouched.
    if ((type == geometry::OBJ_TEXT || type == geometry::OBJ_NUMTEXT) && rec[i].nrec() >= 2)
      Set(&rec[i], geometry::fields::text::style, std::int8_t{0});
  }
  return 1;
}

int ApplyAttributeChanges(document::COrvaneDoc& doc, int first, const AttributeOverrides& s,
                          std::uint8_t* used) {
  first = std::max(first, 0);
  int group_change = s.GroupChange;
  // All three conditions are needed. With GroupEach ticked but no table given, the groups are set
  // to the single number in Group like any other attribute.
  if (s.GroupChange && s.GroupEach && used != nullptr) {
    RenumberGroupsAfterCopy(doc, used, first);
    // Switched off so that the loop below does not overwrite the numbers just given out.
    group_change = 0;
  }
  // Both arrays follow the attribute order SetRecordAttributes expects, with material before
  // group, unlike the order in the struct. They must be changed together.
  const int on[geometry::kAttrCount] = {s.LayerChange, s.ColorChange,    s.LTypeChange,
                                        s.WidthChange, s.MaterialChange, group_change};
  const int values[geometry::kAttrCount] = {s.Layer, s.Color, s.LType, s.Width, s.Material,
                                            s.Group};
  const bool any = std::any_of(std::begin(on), std::end(on), [](int v) { return v != 0; });
  // Fill is not one of the array attributes, so it has its own test here and its own call in the
  // loop.
  if (!any && !s.FillColorChange) return 1;
  PrimitiveRecord* rec = doc.records();
  const int end = doc.used_count();
  for (int i = first; i < end && rec[i].type() != geometry::EMARK; i += geometry::StepIntoPackages(rec[i])) {
    if (rec[i].type() == 0 || rec[i].type() >= geometry::kFirstSystemType) continue;
    // Tells the setters how many records remain, so that a primitive near the end is not followed
    // past it: with end at 120 and i at 117 that is 3.
    const int available = end - i;
    if (any) geometry::SetRecordAttributes(&rec[i], available, on, values);
    // The values are not limited here, so ClampValues has to run beforehand: its range of 0 to 253
    // fits the byte, while an unclamped 300 would turn into 44.
    if (s.FillColorChange)
      geometry::SetRecordFill(&rec[i], available, 1, static_cast<std::uint8_t>(s.FillColor),
                              static_cast<std::uint32_t>(s.FillRGB));
  }
  return 1;
}

}  // namespace commands::edit
