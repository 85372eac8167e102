/*
 * Turns the bytes of an ASCII or binary DXF file into a DwgDrawing. ReadDxf checks the kind of
 * content, then a DxfParser pulls groups one at a time from a GroupSource, which hides the
 * difference between the two forms. Entities enter the drawing as they are read, with layer and
 * line type held as provisional numbers; Finish replaces these with real handles once the sections
 * are in. The drawing is therefore complete only when ReadDxf returns true. Broken structure ends
 * the parse by exception, while an unusable number in an entity drops just that entity.
 */
#include "exchange/dwg/toolkit/dxf_reader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <unordered_map>
#include <unordered_set>

#include "exchange/dwg/toolkit/dwg_toolkit.h"
#include "exchange/dwg/toolkit/dxf_text.h"
#include "platform/cp932.h"
#include "platform/numbers.h"

namespace exchange::dwg::toolkit {

// The line is a view into the bytes, without its line end. A last line that lacks a line end still
// counts, but no empty line follows a final line end.
bool DxfLineReader::Next(std::string_view* line) {
  if (pos_ >= bytes_.size()) return false;
  const std::size_t start = pos_;
  // A line longer than limit_ - 1 characters comes back in pieces, each counted as a line: with a
  // limit of 10, a line of 12 gives 9 and then 3. The minimum of 1 keeps the reader moving when
  // the limit is 0 or 1.
  const std::size_t room = limit_ > 1 ? limit_ - 1 : 1;
  std::size_t end = start;
  while (end < bytes_.size() && end - start < room && bytes_[end] != '\r' && bytes_[end] != '\n')
    ++end;
  *line = bytes_.substr(start, end - start);
  pos_ = end;
  if (pos_ < bytes_.size() && (bytes_[pos_] == '\r' || bytes_[pos_] == '\n')) {
    const char first = bytes_[pos_++];
    // CR LF and LF CR count as one line end, but two equal characters are two, so "\n\n" still
    // yields the blank line between them. Blank lines matter, since a group's value may be empty.
    const char partner = first == '\r' ? '\n' : '\r';
    if (pos_ < bytes_.size() && bytes_[pos_] == partner) ++pos_;
  }
  ++line_number_;
  return true;
}

namespace {

constexpr char kBinarySentinel[] = "AutoCAD Binary DXF\r\n\x1a";  // and a zero byte
// The 21 characters above plus the zero byte; the first group starts at this offset.
constexpr std::size_t kBinarySentinelSize = 22;

// Strips spaces and tabs only and returns a view of the same bytes, so the result stays valid as
// long as the file's bytes do.
std::string_view TrimSpaces(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// One group as the source reads it.
struct Token {
  int code = 0;
  // Views the file's bytes rather than owning a copy, so it outlives the token, though not the
  // bytes. ASCII groups set it for numbers too; binary ones leave it empty there.
  std::string_view raw;  // the text of a text or binary value
  double real = 0;
  std::int64_t integer = 0;
  bool bad = false;  // a number that does not parse or is not finite
};

// Thrown when the groups can no longer be followed, and caught in ReadDxf. A number that does not
// parse is milder: it sets Token::bad and reading goes on.
struct StructureError {
  std::string text;
};

// The groups of a file, ASCII or binary.
class GroupSource {
 public:
  GroupSource(std::string_view bytes, bool binary) : bytes_(bytes), binary_(binary), lines_(bytes) {
    if (binary_) {
      pos_ = kBinarySentinelSize;
      // Binary files write group codes in one byte or in two, and the first group shows which. A
      // file opening with group 0 and "SECTION" has 00 00 'S' in the two-byte form and 00 'S' in
      // the one-byte form, so a zero second byte means two.
      two_byte_codes_ = bytes_.size() > pos_ + 1 && bytes_[pos_ + 1] == 0;
    } else if (bytes_.size() >= 3 && bytes_.compare(0, 3, "\xEF\xBB\xBF") == 0) {
      lines_ = DxfLineReader(bytes_.substr(3));
    }
  }

  // False at the end of the bytes; throws StructureError when a group is
  // cut off or its code is no number.
  bool Next(Token* token) {
    if (has_peek_) {
      *token = peeked_;
      has_peek_ = false;
      return true;
    }
    return binary_ ? NextBinary(token) : NextAscii(token);
  }
  void PushBack(const Token& token) {
    peeked_ = token;
    has_peek_ = true;
  }
  // Gives the place already read up to, so an error names the line or byte just after the group at
  // fault began, not the start of the section.
  std::string Where() const {
    return binary_ ? "byte " + std::to_string(pos_) : "line " + std::to_string(lines_.line_number());
  }

 private:
  [[noreturn]] void Fail(const std::string& what) const {
    throw StructureError{"DXF broken at " + Where() + ": " + what};
  }

  bool NextAscii(Token* token) {
    std::string_view code_line;
    if (!lines_.Next(&code_line)) return false;
    // Blank lines at the end of a file are no group.
    while (TrimSpaces(code_line).empty()) {
      // Only the code line is skipped when blank. The line after a code is taken as its value
      // whatever it holds, which keeps codes and values in step.
      if (!lines_.Next(&code_line)) return false;
    }
    long code = 0;
    // Text that is no number, a negative code and a code above 1071 all fail here, because after a
    // slip between code and value lines nothing that follows can be read reliably.
    if (!platform::ParseLongExact(TrimSpaces(code_line), &code) || code < 0 || code > 1071)
      Fail("the group code \"" + std::string(TrimSpaces(code_line).substr(0, 40)) +
           "\" is no number");
    std::string_view value;
    if (!lines_.Next(&value)) Fail("the value of group " + std::to_string(code) + " is missing");
    token->code = static_cast<int>(code);
    token->raw = value;
    token->bad = false;
    token->real = 0;
    token->integer = 0;
    switch (FormOfGroupCode(token->code)) {
      case GroupForm::kReal: {
        double v = 0;
        // Infinity and NaN count as bad along with text that does not parse, so geometry from a
        // kept entity is finite.
        if (!platform::ParseDoubleExact(value, &v) || !std::isfinite(v)) token->bad = true;
        token->real = v;
        break;
      }
      case GroupForm::kInteger: {
        long v = 0;
        if (platform::ParseLongExact(value, &v)) {
          token->integer = v;
        } else {
          // Whole numbers written as reals are accepted: "1.0" gives 1, while "1.5" is bad. The
          // bound of 9e18 lies below the largest 64-bit integer, about 9.22e18, so the cast cannot
          // overflow.
          double d = 0;
          if (platform::ParseDoubleExact(value, &d) && std::isfinite(d) && d == std::floor(d) &&
              std::fabs(d) < 9e18)
            token->integer = static_cast<std::int64_t>(d);
          else
            token->bad = true;
        }
        break;
      }
      default:
        break;
    }
    return true;
  }

  // The subtraction does not wrap because pos_ never passes the end: it starts at 22 in content
  // recognised as at least 22 bytes long, and every advance is checked first.
  void Need(std::size_t count) const {
    if (bytes_.size() - pos_ < count) Fail("the file ends inside a group");
  }
  // Builds the value from the lowest byte up, independent of the machine's byte order: 2F 04 gives
  // 0x042F, or 1071.
  std::uint64_t ReadLe(int size) {
    Need(size);
    std::uint64_t v = 0;
    for (int k = 0; k < size; ++k)
      v |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes_[pos_ + k])) << (8 * k);
    pos_ += size;
    return v;
  }

