/*
 * Writes a light or material record as one line of cells and reads such lines back over a record.
 * Writing gathers the cells in a vector and hands them to Join; reading goes from Lines to Cells
 * to a switch on the cell's index. The column order therefore stands twice, in the writer's list
 * and in the reader's switch, and both must change together with the cell counts in the header.
 * Flags and light kinds travel as words from the program's messages.
 */
#include "render/library/record_text.h"

#include <algorithm>
#include <vector>

#include "geometry/format_double.h"
#include "platform/cp932.h"
#include "platform/messages.h"
#include "platform/numbers.h"
#include "render/preview/edit_number.h"

namespace render::library {

using preview::EditNumber;

namespace {

enum Word : int { kOn = 48340, kOff = 48341, kUnused = 48342, kParallel = 48343, kPoint = 48344, kSpot = 48345 };

std::string WordText(int id) { return platform::Utf8ToCp932(platform::MessageText(id)); }

std::string OnOff(bool on) { return WordText(on ? kOn : kOff); }
bool IsOn(std::string_view cell) { return cell == WordText(kOn); }

// A text cell never carries the characters that end cells and lines (CP932
// trail bytes are never below 0x40, so this cannot touch a character).
std::string CellText(std::string_view text) {
  std::string cell(text);
  for (char& c : cell)
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  return cell;
}

// Six decimals: 0.1234567 goes out as 0.123457, and the rest is lost when the text is read back.
std::string Lf(double value) { return platform::FormatC("%lf", value); }
std::string Trimmed(double value, int mode) { return geometry::FormatDoubleString(value, mode); }
std::string Color(const ColorBlock& c) { return ColorCellText(c); }

// Puts tabs between the cells and none after the last, so 17 cells give 16 tabs, the count
// RecordTextCells adds 1 to. An empty cell still takes its place.
std::string Join(const std::vector<std::string>& cells) {
  std::string line;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (i) line += '\t';
    line += cells[i];
  }
  line += '\n';
  return line;
}

// The lines of a text: split at LF, a CR before it dropped, a last line
// without LF kept; empty lines carry nothing.
std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!line.empty()) lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

// Keeps empty pieces, unlike Lines, since a cell's position decides its field: "a", two tabs and
// "b" give three cells. The views point into the line and are good while its text lives.
std::vector<std::string_view> Cells(std::string_view line) {
  std::vector<std::string_view> cells;
  std::size_t start = 0;
  for (;;) {
    const std::size_t tab = line.find('\t', start);
    cells.push_back(line.substr(start, tab == std::string_view::npos ? line.npos : tab - start));
    if (tab == std::string_view::npos) break;
    start = tab + 1;
  }
  return cells;
}

// Holds the number to 32 bits before the cast in ReadMaterialCells, which would otherwise cut off
// high bits where long has 64.
long Integer(std::string_view cell) {
  return std::clamp(platform::ParseLong(cell), -0x7FFFFFFFL - 1, 0x7FFFFFFFL);
}

void ReadColor(std::string_view cell, ColorBlock* color) { ReadColorCell(cell, color); }

int KindOfWord(std::string_view cell) {
  if (cell == WordText(kSpot)) return 4;
  if (cell == WordText(kPoint)) return 2;
  if (cell == WordText(kParallel)) return 1;
  return 0;
}

std::string KindWord(int kind) {
  switch (kind) {
    case 1:
      return WordText(kParallel);
    case 2:
      return WordText(kPoint);
    case 4:
      return WordText(kSpot);
    default:
      return WordText(kUnused);
  }
}

// Leaves the other bits alone, so map flags that the text does not carry survive a paste: 0x15
// with bit 0x04 switched off becomes 0x11.
void SetBit(std::int32_t* flags, std::int32_t bit, bool on) { *flags = on ? (*flags | bit) : (*flags & ~bit); }

// The seven cells of a picture block: enabled, path, width, height, flip
// left-right (0x02), flip top-bottom (0x01), rotate (0x04).
template <typename Block>
void WritePicture(const Block& b, std::vector<std::string>* cells) {
  cells->push_back(OnOff(b.On != 0));
  cells->push_back(CellText(FieldText(b.Path)));
  cells->push_back(Trimmed(b.TileWidth, geometry::kDecimalsTrim));
  cells->push_back(Trimmed(b.TileHeight, geometry::kDecimalsTrim));
  cells->push_back(OnOff(b.MapFlags & 0x02));
  cells->push_back(OnOff(b.MapFlags & 0x01));
  cells->push_back(OnOff(b.MapFlags & 0x04));
}

