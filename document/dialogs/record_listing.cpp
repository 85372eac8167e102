/*
 * Turns raw fixed-size records into readable lines. ListRecords walks the run and keeps two pieces
 * of state, the type of the last head record and the count of records that followed it, because
 * several following records carry no layout of their own and can only be read through them. Lister
 * is bound to one record at a time and appends to the same vector that ListRecords writes to,
 * which keeps the lines in order. Types without a tag fall back to a hex dump. FindListingLine
 * works on the finished lines alone.
 */
#include "document/dialogs/record_listing.h"

#include <algorithm>
#include <cstdio>

#include "platform/cp932.h"
#include "platform/numbers.h"

namespace document {
namespace {

using geometry::PrimitiveRecord;
using platform::FormatC;

// Stands in for a missing end number; the run's length or the end marker then stops the listing
// first.
constexpr long kNoEnd = 0x7FFFFFFE;

// Null means the type has no tag, which ListRecords takes as the sign to print "[Unknown]" and a
// raw dump. A new type therefore needs its tag here before its case in Head or Continuation can be
// reached.
const char* TagOf(int type) {
  switch (type) {
    case 1: return "[OBJ_POINT]";
    case 2: return "[OBJ_LINE]";
    case 3: return "[OBJ_CIRCLE]";
    case 4: return "[OBJ_ARC]";
    case 5: return "[OBJ_TEXT]";
    case 6: return "[OBJ_BLOCK]";
    case 7: return "[OBJ_ELLIPSE]";
    case 8: return "[OBJ_EARC]";
    case 9: return "[OBJ_POLYGON]";
    case 10: return "[OBJ_POLYLINE]";
    case 18: return "[OBJ_3DPOLY]";
    case 19: return "[OBJ_3DLINE]";
    case 20: return "[OBJ_NUMTEXT]";
    case 22: return "[OBJ_3DHOLE]";
    case 23: return "[OBJ_SYMBOL]";
    case 24: return "[OBJ_OVERLAY]";
    case 25: return "[OBJ_IMAGE]";
    case 26: return "[OBJ_DIM]";
    case 27: return "[OBJ_LEADER]";
    case 32: return "[OBJ_RECTITEM]";
    case 48: return "[OBJ_PACKAGE]";
    case 49: return "[OBJ_CAMERA]";
    case 50: return "[OBJ_LIGHT]";
    case 51: return "[OBJ_PROPERTY]";
    case 65: return "[OBJ2_DIML]";
    case 66: return "[OBJ2_DIMA]";
    case 67: return "[OBJ2_EXTL]";
    case 68: return "[OBJ2_ARRP]";
    case 69: return "[OBJ2_TEXT]";
    case 70: return "[OBJ2_LEADL]";
    case 71: return "[OBJ2_RECT]";
    case 72: return "[OBJ2_ELLIPSE]";
    case 73: return "[OBJ2_EXTLAYER]";
    case 74: return "[OBJ2_EXTPATH]";
    case 254: return "[CMARK]";
    case 255: return "[EMARK]";
    default: return nullptr;
  }
}

// Appends lines to the listing; field readers by offset.
class Lister {
 public:
  explicit Lister(std::vector<std::string>* out) : out_(out) {}

  void Line(std::string text) { out_->push_back(std::move(text)); }
  // Must be called before a field reader is used, since r_ starts as null. Only the pointer is
  // kept, so the record has to outlive its listing.
  void Bind(const PrimitiveRecord* r) { r_ = r; }

  unsigned B(int offset) const { return r_->bytes[offset]; }
  // Reads the byte as signed, for fields that can be negative: 0xFF gives -1 here and 255 through
  // B.
  int SB(int offset) const { return static_cast<std::int8_t>(r_->bytes[offset]); }
  unsigned W(int offset) const { return r_->Get<std::uint16_t>(offset); }
  std::uint32_t U32(int offset) const { return r_->Get<std::uint32_t>(offset); }
  int I32(int offset) const { return r_->Get<std::int32_t>(offset); }
  double D(int offset) const { return r_->Get<double>(offset); }