  // Binary groups do not state the length of their numbers, so these widths must match the format
  // exactly. One wrong width shifts the start of the next group and garbles the rest of the file.
  static int IntegerSize(int code) {
    if (code >= 290 && code <= 299) return 1;
    if ((code >= 90 && code <= 99) || (code >= 420 && code <= 429) ||
        (code >= 440 && code <= 459) || code == 1071)
      return 4;
    if (code >= 160 && code <= 169) return 8;
    return 2;
  }

  bool NextBinary(Token* token) {
    // The bytes may end here, between groups. An end anywhere inside a group fails in Need or in
    // the search for a text's closing zero.
    if (pos_ >= bytes_.size()) return false;
    int code;
    if (two_byte_codes_) {
      code = static_cast<int>(ReadLe(2));
    } else {
      code = static_cast<int>(ReadLe(1));
      // In the one-byte form 255 is an escape: the real code follows in two bytes. This is how
      // codes from 255 upwards, such as those of extended data, are written.
      if (code == 255) code = static_cast<int>(ReadLe(2));
    }
    if (code > 1071) Fail("group code " + std::to_string(code) + " is out of range");
    token->code = code;
    token->bad = false;
    token->real = 0;
    token->integer = 0;
    token->raw = {};
    switch (FormOfGroupCode(code)) {
      case GroupForm::kReal: {
        const std::uint64_t bits = ReadLe(8);
        double v;
        // Copies the bit pattern into the double, since the eight bytes are the number's IEEE form
        // and not an integer to convert.
        std::memcpy(&v, &bits, 8);
        token->real = v;
        if (!std::isfinite(v)) token->bad = true;
        break;
      }
      case GroupForm::kInteger: {
        const int size = IntegerSize(code);
        const std::uint64_t v = ReadLe(size);
        // Narrowing to the stored width before widening restores the sign: FF FF in a two-byte
        // group reads as 65535 and becomes -1, as the colour of a layer that is off needs.
        if (size == 1) token->integer = static_cast<std::int8_t>(v);
        else if (size == 2) token->integer = static_cast<std::int16_t>(v);
        else if (size == 4) token->integer = static_cast<std::int32_t>(v);
        else token->integer = static_cast<std::int64_t>(v);
        break;
      }
      case GroupForm::kBinary: {
        // One length byte comes first, so a binary chunk holds at most 255 bytes and may contain
        // zeros, unlike a text, which ends at its first zero.
        const std::size_t length = ReadLe(1);
        Need(length);
        token->raw = bytes_.substr(pos_, length);
        pos_ += length;
        break;
      }
      case GroupForm::kText: {
        const std::size_t end = bytes_.find('\0', pos_);
        if (end == std::string_view::npos) Fail("a text runs past the end of the file");
        token->raw = bytes_.substr(pos_, end - pos_);
        pos_ = end + 1;
        break;
      }
    }
    return true;
  }

