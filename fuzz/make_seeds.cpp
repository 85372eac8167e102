// Writes the seed corpora of fuzz/corpus/ with the program's own writers:
// a drawing with every kind of primitive, blocks, texts and references in
// every drawing format, and settings, INI, colour list, template and menu
// files with every kind of value. Usage: fuzz_make_seeds <corpus folder>.
// Seeds are committed; run this again when a writer changes.
#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "app/menu_file.h"
#include "app/text_style.h"
#include "commands/layer/attribute_set_file.h"
#include "document/dimensions.h"
#include "exchange/raster/dib_image.h"
#include "document/leaders.h"
#include "document/orvane_doc.h"
#include "document/references.h"
#include "fileio/document_file.h"
#include "fileio/drawing_io.h"
#include "fileio/archive_library.h"
#include "fileio/browser/browser_cache.h"
#include "fileio/byte_order.h"
#include "fileio/file_hooks.h"
#include "fileio/native_files.h"
#include "fileio/native_header.h"
#include "fileio/mpp_file_converter.h"
#include "fileio/mpw_clipboard.h"
#include "fileio/mpz_clipboard.h"
#include "fileio/new_drawing.h"
#include "fileio/symbol_file_converter.h"
#include "geometry/record_walk.h"
#include "imageeditor/browser/browser_cache.h"
#include "imageeditor/processing/plugins/plugin_resources.h"
#include "imageeditor/dib.h"
#include "imageeditor/qrx_doc.h"
#include "imageeditor/formats/format_library.h"
#include "imageeditor/processing/colour/colour_data.h"
#include "imageeditor/view/selection_file.h"
#include "imageeditor/processing/colour/palette_files.h"
#include "imageeditor/processing/filters/custom_filters.h"
#include "platform/atomic_file.h"
#include "platform/cp932.h"
#include "platform/ini_file.h"
#include "platform/settings_store.h"
#include "analysis/takeoff/takeoff_masters.h"
#include "render/files/library_files.h"
#include "render/files/render_file.h"
#include "text/field_codes.h"
#include "text/string_utils.h"
#include "ui/color_list.h"

