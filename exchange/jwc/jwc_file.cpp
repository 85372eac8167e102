/*
 * Converts a JWC drawing between its bytes and a JwcFile. Reading runs front to back: the text
 * header blocks give counts, scale, paper and units, the total they imply is held against the size
 * of the input, and after that the binary header, strings and names are decoded.
 * ReadJwcBytesInPlace leaves the records as views into the caller's bytes, and ReadJwcBytes runs
 * it first and copies those views into the file's lists. WriteJwcBytes builds the same sequence in
 * the extended layout, so the field positions in the Block functions and the record offsets have
 * to agree with what the reading side expects.
 */
#include "exchange/jwc/jwc_file.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "fileio/byte_order.h"
#include "geometry/utilities.h"
#include "platform/cp932.h"

namespace exchange::jwc {
namespace {

using fileio::LoadF32;
using fileio::LoadU16;
using fileio::LoadU32;
using fileio::StoreF32;
using fileio::StoreU16;
using fileio::StoreU32;

// Does no bounds check of its own: the reader calls it after the size checks that cover the
// offset. Unsigned bytes keep values from 0x80 up from turning negative.
const unsigned char* At(std::string_view bytes, std::size_t offset) {
  return reinterpret_cast<const unsigned char*>(bytes.data()) + offset;
}

// The text of a NUL-padded field: everything before its first NUL.
std::string_view UpToNul(std::string_view field) {
  // A field filled to its last byte has no NUL, and then the whole field is the text.
  const std::size_t nul = field.find('\0');
  return nul == std::string_view::npos ? field : field.substr(0, nul);
}

// The text of a field cut at `size` bytes by an older writer: a lead byte
// left without its trail byte at the end belongs to a cut character.
std::string WholeCharacters(std::string_view field, std::size_t size) {
  std::string_view text = platform::TruncateCp932(UpToNul(field), size);
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t length = platform::Cp932CharLength(text, pos);
    // Length 1 at a lead byte means it has no trail byte to go with, so the text ends before it. A
    // layer name of one single-byte character, three double-byte ones and a lone lead byte fills 8
    // bytes and comes back as 7.
    if (length == 1 && platform::IsCp932LeadByte(static_cast<unsigned char>(text[pos])))
      return std::string(text.substr(0, pos));
    pos += length;
  }
  return std::string(text);
}

// A count of header block 2: a whole number of records no file can exceed
// without being larger than any drawing we take (the size check follows).
bool ToCount(double value, std::size_t* count) {
  // The upper bound keeps the cast defined and the later size sum far inside 64 bits: 0x7FFFFFFF
  // arcs of 32 bytes come to about 69 billion. A fraction is dropped, so 3.7 counts as 3.
  if (!std::isfinite(value) || value < 0 || value > 0x7FFFFFFF) return false;
  *count = static_cast<std::size_t>(value);
  return true;
}

int ToIntOr(double value, int fallback) {
  // The range is tested before the cast because converting a double that does not fit an int is
  // undefined behaviour.
  if (!std::isfinite(value) || value < -2147483648.0 || value > 2147483647.0) return fallback;
  return static_cast<int>(value);
}

// Where the fields after the text types lie in the two binary layouts.
struct BinaryLayout {
  std::size_t group_editable, layer_editable, group_visible, layer_visible, records;
};
// The short layout has 32 bytes less in front of the group flags, so each of its offsets is 32
// lower: 1861 against 1829, 2421 against 2389. What comes before, the text type tables included,
// lies at the same place in both.
constexpr BinaryLayout kExtended{1861, 1877, 2133, 2149, kJwcExtendedRecordsOffset};
constexpr BinaryLayout kShort{1829, 1845, 2101, 2117, kJwcShortRecordsOffset};
// The four tables hold 11 two-byte values each, hence the steps of 22 bytes.
constexpr std::size_t kTextTypePens = 1709;
constexpr std::size_t kTextTypeWidths = 1731;
constexpr std::size_t kTextTypeHeights = 1753;
constexpr std::size_t kTextTypeSpacings = 1775;
constexpr std::size_t kGroupScales = 1797;
constexpr std::size_t kGroupBytes = 2405;

// A NUL-padded fixed field: the text cut at a whole character.
void PutField(std::string* out, std::string_view text, std::size_t size) {
  // Cutting by character can leave the text one byte short of the field. Nine bytes, one
  // single-byte character and four double-byte ones, go into an 8-byte layer name as 7 bytes and
  // one NUL.
  const std::string_view cut = platform::TruncateCp932(text, size);
  out->append(cut);
  out->append(size - cut.size(), '\0');
}

// One of the text header blocks: its text, NUL-padded to 200 bytes.
void PutBlock(std::string* out, std::string_view text) {
  PutField(out, text.substr(0, kJwcHeaderBlockSize), kJwcHeaderBlockSize);
}

void PutU16(std::string* out, std::uint16_t v) { platform::AppendU16(*out, v); }
void PutF32(std::string* out, float v) { platform::AppendF32(*out, v); }

// Builds the comma-separated list that the reader picks apart by position: counts in fields 0-3,
// scale in 9, layer in 10, paper in 11 and units in 30. Adding or dropping a value in the fixed
// stretches shifts every field behind it.
std::string Block2(const JwcFile& f) {
  // The header text holds the scale as a whole number, which readers refuse
  // below 1: a scale of 1:0.5 is stored as 1 there (the group scales keep
  // the fraction), so the file always opens again.
  const double d = std::clamp(f.scale_denominator, 1.0, 2147483647.0);
  const double u = std::clamp(f.units, -2147483648.0, 2147483647.0);
  std::string s;
  // Points are counted last, in the order the records follow in the file, although the string area
  // lies between texts and points.
  for (std::size_t n : {f.lines.size(), f.arcs.size(), f.texts.size(), f.points.size()})
    s += std::to_string(n) + ",";
  s += "0,1,2,1,1,";
  s += std::to_string(static_cast<int>(d)) + ",";
  s += std::to_string(f.current_layer) + ",";
  s += std::to_string(f.paper_code) + ",";
  s += "2,1,0.000000,0.000000,3,2,100,0,0,0,1,2,3,9.600000,9.600000,100.000000,100.000000,0,";
  s += std::to_string(static_cast<int>(u)) + ",0";
  return s;
}

// The fixed start supplies fields 0-16, which puts the two base positions in fields 17 and 18,
// where the reader looks for them.
std::string Block3(const JwcFile& f) {
  std::string s = "0.5,0.0,3.0,15.0,2,1,0,0,0,0,0.0,0.0,0.0,0.0,0.0,0.0,0,";
  const bool known = f.base_horizontal >= 0 && f.base_horizontal <= 2 && f.base_vertical >= 0 &&
                     f.base_vertical <= 2;
  // The two positions are written together or not at all: one value outside 0-2 leaves both empty.
  // The commas stay either way, so later fields keep their places.
  if (known) s += std::to_string(f.base_horizontal);
  s += ",";
  if (known) s += std::to_string(f.base_vertical);
  s += ",";
  s += "1000.000,1000.000,100.000,200.000,300.000,500.000,0,0,1,";
  return s;
}

std::string Block4(std::size_t string_area) {
  std::string s = "0000:0000,0000:0000,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,36,-23.45,0,0,-1,215,0";
  static constexpr char kHex[] = "0123456789ABCDEF";
  // Overwrites the last four characters of the second token, indexes 15-18, lowest digit
  // rightmost. A string area of 418 bytes (0x1A2) gives "0000:01A2". Only 16 bits fit, which is
  // why WriteJwcBytes refuses larger areas before it calls this.
  for (int i = 0; i < 4; ++i) s[18 - i] = kHex[(string_area >> (4 * i)) & 0xF];
  return s;
}

}  // namespace