  std::string_view bytes_;
  bool binary_;
  DxfLineReader lines_;
  std::size_t pos_ = 0;
  bool two_byte_codes_ = true;
  bool has_peek_ = false;
  Token peeked_;
};

// Compares the whole name, so "*Model_Space" matches "*MODEL_SPACE", but "*Paper_Space0" does not
// match "*PAPER_SPACE" and stays an ordinary block.
bool IsSpaceBlockName(std::string_view name, const char* space) {
  return platform::EqualsCp932NoCase(name, space);
}

// Reads the sections in file order straight into the drawing. The readers work one token ahead: a
// reader of entries or entities stops at the next group 0, and that token is handed on rather than
// read again.
class DxfParser {
 public:
  DxfParser(std::string_view bytes, bool binary, DwgDrawing* drawing)
      : source_(bytes, binary), drawing_(drawing) {}

  void Parse() {
    Token t;
    bool any_section = false;
    while (source_.Next(&t)) {
      // 999 is a comment group and may stand between sections.
      if (t.code == 999) continue;
      if (t.code != 0) Fail("group " + std::to_string(t.code) + " stands outside a section");
      const std::string_view word = TrimSpaces(t.raw);
      // Whatever follows EOF is ignored. A file that stops between two sections without EOF is
      // accepted as well.
      if (word == "EOF") break;
      if (word != "SECTION") Fail("\"" + std::string(word.substr(0, 40)) + "\" stands outside a section");
      Token name;
      if (!source_.Next(&name) || name.code != 2) Fail("a section has no name");
      any_section = true;
      const std::string section(TrimSpaces(name.raw));
      if (section == "HEADER") ReadHeader();
      else if (section == "CLASSES") ReadClasses();
      else if (section == "TABLES") ReadTables();
      else if (section == "BLOCKS") ReadBlocks();
      else if (section == "ENTITIES") ReadEntities();
      else if (section == "OBJECTS") ReadLayoutNames();
      else SkipSection(section);
    }
    // Groups that parse but hold no section, such as a lone EOF, are reported as no DXF file
    // rather than as a broken one.
    if (!any_section) throw NotDxf{};
    Finish();
  }

  struct NotDxf {};

 private:
  [[noreturn]] void Fail(const std::string& what) const {
    throw StructureError{"DXF broken at " + source_.Where() + ": " + what};
  }

  // A text value ends at its first zero byte, as the same value of a DWG
  // file does: a text made of what follows would hold a zero byte before
  // the end its length gives.
  std::string Convert(std::string_view raw) const {
    return ToCp932(raw.substr(0, raw.find('\0')), encoding_);
  }

  // The next group of a section; a section that ends without ENDSEC is
  // broken.
  Token NextIn(const std::string& section) {
    Token t;
    if (!source_.Next(&t)) Fail("the section " + section + " is not closed");
    return t;
  }

  // The test for code 0 matters: a text in group 1 may itself read "ENDSEC" without ending the
  // section.
  static bool IsWord(const Token& t, std::string_view word) {
    return t.code == 0 && TrimSpaces(t.raw) == word;
  }

  GroupList::Item ItemOf(const Token& t) const {
    GroupList::Item item;
    item.code = t.code;
    item.real = t.real;
    item.integer = t.integer;
    if (FormOfGroupCode(t.code) == GroupForm::kText) item.text = Convert(t.raw);
    else if (FormOfGroupCode(t.code) == GroupForm::kBinary) item.text = std::string(t.raw);
    return item;
  }