namespace {

using document::COrvaneDoc;
using geometry::PrimitiveRecord;
namespace off = fileio::header_offset;

// main sets this once from its argument, before the first seed function runs. Write and
// ArchiveSeeds build their paths on it, so a seed function called earlier would put its files
// relative to the current folder.
std::filesystem::path g_root;

// Files one seed as <root>/<target>/<name>, making the target's folder on the way. A failed write
// ends the whole program with code 1, so callers have no result to check. A second call with the
// same target and name replaces the first file, which ImageSeeds relies on for INTERLEAVED.RAW.
void Write(const std::string& target, const std::string& name, const std::string& bytes) {
  const std::filesystem::path folder = g_root / target;
  std::filesystem::create_directories(folder);
  if (!platform::WriteFileAtomically(folder / name, bytes)) {
    std::fprintf(stderr, "cannot write %s/%s\n", target.c_str(), name.c_str());
    std::exit(1);
  }
}

// Fetches what a writer left on disk, for the writers here that take a path rather than give
// bytes. A file that cannot be read ends the program, so an empty result means an empty file and
// not a failure.
std::string ReadBack(const std::filesystem::path& path) {
  std::string bytes;
  if (!platform::ReadWholeFile(path, &bytes)) {
    std::fprintf(stderr, "cannot read %s\n", path.c_str());
    std::exit(1);
  }
  return bytes;
}

// Every kind of primitive the program makes, a block definition and its
// reference, and references to outside files.
void FillDrawing(COrvaneDoc* doc) {
  doc->AddPoint(10, 10, 0, 1);
  doc->AddLine(0, 0, 100, 50, 0, 0);
  doc->AddCircle(50, 50, 20, 0, 0);
  doc->AddArc(50, 50, 30, 10, 170, 0, 0);
  doc->AddEllipse(200, 50, 40, 20, 15, 0, 0);
  doc->AddEllipticArc(200, 50, 40, 20, 15, 30, 300, 0, 0);
  PrimitiveRecord buffer[16];
  const double xs[] = {0, 50, 100, 100}, ys[] = {0, 80, 0, -40}, zs[] = {0, 10, 20, 30};
  // MakePolyline fills the buffer and returns the record count. It runs as an argument, so the
  // records are in place before AddPrimitive starts. The same 16 slots are used again for the next
  // polyline, which is fine because each call is finished before the next begins.
  doc->AddPrimitive(doc->MakePolyline(buffer, 4, xs, ys, 0, 0, 0, 0, 0), buffer);
  doc->AddPrimitive(doc->MakePolyline(buffer, 4, xs, ys, 0, 1, 3, 0, 0), buffer);
  doc->Add3DLine(0, 0, 0, 10, 20, 30);
  doc->Add3DPolyline(4, xs, ys, zs, 0);
  doc->AddLight(0, 0, 100, 10, 10, 0, 1);
  doc->AddRectItem(300, 0, 400, 80, 1);
  // The source text is UTF-8 while the drawing's Japanese texts are handed over in CP932, hence
  // the conversion. Plain ASCII texts such as "FITTED" have the same bytes in both and go in as
  // they are.
  doc->AddText(platform::Utf8ToCp932("平面図 PLAN"), 0, 200, 0);
  doc->AddNumericText(1234.5, "1,234.5", 0, 250, 0);
  doc->AddFittedText("FITTED", 0, 300, 120, 300, 0, 0);

  document::DimensionValues dimension;
  dimension.x1 = 0, dimension.y1 = -50, dimension.x2 = 100, dimension.y2 = -50;
  dimension.ex1 = 0, dimension.ey1 = 0, dimension.ex2 = 100, dimension.ey2 = 0;
  dimension.value = 100;
  geometry::RecordBuffer run;
  // A count of 0 or less means no records were made, and then the dimension is left out without
  // stopping the run. The leader below is handled the same way.
  if (document::MakeDimension(*doc, dimension, &run) > 0) doc->AddPrimitive(run);
  document::LeaderValues leader;
  leader.xs = {0, 30, 60};
  leader.ys = {0, 30, 30};
  leader.text = "NOTE";
  geometry::RecordBuffer leader_run;
  if (document::MakeLeader(*doc, leader, &leader_run) > 0) doc->AddPrimitive(leader_run);
  doc->AddPropertyRecords("ROOM", 1, 0, "NAME", platform::Utf8ToCp932("居間"), 4, 0);

  // A block of a line and a circle, and two references to it.
  const int start = doc->used_count();
  doc->AddLine(0, 0, 10, 0, 0, 0);
  doc->AddCircle(5, 5, 5, 0, 0);
  // `start` was taken as the record count before the line and the circle were added, so it is the
  // index of the first of their records. Nothing else may be added between taking it and this
  // call, or it would fall into the block as well. The references follow because they name DOOR.
  doc->DefineBlock(start, "DOOR", 0, 0, 0, 0);
  doc->AddBlockReference("DOOR", 500, 0, 0, 1, 1, 0);
  doc->AddBlockReferenceEx("DOOR", 600, 0, 0, 2, 2, 45, 0, 0, 1);

  document::DocumentReferences references(*doc, nullptr, nullptr);
  document::SymbolPlacement symbol;
  symbol.x = 700;
  // Stands for the path of the drawing that holds the references. It and the three paths referred
  // to are just names here: no such files are made by this program. An empty run from any of the
  // three calls means no reference, and it is skipped.
  const std::string base = "C:\\PLANS\\PLAN.MPZ";
  const auto symbol_run = references.MakeSymbolReference(&base, "C:\\PLANS\\CHAIR.MDL", symbol);
  if (!symbol_run.empty()) doc->AddPrimitive(static_cast<int>(symbol_run.size()), symbol_run.data());
  const auto overlay_run = references.MakeOverlayReference(&base, "C:\\PLANS\\SITE.MPZ", symbol);
  if (!overlay_run.empty()) doc->AddPrimitive(static_cast<int>(overlay_run.size()), overlay_run.data());
  document::ImagePlacement image;
  image.x = 800;
  const auto image_run = references.MakeImageReference(&base, "C:\\PLANS\\PHOTO.BMP", image);
  if (!image_run.empty()) doc->AddPrimitive(static_cast<int>(image_run.size()), image_run.data());
  // Comes after the last record is added, so that the extents take in the whole drawing, out to
  // the references placed at x = 700 and 800.
  doc->CalcExtents(0);
}

// Saves the drawing under `name` in a scratch folder and files the bytes
// under every target that reads them; returns the bytes.
std::string SaveDrawingSeed(COrvaneDoc* doc, fileio::DrawingFileState* state,
                            const std::string& name, const std::vector<std::string>& targets) {
  // The drawing is saved under a scratch path because SaveDrawing writes to a file, while the
  // seeds need its bytes under several targets. The callers pass the same document and state with
  // different names, so the extension in `name` is what tells the formats apart.
  const std::filesystem::path scratch = std::filesystem::temp_directory_path() / "orv_fuzz_seeds";
  std::filesystem::create_directories(scratch);
  const std::filesystem::path path = scratch / name;
  if (!fileio::SaveDrawing(path, doc, state, /*remember=*/false)) {
    std::fprintf(stderr, "cannot save %s\n", name.c_str());
    std::exit(1);
  }
  const std::string bytes = ReadBack(path);
  // With an empty target list nothing is filed and the bytes are just returned, as DrawingSeeds
  // wants for EMPTY.MPX, where it keeps the cut-down forms alone.
  for (const std::string& target : targets) Write(target, name, bytes);
  std::filesystem::remove(path);
  return bytes;
}

// Overwrites four bytes in place and never lengthens the string. There is no range check, so the
// caller must see to it that `at` + 4 lies within the bytes.
void PutI32(std::string* bytes, std::size_t at, std::int32_t value) {
  fileio::StoreI32(reinterpret_cast<unsigned char*>(bytes->data()) + at, value);
}

// The header and the records of a written plain file, its tables and
// blocks left out (their counts 0): a small drawing the reader takes.
std::string SmallNativeFile(const std::string& written) {
  // Takes the place and the number of the records from the header, so `written` must be a plain
  // .MPX file with its header at byte 0.
  const auto* header = reinterpret_cast<const unsigned char*>(written.data());
  const std::int32_t records_at = fileio::LoadI32(header + off::kRecords);
  const std::int32_t records = fileio::LoadI32(header + off::kRecordCount);
  // Keeps one 64-byte record more than the count says. With records at 4096 and a count of 10,
  // that is 4096 + 11 * 64 = 4800 bytes. Everything behind that point is dropped, tables and
  // blocks included if they lie there.
  std::string small = written.substr(0, static_cast<std::size_t>(records_at) +
                                            (static_cast<std::size_t>(records) + 1) * 64);
  // The tables' offsets still point to where they used to be, but a section is read only when both
  // its offset and its count are set. A count of 0 is therefore enough to switch it off. The
  // record count is not in this list and stays.
  for (int count : {off::kLayerCount, off::kColorCount, off::kLineTypeCount, off::kWidthCount,
                    off::kViewStateCount, off::kTextStyleCount, off::kLayerStateCount,
                    off::kBlockCount})
    PutI32(&small, static_cast<std::size_t>(count), 0);
  // The damaged seeds are made from this file, each with one thing wrong. If the file itself were
  // refused, they would all be refused for that reason and would no longer reach the check they
  // are meant for, so the program stops here instead.
  fileio::NativeFileContent check;
  if (!fileio::ParseFlatDrawing(small, &check)) {
    std::fprintf(stderr, "the small drawing does not read\n");
    std::exit(1);
  }
  return small;
}

// From a small empty drawing, one file per section field holding 0x7FFFFFFF
// (and for counts -1), and cut files: each meets one of the reader's bounds
// checks, so the replay catches a check that goes missing.
void DamagedNativeSeeds(const std::string& small) {
  // A good offset, used as the partner of each bad count below. The section then counts as
  // present, and the count is the one field at fault.
  const std::int32_t records_at =
      fileio::LoadI32(reinterpret_cast<const unsigned char*>(small.data()) + off::kRecords);
  // Offset and count fields of the sections, 52 bytes apart (blocks apart).
  constexpr int kOffsets[] = {off::kRecords, off::kLayers, off::kColors, off::kLineTypes,
                              off::kWidths, off::kViewStates, off::kTextStyles, off::kLayerStates};
  // Starts from a fresh copy of the small file each time, so damage from one variant does not
  // carry into the next. The partner field is written first and the field under test last.
  auto variant = [&](const std::string& name, int field, std::int32_t value, int other_field,
                     std::int32_t other_value) {
    std::string bytes = small;
    PutI32(&bytes, static_cast<std::size_t>(other_field), other_value);
    PutI32(&bytes, static_cast<std::size_t>(field), value);
    Write("mpx", name, bytes);
  };
  for (int offset : kOffsets) {
    // In each listed section the count lies as far behind the offset as it does for the records,
    // so that one distance gives the count field of them all. The blocks are spaced differently
    // and get their own three calls after the loop.
    const int count = offset + (off::kRecordCount - off::kRecords);
    const std::string name = "SECTION" + std::to_string(offset);
    // A section is read only when both its offset and its count are set.
    variant(name + "-OFFSET-HUGE.MPX", offset, 0x7FFFFFFF, count, 1);
    // 0x7FFFFFFF is the largest signed 32-bit number. Times 64 bytes a record it gives
    // 137,438,953,408, which does not fit in 32 bits, so the reader's size sum has to be done
    // wider or checked beforehand.
    variant(name + "-COUNT-HUGE.MPX", count, 0x7FFFFFFF, offset, records_at);
    // A count of -1 is below every upper limit, so a test for "too many" alone lets it through;
    // turned into an unsigned size it becomes huge. This seed needs a test of the lower end too.
    variant(name + "-COUNT-NEGATIVE.MPX", count, -1, offset, records_at);
  }
  variant("BLOCKS-OFFSET-HUGE.MPX", off::kBlocks, 0x7FFFFFFF, off::kBlockCount, 1);
  variant("BLOCKS-COUNT-HUGE.MPX", off::kBlockCount, 0x7FFFFFFF, off::kBlocks, records_at);
  variant("BLOCKS-COUNT-NEGATIVE.MPX", off::kBlockCount, -1, off::kBlocks, records_at);
  Write("mpx", "CUT-IN-HEADER.MPX", small.substr(0, 300));
  // The small file ends on a whole 64-byte record, so taking off 32 bytes leaves its last record
  // half there.
  Write("mpx", "CUT-IN-RECORDS.MPX", small.substr(0, small.size() - 32));
}

void DrawingSeeds() {
  // Both sets of converters are installed before the first save. The saves below name the .MPP,
  // .MPW and .MDL forms by file name alone, so whatever handles them has to be in place by then.
  fileio::InstallOldFormatConverters();
  fileio::InstallSymbolFileConverters();
  // A reference to the session's shared flags, not a copy: the setting below stays on for the rest
  // of the run and also holds for the seed functions that follow.
  fileio::FileSessionFlags& flags = fileio::SessionFlags();
  flags.quiet_open = true;
  {
    COrvaneDoc doc;
    fileio::DrawingFileState state;
    if (!fileio::NewDrawing(&doc, &state)) std::exit(1);
    // Kept only in the small forms: the full files are mostly empty tables.
    DamagedNativeSeeds(SmallNativeFile(SaveDrawingSeed(&doc, &state, "EMPTY.MPX", {})));
  }
  COrvaneDoc doc;
  fileio::DrawingFileState state;
  if (!fileio::NewDrawing(&doc, &state)) std::exit(1);
  FillDrawing(&doc);
  // One save gives two seeds: the full PLAN.MPX goes to the "mpx" target, and its cut-down form
  // goes to the five targets in the loop below.
  const std::string small = SmallNativeFile(SaveDrawingSeed(&doc, &state, "PLAN.MPX", {"mpx"}));
  for (const char* target : {"mpx", "native_layout", "block_file", "copy_paste_source", "hatch_pattern"})
    Write(target, "SMALL.MPX", small);
  SaveDrawingSeed(&doc, &state, "PLAN.MPZ", {"mpz", "block_file"});
  SaveDrawingSeed(&doc, &state, "PLAN.MPP", {"mpp", "copy_paste_source"});
  SaveDrawingSeed(&doc, &state, "PLAN.MPW", {"mpw", "copy_paste_source"});
  SaveDrawingSeed(&doc, &state, "PLAN.MDL", {"symbol"});
  const std::vector<unsigned char> clip = fileio::MakeMpwClipboardImage(&doc, state, 0, 0, 0);
  Write("mpw_clipboard", "PLAN.CLIP", std::string(clip.begin(), clip.end()));
  // The record form: a ratio byte, then the block cut behind its end marker
  // (the zero tail adds nothing to read).
  // A copy holds whole live primitives only.
  std::vector<geometry::PrimitiveRecord> live;
  // Each span gives the first record and the record count of one live primitive, and its records
  // are copied as a whole. `used` is therefore a number of records, not of primitives.
  for (geometry::PrimitiveSpan p : geometry::WalkLivePrimitives(doc.records(), doc.used_count()))
    live.insert(live.end(), doc.records() + p.index, doc.records() + p.index + p.count);
  const int used = static_cast<int>(live.size());
  // The byte is what the target reads and the number is what the block is made with, so the two
  // must agree: 0 goes with ratio 1.0, and 1 with ratio 2.0.
  for (const auto& [name, ratio_byte, ratio] :
       {std::tuple{"PLAN.MPZCLIP", 0, 1.0}, std::tuple{"PLAN-RATIO2.MPZCLIP", 1, 2.0}}) {
    std::vector<unsigned char> block =
        fileio::MakeMpzClipboardBlock(live.data(), used, 10, 20, ratio);
    // Leaves room for the copied records and two more of 64 bytes: with 30 records, 32 * 64 = 2048
    // bytes. The min is needed because resize would otherwise lengthen a shorter block with zeros
    // the writer never made.
    block.resize(std::min(block.size(), static_cast<std::size_t>(used + 2) * 64));
    Write("mpz_clipboard", name,
          std::string(1, static_cast<char>(ratio_byte)) + std::string(block.begin(), block.end()));
  }
}

void SettingsSeeds() {
  platform::SettingsStore store;
  const std::string key = "Software\\TeskSystem\\VEL-MOR4\\General";
  // The values sit at the edges of what the text form must carry: the largest 32-bit number and
  // zero, a string with quotes and backslashes that need escaping, and bytes on both sides of
  // 0x80, where a signed char turns negative.
  store.SetValue(key, "Number", platform::SettingValue::OfNumber(0xFFFFFFFF));
  store.SetValue(key, "Zero", platform::SettingValue::OfNumber(0));
  store.SetValue(key, "Text", platform::SettingValue::OfString("平面図 \"quoted\" \\ back\\slash"));
  store.SetValue(key, "", platform::SettingValue::OfString("default value"));
  store.SetValue(key, "Bytes", platform::SettingValue::OfBinary({0, 1, 0x7F, 0x80, 0xFF}));
  store.SetValue(key + "\\Sub Key", "Empty", platform::SettingValue::OfString(""));
  // Makes a key that holds no value at all, so the written text has a key line with nothing under
  // it.
  store.CreateKey("Software\\TeskSystem\\Empty Key");
  Write("settings", "settings.reg", store.ToText());

  platform::IniFile ini;
  ini.Set("General", "Path", "C:\\PLANS\\");
  ini.Set("General", "Count", "-12");
  ini.Set("General", "Empty", "");
  // The section, the key and the value all hold two-byte characters. In CP932 the long vowel mark
  // that ends the key is 0x81 0x5B, and 0x5B is also "[". A reader that goes byte by byte could
  // take it for the start of a section.
  ini.Set(platform::Utf8ToCp932("日本語"), platform::Utf8ToCp932("キー"), platform::Utf8ToCp932("値"));
  Write("ini", "ORVANE.INI", ini.ToText());

  platform::IniFile table;
  // Each key maps to a different number, so a mix-up of tables shows: key 1 gives layer 2 and
  // colour 252, key 4 gives layer 5 and colour 249. The line type is 33 for all four.
  for (int key = 1; key <= 4; ++key) {
    table.Set("LayerTable", std::to_string(key), std::to_string(key + 1));
    table.Set("ColorTable", std::to_string(key), std::to_string(253 - key));
    table.Set("LTypeTable", std::to_string(key), std::to_string(33));
    table.Set("LayerName", std::to_string(key), platform::Utf8ToCp932("壁") + std::to_string(key));
    table.Set("LTypeName", std::to_string(key), "DASHED");
  }
  Write("conversion_table", "CONVERT.TBL", table.ToText());
}

void TextFileSeeds() {
  ui::ColorListTable colors;  // the built-in list
  const std::filesystem::path scratch = std::filesystem::temp_directory_path() / "orv_fuzz_colors.txt";
  if (!colors.WriteFile(scratch)) std::exit(1);
  Write("color_list", "COLORS.TXT", ReadBack(scratch));
  std::filesystem::remove(scratch);

  // Each line has another shape: a whole number, one with a thousands comma, an expression with a
  // variable, a decimal, an empty line, and a negative number with a tab and a second number. The
  // last line has no line end.
  Write("spin_template", "LENGTH.TXT", "100\r\n1,820\r\n@A*2\r\n910.5\r\n\r\n-3\t455");

  // Two of the four menus, with popups, items, separators and comments.
  std::string menu;
  for (const char* title : {"2D", "BOTH3D"}) {
    menu += std::string("TITLE ") + title + "\r\n";
    menu += "BEGIN\r\n  POPUP \"ファイル(&F)\"\r\n  BEGIN\r\n";
    // The doubled backslash puts the two characters \t into the file and not a tab, so the menu
    // reader has to interpret them itself. The line ends are real CR LF pairs. The trailing text
    // begins with an apostrophe, the first of two comment styles; the item in the inner popup uses
    // the other.
    menu += "    MENUITEM \"新規作成(&N)\\tCtrl+N\", ID_FILE_NEW ' the new drawing\r\n";
    menu += "    MENUITEM SEPARATOR\r\n    POPUP \"縮尺と用紙(&F)\"\r\n    BEGIN\r\n";
    menu += "      MENUITEM \"作図原点(&O)...\", ID_FILE_ORIGIN // a comment\r\n";
    // Closes, from the inside out, the three BEGINs opened above: the inner popup, the outer popup
    // and the menu. Leaving one out would make the second TITLE part of the first menu.
    menu += "    END\r\n  END\r\nEND\r\n";
  }
  Write("menu", "ORVANE.MNU", menu);

  // Mixes one-byte and two-byte text: kanji, full-width letters, half-width kana and ASCII. The
  // circled digits and the two variant kanji belong to the vendor additions of CP932 and are not
  // in plain JIS X 0208.
  Write("cp932", "TEXT.TXT", platform::Utf8ToCp932("平面図 ＡＢＣ ｱｲｳ ①②③ 髙﨑 abc\\~"));
  // The first byte stands in a string of its own because a hex escape takes in every hex digit
  // that follows: "\x82A" would be read as one number. Of the pairs, 0x81 0x7F is malformed, since
  // 0x7F cannot be a second byte in CP932.
  Write("cp932", "BROKEN.TXT", std::string("\x82", 1) + "A\x81\x7F\xFD\xA0");

  Write("expression", "ARITH.TXT", "(1+2)*3/4-5^2");
  Write("expression", "FUNCS.TXT", "sin(_pi/2)+max(1,2,3)+sqrt(16)+log10(100)=");
  Write("expression", "VARS.TXT", "@A=2");
  Write("expression", "LOGIC.TXT", "1<2 && 3>=3 ? 1e3 : -1");
  // In CP932 each of these full-width characters takes two bytes, and the second ones are the
  // ASCII codes of P, Q, { and R. The digits are found only if the text is read by characters and
  // not by bytes.
  Write("expression", "WIDE.TXT", platform::Utf8ToCp932("１２＋３"));

  // A 2 x 2 bitmap of 24-bit pixels: file header, information header, rows
  // padded to four bytes.
  const unsigned char bmp[] = {
      'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,
      40, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0, 16, 0, 0, 0,
      0x13, 0x0B, 0, 0, 0x13, 0x0B, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
      0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 0, 255, 255, 255, 0, 0};
  // The file size in the header has to equal the length of this array: 14 + 40 + 16 = 70. The 16
  // comes from two rows of 2 * 3 = 6 bytes, each padded to 8.
  Write("dib", "TWO.BMP", std::string(reinterpret_cast<const char*>(bmp), sizeof bmp));
}

// A browser cache of two drawings, the second without a picture of its own.
void BrowserCacheSeeds() {
  namespace browser = fileio::browser;
  browser::BrowserCacheFile cache;
  browser::DrawingFacts facts;
  facts.comment = platform::Utf8ToCp932("一階平面図");
  facts.paper = 3;
  facts.records = 120;
  cache.entries.push_back(
      browser::MakeBrowserEntry("/plans/PLAN.MPZ", 4096, {1030000000, 1030003600}, facts));
  // The same facts are used for the second entry with some fields changed. The record count is not
  // among them, so it stays at 120.
  facts.comment.clear();
  facts.paper = 0;
  facts.orientation = 1;
  cache.entries.push_back(browser::MakeBrowserEntry("/plans/site.mpx", 512, {0, 0}, facts));
  // Points the second entry at image 0, the single picture pushed on the next line. An index is
  // valid only while the list has that many pictures, so the two lines belong together.
  cache.entries[1].image_index = 0;
  // The length is given because the literal holds zero bytes; without it the string would end
  // after the 8-byte PNG signature. The 16 bytes are the signature, a chunk length and the name
  // IHDR: the start of a PNG and not a whole picture.
  cache.images.push_back(std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
  Write("browser_cache", "Raredari.vid", browser::EncodeBrowserCache(cache));
  Write("browser_cache", "EMPTY.vid", browser::EncodeBrowserCache(browser::BrowserCacheFile{}));
}

// Render files of a drawing with changed lights, materials with pictures,
// fog and a background picture; the library lines of one light and one
// material.
void RenderSeeds() {
  std::vector<render::LightRecord> lights(render::kLightTableSlots);
  std::vector<render::MaterialRecord> materials(render::kMaterialTableSlots);
  render::FogRecord fog;
  render::BackgroundRecord background;
  render::InitTables(lights.data(), render::kLightTableSlots, materials.data(),
                     render::kMaterialTableSlots);
  render::InitFog(&fog);
  render::InitBackground(&background);
  // Holds pointers to the vectors and records above, so later changes to them show through it
  // without building it again. That is why PLAN.mml also carries the lights set for LIGHTS.mml.
  // The vectors must not be resized from here on, as that could move their contents.
  const render::RenderTableSet tables{lights.data(), materials.data(), &fog, &background};
  const std::string folder = "C:\\PLANS\\";

  lights[1].Kind = 4;
  lights[1].Enabled = 1;
  lights[1].X0 = 100, lights[1].Y0 = 200, lights[1].Z0 = 3000;
  lights[1].ConeA = 30, lights[1].ConeB = 45;
  render::SetFieldText(lights[1].Name, platform::Utf8ToCp932("照明1"));
  // With slot 1 above, this fills both ends of the light range, so a loop that starts or stops one
  // record off loses a light here.
  lights[200].Kind = 2;
  render::SetFieldText(lights[200].Name, "LAST");
  Write("render_file", "LIGHTS.mml", render::FormatRenderBytes(tables, folder));

  render::SetFieldText(materials[3].Name, platform::Utf8ToCp932("木目"));
  // This path lies under the folder handed to FormatRenderBytes, while the bump picture of
  // material 4 lies on another drive. The two give the writer one path inside the drawing's folder
  // and one outside it.
  render::SetFieldText(materials[3].Texture.Path, "C:\\PLANS\\tex\\wood.bmp");
  materials[3].Texture.On = 1;
  materials[3].Reflectivity = 0.5;
  render::SetFieldText(materials[4].Bump.Path, "D:\\other\\bump.bmp");
  materials[4].Bump.On = 1;
  fog.On = 1;
  fog.Mode = 2;
  fog.Density = 0.25;
  background.EnvMapOn = 1;
  background.UpperKind = 1;
  render::SetFieldText(background.UpperPath[0], "C:\\PLANS\\sky.bmp");
  Write("render_file", "PLAN.mml", render::FormatRenderBytes(tables, folder));

  Write("light_library", "SPOT.lig", render::FormatLightLine(lights[1]));
  Write("material_library", "WOOD.mat", render::FormatMaterialLine(materials[3]));
  Write("material_library", "BUMP.mat", render::FormatMaterialLine(materials[4]));
}

// The texts of a drawing with every code the insert menu puts in, codes
// with formats and property codes; date pictures alone.
void TextSeeds() {
  std::string codes;
  // Runs over the 18 neighbouring command ids 33233 to 33250 and joins their codes with blanks, so
  // one seed holds them all.
  for (int id = 33233; id <= 33250; ++id) codes += text::GetTextCodeForCommand(id) + " ";
  Write("field_codes", "INSERTED.TXT", codes);
  Write("field_codes", "FORMATS.TXT",
        platform::Utf8ToCp932("作成 {TCODE:CreateDate@\"ggge年m月d日(aaa)\"} "
                              "{TCODE:Time@\"hh:nn:ss AM/PM\"} {PSET:部屋名} {VALUE:LENGTH}"));
  Write("field_codes", "PICTURE.TXT", "yyyy/mm/dd dddd mmmm hh:nn:ss");
  // Ends inside the quoted format: neither the quote nor the brace is closed, so the scan for them
  // has to stop at the end of the text.
  Write("field_codes", "UNCLOSED.TXT", "{TCODE:Date@\"yy");

  Write("text_file", "NOTE.TXT", platform::Utf8ToCp932("一行目\r\n二行目 ＡＢＣ ｱｲｳ\r\n\r\nlast"));
  // The length 12 keeps the zero byte inside the string (6 + 1 + 5 characters); without it the
  // text would end after "before". The 300 letters behind it make one long line without a break.
  Write("text_file", "ZERO.TXT", std::string("before\0after", 12) + std::string(300, 'x'));

  const std::filesystem::path scratch = std::filesystem::temp_directory_path() / "orv_fuzz_style.ini";
  // Clears a file that an interrupted run may have left, so that none of its keys can end up in
  // the seed.
  std::filesystem::remove(scratch);
  TextStyle style = MakeDefaultTextStyle();
  SetStyleFace(&style, platform::Utf8ToCp932("ＭＳ 明朝"));
  SetStyleReal(&style, kStyleHeightOffset, 350.5);
  if (!WriteTextStyleIni(scratch, style, "Style", "A ")) std::exit(1);
  Write("text_style_ini", "STYLE.INI", ReadBack(scratch));
  std::filesystem::remove(scratch);

  // Not written by the program: the MIME database's glob file.
  Write("mime_globs", "globs2",
        "# Glob weights\n50:application/x-orvane-render-file:*.mml\n"
        "60:text/x-other:*.MML:cs\n50:application/x-orvane-light-library:*.lig\n"
        "50:application/x-orvane-material-library:*.mat\n40:text/plain:*.txt\n");
}

// Archives as compressed saving writes them: an LHA with a compressed and a
// stored member (one with a CP932 name), a ZIP and a CAB.
void ArchiveSeeds() {
  const std::filesystem::path folder = g_root / ".archive_work";
  std::filesystem::create_directories(folder);
  std::string drawing;
  // The numbers run 0, 37, 74, 10 and so on, and the word and line shape repeat 200 times. Such
  // text packs well, which gives the archives their compressed members.
  for (int i = 0; i < 200; ++i) drawing += "LINE " + std::to_string(i * 37 % 101) + "\n";
  std::string noise;
  std::uint32_t x = 12345;
  for (int i = 0; i < 300; ++i) {
    // A fixed start value and unsigned wrap-around give the same bytes on each run, so the seeds
    // do not change from run to run. The top eight bits are taken because the low bits of such a
    // generator repeat after short cycles. The result hardly compresses, which leads to a stored
    // member.
    x = x * 1103515245u + 12345u;
    noise.push_back(static_cast<char>(x >> 24));
  }
  // The second byte of this CP932 character is 0x5C, the backslash. Code that looks for path
  // separators byte by byte would cut the name in two. On disk the name is written in UTF-8.
  const std::filesystem::path files[] = {folder / "floor.mpz", folder / platform::Cp932ToUtf8("\x95\x5c.mml"),
                                         folder / "noise.bin"};
  const std::string* contents[] = {&drawing, &drawing, &noise};
  for (int i = 0; i < 3; ++i)
    if (!platform::WriteFileAtomically(files[i], *contents[i])) std::exit(1);
  struct Kind {
    int kind;
    const char* file;
    std::vector<std::string> targets;
  } kinds[] = {
      {fileio::kArchiveLha, "floor.lzh", {"archive_members", "lha_headers"}},
      {fileio::kArchiveZip, "floor.zip", {"archive_members", "zip_headers"}},
      {fileio::kArchiveCab, "floor.cab", {"archive_members"}},
  };
  for (const Kind& k : kinds) {
    const std::filesystem::path archive = folder / k.file;
    for (const std::filesystem::path& file : files) {
      // Called once for each of the three files with the same archive, which grows by one member
      // each time. Anything but 0 is a failure and ends the program, so no archive with a missing
      // member is filed.
      if (fileio::PackArchiveFile(file, archive, k.kind) != 0) {
        std::fprintf(stderr, "cannot pack %s\n", k.file);
        std::exit(1);
      }
    }
    const std::string bytes = ReadBack(archive);
    for (const std::string& target : k.targets) Write(target, k.file, bytes);
  }
  // Done last, once every archive has been read back. The work folder lies inside the corpus root,
  // so leaving it would put the raw members and archives among the seeds.
  std::filesystem::remove_all(folder);
}

// The attribute list as its dialog writes it: names with blanks, commas and
// half-width kana, every value at the ends of its range; and a short file
// with a line out of range and an empty line ending it.
void AttributeListSeeds() {
  commands::layer::AttributeSetTable table;
  // Every row gets its startup values first, and the rows changed below differ from them. The
  // written list is thus complete.
  for (int row = 0; row < commands::layer::kAttributeSetCount; ++row) table[row] = StartupAttributeSet(row);
  table[0].name = "外壁, 仕上げ 1";
  table[1] = {"ｶﾞﾗｽ", 255, 252, 32, 16, 65535};
  table[1].material = 200;
  // A name of 31 one-byte characters, whose digits show at a glance where it was cut if a reader
  // keeps fewer.
  table[2].name = "1234567890123456789012345678901";
  Write("attribute_list", "LIST.TXT", commands::layer::FormatAttributeSetFile(table));
  // The second line has 70000 in its fifth place, beyond the 65535 that row 1 above carries as its
  // fifth number, and has no field after the name. The last line stands behind the empty one; its
  // name "after" makes it easy to spot if reading went on too far.
  Write("attribute_list", "SHORT.TXT",
        platform::Utf8ToCp932("3,4,5,6,7,名前,8\r\n0,0,0,0,70000,x\r\n\r\n9,9,9,9,9,after,9\r\n"));
}

// Take-off masters as the master window exports and copies them: a TAB
// file, a comma file with a picture holding a comma, one with commas in its
// keys, and the clipboard text; and a hand-made mix of an old version-1
// line, a bare name and damage.
void TakeOffSeeds() {
  using namespace analysis::takeoff;
  TakeOffMasterItem wall;
  wall.category = "/";
  wall.name = platform::Utf8ToCp932("外壁");
  wall.id = "0001";
  wall.match_flags = kMatchLayer | kMatchFill;
  wall.layer = 3;
  wall.fill_color = kRgbFillColor;
  wall.fill_rgb = 0x123456;
  wall.count_kind = kCountArea;
  wall.unit_code = 33;
  wall.unit = "m2[#,##0.00]";
  wall.classify = kMatchColor;
  // Starts as a copy of the wall, so it keeps the match flags, layer, fill and classification.
  // What differs is set below, including the id, which is cleared.
  TakeOffMasterItem post = wall;
  post.category = "/" + platform::Utf8ToCp932("構造") + "/Steel";
  post.name = "Post";
  post.id.clear();
  post.count_kind = kCountPieces;
  post.unit = platform::Utf8ToCp932("本");
  post.unit_code = 0;
  const TakeOffMasterItemArray items = {wall, post};
  Write("takeoff_lines", "MASTERS.TXT", MastersToText(items, kTabLine));
  Write("takeoff_lines", "MASTERS.CSV", MastersToText(items, kCommaLine));
  Write("takeoff_lines", "CLIPBOARD.TXT", ItemsToClipboardText(items));
  // Commas in a category label and a name, inside the comma line's quoted key.
  TakeOffMasterItem commas = wall;
  commas.category = "/RC,t150";
  commas.name = platform::Utf8ToCp932("壁,外");
  Write("takeoff_lines", "COMMA_KEYS.CSV", MastersToText({commas, post}, kCommaLine));
  // Among the damage are a key of slashes with no name between them, a number of eleven digits
  // that does not fit in 32 bits, a letter and a dash where numbers belong, and a quote that is
  // never closed.
  Write("takeoff_lines", "MIXED.TXT",
        "\"/Old/Item\"\t1\t7\t2\t0\t5\t0\t1\t1\t1\t0\t1\t0\t0\t2\t17\t\"m\"\t0\t\"\"\t\"\"\t64\t\r\n"
        "bare name\r\n\"///\"\t2\t\r\n\"/a/b\"\t2\tx\t99999999999\t-\t\"open\r\n");
}

// Small pictures of every depth in every format the image editor reads.
void ImageSeeds() {
  using namespace imageeditor;
  // The widths are odd or otherwise awkward so that rows do not end on a four-byte boundary by
  // themselves: 7 pixels of 24 bits take 21 bytes and are padded to 24. The mask has the same 7 x
  // 5 size as the colour picture because it is passed along with it as its alpha.
  HDIB rgb, palette, sixteen, bilevel, grey, mask;
  CreateDIB(&rgb, 7, 5, 24, false, 0, 0, 0);
  CreateDIB(&palette, 9, 4, 8, false, 51, 102, 153);
  CreateDIB(&sixteen, 11, 3, 4, false, 255, 0, 0);
  CreateDIB(&bilevel, 13, 6, 1, false, 0, 0, 0);
  CreateDIB(&grey, 6, 6, 8, true, 0, 0, 0);
  CreateDIB(&mask, 7, 5, 8, true, 0, 0, 0);
  for (std::uint32_t y = 0; y < 5; ++y)
    for (std::uint32_t x = 0; x < 7; ++x) {
      // A DIB keeps its pixels as blue, green, red. The factors stay within a byte at the far
      // corner: x = 6, y = 4 gives 240, 240 and 216.
      std::uint8_t* p = DibAccess(rgb).row(y) + 3 * x;
      p[0] = static_cast<std::uint8_t>(x * 40);
      p[1] = static_cast<std::uint8_t>(y * 60);
      p[2] = static_cast<std::uint8_t>(x * y * 9);
      DibAccess(mask).row(y)[x] = static_cast<std::uint8_t>(x * 30);
    }
  for (std::uint32_t y = 0; y < 6; ++y) {
    // The cast drops what is shifted out of the byte, so the rows cycle through 0x5A, 0xB4 and
    // 0x68.
    DibAccess(bilevel).row(y)[0] = static_cast<std::uint8_t>(0x5A << (y % 3));
    for (std::uint32_t x = 0; x < 6; ++x) DibAccess(grey).row(y)[x] = static_cast<std::uint8_t>(x * 40 + y);
  }
  // One different pixel in an otherwise flat picture, so the packing encoders meet long runs and a
  // break in them. In the 4-bit picture the byte 0x3C sets two neighbours at once, to colours 3
  // and 12.
  DibAccess(palette).row(1)[3] = 7;
  DibAccess(sixteen).row(2)[1] = 0x3C;
  std::string bytes;
  // The encoder call stands in the argument list, so it has filled `bytes` by the time this body
  // runs and reads them by reference. Each picture also goes to "image_file", and a BMP to
  // "clipboard_dib" too. `bytes` keeps its content afterwards, which some lines below use.
  auto put = [&](const char* target, const char* name, Status status) {
    if (status != kOk) {
      std::fprintf(stderr, "cannot encode %s/%s\n", target, name);
      std::exit(1);
    }
    Write(target, name, bytes);
    Write("image_file", name, bytes);
    if (std::strcmp(target, "image_bmp") == 0) Write("clipboard_dib", name, bytes);
  };
  put("image_bmp", "RGB.BMP", EncodeBMP(rgb, 0, &bytes));
  put("image_bmp", "OS2-PALETTE.BMP", EncodeBMP(palette, 1, &bytes));
  put("image_bmp", "RLE8.BMP", EncodeBMP(palette, 2, &bytes));
  put("image_bmp", "RLE4.BMP", EncodeBMP(sixteen, 2, &bytes));
  put("image_bmp", "BILEVEL.BMP", EncodeBMP(bilevel, 0, &bytes));
  put("image_jpeg", "BASELINE.JPG", EncodeJPG(rgb, 85, 300, 0, &bytes));
  put("image_jpeg", "PROGRESSIVE.JPG", EncodeJPG(rgb, 50, 72, 1, &bytes));
  put("image_jpeg", "GREY.JPG", EncodeJPG(grey, 85, 0, 16, &bytes));
  {
    // A megapixel picture, large enough to be decoded in parts: whole, and
    // cut short inside the part the last decoder reads past to.
    HDIB large;
    if (CreateDIB(&large, 1024, 1024, 24, false, 90, 140, 200) != kOk) std::exit(1);
    // Marks the pixel (y, y) on every 97th row so the picture is not quite flat. The last row
    // marked is 970, where the offset 2910 is still within the 3072 bytes of the row.
    for (std::uint32_t y = 0; y < 1024; y += 97) DibAccess(large).row(y)[y * 3] = 255;
    put("image_jpeg", "MEGAPIXEL.JPG", EncodeJPG(large, 1, 72, 0, &bytes));
    Write("raster_jpeg", "MEGAPIXEL.JPG", bytes);
    bytes.resize(bytes.size() * 2 / 3);
    Write("image_jpeg", "MEGAPIXEL-CUT.JPG", bytes);
    Write("raster_jpeg", "MEGAPIXEL-CUT.JPG", bytes);
  }
  put("image_png", "RGBA.PNG", EncodePNG(rgb, &mask, false, false, 0xFFFF, &bytes));
  put("image_png", "PALETTE-INTERLACED.PNG", EncodePNG(palette, nullptr, true, false, 7, &bytes));
  put("image_png", "BILEVEL.PNG", EncodePNG(bilevel, nullptr, false, false, 0xFFFF, &bytes));
  put("image_png", "GREY.PNG", EncodePNG(grey, nullptr, false, true, 0xFFFF, &bytes));
  put("image_gif", "87A-INTERLACED.GIF", EncodeGIF(palette, false, true, 0xFFFF, &bytes));
  put("image_gif", "89A-TRANSPARENT.GIF", EncodeGIF(sixteen, true, false, 3, &bytes));
  // The third argument is TIFF's own compression code, as the names show: 5 for LZW, 1 for none,
  // 32773 for PackBits and 3 for fax group 3.
  put("image_tiff", "LZW.TIF", EncodeTIF(rgb, nullptr, 5, false, 300, &bytes));
  put("image_tiff", "ALPHA.TIF", EncodeTIF(rgb, &mask, 1, false, 0, &bytes));
  put("image_tiff", "PACKBITS-PALETTE.TIF", EncodeTIF(sixteen, nullptr, 32773, false, 150, &bytes));
  put("image_tiff", "FAX3.TIF", EncodeTIF(bilevel, nullptr, 3, false, 200, &bytes));
  put("image_tiff", "GREY.TIF", EncodeTIF(grey, nullptr, 5, true, 0, &bytes));
  put("image_pnm", "PLAIN.PBM", EncodePXM(bilevel, 14, false, "QRX", &bytes));
  put("image_pnm", "RAW.PBM", EncodePXM(bilevel, 14, true, "QRX", &bytes));
  put("image_pnm", "PLAIN.PGM", EncodePXM(grey, 17, false, "QRX", &bytes));
  put("image_pnm", "RAW.PGM", EncodePXM(grey, 17, true, "QRX", &bytes));
  put("image_pnm", "PLAIN.PPM", EncodePXM(rgb, 20, false, "QRX", &bytes));
  put("image_pnm", "RAW.PPM", EncodePXM(rgb, 20, true, "QRX", &bytes));
  put("image_tga", "RGBA-PACKED.TGA", EncodeTGA(rgb, &mask, 24, true, &bytes));
  put("image_tga", "PALETTE.TGA", EncodeTGA(palette, nullptr, 8, false, &bytes));
  put("image_tga", "GREY-PACKED.TGA", EncodeTGA(grey, nullptr, 8, true, &bytes));
  put("image_tga", "16BIT.TGA", EncodeTGA(rgb, nullptr, 16, false, &bytes));
  put("image_pcx", "RGB.PCX", EncodePCX(rgb, 5, 300, &bytes));
  put("image_pcx", "PALETTE.PCX", EncodePCX(palette, 5, 150, &bytes));
  put("image_pcx", "PLANES4.PCX", EncodePCX(sixteen, 2, 150, &bytes));
  put("image_pcx", "BILEVEL.PCX", EncodePCX(bilevel, 0, 72, &bytes));
  put("image_ras", "RGB.RAS", EncodeRAS(rgb, false, &bytes));
  put("image_ras", "PALETTE-PACKED.RAS", EncodeRAS(palette, true, &bytes));
  put("image_ras", "BILEVEL.RAS", EncodeRAS(bilevel, false, &bytes));
  HDIB page;
  CreateDIB(&page, 576, 720, 1, false, 0, 0, 0);
  // A row of 576 one-bit pixels is 72 bytes, so y % 72 keeps the marked byte inside the row while
  // moving it along. The fax-like screen further down does the same with its 16-byte rows.
  for (std::uint32_t y = 0; y < 720; y += 7) DibAccess(page).row(y)[y % 72] = static_cast<std::uint8_t>(y);
  put("image_mac", "PAGE.MAC", EncodeMAC(page, true, &bytes));
  put("image_mac", "MACBINARY.MAC", EncodeMAC(page, false, &bytes));
  put("image_psd", "RGB.PSD", EncodePSD(rgb, false, &bytes));
  put("image_psd", "INDEXED.PSD", EncodePSD(palette, false, &bytes));
  put("image_psd", "GREY.PSD", EncodePSD(grey, true, &bytes));
  put("image_psd", "BITMAP.PSD", EncodePSD(bilevel, false, &bytes));
  put("image_iff", "PALETTE.IFF", EncodeIFF(palette, true, &bytes));
  put("image_iff", "SIXTEEN-PLAIN.IFF", EncodeIFF(sixteen, false, &bytes));
  put("image_iff", "BILEVEL.LBM", EncodeIFF(bilevel, true, &bytes));
  put("image_clp", "PALETTE.CLP", EncodeCLP(palette, &bytes));
  put("image_clp", "RGB.CLP", EncodeCLP(rgb, &bytes));
  put("image_msp", "BILEVEL.MSP", EncodeMSP(bilevel, &bytes));
  put("image_img", "BILEVEL.IMG", EncodeIMG(bilevel, &bytes));
  put("image_img", "GREY.IMG", EncodeIMG(grey, &bytes));
  put("image_pict", "RGB.PCT", EncodePICT(rgb, &bytes));
  put("image_pict", "PALETTE.PCT", EncodePICT(palette, &bytes));
  put("image_pict", "BILEVEL.PCT", EncodePICT(bilevel, &bytes));
  put("image_wpg", "PALETTE-50.WPG", EncodeWPG(palette, 50, 75, &bytes));
  put("image_wpg", "SIXTEEN-51.WPG", EncodeWPG(sixteen, 51, 300, &bytes));
  put("image_wpg", "PALETTE-60.WPG", EncodeWPG(palette, 60, 75, &bytes));
  put("image_wpg", "RGB-60.WPG", EncodeWPG(rgb, 60, 300, &bytes));
  put("image_pic", "PALETTE.PIC", EncodePIC(palette, &bytes));
  put("image_pic", "SIXTEEN.PIC", EncodePIC(sixteen, &bytes));
  put("image_pic", "BILEVEL.PIC", EncodePIC(bilevel, &bytes));
  // Four EGA bit planes of 1 bit, unpacked, with an EGA palette.
  {
    // The length 17 is needed because the literal holds zero bytes and would otherwise end at the
    // first. The same goes for the two pieces added behind the palette.
    std::string planes("\x34\x12\x08\x00\x02\x00\0\0\0\0\x31\xFF\x44\x03\0\x10\0", 17);
    for (int i = 0; i < 16; ++i) planes.push_back(static_cast<char>(i * 4));
    planes += std::string("\0\0", 2) + std::string("\xF0\x0F\xCC\x33\xAA\x55\xFF\x00", 8);
    Write("image_pic", "EGA-PLANES.PIC", planes);
  }
  HDIB screen;
  CreateDIB(&screen, 128, 96, 1, false, 0, 0, 0);
  for (std::uint32_t y = 0; y < 96; y += 5) DibAccess(screen).row(y)[y % 16] = static_cast<std::uint8_t>(0xF0 >> (y % 4));
  put("image_cisrle", "SCREEN.RLE", EncodeCISRLE(screen, &bytes));
  {
    std::string cut, pal;
    if (EncodeCUT(palette, &cut, &pal) != kOk) std::exit(1);
    // The encoder gives picture and palette apart, so they are joined behind a two-byte palette
    // length, low byte first: a palette of 300 bytes would start with 0x2C 0x01. The next seed has
    // a length of 0 and goes straight on with the picture.
    Write("image_cut", "PALETTE.CUT", std::string{static_cast<char>(pal.size() & 0xFF), static_cast<char>(pal.size() >> 8)} + pal + cut);
    Write("image_cut", "NO-PALETTE.CUT", std::string(2, '\0') + cut);
  }
  // The smallest base picture of a Photo CD pack: a grey ramp with a tint.
  {
    // Adds up to 8192 bytes before the picture and 36,864 of picture: 192 x 128 brightness values,
    // and half as many again for the two colour parts, which have half the width and height.
    std::string pcd(4 * 0x800 + 192 * 128 * 3 / 2, '\0');
    pcd.replace(0x800, 7, "PCD_IPI");
    for (std::size_t pair = 0; pair < 64; ++pair) {
      // One step covers two picture rows: 2 * 192 brightness bytes, then 96 bytes for each colour
      // part, 576 in all. 64 such steps fill the picture exactly. The brightness rises by 4 a step
      // and ends at 252.
      char* row = pcd.data() + 4 * 0x800 + pair * 192 * 3;
      for (std::size_t x = 0; x < 2 * 192; ++x) row[x] = static_cast<char>(pair * 4);
      for (std::size_t x = 0; x < 96; ++x) row[384 + x] = static_cast<char>(156 + x / 8), row[480 + x] = static_cast<char>(137);
    }
    // The Photo CD target takes its size from the first byte as 1 + byte % 3, so the 0 put in
    // front asks for size 1, the one this pack holds. The general image target has no such byte
    // and gets the pack as it is.
    Write("image_pcd", "BASE16.PCD", std::string(1, '\0') + pcd);
    Write("image_file", "BASE16.PCD", pcd);
  }
  put("image_wmf", "RGB.WMF", EncodeWMF(rgb, &bytes));
  put("image_wmf", "PALETTE.WMF", EncodeWMF(palette, &bytes));
  // Version 1 keeps its rows as they are.
  Write("image_msp", "VERSION1.MSP",
        std::string("DanM\x0A\0\x03\0\1\0\1\0\1\0\1\0\0\0\0\0\1\0\1\0", 24) + std::string("\x23\x2C", 2) +
            std::string(6, '\0') + std::string("\xFF\xC0\x00\x00\xAA\x80", 6));
  RawLayout layout;
  layout.layout = 12;
  layout.header_size = 4;
  // Files the bare bytes under both targets. The Write that follows replaces the copy in
  // "image_raw" with one that has the eight option bytes in front, and "image_file" keeps the bare
  // one.
  put("image_raw", "INTERLEAVED.RAW", EncodeRAW(rgb, layout, &bytes));
  // The target reads its options from the first eight bytes.
  Write("image_raw", "INTERLEAVED.RAW", std::string("\x0c\x00\x00\x06\x04\x04\x00\x00", 8) + bytes);
  layout.layout = 1;
  layout.flip = true;
  layout.header_size = 0;
  EncodeRAW(grey, layout, &bytes);
  // The options must repeat what the encoder was given: layout 1, flip on, and 5 for each side,
  // which the target reads as 1 + 5 = 6, the size of the grey picture. The header size is 0.
  Write("image_raw", "GREY-FLIPPED.RAW", std::string("\x01\x00\x01\x05\x05\x00\x00\x00", 8) + bytes);
  // Embedded images as the image document stores them.
  platform::SettingsStore store;
  platform::Profile profile(store, "Software\\TARQ\\Pixmere");
  QrxAppState app(profile);
  for (const auto& [name, image] : {std::pair<const char*, const HDIB*>{"RGB.QRX", &rgb},
                                    {"PALETTE.QRX", &palette},
                                    {"BILEVEL.QRX", &bilevel}}) {
    CQRXDoc doc(app);
    doc.image = *image;
    // Called after the picture is put in and before the archive is made, so that the document's
    // state goes with the new picture. Each round uses a document of its own, so nothing carries
    // over from the last.
    doc.UpdateImageState();
    Write("qrx_archive", name, doc.StoreArchive());
  }
}

}  // namespace

// Pictures of every bit count the raster picture holds, as BMP, TIFF and
// JPEG.
void RasterSeeds() {
  using exchange::raster::CDibImage;
  for (int bits : {1, 4, 8, 16, 24, 32}) {
    CDibImage image;
    if (!image.Create(7, 3, bits)) std::exit(1);
    // The loop does nothing for a picture without a colour table. Past entry 6 the first product
    // outgrows a byte and wraps: entry 7 gives 259, stored as 3.
    for (int i = 0; i < image.color_table_entries(); ++i)
      image.set_table_color(i, {static_cast<std::uint8_t>(i * 37), static_cast<std::uint8_t>(i * 11), 200});
    for (int r = 0; r < 3; ++r)
      for (int b = 0; b < image.row_bytes(); ++b) image.stored_row(r)[b] = static_cast<std::uint8_t>(r * 91 + b * 29);
    const std::string name = std::to_string(bits) + "BIT";
    Write("raster_bmp", name + ".BMP", image.BmpBytes());
    std::string tiff;
    // A depth that the TIFF or JPEG writer does not take is passed over without an error, so these
    // targets may get fewer seeds than the BMP one, which gets all six.
    if (image.TiffBytes(-1, &tiff)) Write("raster_tiff", name + ".TIF", tiff);
    std::string jpeg;
    if (image.JpegBytes(&jpeg)) Write("raster_jpeg", name + ".JPG", jpeg);
  }
}

// Palette files of both kinds and the colour data file.
void ColourSeeds() {
  using namespace imageeditor;
  const ColourTable& cube = StandardCubeTable();
  Write("palette_file", "SIXTEEN-TEXT.PAL", PaletteTextBytes(StandardSixteenTable().data(), 16));
  Write("palette_file", "CUBE-TEXT.PAL", PaletteTextBytes(cube.data(), 256));
  Write("palette_file", "SIXTEEN-RIFF.PAL", PaletteRiffBytes(StandardSixteenTable().data(), 16));
  // The table is addressed in steps of four per colour, so this starts at colour 100 and takes 20
  // of the 256, a count that is neither 16 nor the full table.
  Write("palette_file", "TWENTY-RIFF.PAL", PaletteRiffBytes(cube.data() + 4 * 100, 20));
  const std::string data = ColourDataBytes();
  Write("colour_data", "QCD.DAT", data);
  // Ends 100 bytes behind the first table's size, so the data breaks off early in what follows it.
  Write("colour_data", "SIXTEEN-ONLY.DAT", data.substr(0, kInverseTableSize + 100));
}

// Selection files: a soft-edged mask, one cut inside its packets, and the
// same mask as pasted bytes (two leading bytes give the picture's size).
void SelectionSeeds() {
  using namespace imageeditor;
  HDIB mask;
  CreateDIB(&mask, 21, 9, 8, true, 0, 0, 0);
  // Columns 0 to 3 and rows 0 and 1 are clear, columns 16 and up are full, and between them lies a
  // ramp: x = 4, y = 2 gives 4 * 17 + 2 = 70. At x = 15 the sum passes 255 and wraps, so 257 is
  // stored as 1.
  DibAccess a(mask);
  for (std::uint32_t y = 0; y < 9; ++y)
    for (std::uint32_t x = 0; x < 21; ++x)
      a.row(y)[x] = static_cast<std::uint8_t>(x < 4 || y < 2 ? 0 : x > 15 ? 255 : x * 17 + y);
  // The rectangle has to have the mask's size: 16 - (-5) = 21 wide and 19 - 10 = 9 high. Its left
  // edge is negative, so part of the selection lies left of the picture's origin.
  const std::string file = EncodeSelectionFile({-5, 10, 16, 19}, mask);
  Write("selection_file", "SOFT.SEL", file);
  Write("selection_file", "CUT-IN-PACKETS.SEL", file.substr(0, file.size() - 40));
  // The leading bytes are 20 and 8, each one less than the side it stands for. Behind them comes
  // the whole bitmap as held in memory and not just its pixels.
  Write("selection_mask_paste", "MASK-21x9.BIN",
        std::string("\x14\x08", 2) + std::string(mask.bytes().begin(), mask.bytes().end()));
}

// Custom filter files: the current form, and an older one with a record
// the reader drops.
void CustomFilterSeeds() {
  using namespace imageeditor;
  CustomFilterRecord sharpen, edge;
  sharpen.name = "Sharpen";
  sharpen.divisor = 6;
  // The coefficients form a grid seven wide with index 24 in the middle, so 17 and 31 are the
  // cells above and below it, and 23 and 25 those beside it. The sum is 10 - 4 = 6, equal to the
  // divisor, so a flat area keeps its brightness.
  for (int i : {17, 23, 25, 31}) sharpen.coefficients[i] = -1;
  sharpen.coefficients[24] = 10;
  edge.name = "Wide edge";
  edge.divisor = -2;
  edge.bias = 128;
  // Indexes 3 and 45 are the two ends of the middle column. The weights cancel out, so a flat area
  // comes to the bias of 128 alone. The negative divisor tests the sign on reading.
  edge.coefficients[3] = 1;
  edge.coefficients[45] = -1;
  Write("custom_filters", "TWO-FILTERS.FLT", FormatCustomFilters({sharpen, edge}));
  Write("custom_filters", "EMPTY.FLT", FormatCustomFilters({}));
  KernelRecord old, dropped;
  int size = 0;
  BuiltInKernel(21, &old, &size);
  old.name = "Old sharp";
  // Laid out as a two-byte record count followed by two records of fixed size. The count written
  // below has to match, and the second record starts one record size behind the first.
  std::string bytes(2 + 2 * KernelRecord::kSize, '\0');
  auto* p = reinterpret_cast<std::uint8_t*>(bytes.data());
  WriteLe16(p, 2);
  WriteKernelRecord(old, p + 2);
  WriteKernelRecord(dropped, p + 2 + KernelRecord::kSize);
  Write("custom_filters", "OLDER-FORM.FLT", bytes);
}

// Browser album files: two entries with thumbnails and one without, and a
// first-version album of 13-byte names.
void AlbumSeeds() {
  using namespace imageeditor;
  const FormatRegistry& registry = FormatRegistry::BuiltIn();
  BrowserEntryList list;
  // The album is made on the list while that is still empty and its bytes are taken after the
  // loop, so it must see the entries appended in between. The list is declared first and so
  // outlives the album.
  BrowserAlbum album(list, registry);
  album.folder_path = "/photos/旅行";
  album.volume_label = "DISK";
  const char* names[] = {"写真.JPG", "sea.bmp", "map.gif"};
  for (int i = 0; i < 3; ++i) {
    auto entry = std::make_shared<CThumbnailEntry>();
    entry->file_name = names[i];
    // Takes what follows the last dot, so "map.gif" gives "gif". A name without a dot would give
    // the whole name, as npos + 1 is 0.
    entry->SetExtensionFromText(std::string(names[i]).substr(std::string(names[i]).rfind('.') + 1),
                                registry);
    entry->width = 100u + i;
    entry->height = 50;
    entry->bit_depth = 24;
    if (i != 1) {
      // Twelve pixels of 8 bits make a 12-byte row that needs no padding, so the pixels are 12 * 6
      // = 72 bytes, the limit of the loop. They start right behind the header. The first 40 are
      // one equal run and the rest vary.
      HDIB dib = AllocateDib(12, 6, 8, 0);
      for (std::size_t b = 0; b < 72; ++b)
        dib.data()[kDibHeaderSize + b] = static_cast<std::uint8_t>(b < 40 ? 0xC7 : b * 5);
      entry->thumbnail = std::make_unique<CThumbnailImage>();
      entry->thumbnail->LoadFromDIB(dib, false);
    }
    list.Append(entry);
  }
  Write("qrx_album", "THREE-ENTRIES.QBF", album.AlbumBytes());
  // The fixed part is 1024 zero bytes, and each replace puts in as many bytes as it takes out, so
  // the length holds and the entry starts at 1024. That entry has 13 name bytes, padded with
  // zeros, then 24 zero bytes and four of 0xFF.
  std::string first(1024, '\0');
  first.replace(0, 15, "TARQ BROWS FILE");
  first.replace(15, 4, std::string("\0\1\0\0", 4));
  first[19] = 1;
  first += std::string("PHOTO.JPG\0\0\0\0", 13) + std::string(24, '\0') + "\xFF\xFF\xFF\xFF";
  Write("qrx_album", "FIRST-VERSION.QBF", first);
}

// Plug-in descriptions: a section of two PiPL filters and an older pair
// (the scan reads them from an ELF section; the target reads bare
// sections too).
void PluginSeeds() {
  using namespace imageeditor;
  auto pipl = [](const char* name, char mode) {
    return PiplBytes({{"kind", "MFB8"},
                      {"mode", std::string(1, mode) + std::string(3, '\0')},
                      {"catg", PascalText("Blur")},
                      {"name", PascalText(name)},
                      {"qx64", std::string("Entry") + '\0'},
                      {"fici", std::string(4, '\1')}});
  };
  // The two resources are simply joined one after the other with ids of their own, so the scan has
  // to find the second by the length of the first.
  Write("qrx_plugin_file", "TWO-PIPLS.SEC",
        PluginResourceBytes("PiPL", "16000", pipl("Soft", '\x10')) +
            PluginResourceBytes("PiPL", "16001", pipl("Hard", '\xF0')));
  std::string description(16, '\0');
  description[10] = 8;
  description.replace(12, 4, "    ");
  // Both halves carry the id "#1", which is what lets them be matched as a pair. Their texts end
  // in a zero byte, and the filter's 16 description bytes follow right behind its text.
  Write("qrx_plugin_file", "OLDER-PAIR.SEC",
        PluginResourceBytes("_8BFM", "#1", std::string("\x03\0", 2) + "Old" + '\0') +
            PluginResourceBytes("PiMI", "#1", std::string("\x03\0", 2) + "Sharpen" + '\0' + description));
}

// Records as HIDE and the view's 2D projection drawing read them: a cube of
// faces, two squares crossing at right angles, and every kind of primitive
// the program makes.
void HiddenLineSeeds() {
  COrvaneDoc doc;
  fileio::DrawingFileState state;
  if (!fileio::NewDrawing(&doc, &state)) std::exit(1);
  // Takes the corners by value, so adding the first one again to close the outline leaves the
  // caller's list alone: four corners become five points. The list must not be empty.
  auto face = [&doc](std::vector<std::array<double, 3>> pts) {
    pts.push_back(pts.front());
    std::vector<double> xs, ys, zs;
    for (const auto& p : pts) {
      xs.push_back(p[0]);
      ys.push_back(p[1]);
      zs.push_back(p[2]);
    }
    doc.Add3DPolyline(static_cast<int>(pts.size()), xs.data(), ys.data(), zs.data(), 1);
  };
  // Six faces of a cube with sides of 50. The corners of each run so that its normal points out of
  // the cube; here the first two edges give one pointing down from z = 0. A new face should keep
  // to that order.
  face({{0, 0, 0}, {0, 50, 0}, {50, 50, 0}, {50, 0, 0}});
  face({{0, 0, 50}, {50, 0, 50}, {50, 50, 50}, {0, 50, 50}});
  face({{0, 0, 0}, {50, 0, 0}, {50, 0, 50}, {0, 0, 50}});
  face({{0, 50, 0}, {0, 50, 50}, {50, 50, 50}, {50, 50, 0}});
  face({{0, 0, 0}, {0, 0, 50}, {0, 50, 50}, {0, 50, 0}});
  face({{50, 0, 0}, {50, 50, 0}, {50, 50, 50}, {50, 0, 50}});
  // This square lies flat at z = 10 and the next stands upright at x = 80. They cut through each
  // other along y = 0 to 20, so neither is wholly in front of the other.
  face({{60, 0, 10}, {100, 0, 10}, {100, 40, 10}, {60, 40, 10}});
  face({{80, 20, -10}, {80, 20, 30}, {80, -20, 30}, {80, -20, -10}});
  Write("hidden_lines", "CUBE-AND-CROSSING-SQUARES.REC",
        std::string(reinterpret_cast<const char*>(doc.records()),
                    static_cast<std::size_t>(doc.used_count()) * geometry::kRecordSize));
  // Adds to the same drawing, so the second file holds the cube and the squares as well as every
  // kind of primitive. Both files are the bare records with no header, so their length is a
  // multiple of the record size.
  FillDrawing(&doc);
  Write("hidden_lines", "EVERY-KIND.REC",
        std::string(reinterpret_cast<const char*>(doc.records()),
                    static_cast<std::size_t>(doc.used_count()) * geometry::kRecordSize));
}

int main(int argc, char** argv) {
  // Exactly one argument is taken; anything else ends with code 2, which sets wrong usage apart
  // from the code 1 of a failed seed.
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
    return 2;
  }
  g_root = argv[1];
  // A failing step ends the program at once: the seeds written before it stay in place, and the
  // steps after it do not run.
  DrawingSeeds();
  SettingsSeeds();
  TextFileSeeds();
  BrowserCacheSeeds();
  RenderSeeds();
  TextSeeds();
  ArchiveSeeds();
  AttributeListSeeds();
  TakeOffSeeds();
  ImageSeeds();
  RasterSeeds();
  ColourSeeds();
  CustomFilterSeeds();
  SelectionSeeds();
  AlbumSeeds();
  PluginSeeds();
  HiddenLineSeeds();
  return 0;
}