// `index` counts from the block's first cell, in the order WritePicture pushes them; the caller
// takes off the block's offset. The last case takes whatever is above 5, so callers must stay
// below 7.
template <typename Block>
void ReadPictureCell(int index, std::string_view cell, Block* b) {
  switch (index) {
    case 0: b->On = IsOn(cell) ? 1 : 0; break;
    case 1: SetFieldText(b->Path, cell); break;
    case 2: b->TileWidth = EditNumber(cell); break;
    case 3: b->TileHeight = EditNumber(cell); break;
    case 4: SetBit(&b->MapFlags, 0x02, IsOn(cell)); break;
    case 5: SetBit(&b->MapFlags, 0x01, IsOn(cell)); break;
    default: SetBit(&b->MapFlags, 0x04, IsOn(cell)); break;
  }
}

}  // namespace

std::string ColorCellText(const ColorBlock& c) { return platform::FormatC("%5d,%5d,%5d", c.R, c.G, c.B); }

void ReadColorCell(std::string_view cell, ColorBlock* color) {
  // Starts at 0 so that a cell with fewer numbers, "12" say, clears green and blue instead of
  // leaving the old ones.
  int channel[3] = {0, 0, 0};
  std::size_t start = 0;
  for (int i = 0; i < 3 && start <= cell.size(); ++i) {
    const std::size_t comma = cell.find(',', start);
    const std::string_view part = cell.substr(start, comma == cell.npos ? cell.npos : comma - start);
    // Clamped before the cast to a byte, which would turn 256 into 0.
    channel[i] = static_cast<int>(std::clamp(platform::ParseLong(part), 0L, 255L));
    if (comma == cell.npos) break;
    start = comma + 1;
  }
  color->R = static_cast<std::uint8_t>(channel[0]);
  color->G = static_cast<std::uint8_t>(channel[1]);
  color->B = static_cast<std::uint8_t>(channel[2]);
}


// The position in this list is the case number in ReadLightCells. The reader gives the one colour
// written here to both diffuse and specular.
std::string LightRecordText(const LightRecord& l) {
  std::vector<std::string> cells = {
      CellText(FieldText(l.Name)), OnOff(l.CastsShadow != 0), Lf(l.ShadowCoefficient),
      KindWord(l.Kind),            Color(l.Diffuse),          Lf(l.Intensity),
      Lf(l.X0),                    Lf(l.Y0),                  Lf(l.Z0),
      Lf(l.X1),                    Lf(l.Y1),                  Lf(l.Z1),
      Trimmed(l.ConeA, geometry::kDecimalsTrim), Trimmed(l.ConeB, geometry::kDecimalsTrim),
      Lf(l.Kc),                    Lf(l.Kl),                  Lf(l.Kq)};
  return Join(cells);
}

std::string MaterialRecordText(const MaterialRecord& m) {
  std::vector<std::string> cells = {
      CellText(FieldText(m.Name)),
      Color(m.Diffuse),
      Trimmed(m.Ambient, geometry::kDecimalsTrimKeepPoint),
      Color(m.Specular),
      Trimmed(m.SpecularExponent, geometry::kDecimalsTrim),
      platform::FormatC("%ld", static_cast<long>(m.Flags)),
      Trimmed(m.Reflectivity, geometry::kDecimalsTrimKeepPoint),
      Trimmed(m.Transparency, geometry::kDecimalsTrimKeepPoint),
      OnOff(m.CastsShadow != 0)};
  // Nine cells stand above and a block has seven, so texture starts at 9, alpha at 16 and bump at
  // 23: 9 + 3 * 7 = 30.
  WritePicture(m.Texture, &cells);
  WritePicture(m.Alpha, &cells);
  WritePicture(m.Bump, &cells);
  return Join(cells);
}