  void ReadHeader() {
    const std::string section = "HEADER";
    HeaderVariables::Variable* current = nullptr;
    for (;;) {
      Token t = NextIn(section);
      if (IsWord(t, "ENDSEC")) break;
      if (t.code == 0) Fail("\"" + std::string(TrimSpaces(t.raw).substr(0, 40)) + "\" inside the header");
      // Group 9 names a variable and the groups after it are its values, so a point variable gets
      // its 10, 20 and 30 as three items. The pointer is taken afresh after each push_back, which
      // may move the variables.
      if (t.code == 9) {
        drawing_->header.variables.push_back({std::string(TrimSpaces(t.raw)), {}});
        current = &drawing_->header.variables.back();
        continue;
      }
      if (!current) continue;
      GroupList::Item item;
      item.code = t.code;
      // A bad number in the header becomes 0 instead of failing the file.
      item.real = t.bad ? 0 : t.real;
      item.integer = t.bad ? 0 : t.integer;
      // The text is stored unconverted: the version and code page that decide the encoding are
      // themselves header variables, and encoding_ is set only after ENDSEC.
      item.text = std::string(TrimSpaces(t.raw));
      current->values.items.push_back(std::move(item));
    }
    if (const GroupList* v = drawing_->header.Find("$ACADVER")) drawing_->header.version = v->Text(1);
    std::string codepage;
    if (const GroupList* v = drawing_->header.Find("$DWGCODEPAGE")) codepage = v->Text(3);
    // Convert relies on this for every later text, so names in sections read before this point
    // would be converted with the default encoding.
    encoding_ = EncodingFor(drawing_->header.version, codepage);
    if (const GroupList* v = drawing_->header.Find("$HANDSEED"))
      drawing_->NoteHandle(HandleFromText(v->Text(5)));
  }

  void ReadClasses() {
    const std::string section = "CLASSES";
    for (;;) {
      Token t = NextIn(section);
      if (IsWord(t, "ENDSEC")) break;
      // Called for its effect on the drawing; the returned number is not used here. ReadEntity
      // asks for a class type by the same word when FixedEntityType gives 0.
      if (t.code == 1) drawing_->ClassType(TrimSpaces(t.raw));
    }
  }

  void SkipSection(const std::string& section) {
    for (;;) {
      Token t = NextIn(section);
      if (IsWord(t, "ENDSEC")) break;
    }
  }

  // Of the objects only the layouts' names are kept: an import names a
  // layout it does not read by them.
  void ReadLayoutNames() {
    const std::string section = "OBJECTS";
    bool layout = false;
    std::uint64_t handle = 0;
    std::string name;
    // Stores the layout gathered so far. It runs at each new object and once more after the loop,
    // as ENDSEC leaves the loop before the last object is stored.
    const auto keep = [&] {
      if (layout && handle != 0) drawing_->layout_names[handle] = name;
    };
    for (;;) {
      Token t = NextIn(section);
      if (IsWord(t, "ENDSEC")) break;
      if (t.code == 0) {
        keep();
        layout = IsWord(t, "LAYOUT");
        handle = 0;
        name.clear();
      } else if (layout && t.code == 5) {
        handle = HandleNumber(HandleFromText(TrimSpaces(t.raw)));
      } else if (layout && t.code == 1) {
        // A later group 1 replaces an earlier one. A LAYOUT object carries its plot settings'
        // group 1 before the layout's own name, so the last one is wanted.
        name = Convert(t.raw);
      }
    }
    keep();
  }

  void ReadTables() {
    const std::string section = "TABLES";
    for (;;) {
      Token t = NextIn(section);
      if (IsWord(t, "ENDSEC")) break;
      if (!IsWord(t, "TABLE")) {
        if (t.code == 0) Fail("\"" + std::string(TrimSpaces(t.raw).substr(0, 40)) + "\" inside TABLES");
        continue;
      }
      Token kind = NextIn(section);
      if (kind.code != 2) Fail("a table has no name");
      // A second table of the same kind adds its entries to the first instead of making a
      // duplicate.
      SymbolTable* table = drawing_->FindTable(TrimSpaces(kind.raw));
      if (!table) {
        drawing_->tables.push_back({std::string(TrimSpaces(kind.raw)), {}});
        table = &drawing_->tables.back();
      }
      const std::string table_kind = table->kind;
      // The table's own groups up to its first entry.
      Token g = NextIn(section);
      while (g.code != 0) g = NextIn(section);
      for (;;) {
        if (IsWord(g, "ENDTAB")) break;
        if (IsWord(g, "ENDSEC")) Fail("the table " + table_kind + " is not closed");
        // Any other group 0 opens an entry; its type word is not compared with the table's kind.
        // The inner loop then leaves g on the next group 0, which the outer loop examines.
        TableEntry entry;
        g = NextIn(section);
        while (g.code != 0) {
          // A dimension style has its handle in 105; its 5 names an arrow block.
          const bool dimstyle = table_kind == "DIMSTYLE";
          if ((g.code == 5 && !dimstyle) || (g.code == 105 && dimstyle)) {
            entry.handle = HandleFromText(g.raw);
            drawing_->NoteHandle(entry.handle);
          } else if (g.code == 2) {
            entry.name = Convert(g.raw);
          } else if (g.code == 70 && !g.bad) {
            entry.flags = static_cast<int>(g.integer);
          }
          // Handle, name and flags are copied into their own fields but stay in the list as well.
          // Only the 102 markers are left out.
          if (g.code != 102) entry.groups.items.push_back(ItemOf(g));
          g = NextIn(section);
        }
        drawing_->FindTable(table_kind)->entries.push_back(std::move(entry));
      }
    }
  }