// For paper code 1, 518 units and a scale of 1:100 this is 841 / 518 * 100, about 162.36 mm to the
// unit. Zero units would make it infinite; the reader replaces a stored 0 with the default before
// calling.
double JwcUnitLength(const JwcFile& file) {
  return JwcPaperOfCode(file.paper_code).width / file.units * file.scale_denominator;
}

// The returned code is the one actually in effect, so taking .code also normalises an unlisted
// value: 5 comes back as 1.
JwcPaper JwcPaperOfCode(int code) {
  switch (code) {
    case 0: return {0, 1189, 841};
    case 2: return {2, 594, 420};
    case 3: return {3, 420, 297};
    case 4: return {4, 297, 210};
    case 8: return {8, 1682, 1189};
    case 9: return {9, 2378, 1682};
    case 10: return {10, 3364, 2378};
    case 11: return {11, 4756, 3364};
    default: return {1, 841, 594};
  }
}

// The flag arrays start out all false from their initialisers, which would leave a new drawing
// hidden and locked, so they are filled here.
JwcFile::JwcFile() {
  for (int i = 0; i < kJwcTextTypes; ++i) text_types[i] = {2, 0, 0, 0};
  layer_editable.fill(true);
  layer_visible.fill(true);
  group_editable.fill(true);
  group_visible.fill(true);
}

