/*
 * Builds native drawings in memory from raw 64-byte records, reduces open documents to byte
 * strings that can be compared, and gives the file tests their folders and an outside Python
 * checker. Head writes the leading fields for both the primitives and the block records.
 * LiveFigures returns a sorted list because FigureDifference depends on that order.
 * PeerCheckCompoundFiles passes its script to RunPython and turns a failed run into output text.
 */
#include "fileio/tests/test_drawings.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <iterator>
#include <fstream>
#include <sstream>

#include "document/orvane_doc.h"
#include "fileio/byte_order.h"
#include "geometry/record_walk.h"
#include "platform/testing/scratch_folder.h"

namespace fileio::testing {
namespace {

// Sets just some of the leading bytes, so the caller must pass a zeroed record. The count is the
// number of records the whole primitive takes, which callers keep equal to what they append.
void Head(unsigned char* r, int type, int layer, int color, int count) {
  r[0] = static_cast<unsigned char>(type);
  StoreU16(r + 2, static_cast<std::uint16_t>(layer));
  r[4] = static_cast<unsigned char>(color);
  r[5] = 1;
  r[6] = 1;
  StoreU16(r + 8, static_cast<std::uint16_t>(count));
}

}  // namespace

void AddLine(NativeDrawing* d, int layer, int color, double x1, double y1, double x2, double y2) {
  unsigned char r[64] = {};
  Head(r, 2, layer, color, 1);
  StoreF64(r + 16, x1);
  StoreF64(r + 24, y1);
  StoreF64(r + 32, x2);
  StoreF64(r + 40, y2);
  d->AppendPrimitive(r, 1);
}

void AddCircle(NativeDrawing* d, int layer, int color, double x, double y, double radius) {
  unsigned char r[128] = {};
  Head(r, 3, layer, color, 2);
  StoreF64(r + 16, x);
  StoreF64(r + 24, y);
  // The radius is in a second record, marked by type 254, at byte 64 + 16 = 80 of the buffer.
  r[64] = 254;
  StoreF64(r + 64 + 16, radius);
  d->AppendPrimitive(r, 2);
}

std::vector<std::string> LiveFigures(const document::COrvaneDoc& doc) {
  std::vector<std::string> figures;
  for (geometry::PrimitiveSpan p : geometry::WalkLivePrimitives(doc.records(), doc.used_count())) {
    // The length is given explicitly because the records contain zero bytes, which would otherwise
    // end the string early.
    std::string figure(reinterpret_cast<const char*>(doc.records() + p.index),
                       static_cast<std::size_t>(p.count) * sizeof(geometry::PrimitiveRecord));
    // Bytes 12 and 13 are cleared in the first record alone, while the selected flag is cleared in
    // each one: a circle of two records has it at bytes 1 and 65. Figures that differ just in this
    // state then compare equal.
    figure[12] = figure[13] = 0;
    for (std::size_t at = 1; at < figure.size(); at += sizeof(geometry::PrimitiveRecord))
      figure[at] = static_cast<char>(figure[at] & ~geometry::kFlagSelected);
    figures.push_back(std::move(figure));
  }
  std::sort(figures.begin(), figures.end());
  return figures;
}

// Both lists must be sorted, as LiveFigures leaves them. Duplicates count: a figure wanted three
// times and found twice is lost once. A figure with one changed byte shows up as both lost and
// gained.
std::string FigureDifference(const std::vector<std::string>& want, const std::vector<std::string>& got) {
  std::vector<std::string> lost, gained;
  std::set_difference(want.begin(), want.end(), got.begin(), got.end(), std::back_inserter(lost));
  std::set_difference(got.begin(), got.end(), want.begin(), want.end(), std::back_inserter(gained));
  if (lost.empty() && gained.empty()) return "";
  // Names a figure by its type and record count, so a circle of 128 bytes reads " type 3/2".
  auto kinds = [](const std::vector<std::string>& figures) {
    std::string text;
    for (const std::string& f : figures)
      text += " type " + std::to_string(static_cast<unsigned char>(f[0])) + "/" + std::to_string(f.size() / 64);
    return text;
  };
  return std::to_string(want.size()) + " figures wanted, " + std::to_string(got.size()) +
         " found; lost:" + kinds(lost) + "; gained:" + kinds(gained);
}

NativeDrawing SampleDrawing(int blocks) {
  NativeDrawing d;
  AddLine(&d, 3, 5, 0, 0, 100, 50);
  AddCircle(&d, 4, 5, 10, 10, 5);
  AddLine(&d, 3, 7, -5, -5, 5, 5);
  for (int layer = 1; layer <= 255; ++layer) {
    char* name = reinterpret_cast<char*>(d.layers.data() + layer * 64 + 32);
    std::snprintf(name, 32, "L%d", layer);
  }
  for (int color = 1; color <= 252; ++color) StoreU32(d.colors.data() + color * 64 + 4, 0x020000u + color);
  for (int i = 1; i <= 32; ++i) d.line_types[i * 64 + 2] = static_cast<unsigned char>(i % 5);
  for (int i = 1; i <= 16; ++i) StoreU16(d.widths.data() + i * 64 + 2, static_cast<std::uint16_t>(i * 10));
  std::memcpy(d.text_styles.data() + 128, "Standard", 8);
  // Each of the 32 view states takes 184 bytes, and the last 84 are filled with i + 1, so a state
  // that lands in the wrong slot is noticed.
  for (int i = 0; i < 32; ++i) std::memset(d.view_states.data() + i * 184 + 100, i + 1, 84);
  d.layer_states[2].in_use = 1;
  d.layer_states[2].states.fill(7);
  std::memcpy(d.layer_states[2].name.data(), "floor", 5);
  SetFixedText(d.settings.comment.data(), 256, "sample drawing");
  d.settings.scale = 0.02;
  d.settings.paper = 3;
  d.settings.current.layer_word = 3;
  d.settings.current.color = 5;
  for (int b = 0; b < blocks; ++b) {
    BlockDefinitionData block;
    std::snprintf(reinterpret_cast<char*>(block.definition.data()), 32, "BLK%d", b);
    block.SetRecordCount(2);
    // Room for three records although the count is 2: the third, at byte 128, is the closing one
    // of type 255 and is not counted.
    block.records.assign(3 * 64, 0);
    Head(block.records.data(), 2, 1, 5, 1);
    Head(block.records.data() + 64, 1, 2, 6, 1);
    block.records[128] = 255;
    d.blocks.push_back(block);
  }
  return d;
}

std::filesystem::path TestFolder(const std::string& name) {
  // One folder for the test program's run, removed when it exits.
  static const platform::testing::ScratchFolder scratch("orv_fileio");
  const auto folder = scratch.path() / name;
  // Tests may share a name, so whatever an earlier call left there is removed first; a folder that
  // does not exist is no error.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

bool HaveOlePeer() {
  // Python is started once and the answer kept for later calls.
  static const bool have =
      std::system("/usr/bin/python3 -c 'import olefile' >/dev/null 2>&1") == 0;
  return have;
}

std::string RunPython(const std::filesystem::path& folder, const std::string& script,
                      const std::string& args, int* status) {
  const auto file = folder / "peer.py";
  // The script must be closed before the command runs it, which the temporary stream ensures. A
  // later call in the same folder overwrites it.
  std::ofstream(file) << script;
  // args reaches the shell as it stands, so callers quote their own paths. Error text is merged
  // into the output.
  const std::string command = "/usr/bin/python3 " + file.string() + " " + args + " 2>&1";
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  char buffer[4096];
  while (pipe && fgets(buffer, sizeof buffer, pipe)) output += buffer;
  *status = pipe ? pclose(pipe) : -1;
  return output;
}

std::string PeerCheckCompoundFiles(const std::filesystem::path& folder,
                                   const std::vector<std::filesystem::path>& files) {
  std::string args;
  for (const auto& file : files) args += " '" + file.string() + "'";
  // The script prints just the problems and goes on after a bad file, so empty output means that
  // each file passed.
  const char* script = R"(
import sys, olefile
for path in sys.argv[1:]:
    try:
        ole = olefile.OleFileIO(path)
        if not ole.exists('Contents'):
            print('no Contents:', path)
        ole.listdir(streams=True, storages=True)
    except Exception as error:
        print('unreadable:', path, error)
)";
  int status = 0;
  std::string output = RunPython(folder, script, args, &status);
  // Keeps a run that failed without printing anything from looking like success.
  if (status != 0) output += "peer failed";
  return output;
}

}  // namespace fileio::testing