  // Reads one entity whose type word was read; returns the next token
  // (the next entity's type word).
  Token ReadEntity(std::string_view word, const std::string& section, EntityList* list,
                   bool* paper, std::string* block_name, double* base) {
    // Groups of all entities share one array, and an entity holds just its first index and count.
    // Its groups must therefore be contiguous: nothing else may append to the array until this
    // entity is finished.
    Entity entity;
    int type = FixedEntityType(word);
    if (type == 0) type = drawing_->ClassType(word);
    entity.header.type = type;
    entity.first_group = static_cast<std::uint32_t>(drawing_->groups.size());
    bool bad = false;
    bool layer_named = false;
    Token t = NextIn(section);
    bool in_app_group = false;
    bool in_embedded_object = false;
    while (t.code != 0) {
      // The embedded object (101) of later versions repeats the entity's
      // own codes with other meanings: an MTEXT's 10 and 11 there are its
      // column origin and insertion point, never its x direction. Its
      // groups run up to the extended data or the next entity.
      if (t.code == 101) in_embedded_object = true;
      // Leaves before the test for bad numbers, so an unusable value inside the embedded object
      // does not cost the entity.
      if (in_embedded_object && t.code < 1000) {
        t = NextIn(section);
        continue;
      }
      in_embedded_object = false;
      // Stands before the application group test on purpose or not, its effect is that a bad
      // number inside such a group also drops the entity.
      if (t.bad) bad = true;
      // Everything between "{NAME" and the closing 102 is dropped, so a code 5 or 330 in there
      // cannot be taken for the entity's own.
      if (in_app_group) {
        if (t.code == 102) in_app_group = false;
        t = NextIn(section);
        continue;
      }
      switch (t.code) {
        case 5:
          entity.header.handle = HandleFromText(t.raw);
          drawing_->NoteHandle(entity.header.handle);
          break;
        case 8:
          // Not a real handle yet: it holds the name's id plus 1, leaving 0 for "none named". The
          // table may lack the layer, and entries without handles get theirs only in Finish, which
          // swaps the number for the handle.
          entity.header.layer = HandleFromNumber(NameId(&layer_ids_, t.raw) + 1);
          layer_named = true;
          break;
        case 6:
          entity.header.linetype = HandleFromNumber(NameId(&linetype_ids_, t.raw) + 1);
          break;
        case 62:
          entity.header.color = static_cast<int>(t.integer);
          break;
        case 39:
          entity.header.thickness = t.real;
          break;
        case 210: entity.header.extrusion[0] = t.real; break;
        case 220: entity.header.extrusion[1] = t.real; break;
        case 230: entity.header.extrusion[2] = t.real; break;
        case 60:
          // Group 60 is the visibility, where 0 means visible.
          if (t.integer != 0) entity.header.flags |= 4;
          break;
        case 67:
          entity.header.paper_space = t.integer == 1;
          break;
        // Class markers and references to other objects are not kept. Like the header codes above,
        // they do not appear among the entity's groups.
        case 100:
        case 330:
        case 360:
          break;
        case 102:
          in_app_group = TrimSpaces(t.raw).size() > 1;  // "{NAME" opens, "}" closes
          break;
        default: {
          if (type == kBlock && t.code == 2 && block_name) *block_name = Convert(t.raw);
          // The three base point codes map to indices by 10 / 10 - 1 = 0, 20 / 10 - 1 = 1 and 30 /
          // 10 - 1 = 2.
          if (type == kBlock && base && t.code >= 10 && t.code <= 30 && t.code % 10 == 0)
            base[t.code / 10 - 1] = t.real;
          Group g;
          g.code = t.code;
          switch (FormOfGroupCode(t.code)) {
            case GroupForm::kReal: g.real = t.real; break;
            case GroupForm::kInteger: g.integer = t.integer; break;
            case GroupForm::kText:
              g.text = drawing_->AddText(HoldsCaretNotation(type, t.code) ? CaretDecoded(Convert(t.raw))
                                                                          : Convert(t.raw));
              break;
            case GroupForm::kBinary: g.text = drawing_->AddText(std::string(t.raw)); break;
          }
          drawing_->groups.push_back(g);
          break;
        }
      }
      t = NextIn(section);
    }
    // An entity that names no layer lies on layer "0". Going through NameId also makes Finish
    // create that layer if the table lacks it.
    if (!layer_named) entity.header.layer = HandleFromNumber(NameId(&layer_ids_, "0") + 1);
    entity.group_count = static_cast<std::uint32_t>(drawing_->groups.size()) - entity.first_group;
    if (paper) *paper = entity.header.paper_space;
    if (bad) {
      // Unusable values: the entity is dropped, its groups with it.
      drawing_->groups.resize(entity.first_group);
      ++dropped_;
      if (paper) *paper = false;
      last_dropped_ = true;
      return t;
    }
    last_dropped_ = false;
    list->entities.push_back(entity);
    return t;
  }