// Takes the widest line, so a text with lines of 17 and 3 cells counts as 17 and gets past the
// light reader's check; the short line then sets its first three fields.
int RecordTextCells(std::string_view text) {
  int most = 0;
  for (std::string_view line : Lines(text))
    most = std::max(most, static_cast<int>(std::count(line.begin(), line.end(), '\t')) + 1);
  return most;
}

void ReadLightCells(std::string_view line, LightRecord* light) {
  LightRecord& l = *light;
  const std::vector<std::string_view> cells = Cells(line);
  // A cell that is empty but present is still read into its field; a missing one leaves the field
  // as it was. Cells past the seventeenth are ignored.
  for (std::size_t i = 0; i < cells.size() && i < kLightTextCells; ++i) {
    const std::string_view c = cells[i];
    switch (i) {
      case 0: SetFieldText(l.Name, c); break;
      case 1: l.CastsShadow = IsOn(c) ? 1 : 0; break;
      case 2: l.ShadowCoefficient = EditNumber(c); break;
      case 3: l.Kind = KindOfWord(c); break;
      case 4: ReadColor(c, &l.Diffuse), ReadColor(c, &l.Specular); break;
      case 5: l.Intensity = EditNumber(c); break;
      case 6: l.X0 = EditNumber(c); break;
      case 7: l.Y0 = EditNumber(c); break;
      case 8: l.Z0 = EditNumber(c); break;
      case 9: l.X1 = EditNumber(c); break;
      case 10: l.Y1 = EditNumber(c); break;
      case 11: l.Z1 = EditNumber(c); break;
      // (a) arrives before (b), so ordering them here would compare with the record's old (b):
      // with 30 there, a line giving 40 and 60 would have (a) cut to 30.
      case 12: l.ConeA = std::clamp(EditNumber(c), 0.0, 180.0); break;
      case 13: l.ConeB = std::clamp(EditNumber(c), 0.0, 180.0); break;
      case 14: l.Kc = EditNumber(c); break;
      case 15: l.Kl = EditNumber(c); break;
      default: l.Kq = EditNumber(c); break;
    }
  }
}

void ReadMaterialCells(std::string_view line, MaterialRecord* material) {
  MaterialRecord& m = *material;
  const std::vector<std::string_view> cells = Cells(line);
  for (std::size_t i = 0; i < cells.size() && i < kMaterialTextCells; ++i) {
    const std::string_view c = cells[i];
    switch (i) {
      case 0: SetFieldText(m.Name, c); break;
      case 1: ReadColor(c, &m.Diffuse); break;
      case 2: m.Ambient = std::clamp(EditNumber(c), 0.0, 1.0); break;
      case 3: ReadColor(c, &m.Specular); break;
      case 4: m.SpecularExponent = EditNumber(c); break;
      case 5: m.Flags = static_cast<std::int32_t>(Integer(c)); break;
      case 6: m.Reflectivity = EditNumber(c); break;
      case 7: m.Transparency = EditNumber(c); break;
      case 8: m.CastsShadow = IsOn(c) ? 1 : 0; break;
      default:
        // Turns the line's index into the block's: cell 18 is 18 - 16 = 2, the alpha width. The
        // loop's limit of 30 keeps the bump index at 6 or below.
        if (i < 16)
          ReadPictureCell(static_cast<int>(i - 9), c, &m.Texture);
        else if (i < 23)
          ReadPictureCell(static_cast<int>(i - 16), c, &m.Alpha);
        else
          ReadPictureCell(static_cast<int>(i - 23), c, &m.Bump);
        break;
    }
  }
}

// Both tests come before the first write, which keeps a refused record unchanged. An empty text
// counts 0 cells and is refused.
bool ReadLightRecordText(std::string_view text, LightRecord* light) {
  if (!light || RecordTextCells(text) != kLightTextCells) return false;
  for (std::string_view line : Lines(text)) {
    ReadLightCells(line, light);
    // Ordered once the line's angles are in, so that (a) keeps its value
    // whenever it is not above (b).
    if (light->ConeA > light->ConeB) light->ConeA = light->ConeB;
  }
  return true;
}

bool ReadMaterialRecordText(std::string_view text, MaterialRecord* material) {
  if (!material || RecordTextCells(text) != kMaterialTextCells) return false;
  for (std::string_view line : Lines(text)) ReadMaterialCells(line, material);
  return true;
}

}  // namespace render::library
