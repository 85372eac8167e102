// Copy-and-paste through drawing files: the options ("CopyPaste"), the
// path of the file a copy writes and a paste reads, writing the selection
// as a small drawing of its own (the base point at its origin) and reading
// such a drawing back as records ready to be placed, and the transforms
// and attribute changes of a placed paste. No command state: the command
// (copy_paste_command.h) and the tests drive these directly.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "command/input_request.h"
#include "commands/draw/draw_kit.h"
#include "geometry/record_buffer.h"

class COrvaneApp;

namespace document {
class COrvaneDoc;
}
namespace fileio {
struct OpenedDrawing;
struct HeldKinds;
}

namespace commands::edit {

// The extensions by file type 0-3.
inline constexpr const char* kCopyPasteExtensions[4] = {"MPZ", "MPX", "MPW", "MPP"};

// Attribute overrides of placed figures, as the sections of the placing
// commands keep them: per attribute its switch, its value and its spin
// step, and "GroupEach" (with "GroupChange": every placed group its own
// free number).
struct AttributeOverrides {
  int LayerChange = 0, ColorChange = 0, LTypeChange = 0, WidthChange = 0, GroupChange = 0,
      FillColorChange = 0, MaterialChange = 0;
  int Layer = 1, Color = 1, LType = 1, Width = 1, Group = 1, FillColor = 1, FillRGB = 0,
      Material = 1;
  int LayerInc = 1, ColorInc = 1, LTypeInc = 1, WidthInc = 1, GroupInc = 1, FillColorInc = 1,
      MaterialInc = 1;
  int GroupEach = 0;

  // Values brought into their ranges (the nearer end): layer 1-255, colour
  // 1-252, line type 1-32, width 1-16, group 0-65,535, fill colour 0-253,
  // material 0-200.
  void ClampValues();
};

// The options of copy-and-paste, in the order of their keys.
struct CopyPasteSettings : AttributeOverrides {
  int Mode = 0;        // 0 copy, 1 paste
  int bMagFactor = 0;  // copy: written at 1 / entry-scale ratio
  std::string Directory, FileName, FileNumber = "0";  // UTF-8
  int bPreview = 1, bUseNumber = 0, bSerial = 0, nFileType = 0;
  int bRotate = 0, bScale = 0;
  double Rotate = 0, Scale = 1;
  double RotateInc = 1, ScaleInc = 1;

  // The numeric keys bound to their members, with the defaults; the three
  // text keys are read and written by Load and Save.
  std::vector<draw::SettingBinding> Bindings();
  // All 38 keys of the section; a missing key keeps the value held.
  void Load(COrvaneApp& app);
  void Save(COrvaneApp& app);
  // Values read or typed brought into their ranges (the nearer end): mode
  // 0-1, file type 0-3, layer 1-255, colour 1-252, line type 1-32, width
  // 1-16, group 0-65,535, fill colour 0-253, material 0-200.
  void Clamp();
};

// "__" and the counter's last six decimal digits ("__000000" for 0).
std::string NumberedFileName(long long counter);
// The folder, the name and the extension of the file type joined by the
// platform's path rules, with no length limit. A folder in the stored form
// ("C:\CAD\parts", backslashes) is mapped to its local folder first.
std::filesystem::path CopyPastePath(std::string_view directory, std::string_view name,
                                    int file_type);
// The path the options name: the numbered name with bUseNumber, else
// FileName.
std::filesystem::path CopyPastePathOf(const CopyPasteSettings& s, long long counter);
// The local folder of a Directory text (mapped as above).
std::filesystem::path CopyPasteFolder(std::string_view directory);

// ----- Copy: the selection written as a drawing file.
enum class WriteResult {
  kWritten = 0,
  kNotGathered = 1,  // the selection could not be gathered (45294)
  kNoMemory = 2,     // no drawing could be made for it (45295)
  kNotSaved = 3,     // the writer failed (it reported why, with the path)
};
// Writes the selected primitives of `doc` to `path` as a new drawing whose
// origin is the base point: the drawing's layer, colour, line-type and width
// tables, clones of embedded items and the named block definitions go with
// them; with `mag_factor` and an entry-scale ratio other than 1 the figures
// are written at 1 / ratio (paper-unit texts keep their sizes). The
// selection is gathered behind the other records; the drawing itself
// changes in nothing else.
WriteResult WriteSelectionFile(document::COrvaneDoc& doc, command::Point2d base, bool mag_factor,
                               const std::filesystem::path& path);

// ----- Paste: a drawing file read as records to place.
struct PasteSource {
  PasteSource();
  ~PasteSource();
  PasteSource(PasteSource&&) noexcept;
  PasteSource& operator=(PasteSource&&) noexcept;