  // Layers and line types draw their ids from the one list names_, so ids are unique across both:
  // layer "WALL" may be 0 and line type "DASHED" 1. Spellings that differ get separate ids, and
  // Finish brings together those that fold alike.
  std::uint32_t NameId(std::unordered_map<std::string, std::uint32_t>* ids, std::string_view raw) {
    std::string name = Convert(TrimSpaces(raw));
    auto found = ids->find(name);
    if (found != ids->end()) return found->second;
    const auto id = static_cast<std::uint32_t>(names_.size());
    names_.push_back(name);
    ids->emplace(std::move(name), id);
    return id;
  }

  // The space blocks, made at their first use.
  BlockEntry* SpaceBlock(bool paper) {
    // An index rather than a pointer is remembered, because adding blocks may move them. For the
    // same reason the returned pointer should be used before another block is added.
    int& index = paper ? paper_index_ : model_index_;
    if (index < 0) {
      BlockEntry block;
      block.name = paper ? "*PAPER_SPACE" : "*MODEL_SPACE";
      drawing_->blocks.push_back(std::move(block));
      index = static_cast<int>(drawing_->blocks.size()) - 1;
    }
    return &drawing_->blocks[index];
  }

  void ReadBlocks() {
    const std::string section = "BLOCKS";
    Token t = NextIn(section);
    for (;;) {
      if (IsWord(t, "ENDSEC")) break;
      if (!IsWord(t, "BLOCK")) {
        if (t.code != 0) {
          t = NextIn(section);
          continue;
        }
        // An entity outside BLOCK .. ENDBLK is skipped.
        EntityList stray;
        t = ReadEntity(TrimSpaces(t.raw), section, &stray, nullptr, nullptr, nullptr);
        continue;
      }
      BlockEntry block;
      EntityList list;
      std::string name;
      // The BLOCK entity itself goes first into the list. If it was dropped, the name and base
      // point are still set, but flags keep their default and Finish supplies the handle.
      t = ReadEntity("BLOCK", section, &list, nullptr, &name, block.base);
      block.name = name;
      if (!list.entities.empty()) {
        const EntityData data(*drawing_, list.entities.front());
        block.flags = static_cast<int>(data.Integer(70, 0));
        block.handle = list.entities.front().header.handle;
      }
      for (;;) {
        if (IsWord(t, "ENDSEC")) Fail("the block " + platform::Cp932ToUtf8(name) + " is not closed");
        if (t.code != 0) Fail("a group stands where an entity should begin");
        const std::string_view word = TrimSpaces(t.raw);
        // Noted before t is replaced, since ENDBLK has groups of its own that must be read before
        // the block is closed.
        const bool end = word == "ENDBLK";
        t = ReadEntity(word, section, &list, nullptr, nullptr, nullptr);
        if (end) break;
      }
      const bool model = IsSpaceBlockName(name, "*MODEL_SPACE");
      const bool paper = IsSpaceBlockName(name, "*PAPER_SPACE");
      if (model || paper) {
        // The space blocks keep their entities without BLOCK and ENDBLK.
        BlockEntry* space = SpaceBlock(paper);
        // The file's spelling replaces the default name. Entities are appended, so those already
        // put in the space by an earlier section stay.
        space->name = name;
        space->handle = block.handle;
        for (const Entity& e : list.entities)
          if (e.header.type != kBlock && e.header.type != kEndBlk) space->entities.entities.push_back(e);
        continue;
      }
      block.entities = std::move(list);
      drawing_->blocks.push_back(std::move(block));
    }
  }