// The view points into string_area and is invalidated when AppendString or anything else changes
// that string.
std::optional<std::string_view> JwcFile::TextString(const JwcTextRecord& text) const {
  // An offset of 0x10005 is looked up as 5. It need not be the start of a stored string; one that
  // lands inside a string yields its tail.
  const std::size_t offset = text.offset & 0xFFFF;
  if (offset >= string_area.size()) return std::nullopt;
  const std::string_view rest = std::string_view(string_area).substr(offset);
  const std::size_t nul = rest.find('\0');
  if (nul == std::string_view::npos) return std::nullopt;
  return rest.substr(0, nul);
}

// Offsets count the terminators: after "AB" at 0, the next string starts at 3. A NUL inside the
// argument would end the text there when TextString reads it. The size limit is enforced in
// WriteJwcBytes, not here.
std::uint32_t JwcFile::AppendString(std::string_view cp932) {
  const auto offset = static_cast<std::uint32_t>(string_area.size());
  string_area.append(cp932);
  string_area.push_back('\0');
  return offset;
}

std::string JwcLayerDisplayName(int jwc_layer) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  // Only the low 8 bits count, so both digits stay inside the table: 31 gives "1-F", and 300
  // becomes 44 and gives "2-C".
  const int n = jwc_layer & 0xFF;
  return {kHex[n / 16], '-', kHex[n % 16]};
}

// One single-byte and one double-byte character at width 3.0 measure 1.5 + 3.0 = 4.5, with half
// and full both 1.
JwcTextMeasure MeasureJwcText(std::string_view text, double width) {
  JwcTextMeasure m;
  for (std::size_t pos = 0; pos < text.size();) {
    if (text[pos] == '\0') break;
    std::size_t length = platform::Cp932CharLength(text, pos);
    // A lead byte before the terminator is a character of its own: the
    // terminator ends the string.
    if (length == 2 && text[pos + 1] == '\0') length = 1;
    if (length == 2) {
      ++m.full;
      m.width += width;
    } else {
      ++m.half;
      m.width += width / 2;
    }
    // Moving on by at least one byte guarantees that the loop ends.
    pos += std::max<std::size_t>(length, 1);
  }
  return m;
}

unsigned JwcHexTail(std::string_view token) {
  unsigned value = 0;
  unsigned place = 1;
  // The place value advances past a non-hexadecimal character too: "12G4" is 4 + 0 + 2 * 256 + 1 *
  // 4096 = 4612. An empty token gives 0, and the result never exceeds 0xFFFF.
  for (std::size_t i = 0; i < 4 && i < token.size(); ++i, place *= 16) {
    const char c = token[token.size() - 1 - i];
    unsigned digit = 0;
    if (c >= '0' && c <= '9') digit = static_cast<unsigned>(c - '0');
    else if (c >= 'a' && c <= 'f') digit = static_cast<unsigned>(c - 'a' + 10);
    else if (c >= 'A' && c <= 'F') digit = static_cast<unsigned>(c - 'A' + 10);
    value += digit * place;
  }
  return value;
}