  // The prepared records (the end marker behind them, not counted), with
  // room for 1,000 more.
  geometry::RecordBuffer records;
  int count() const { return records.count(); }
  // Embedded-item placements among them: their drawing stays open until
  // the source is closed, for the items to be cloned from it.
  bool has_items = false;
  std::unique_ptr<fileio::OpenedDrawing> drawing;
  // Forgets the records and closes a drawing kept for its items.
  void Close();
};

enum class ReadResult {
  kRead = 0,
  kNoMemory = 1,  // 45292
  kNotRead = 2,   // 45293 (or the reader's own message)
  kMissing = 3,   // 45291 and the path
};
// Reads the file into a drawing of its own (never a window's), takes its
// origin off every figure, frees block references and makes block packages
// plain, and keeps its records. On any failure `source` is closed and no
// drawing stays open. The message of a failure has been shown.
ReadResult ReadSourceFile(const std::filesystem::path& path, int file_type, PasteSource* source);
// The part after the read: the records of a drawing read from a file of
// `file_type` taken into `source` (the drawing kept when it holds embedded
// items). `as_read`, when given, is what OpenDrawing told of the records it
// just read (see PrepareFileRecordsUnmeasured). False when memory runs out.
bool TakeSourceRecords(std::unique_ptr<fileio::OpenedDrawing> drawing, int file_type,
                       PasteSource* source, const fileio::HeldKinds* as_read = nullptr);

// ----- Placing a paste.
// Where and how the records of a paste are placed: scaled by `scale` (all
// sizes), then by the entry-scale `ratio` (paper-unit texts keep their
// sizes), turned by `angle` degrees, all about the origin, then moved to
// `at`.
struct PastePlacement {
  double scale = 1, ratio = 1, angle = 0;
  command::Point2d at;
};
// The angle of a paste: Rotate when bRotate, plus the Ctrl turns, plus the
// view's drafter angle while its drafter is on.
double PasteAngle(const CopyPasteSettings& s, double ctrl_angle, double drafter_angle);
// The placement of the options at `at` into a drawing of entry-scale `ratio`.
PastePlacement PlacementOf(const CopyPasteSettings& s, double ratio, double angle,
                           command::Point2d at);
// Every primitive of the first `count` records of a run (to an end marker).
void PlaceRecords(geometry::PrimitiveRecord* run, int count, const PastePlacement& place);

// The records appended at `first` made the drawing's own: block
// references freed, block packages plain, curve pairs regenerated,
// dimension links, dimension and leader packages renumbered, texts without
// text style. 1.
int FixUpPastedRecords(document::COrvaneDoc& doc, int first);
// The attribute overrides on the primitives from `first`: GroupEach (with
// GroupChange) gives each placed group a number `used` (the groups of the
// drawing before the placement) does not hold; then layer, colour, line
// type, width, material, group and fill as ticked. 1.
int ApplyAttributeChanges(document::COrvaneDoc& doc, int first, const AttributeOverrides& s,
                          std::uint8_t* used);

}  // namespace commands::edit