  void ReadEntities() {
    const std::string section = "ENTITIES";
    Token t = NextIn(section);
    // Vertices, attributes and their SEQEND stay in the space of the entity
    // that opened them.
    bool run_paper = false;
    bool in_run = false;
    for (;;) {
      if (IsWord(t, "ENDSEC")) break;
      if (t.code != 0) Fail("a group stands where an entity should begin");
      const std::string_view word = TrimSpaces(t.raw);
      EntityList scratch;
      bool paper = false;
      const int type = FixedEntityType(word);
      t = ReadEntity(word, section, &scratch, &paper, nullptr, nullptr);
      // A dropped entity leaves the list empty and changes neither the run nor a space block.
      if (scratch.entities.empty()) continue;
      if (type == kVertex || type == kAttrib || type == kSeqEnd) {
        // A VERTEX without group 67 reads as model space by itself; after a POLYLINE with 67 = 1
        // it is put in paper space with it. Other entities in between keep the space they name.
        if (in_run) paper = run_paper;
        if (type == kSeqEnd) in_run = false;
      } else if (type == kPolyline || type == kInsert) {
        in_run = true;
        run_paper = paper;
      }
      BlockEntry* space = SpaceBlock(paper);
      space->entities.entities.push_back(scratch.entities.front());
    }
  }

  // Resolves names to handles, gives handles to what has none and puts the
  // space blocks last.
  void Finish() {
    EnsureTable("LAYER");
    EnsureTable("LTYPE");
    // Both tables are ensured before either pointer is taken, since adding the second table could
    // move the first.
    SymbolTable* layers = drawing_->FindTable("LAYER");
    SymbolTable* ltypes = drawing_->FindTable("LTYPE");
    std::unordered_set<std::string> have;
    for (const TableEntry& entry : ltypes->entries) have.insert(FoldedName(entry.name));
    // insert tells in one step whether the name was missing. BYLAYER has to exist after this loop,
    // because its entry is used below without a check.
    for (const char* name : {"BYBLOCK", "BYLAYER", "CONTINUOUS"})
      if (have.insert(name).second) {
        TableEntry entry;
        entry.name = name;
        ltypes->entries.push_back(std::move(entry));
      }
    // Layers that entities name but the table lacks are made, in the
    // order the entities name them, as loading any drawing does.
    have.clear();
    for (const TableEntry& entry : layers->entries) have.insert(FoldedName(entry.name));
    std::vector<std::pair<std::uint32_t, std::string>> layer_order;
    for (const auto& [name, id] : layer_ids_) layer_order.emplace_back(id, name);
    // The map has no useful order, so sorting by id restores the order of first use. Gaps from
    // line type ids do no harm.
    std::sort(layer_order.begin(), layer_order.end());
    for (const auto& [id, name] : layer_order) {
      if (!have.insert(FoldedName(name)).second) continue;
      TableEntry entry;
      entry.name = name;
      GroupList::Item color;
      color.code = 62;
      color.integer = 7;
      entry.groups.items.push_back(color);
      layers->entries.push_back(std::move(entry));
    }
    // Comes after every entry has been added, so none is left without a handle, and before the
    // blocks copy the handles of their BLOCK_RECORD entries.
    for (SymbolTable& table : drawing_->tables)
      for (TableEntry& entry : table.entries)
        if (IsNullHandle(entry.handle)) entry.handle = drawing_->NewHandle();
    // Guarantees that both spaces exist even in a file without entities; the reordering at the end
    // relies on finding them.
    SpaceBlock(false);
    SpaceBlock(true);
    // Blocks take the handle of their BLOCK_RECORD entry when there is one.
    for (BlockEntry& block : drawing_->blocks) {
      if (const TableEntry* record = drawing_->FindEntryByName("BLOCK_RECORD", block.name))
        block.handle = record->handle;
      if (IsNullHandle(block.handle)) block.handle = drawing_->NewHandle();
    }
    // Must precede the lookups by name that follow, as entries and handles have changed.
    drawing_->InvalidateLookups();
    // Sized for all names because layers and line types share the ids; slots of the other kind
    // stay null and are not asked for.
    std::vector<Handle> layer_of(names_.size());
    std::vector<Handle> ltype_of(names_.size());
    for (const auto& [id, name] : layer_order)
      layer_of[id] = drawing_->FindEntryByName("LAYER", name)->handle;
    // Unlike layers, line types missing from the table are not made: an entity naming one ends up
    // with a null handle.
    for (const auto& [name, id] : linetype_ids_)
      if (const TableEntry* e = drawing_->FindEntryByName("LTYPE", name)) ltype_of[id] = e->handle;
    const Handle bylayer = drawing_->FindEntryByName("LTYPE", "BYLAYER")->handle;
    for (BlockEntry& block : drawing_->blocks) {
      for (Entity& e : block.entities.entities) {
        // Undoes the plus 1 of ReadEntity: 5 selects slot 4. This may run only once per entity,
        // since a second pass would take real handles for ids.
        const std::uint64_t layer = HandleNumber(e.header.layer);
        e.header.layer = layer ? layer_of[layer - 1] : Handle{};
        const std::uint64_t ltype = HandleNumber(e.header.linetype);
        e.header.linetype = ltype ? ltype_of[ltype - 1] : bylayer;
      }
    }
    // The two space blocks go last, model space before paper space.
    for (const char* name : {"*MODEL_SPACE", "*PAPER_SPACE"}) {
      auto it = std::find_if(drawing_->blocks.begin(), drawing_->blocks.end(),
                             [name](const BlockEntry& b) { return IsSpaceBlockName(b.name, name); });
      BlockEntry space = std::move(*it);
      drawing_->blocks.erase(it);
      drawing_->blocks.push_back(std::move(space));
    }
    drawing_->InvalidateLookups();
  }