JwcReadResult ReadJwcBytesInPlace(std::string_view bytes, JwcFile* file, JwcRecordsInPlace* records) {
  *records = JwcRecordsInPlace();
  *file = JwcFile();
  // Must come before the look at byte 22 and the four text blocks, which all lie within these 800
  // bytes.
  if (bytes.size() < kJwcBinaryHeaderOffset) return {false, kJwcTooShortMessage};
  file->extended_layout = bytes[22] == 'f';
  const BinaryLayout& layout = file->extended_layout ? kExtended : kShort;
  // Covers the fixed-offset reads of the binary header, whose length is known only once the layout
  // is chosen.
  if (bytes.size() < layout.records) return {false, kJwcTooShortMessage};

  // Block 1: the comment, cut at a whole character.
  file->comment = WholeCharacters(bytes.substr(40, kJwcCommentSize), kJwcCommentSize);

  // Block 2: counts, scale, paper, units.
  double block2[32] = {};
  geometry::ParseDoubleList(UpToNul(bytes.substr(200, kJwcHeaderBlockSize)), block2, 32);
  std::size_t n_lines = 0, n_arcs = 0, n_texts = 0, n_points = 0;
  if (!ToCount(block2[0], &n_lines) || !ToCount(block2[1], &n_arcs) ||
      !ToCount(block2[2], &n_texts) || !ToCount(block2[3], &n_points))
    return {false, kJwcBadCountMessage};
  // Zero is refused as well, since the importer divides by this value.
  if (!std::isfinite(block2[9]) || block2[9] <= 0) return {false, kJwcBadScaleMessage};
  file->scale_denominator = block2[9];
  file->current_layer = ToIntOr(block2[10], 0);
  file->paper_code = JwcPaperOfCode(ToIntOr(block2[11], 1)).code;
  if (!std::isfinite(block2[30]) || block2[30] < 0) return {false, kJwcBadUnitsMessage};
  file->units = block2[30] == 0 ? kJwcDefaultUnits : block2[30];

  // Block 3: the text base position; outside 0-2 reads as 0.
  double block3[28] = {};
  geometry::ParseDoubleList(UpToNul(bytes.substr(400, kJwcHeaderBlockSize)), block3, 28);
  const auto position = [](double v) {
    const int p = ToIntOr(v, 0);
    return p >= 0 && p <= 2 ? p : 0;
  };
  file->base_horizontal = position(block3[17]);
  file->base_vertical = position(block3[18]);

  // Block 4: the string-area size from its two leading tokens.
  const std::string_view block4 = UpToNul(bytes.substr(600, kJwcHeaderBlockSize));
  const std::size_t comma1 = block4.find(',');
  const std::string_view token1 = block4.substr(0, comma1);
  std::string_view token2;
  if (comma1 != std::string_view::npos) {
    token2 = block4.substr(comma1 + 1);
    // Without a further comma, find returns npos and substr keeps the rest of the block. With no
    // comma at all, token2 stays empty and counts as 0.
    token2 = token2.substr(0, token2.find(','));
  }
  const unsigned first = JwcHexTail(token1), second = JwcHexTail(token2);
  // The difference is unsigned and would wrap to a huge size if the second value were the smaller.
  // Tails of 0x0010 and 0x01B2 give 418 bytes.
  if (second < first) return {false, kJwcBadCountMessage};
  const std::size_t string_size = second - first;

  // Every count against the file's size before anything is allocated.
  const std::uint64_t needed = static_cast<std::uint64_t>(layout.records) +
                               std::uint64_t{n_lines} * kJwcLineRecordSize +
                               std::uint64_t{n_arcs} * kJwcArcRecordSize +
                               std::uint64_t{n_texts} * kJwcTextRecordSize + string_size +
                               std::uint64_t{n_points} * kJwcPointRecordSize +
                               kJwcLayers * kJwcLayerNameSize + kJwcGroups * kJwcGroupNameSize;
  // From here on every record, string and name offset lies inside `bytes`. Bytes beyond the needed
  // total are accepted.
  if (needed > bytes.size()) return {false, kJwcTruncatedMessage};

  // Binary header.
  for (int i = 0; i < kJwcTextTypes; ++i) {
    JwcTextType& t = file->text_types[i];
    t.pen = LoadU16(At(bytes, kTextTypePens + 2 * i));
    t.width = LoadU16(At(bytes, kTextTypeWidths + 2 * i));
    t.height = LoadU16(At(bytes, kTextTypeHeights + 2 * i));
    // Spacing is the one signed value of a text type: 0xFFFB reads as -5, half a millimetre
    // tighter.
    t.spacing = static_cast<std::int16_t>(LoadU16(At(bytes, kTextTypeSpacings + 2 * i)));
  }
  for (int g = 0; g < kJwcGroups; ++g) {
    file->group_editable[g] = bytes[layout.group_editable + g] != 0;
    file->group_visible[g] = bytes[layout.group_visible + g] != 0;
  }
  for (int k = 0; k < kJwcLayers; ++k) {
    file->layer_editable[k] = bytes[layout.layer_editable + k] != 0;
    file->layer_visible[k] = bytes[layout.layer_visible + k] != 0;
  }

  // Records, strings and names.
  std::size_t pos = layout.records;
  // Each section starts where the one before it ends, so `pos` has to move on by exactly the bytes
  // of every kind. With 2 lines and 1 arc in the extended layout, the texts begin at 2421 + 44 +
  // 32 = 2497.
  records->lines = {At(bytes, pos), n_lines};
  pos += n_lines * kJwcLineRecordSize;
  records->arcs = {At(bytes, pos), n_arcs};
  pos += n_arcs * kJwcArcRecordSize;
  records->texts = {At(bytes, pos), n_texts};
  pos += n_texts * kJwcTextRecordSize;
  // The strings are copied, so TextString works without the input bytes; the record views still
  // need them.
  file->string_area = std::string(bytes.substr(pos, string_size));
  pos += string_size;
  records->points = {At(bytes, pos), n_points};
  pos += n_points * kJwcPointRecordSize;
  for (int k = 0; k < kJwcLayers; ++k, pos += kJwcLayerNameSize)
    file->layer_names[k] = WholeCharacters(bytes.substr(pos, kJwcLayerNameSize), kJwcLayerNameSize);
  for (int g = 0; g < kJwcGroups; ++g, pos += kJwcGroupNameSize)
    file->group_names[g] = WholeCharacters(bytes.substr(pos, kJwcGroupNameSize), kJwcGroupNameSize);

  const double unit = JwcUnitLength(*file);
  // Units and scale can each be acceptable while their combination overflows or vanishes to 0. The
  // coordinate check that follows divides by this value, so it comes second.
  if (!std::isfinite(unit) || !(unit > 0)) return {false, kJwcBadUnitsMessage};
  if (!JwcCoordinatesWithinNumbers(*records, unit)) return {false, kJwcBadCoordinateMessage};
  return {true, {}};
}