  // The bytes from `offset` up to the first zero byte or the record's end.
  std::string Text(int offset) const {
    const auto* begin = reinterpret_cast<const char*>(r_->bytes + offset);
    // The limit covers a text that fills its field without a closing zero: from offset 32 at most
    // 32 bytes are taken. A zero byte is never the second half of a CP932 character, so the scan
    // can go byte by byte.
    const std::size_t limit = geometry::kRecordSize - offset;
    std::size_t n = 0;
    while (n < limit && begin[n] != 0) ++n;
    return platform::Cp932ToUtf8(std::string_view(begin, n));
  }

  void Hex(const std::uint8_t* bytes, int count) {
    for (std::string& row : HexDumpRows(bytes, count)) Line(std::move(row));
  }
  // Rows of eight bytes each, every row labelled "00:".
  void HexRows(int offset, int count) {
    // One call per eight bytes restarts the row offset at zero, which is where the repeated "00:"
    // comes from. A count of 20 gives rows of 8, 8 and 4 bytes.
    for (int i = 0; i < count; i += 8) Hex(r_->bytes + offset + i, std::min(8, count - i));
  }
  void RawDump() {
    Line("---dump---");
    HexRows(0, geometry::kRecordSize);
  }
  void Header() {
    // The arguments follow the order of the labels, not of the bytes: S is byte 3 yet comes after
    // the words at 8 and 10. Keep the two lists in step when changing either, since the format is
    // matched by position.
    Line(FormatC("F:%3d,L:%3d,C:%3d,T:%3d,W:%3d,N=%6u,G:%6u,S:%3d,P:%3d,U:%4x,D:%6u", B(1), B(2),
                 B(4), B(5), B(6), W(8), W(10), B(3), B(7), W(12), W(14)));
  }
  void Flag() { Line(FormatC("flag=%3d", B(1))); }
  // The 48 bytes from 16 with each zero byte that a non-zero byte follows
  // made a line feed, cut at the first zero byte that is left.
  void PathText() {
    std::string text;
    // Bytes A, 0, B, 0, 0 come out as A, line feed, B. The line feeds stay inside a single listing
    // entry.
    for (int i = 16; i < geometry::kRecordSize; ++i) {
      const char c = static_cast<char>(r_->bytes[i]);
      if (c != 0) {
        // The bound is tested before looking at the next byte, so a zero in the last byte ends the
        // text without reading past the record.
        text += c;
      } else if (i + 1 < geometry::kRecordSize && r_->bytes[i + 1] != 0) {
        text += '\n';
      } else {
        break;
      }
    }
    // Converted only once the whole text is gathered, because a two-byte character must not be cut
    // in half.
    Line(platform::Cp932ToUtf8(text));
  }

  void Head(int type);
  void Continuation(int parent, int c);