  SymbolTable* EnsureTable(const char* kind) {
    if (SymbolTable* table = drawing_->FindTable(kind)) return table;
    drawing_->tables.push_back({kind, {}});
    return &drawing_->tables.back();
  }

  GroupSource source_;
  DwgDrawing* drawing_;
  DxfTextEncoding encoding_;
  // Maps from converted name to id, where the id is the name's position in names_.
  std::unordered_map<std::string, std::uint32_t> layer_ids_, linetype_ids_;
  std::vector<std::string> names_;
  int dropped_ = 0;
  int model_index_ = -1;
  int paper_index_ = -1;
  bool last_dropped_ = false;
};

}  // namespace

ContentKind RecogniseContent(std::string_view bytes) {
  if (bytes.empty()) return ContentKind::kEmpty;
  if (bytes.size() >= kBinarySentinelSize &&
      bytes.compare(0, kBinarySentinelSize - 1, kBinarySentinel) == 0 &&
      bytes[kBinarySentinelSize - 1] == '\0')
    return ContentKind::kBinaryDxf;
  // A DWG file opens with its version: "AC1015", "AC1.50", "AC2.10", "MC0.0".
  if (bytes.size() >= 6 && ((bytes[0] == 'A' && bytes[1] == 'C') || (bytes[0] == 'M' && bytes[1] == 'C')) &&
      IsDigit(bytes[2]) && (IsDigit(bytes[3]) || bytes[3] == '.') && IsDigit(bytes[4]))
    return ContentKind::kDwg;
  std::string_view text = bytes;
  if (text.size() >= 3 && text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.remove_prefix(3);
  DxfLineReader lines(text);
  std::string_view first;
  // The first line that is not blank decides: group code 0 or a 999 comment means ASCII DXF,
  // anything else is unknown. Later lines are left for the parser to judge.
  while (lines.Next(&first)) {
    first = TrimSpaces(first);
    if (first.empty()) continue;
    long code = 0;
    return platform::ParseLongExact(first, &code) && (code == 0 || code == 999)
               ? ContentKind::kAsciiDxf
               : ContentKind::kUnknown;
  }
  return ContentKind::kUnknown;
}

// The drawing should be new, as the space blocks are added without looking for existing ones. On
// failure it may be partly filled, so the caller should discard it.
bool ReadDxf(std::string_view bytes, DwgDrawing* drawing, DxfReadError* error) {
  const ContentKind kind = RecogniseContent(bytes);
  if (kind == ContentKind::kEmpty) {
    *error = {kErrorEmptyFile, "The file is empty"};
    return false;
  }
  if (kind == ContentKind::kDwg) {
    *error = {kErrorDwgContent, "DWG content is not read; save the drawing as DXF"};
    return false;
  }
  if (kind == ContentKind::kUnknown) {
    *error = {kErrorNotDxf, "The file is no DXF file"};
    return false;
  }
  // Parsing reports failure by exception, and this is where each kind becomes an error number. A
  // std::length_error, thrown when a container would grow past its maximum size, is treated as
  // running out of memory.
  try {
    DxfParser parser(bytes, kind == ContentKind::kBinaryDxf, drawing);
    parser.Parse();
  } catch (const StructureError& broken) {
    *error = {kErrorStructure, broken.text};
    return false;
  } catch (const DxfParser::NotDxf&) {
    *error = {kErrorNotDxf, "The file is no DXF file"};
    return false;
  } catch (const std::bad_alloc&) {
    *error = {kErrorOutOfMemory, "Out of memory"};
    return false;
  } catch (const std::length_error&) {
    *error = {kErrorOutOfMemory, "Out of memory"};
    return false;
  }
  return true;
}

}  // namespace exchange::dwg::toolkit