namespace {

// Each in[i] decodes one record from the bytes. Reserving first means the list is allocated once.
template <typename Record>
void CopyRecords(const JwcRecordsInBytes<Record>& in, JwcRecords<Record>* out) {
  out->reserve(in.size());
  for (std::size_t i = 0; i < in.size(); ++i) out->push_back(in[i]);
}

}  // namespace

JwcReadResult ReadJwcBytes(std::string_view bytes, JwcFile* file) {
  JwcRecordsInPlace records;
  // The views refer to `bytes`, which stays valid for the length of this call, so they may be
  // local. The copies are made only after every check has passed.
  const JwcReadResult result = ReadJwcBytesInPlace(bytes, file, &records);
  if (!result.ok) return result;
  CopyRecords(records.lines, &file->lines);
  CopyRecords(records.arcs, &file->arcs);
  CopyRecords(records.texts, &file->texts);
  CopyRecords(records.points, &file->points);
  return result;
}

// The bytes are built in a local string and moved to *out at the very end, so a refusal leaves
// *out untouched.
bool WriteJwcBytes(const JwcFile& f, std::string* out, std::string* error) {
  if (f.string_area.size() > kJwcMaxStringArea) {
    if (error) *error = kJwcStringAreaTooLargeMessage;
    return false;
  }
  std::string s;
  // 2304 is the room for the names: 256 of 8 bytes and 16 of 16.
  s.reserve(kJwcExtendedRecordsOffset + f.lines.size() * kJwcLineRecordSize +
            f.arcs.size() * kJwcArcRecordSize + f.texts.size() * kJwcTextRecordSize +
            f.string_area.size() + f.points.size() * kJwcPointRecordSize + 2304);

  // Block 1: identification, comment, 96 spaces.
  s.append(kJwcIdentification);
  // Identification 40, comment 64 and spaces 96 fill the 200 bytes of the block, which puts the
  // comment at offset 40, where the reader takes it.
  PutField(&s, f.comment, kJwcCommentSize);
  s.append(96, ' ');
  PutBlock(&s, Block2(f));
  PutBlock(&s, Block3(f));
  PutBlock(&s, Block4(f.string_area.size()));

  // Binary header, extended layout.
  s.append(404 + 404 + 101, '\0');
  // The 909 zero bytes after the 800 of text bring the pens to offset 1709. Each property has its
  // own loop because the file stores the types as columns: all pens, then all widths, and so on.
  for (const JwcTextType& t : f.text_types) PutU16(&s, t.pen);
  for (const JwcTextType& t : f.text_types) PutU16(&s, t.width);
  for (const JwcTextType& t : f.text_types) PutU16(&s, t.height);
  for (const JwcTextType& t : f.text_types) PutU16(&s, static_cast<std::uint16_t>(t.spacing));
  // Sixteen four-byte floats from 1797 to 1861, where the group flags of the extended layout
  // begin.
  for (int g = 0; g < kJwcGroups; ++g) PutF32(&s, static_cast<float>(f.scale_denominator));
  for (bool e : f.group_editable) s.push_back(e ? 1 : 0);
  for (bool e : f.layer_editable) s.push_back(e ? 1 : 0);
  for (bool v : f.group_visible) s.push_back(v ? 1 : 0);
  for (bool v : f.layer_visible) s.push_back(v ? 1 : 0);
  // One byte per group, 0, 16 up to 240; they end the header at 2421, where the records must
  // start.
  for (int g = 0; g < kJwcGroups; ++g) s.push_back(static_cast<char>(g * 16));

  // The records go into a buffer sized once, field by field at their offsets.
  std::size_t pos = s.size();
  s.resize(pos + f.lines.size() * kJwcLineRecordSize + f.arcs.size() * kJwcArcRecordSize +
           f.texts.size() * kJwcTextRecordSize);
  // Valid only while `s` is neither appended to nor resized, which is why the room for all three
  // kinds is made beforehand.
  unsigned char* p = reinterpret_cast<unsigned char*>(s.data());
  for (const JwcLineRecord& r : f.lines) {
    unsigned char* q = p + pos;
    StoreF32(q, r.x1);
    StoreF32(q + 4, r.y1);
    StoreF32(q + 8, r.x2);
    StoreF32(q + 12, r.y2);
    q[16] = r.line_type, q[17] = r.pen, q[18] = r.layer;
    q[19] = r.reserved19, q[20] = r.reserved20, q[21] = r.flags;
    pos += kJwcLineRecordSize;
  }
  for (const JwcArcRecord& r : f.arcs) {
    unsigned char* q = p + pos;
    StoreF32(q, r.cx);
    StoreF32(q + 4, r.cy);
    StoreF32(q + 8, r.radius);
    StoreU16(q + 12, static_cast<std::uint16_t>(r.flatness));
    // The file packs its fields: the angles start at byte 14, where a struct in memory would pad
    // to 16. Records are therefore stored field by field, at the offsets DecodeJwcRecord uses.
    StoreU32(q + 14, r.start);
    StoreU32(q + 18, r.end);
    StoreU32(q + 22, r.rotation);
    q[26] = r.line_type, q[27] = r.pen, q[28] = r.layer;
    q[29] = r.reserved29, q[30] = r.flags, q[31] = r.reserved31;
    pos += kJwcArcRecordSize;
  }
  for (const JwcTextRecord& r : f.texts) {
    unsigned char* q = p + pos;
    StoreF32(q, r.x1);
    StoreF32(q + 4, r.y1);
    StoreF32(q + 8, r.x2);
    StoreF32(q + 12, r.y2);
    StoreU32(q + 16, r.offset);
    q[20] = r.type, q[21] = r.layer, q[22] = r.flags, q[23] = r.flags2;
    pos += kJwcTextRecordSize;
  }
  s.append(f.string_area);
  pos = s.size();
  s.resize(pos + f.points.size() * kJwcPointRecordSize);
  // Fetched again because the append and the resize may have moved the buffer.
  p = reinterpret_cast<unsigned char*>(s.data());
  for (const JwcPointRecord& r : f.points) {
    unsigned char* q = p + pos;
    StoreF32(q, r.x);
    StoreF32(q + 4, r.y);
    q[8] = r.layer, q[9] = r.pen, q[10] = r.flags, q[11] = r.reserved11;
    pos += kJwcPointRecordSize;
  }
  // No count is stored for the names: all 256 and 16 are written, empty ones as NULs, since the
  // reader expects the full set.
  for (const std::string& name : f.layer_names) PutField(&s, name, kJwcLayerNameSize);
  for (const std::string& name : f.group_names) PutField(&s, name, kJwcGroupNameSize);
  *out = std::move(s);
  return true;
}

}  // namespace exchange::jwc