 private:
  std::vector<std::string>* out_;
  const PrimitiveRecord* r_ = nullptr;
};

// Lists a head record: the common header first, then the fields at the offsets its type gives
// them. The same offset means different things from type to type, so a field must not be moved
// between cases without checking its offset.
void Lister::Head(int type) {
  Header();
  switch (type) {
    // The radius and angles of types 3 and 4 are not in this record; they come from the first
    // record after it, through Continuation.
    case 1: case 3: case 4:
      Line(FormatC("x=%f , y=%f", D(16), D(24)));
      Line(FormatC("h=%f , t=%f", D(48), D(56)));
      break;
    case 2:
      Line(FormatC("x1=%f , y1=%f", D(16), D(24)));
      Line(FormatC("x2=%f , y2=%f", D(32), D(40)));
      Line(FormatC("h=%f , t=%f", D(48), D(56)));
      break;
    case 5: case 20:
      Line(FormatC("x=%f , y=%f", D(16), D(24)));
      Line(FormatC("h=%f", D(32)));
      Line(FormatC("haba=%f , takasa=%f , kankaku=%f", D(40), D(48), D(56)));
      break;
    case 6:
      Line(FormatC("blockid=%d , blockflag=%d", B(16), B(17)));
      Line(FormatC("refno=%6u", W(20)));
      Line("BlockName=[" + Text(32) + "]");
      break;
    case 7: case 8:
      Line(FormatC("x=%f , y=%f", D(16), D(24)));
      Line(FormatC("xr=%f , yr=%f", D(32), D(40)));
      Line(FormatC("h=%f , t=%f", D(48), D(56)));
      break;
    case 9:
      // No fields are picked out for this type; the whole record follows the header as hex.
      RawDump();
      break;
    case 10:
      Line(FormatC("polyid=%d , polyflag=%d , fillcolor=%d, fillrgb=%x", B(16), B(17), B(18),
                   U32(24)));
      Line(FormatC("ndivide=%3d , refno=%6u , tp=%d", B(19), W(20), B(22)));
      Line(FormatC("h=%f , t=%f", D(48), D(56)));
      break;
    case 18:
      Line(FormatC("polyid=%d , polyflag=%d , fillcolor=%d", B(16), B(17), B(18)));
      Line(FormatC("ndivide=%3d , refno=%6u , tp=%d", B(19), W(20), B(22)));
      break;
    case 19:
      Line(FormatC("x1=%f , y1=%f , z1=%f", D(16), D(24), D(32)));
      Line(FormatC("x2=%f , y2=%f , z2=%f", D(40), D(48), D(56)));
      break;
    case 22:
      Line(FormatC("nHole=%d", W(16)));
      break;
    case 23:
      Line(FormatC("symbolid=%d , symbolflag=%d , symbollayer=%d", B(16), B(17), B(18)));
      Line(FormatC("refno=%6u", W(20)));
      break;
    case 24:
      Line(FormatC("overlayid=%d , overlayflag=%d , overlaylayer=%d", B(16), B(17), B(18)));
      Line(FormatC("refno=%6u", W(20)));
      break;
    case 25:
      Line(FormatC("imageid=%d , imageflag=%d", B(16), B(17)));
      Line(FormatC("refno=%6u , tp=%d , maskrgb=%x", W(20), B(22), U32(24)));
      break;
    case 26:
      Line(FormatC("dimid=%d , dimflag=%d , dimflag2=%d", B(16), B(17), B(18)));
      Line(FormatC("arrowstyle1=%d , arrowdir1=%d , arrowstyle2=%d , arrowdir2=%d", B(19), B(20),
                   B(21), B(22)));
      // Bytes 19 to 23 hold the arrow and text position fields, so refno sits at 24 here instead
      // of the usual 20.
      Line(FormatC("textpos=%d , refno=%6u", B(23), W(24)));
      Line(FormatC("rotate=%f , oblique=%f", D(48), D(56)));
      break;
    case 27:
      Line(FormatC("leadid=%d , ledadflag=%d , leadflag2=%d", B(16), B(17), B(18)));
      Line(FormatC("arrowstyle1=%d , nLine=%d", B(19), B(20)));
      Line(FormatC("textpos=%d , refno=%6u", B(21), W(24)));
      Line(FormatC("sa1=%f , sa2=%f", D(48), D(56)));
      break;
    case 32:
      Line(FormatC("x1=%f , y1=%f", D(16), D(24)));
      Line(FormatC("x2=%f , y2=%f", D(32), D(40)));
      Line(FormatC("no=%6u", U32(48)));
      break;
    case 48:
      Line(FormatC("packageid=%d , packageflag=%d", B(16), B(17)));
      Line(FormatC("refno=%6u", W(20)));
      Line(FormatC("pid1=%12d , pid2=%12d", I32(24), I32(28)));
      Line(Text(32));
      Line("---name dump---");
      // The line above stops at the first zero byte; these four rows show the full 32 bytes,
      // including what lies behind that zero.
      HexRows(32, 32);
      break;
    case 49:
      Line(FormatC("cameraid=%d , cameraflag=%d , cameratype=%d , refno=%d", B(16), B(17), B(18),
                   W(20)));
      Line("Name=[" + Text(32) + "]");
      break;
    case 50:
      Line(FormatC("refno=%d", W(20)));
      break;
    case 51:
      Line(FormatC("propertyid=%d , propertyflag=%d", B(16), B(17)));
      Line(FormatC("refno=%6u , nbytes=%d", W(20), W(22)));
      Line("owner=[" + Text(32) + "]");
      break;
    default:
      break;
  }
}

// Lists a record whose layout depends on the head before it. `parent` is that head's type, and `c`
// is the record's place after it, counting from 1. Parent 0 means the listing began behind the
// head, so the layout is unknown and the raw dump is used.
void Lister::Continuation(int parent, int c) {
  switch (parent) {
    case 3:
      // Type 3 has fields for its first following record only; a later one shows just its number
      // and tag.
      if (c != 1) return;
      Flag();
      Line(FormatC("r=%f,sdeg=%f,edeg=%f", D(16), D(24), D(32)));
      Line(FormatC("fillcolor=%d,fillrgb=%x,paintmarker=%d,tp=%d", B(48), U32(52), B(49), B(50)));
      return;
    case 4:
      if (c != 1) return;
      Flag();
      Line(FormatC("r=%f , sdeg=%f , edeg=%f", D(16), D(24), D(32)));
      return;
    case 5: case 20:
      // Text types use three layouts, for c of 1, 2 and 3; a record beyond the third is read like
      // the third.
      Flag();
      if (c == 1) {
        Line(FormatC("fonttype=%d , rectflag=%d , pitchflag=%d", B(8), B(9), B(10)));
        Line(FormatC("pointflag=%d , scaleflag=%d , tateflag=%d", B(11), B(12), B(13)));
        Line(FormatC("style=%d", SB(14)));
        Line(FormatC("fitflag=%d ", B(15)));
        Line(FormatC("nmoji=%6u , genten=%6u", W(16), W(18)));
        Line(FormatC("ds1=%6u , ds2=%6u", W(20), W(22)));
        Line(FormatC("pitch=%f", D(24)));
        Line(FormatC("x1=%f , y1=%f", D(32), D(40)));
        Line(FormatC("x2=%f , y2=%f", D(48), D(56)));
      } else if (c == 2) {
        Line(FormatC("unit=%d , unitdisp=%d , item=%d", B(2), B(3), B(4)));
        Line(FormatC("hi5=%d , textflag=%d", B(5), B(6)));
        Line(FormatC("charset=%d , family=%d", B(8), B(9)));
        Line(FormatC("italic=%d , bold=%d , underline=%d , strikeout=%d", B(10), B(11), B(12),
                     B(13)));
        Line(FormatC("kaiten=%f , katamuki=%f", D(16), D(24)));
        Line(Text(32));
      } else {
        // "%c" of a zero byte ends the C string there, and so does the line.
        char buffer[96];
        // With byte 2 zero the entry is only dgsymbol=' and the rest is lost. With byte 2 as 44
        // and byte 3 zero it runs on to dgsymbol=',',44 , decsymbol=' and stops there.
        std::snprintf(buffer, sizeof buffer, "dgsymbol='%c',%d , decsymbol='%c',%d", B(2), B(2),
                      B(3), B(3));
        Line(std::string(buffer));
        Line(FormatC("nodg=%d , nodec=%d", SB(4), SB(5)));
        Line(FormatC("n:value=%f", D(8)));
        Line(Text(16));
      }
      return;
    case 6:
      if (c == 1) {
        Line(FormatC("x=%f , y=%f , z=%f", D(16), D(24), D(32)));
        Line(FormatC("xscale=%f , yscale=%f , rotate=%f", D(40), D(48), D(56)));
      } else if (c == 2) {
        Line(FormatC("xrotate=%f , yrotate=%f , zscale=%f", D(16), D(24), D(32)));
      }
      return;
    case 7:
      if (c != 1) return;
      Flag();
      Line(FormatC("rotate=%f,sdeg=%f,edeg=%f", D(16), D(24), D(32)));
      Line(FormatC("fillcolor=%d,fillrgb=%x,tp=%d", B(48), U32(52), B(50)));
      return;
    case 8:
      if (c != 1) return;
      Flag();
      Line(FormatC("rotate=%f , sdeg=%f , edeg=%f", D(16), D(24), D(32)));
      return;
    case 23: case 24:
      if (c == 1) {
        Line(FormatC("x=%f , y=%f , z=%f", D(16), D(24), D(32)));
        Line(FormatC("xscale=%f , yscale=%f , zscale=%f", D(40), D(48), D(56)));
      } else if (c == 2) {
        Line(FormatC("xrotate=%f , yrotate=%f , zrotate=%f", D(16), D(24), D(32)));
      } else if (c == 3) {
        std::string row;
        // Puts 32 bytes on one line without leading zeros, so 0x0A appears as "a".
        for (int i = 16; i < 48; ++i) row += FormatC("%x ", B(i));
        Line(row);
      } else {
        // Path text starts with the fourth record for these two types, but with the third for type
        // 25, which has no hex row.
        PathText();
      }
      return;
    case 25:
      if (c == 1) {
        Line(FormatC("x=%f , y=%f , z=%f", D(16), D(24), D(32)));
        Line(FormatC("xscale=%f , yscale=%f , zscale=%f", D(40), D(48), D(56)));
      } else if (c == 2) {
        Line(FormatC("xsize=%f , ysize=%f , zrotate=%f", D(16), D(24), D(32)));
      } else {
        PathText();
      }
      return;
    case 49:
      if (c == 1) {
        Line(FormatC("ex=%lf , ey=%lf , ez=%lf", D(16), D(24), D(32)));
        Line(FormatC("tx=%lf , ty=%lf , tz=%lf", D(40), D(48), D(56)));
      } else if (c == 2) {
        Line(FormatC("fv=%lf , he=%lf , pi=%lf , ba=%lf", D(32), D(40), D(48), D(56)));
      }
      return;
    case 50:
      if (c != 1) return;
      Line(FormatC("x0=%lf , y0=%lf , z0=%lf", D(16), D(24), D(32)));
      Line(FormatC("x1=%lf , y1=%lf , z1=%lf", D(40), D(48), D(56)));
      return;
    case 51: {
      // Six hex rows show the full 48 bytes; the bracketed text below them ends at the first zero
      // byte, or at 48 when there is none.
      HexRows(16, 48);
      const auto* text = reinterpret_cast<const char*>(r_->bytes + 16);
      std::size_t n = 0;
      while (n < 48 && text[n] != 0) ++n;
      Line("[" + platform::Cp932ToUtf8(std::string_view(text, n)) + "]");
      return;
    }
    // The number and tag lines stand alone for these parents. The dimension and leader parts that
    // have their own types are listed in ListRecords instead.
    case 10: case 18: case 22: case 26: case 27: case 32:
      return;
    default:
      // Reached for parent 0 and for heads with no layout here, such as 1, 2, 9 and 48; the hex
      // keeps their content visible.
      RawDump();
      return;
  }
}

}  // namespace

// Ten bytes give two rows, "00:" with eight cells and "08:" with two cells and six blanks. The
// blanks keep the character column aligned: a row is 3 + 24 + 2 + 8 = 37 characters while the
// offset fits two hex digits.
std::vector<std::string> HexDumpRows(const std::uint8_t* bytes, int count) {
  std::vector<std::string> rows;
  // The test for offset 0 makes an empty input still yield one blank row; no byte is read for it.
  for (int offset = 0; offset == 0 || offset < count; offset += 8) {
    std::string row = FormatC("%02x:", offset);
    for (int i = 0; i < 8; ++i)
      row += offset + i < count ? FormatC("%02x ", bytes[offset + i]) : std::string("   ");
    row += "| ";
    for (int i = 0; i < 8; ++i) {
      if (offset + i >= count) {
        row += ' ';
      } else {
        const std::uint8_t b = bytes[offset + i];
        // Only printable ASCII passes. Half of a CP932 character would not be valid in the UTF-8
        // listing, so such bytes become '?'.
        row += (b >= 0x20 && b <= 0x7E) ? static_cast<char>(b) : '?';
      }
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

std::vector<std::string> ListRecords(const PrimitiveRecord* records, long length, long start,
                                     long end) {
  std::vector<std::string> lines;
  // The number is shown as typed: with -5 this line says -5 while the walk begins at record 0.
  lines.push_back(FormatC("Start No = %ld", start));
  if (end > 0) {
    lines.push_back(FormatC("End No = %ld", end));
  } else {
    // Zero and negative ends both mean open-ended, and no "End No" line is written.
    end = kNoEnd;
  }
  if (records == nullptr) return lines;
  Lister lister(&lines);
  // Both start empty even when `start` lies in the middle of a group, so the first following
  // records may appear as raw dumps until the next head is met.
  int parent = 0;
  int c = 0;
  // Three things stop the walk: the typed end, the run's length and the end marker. With length 5,
  // start 3 and no end, records 3 and 4 are visited; a start at or past the length visits none.
  for (long i = std::max(start, 0L); i < end && i < length; ++i) {
    const PrimitiveRecord& record = records[i];
    lister.Bind(&record);
    lines.push_back(std::string(36, '-'));
    lines.push_back(FormatC("No=%10ld", i));
    const int type = record.type();
    if (type < geometry::kFirstSystemType) {
      parent = type;
      c = 0;
    } else if ((type >= geometry::OBJ2_DIML && type <= geometry::OBJ2_EXTPATH) ||
               type == geometry::CMARK) {
      // Part records of different types share one count, so `c` is the place in the group and not
      // the number of records of this type.
      ++c;
    }
    const char* tag = TagOf(type);
    if (tag == nullptr) {
      lines.push_back("[Unknown]");
      lister.RawDump();
      // The state above is already updated, so an untagged head has become the parent and the
      // records after it are not read with the previous head's layout.
      continue;
    }
    lines.push_back(tag);
    if (type < geometry::kFirstSystemType) {
      lister.Head(type);
    } else if (type == geometry::EMARK) {
      lister.RawDump();
      // Leaves the record loop itself, so nothing behind the end marker is listed even if `length`
      // reaches further.
      break;
    } else if (type == geometry::OBJ2_TEXT || type == geometry::OBJ2_EXTLAYER ||
               type == geometry::OBJ2_EXTPATH || type == geometry::CMARK) {
      lister.Continuation(parent, c);
    } else {
      // The remaining parts have a layout fixed by their own type and need neither parent nor
      // count.
      lister.Flag();
      switch (type) {
        case geometry::OBJ2_DIML:
          lister.Line(FormatC("xdim1=%f , ydim1=%f", lister.D(16), lister.D(24)));
          lister.Line(FormatC("xdim2=%f , ydim2=%f", lister.D(32), lister.D(40)));
          lister.Line(FormatC("ext1=%f , ext2=%f", lister.D(48), lister.D(56)));
          break;
        case geometry::OBJ2_DIMA:
          lister.Line(FormatC("xdim=%f , ydim=%f , rdim=%f", lister.D(16), lister.D(24),
                              lister.D(32)));
          lister.Line(FormatC("sdim=%f , edim=%f", lister.D(40), lister.D(48)));
          break;
        case geometry::OBJ2_EXTL:
          lister.Line(FormatC("xext=%f , yext=%f", lister.D(16), lister.D(24)));
          lister.Line(FormatC("offset=%f , ext=%f", lister.D(32), lister.D(40)));
          break;
        case geometry::OBJ2_ARRP:
          lister.Line(FormatC("s1arr1=%f , s2arr1=%f", lister.D(16), lister.D(24)));
          lister.Line(FormatC("s1arr2=%f , s2arr2=%f", lister.D(32), lister.D(40)));
          break;
        case geometry::OBJ2_LEADL:
          lister.Line(FormatC("x1=%f , y1=%f", lister.D(16), lister.D(24)));
          lister.Line(FormatC("x2=%f , y2=%f", lister.D(32), lister.D(40)));
          break;
        case geometry::OBJ2_RECT:
          lister.Line(FormatC("xo=%f , yo=%f", lister.D(16), lister.D(24)));
          lister.Line(FormatC("xs=%f , ys=%f", lister.D(32), lister.D(40)));
          lister.Line(FormatC("rotate=%f", lister.D(48)));
          break;
        case geometry::OBJ2_ELLIPSE:
          lister.Line(FormatC("xc=%f , yc=%f", lister.D(16), lister.D(24)));
          lister.Line(FormatC("xr=%f , yr=%f", lister.D(32), lister.D(40)));
          lister.Line(FormatC("rotate=%f", lister.D(48)));
          break;
        default:
          break;
      }
    }
  }
  return lines;
}

int FindListingLine(const std::vector<std::string>& lines, std::string_view text, int selected) {
  if (text.empty()) return selected;
  const int count = static_cast<int>(lines.size());
  auto find_from = [&](int first) {
    for (int i = std::max(first, 0); i < count; ++i)
      if (lines[i].find(text) != std::string::npos) return i;
    return -1;
  };
  int found = find_from(selected + 1);
  // The second pass runs over the selected line too, so a sole match there is found again instead
  // of -1. Without a selection the first pass has already covered the whole listing.
  if (found < 0 && selected >= 0) found = find_from(0);
  return found;
}

}  // namespace document
