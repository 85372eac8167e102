// Texts of the file: TEXT, ATTDEF, ATTRIB and MTEXT into one text primitive
// each, with the file's control and format codes turned into the drawing's
// characters. Strings are CP932 throughout; the scans step over double-byte
// characters, whose trail bytes may look like a backslash.
#include <cmath>
#include <cstdlib>
#include <new>
#include <string>

#include "document/orvane_doc.h"
#include "exchange/dwg/reader/dwg_reader.h"
#include "geometry/angles.h"
#include "platform/cp932.h"
#include "text/style_record.h"
#include "text/text_services.h"

namespace exchange::dwg {
namespace {

using geometry::PrimitiveRecord;
using geometry::RecordBuffer;
namespace sf = text::style_field;

// Turns a text entity into records appended to a RecordBuffer. ReadText and ReadMText follow the
// same path: they resolve the style through the reader's text style table, convert the codes in
// the string, work out position and alignment, and pass the result to MakeTextRecords. That method
// draws on the document's shared text setting, which WithTextSetting pushes beforehand and pops
// afterwards. The result passed up is a record count, 0 for a text that yields nothing, or -1 when
// space for it cannot be had.
constexpr char kPlusMinus[] = "\x81\x7D";
constexpr char kPhi[] = "\x83\xD3";
// A single byte in CP932, so CountCharacters takes it as half a character, unlike the two signs
// above.
constexpr char kDegree = '\xDF';
// Width of a single-byte character per double-byte one.
constexpr double kHalfWidthRatio = 0.5;

// A lead byte at the very end of the string does not count, so stepping or copying two bytes never
// runs past the end.
bool IsLead(const std::string& s, std::size_t i) {
  return i + 1 < s.size() && platform::IsCp932LeadByte(static_cast<unsigned char>(s[i]));
}

// The position of the next ';' from `i` outside double-byte characters, or
// npos.
std::size_t FindTerminator(const std::string& s, std::size_t i) {
  while (i < s.size()) {
    if (s[i] == ';') return i;
    i += IsLead(s, i) ? 2 : 1;
  }
  return std::string::npos;
}

// Handles the "%%" codes: "%%c50" becomes the phi sign and "50". Overline and underline switches
// vanish, an unknown code keeps its character without the signs, so "50%%%" gives "50%", and a
// "%%" at the end is dropped.
std::string ConvertPercentCodes(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) {
    if (IsLead(s, i)) {
      out.append(s, i, 2);
      i += 2;
      continue;
    }
    if (s[i] != '%' || i + 1 >= s.size() || s[i + 1] != '%') {
      out += s[i++];
      continue;
    }
    i += 2;
    if (i >= s.size()) break;
    const char c = s[i];
    if (c >= '0' && c <= '9') {
      // Takes at most three digits, so "%%0651" is character 65 followed by the text "1". Numbers
      // below 32 or above 129 produce nothing.
      int n = 0, digits = 0;
      while (digits < 3 && i < s.size() && s[i] >= '0' && s[i] <= '9') n = n * 10 + (s[i++] - '0'), ++digits;
      if (n >= 32 && n <= 126) out += static_cast<char>(n);
      else if (n == 127) out += kDegree;
      else if (n == 128) out += kPlusMinus;
      else if (n == 129) out += kPhi;
      continue;
    }
    ++i;
    switch (c) {
      case 'd': case 'D': out += kDegree; break;
      case 'p': case 'P': out += kPlusMinus; break;
      case 'c': case 'C': out += kPhi; break;
      case 'o': case 'O': case 'u': case 'U': break;
      default:
        // A double-byte character is taken whole, or its trail byte would be scanned as a
        // character of its own.
        if (platform::IsCp932LeadByte(static_cast<unsigned char>(c)) && i < s.size()) out += c, out += s[i++];
        else out += c;
    }
  }
  return out;
}

// Strips MTEXT formatting down to plain text with CR LF line ends: "{\fArial|b1;A}\PB" becomes
// "A", a line break and "B". Braces only group, so they go unless escaped.
std::string ConvertFormatCodes(const std::string& s) {
  std::string out;
  out.reserve(s.size() + s.size() / 4);
  std::size_t i = 0;
  const auto skip_to_terminator = [&](std::size_t from) {
    const std::size_t end = FindTerminator(s, from);
    // Without a ';' only the backslash and the letter are dropped; the rest stays as text instead
    // of being swallowed to the end.
    return end == std::string::npos ? from : end + 1;
  };
  while (i < s.size()) {
    if (IsLead(s, i)) {
      out.append(s, i, 2);
      i += 2;
      continue;
    }
    const char c = s[i];
    if (c == '\n') {
      out += "\r\n";
      ++i;
      continue;
    }
    if (c == '{' || c == '}') {
      ++i;
      continue;
    }
    if (c != '\\' || i + 1 >= s.size()) {
      out += c;
      ++i;
      continue;
    }
    const char code = s[i + 1];
    switch (code) {
      case 'P':
        out += "\r\n";
        i += 2;
        break;
      case 'O': case 'o': case 'L': case 'l':
        i += 2;
        break;
      case '~':
        out += ' ';
        i += 2;
        break;
      // Both bytes are consumed together, so the second backslash of an escaped pair cannot start
      // a new code: "\\P" gives "\P", not a line break.
      case '\\': case '{': case '}':
        out += code;
        i += 2;
        break;
      case 'A': case 'a': case 'C': case 'c': case 'F': case 'f': case 'H': case 'h':
      case 'Q': case 'q': case 'W': case 'w': case 'T': case 't':
        i = skip_to_terminator(i + 2);
        break;
      default:
        // Other sequences (stacked fractions) stay as they are.
        out += c;
        // Only the backslash is passed; the code letter then runs through the loop as ordinary
        // text, so "\S1/2;" comes out unchanged.
        ++i;
    }
  }
  return out;
}

// Counts double-byte and single-byte characters.
void CountCharacters(const std::string& s, int* double_bytes, int* single_bytes) {
  *double_bytes = *single_bytes = 0;
  for (std::size_t i = 0; i < s.size();) {
    if (IsLead(s, i)) ++*double_bytes, i += 2;
    else ++*single_bytes, ++i;
  }
}

// The alignment codes of MTEXT attachment points 1..9.
constexpr int kAttachmentAlignment[10] = {0, 8, 9, 10, 4, 5, 6, 0, 1, 2};

}  // namespace

std::string ConvertTextCodes(std::string_view source, bool mtext) {
  // Percent codes go first, so what they produce is still seen by the format pass: in MTEXT
  // "%%123" turns into "{" and is then dropped.
  std::string text = ConvertPercentCodes(std::string(source));
  return mtext ? ConvertFormatCodes(text) : text;
}

// Finds one font code for the whole text: the first \F (font file) if there is one, even after an
// earlier \f, else the first \f (face). "\fArial|b1|i0|c128|p50;" gives face Arial, bold, not
// italic, charset 128 and pitch 50. It returns false when there is no code or its ';' is missing.
bool ParseMTextFontCode(std::string_view source, MTextFont* font) {
  *font = MTextFont{};
  const std::string s(source);
  std::size_t at = std::string::npos;
  bool file_code = false;
  for (std::size_t i = 0; i + 1 < s.size(); i += IsLead(s, i) ? 2 : 1) {
    if (s[i] != '\\') continue;
    if (s[i + 1] == 'F') {
      at = i, file_code = true;
      break;
    }
    if (s[i + 1] == 'f' && at == std::string::npos) at = i;
    // Passes the second backslash of an escaped pair, which would otherwise look like the start of
    // a code.
    if (s[i + 1] == '\\') ++i;
  }
  if (at == std::string::npos) return false;
  const std::size_t end = FindTerminator(s, at + 2);
  if (end == std::string::npos) return false;
  const std::string body = s.substr(at + 2, end - at - 2);
  if (file_code) {
    font->font_file = body;
    return true;
  }
  std::size_t start = 0;
  bool first = true;
  // Parts are separated by '|'. When none is left, bar is the body's size and start moves one
  // beyond it, which ends the loop; an empty body still gives one empty face.
  while (start <= body.size()) {
    std::size_t bar = body.find('|', start);
    if (bar == std::string::npos) bar = body.size();
    const std::string part = body.substr(start, bar - start);
    if (first) {
      font->face = part;
      first = false;
    } else if (!part.empty()) {
      // The value follows the letter, so "c128" reads 128; a letter on its own reads as 0.
      const int value = std::atoi(part.c_str() + 1);
      switch (part[0]) {
        case 'b': font->bold = value != 0; break;
        case 'i': font->italic = value != 0; break;
        case 'c': font->charset = value; break;
        case 'p': font->pitch_and_family = value; break;
        default: break;
      }
    }
    start = bar + 1;
  }
  return true;
}

int CDwgReader::TextStyleOfEntity(const toolkit::EntityData& d, document::TextStyle* style,
                                  const ReaderTextStyle** entry) const {
  std::string_view name = d.Text(7);
  if (name.empty()) name = "STANDARD";
  return TextStyleOfName(name, style, entry);
}

// Returns 0 if the name is not in the table, 1 if it is, and 2 if the entry also has the vertical
// flag. Even with 0 the style is usable, holding the session's default when there is one. The
// entry points into text_styles_, so it lasts only until that list is refilled.
int CDwgReader::TextStyleOfName(std::string_view name, document::TextStyle* style,
                                const ReaderTextStyle** entry) const {
  *style = document::TextStyle{};
  const CDwgSession* session = Session();
  if (session && session->environment().default_text_style)
    session->environment().default_text_style(style);
  style->set_name("");
  *entry = nullptr;
  const int index = FindTextStyleEntry(name);
  if (index < 0) return 0;
  const ReaderTextStyle& found = text_styles_[index];
  *entry = &found;
  if (found.vector_font) {
    style->bytes[sf::kFontKind] = 0;
    text::SetStyleFaceName(style, "");
  } else {
    style->bytes[sf::kFontKind] = 1;
    text::SetStyleFaceName(style, found.face);
    style->bytes[sf::kCharset] = static_cast<std::uint8_t>(found.charset);
    style->bytes[sf::kPitchAndFamily] = static_cast<std::uint8_t>(found.pitch_and_family);
    style->bytes[sf::kBold] = found.bold ? 1 : 0;
    style->bytes[sf::kItalic] = found.italic ? 1 : 0;
  }
  return (found.flags & 4) ? 2 : 1;
}

// Runs make under a temporary text setting and, when attrs is given, temporary attributes too;
// with a null attrs the current attributes apply. The pops mirror the pushes, so the caller's
// state is back before the count is returned.
int CDwgReader::WithTextSetting(const document::TextStyle& style, double angle, int alignment,
                                const PrimitiveRecord* attrs, const std::function<int()>& make) {
  document::TextStylesForDocument& styles = document::DocumentTextStyles();
  styles.PushTextSetting();
  document::CurrentTextSetting& current = styles.CurrentSetting();
  current.style = style;
  current.angle = angle;
  current.alignment = alignment;
  if (attrs) {
    doc_->PushAttributes();
    document::CurrentAttributes& now = doc_->current_attributes();
    now.layer = attrs->layer();
    now.color = attrs->color();
    now.ltype = attrs->ltype();
    now.width = attrs->width();
    now.group = attrs->group();
    now.material = 0;
  }
  const int n = make();
  if (attrs) doc_->PopAttributes();
  styles.PopTextSetting();
  return n;
}

// Here h is the elevation, not the text height, which travels inside the style. An empty or
// overlong text gives 0 and a failed Reserve -1.
int CDwgReader::MakeTextRecords(const std::string& text, const document::TextStyle& style,
                                double angle, int alignment, double x, double y, double h,
                                RecordBuffer* out, const BoxCorner* box) {
  if (text.empty() || text.size() > geometry::kMaxTextLength) return 0;
  const int need = geometry::TextRecordCount(text.size()) + 2;
  if (!out->Reserve(need)) return -1;
  const int start = out->count();
  // MakeText has no parameter for style, angle or alignment; they reach it through the current
  // setting, so the call has to happen inside WithTextSetting. The data pointer is fetched after
  // Reserve, in case growing moved the buffer.
  const int n = WithTextSetting(style, angle, alignment, nullptr, [&] {
    return box ? doc_->MakeFittedText(out->data() + start, text, x, y, box->x, box->y, h, 0)
               : doc_->MakeText(out->data() + start, text, x, y, h);
  });
  if (n <= 0) return 0;
  // The count rises only on success, so whatever a failed attempt wrote is not counted.
  out->set_count(start + n);
  return n;
}

int CDwgReader::ReadText(const toolkit::EntityRecord& entity, double bx, double by, double bz,
                         RecordBuffer* out) {
  const toolkit::EntityData d = entity.data();
  const int type = entity.header.type;
  if (type != toolkit::kText && (d.Integer(70) & 1)) return 0;  // invisible attribute
  const double h = d.Real(40);
  double rotation = d.Real(50);
  const double oblique = d.Real(51);
  double px = d.Real(10), py = d.Real(20);
  double pz = d.Real(30);
  // A file without a second point uses the first one, which also makes the distance between them
  // 0.
  double qx = d.Find(11) ? d.Real(11) : px, qy = d.Find(21) ? d.Real(21) : py;
  const double first_width = h * d.Real(41, 1);
  // One sum tests all values, since any infinity or NaN makes it non-finite. Writing !(h > 0)
  // refuses zero and negative heights alike.
  if (!std::isfinite(h + rotation + oblique + px + py + pz + qx + qy + first_width) || !(h > 0))
    return 0;
  // Seen from below, x and the elevation change sign (a zero stays a zero).
  if (coordinate_mode_ == kOcsMirrored) {
    px = -px, qx = -qx;
    if (pz != 0) pz = -pz;
  }
  document::TextStyle style;
  const ReaderTextStyle* entry = nullptr;
  const bool vertical = TextStyleOfEntity(d, &style, &entry) == 2;
  if (vertical) {
    // Vertical text runs down the page, so a rotation of 0 becomes 270; 90 would reach 360, hence
    // the normalizing.
    rotation += 270;
    geometry::NormalizeAngleDeg(&rotation);
  }
  // An attribute definition shows its tag (group 2), the other types their text (group 1).
  const std::string text = ConvertTextCodes(d.Text(type == toolkit::kAttDef ? 2 : 1), false);
  if (text.empty()) return 0;
  int double_bytes, single_bytes;
  CountCharacters(text, &double_bytes, &single_bytes);
  // TEXT keeps its vertical alignment in group 73, attributes in group 74. Middle (2) becomes 1
  // and top (3) becomes 2; baseline and bottom both become 0.
  const int valign = static_cast<int>(d.Integer(type == toolkit::kText ? 73 : 74));
  const int vertical_part = valign == 2 ? 1 : valign == 3 ? 2 : 0;
  const int justification = static_cast<int>(d.Integer(72));
  const double length = std::hypot(qx - px, qy - py);
  const double units = double_bytes + single_bytes * kHalfWidthRatio;
  // Character width that makes the text span its two points. Over a length of 30, two double-byte
  // and two single-byte characters make 3 units, so the width is 10.
  const double fitted_width = units > 0 ? length / units : first_width;
  int horizontal = 0, vpart = vertical_part;
  bool at_alignment_point = false;
  double width = first_width;
  switch (justification) {
    case 0:
      // Plain left text sits on the first point; the second counts only once a vertical alignment
      // is set.
      at_alignment_point = vertical_part != 0;
      if (vertical) vpart = 1;
      break;
    case 1:
    case 2:
      horizontal = justification;
      at_alignment_point = true;
      if (vertical) vpart = 1;
      break;
    // Aligned text (3) and fitted text (5) start at the first point and take their width from the
    // distance to the second.
    case 3:
      width = fitted_width;
      if (vertical) vpart = 1;
      break;
    case 4:
      // Middle (4) is centred both ways on the second point, whatever the vertical alignment group
      // says.
      horizontal = 1;
      vpart = 1;
      at_alignment_point = true;
      break;
    case 5:
      width = fitted_width;
      break;
    default:
      break;
  }
  // Without nTextWidth the width goes out as 0, except for fitted text, which always keeps the
  // width computed for it.
  const double text_width = settings_.nTextWidth != 0 || justification == 5 ? width : 0;
  text::SetStyleDouble(&style, sf::kHeight, h);
  text::SetStyleDouble(&style, sf::kWidth, text_width);
  text::SetStyleDouble(&style, sf::kSpacing, 0);
  text::SetStyleDouble(&style, sf::kSlant, oblique);
  text::SetStyleDouble(&style, sf::kLineSpacing, 0);
  style.bytes[sf::kVertical] = vertical ? 1 : 0;
  const double x = at_alignment_point ? qx : px, y = at_alignment_point ? qy : py;
  // The alignment code is the horizontal part plus four times the vertical: centred at the top is
  // 1 + 4 * 2 = 9. Position and elevation are taken relative to the base point passed in.
  return MakeTextRecords(text, style, rotation, horizontal + 4 * vpart, x - bx, y - by, pz - bz,
                         out);
}

int CDwgReader::ReadMText(const toolkit::EntityRecord& entity, double bx, double by, double bz,
                          RecordBuffer* out) {
  const toolkit::EntityData d = entity.data();
  const double h = d.Real(40);
  // The direction vector (11, 21) goes before the rotation angle (50) when both are present.
  double rotation = d.Find(11) ? geometry::CalcAngleDeg(d.Real(11), d.Real(21)) : d.Real(50);
  const double x = d.Real(10) - bx, y = d.Real(20) - by, z = d.Real(30) - bz;
  if (!std::isfinite(h + rotation + x + y + z) || !(h > 0)) return 0;
  geometry::NormalizeAngleDeg(&rotation);
  document::TextStyle style;
  const ReaderTextStyle* entry = nullptr;
  // The result is not used: in MTEXT the vertical setting comes from an "@" face in the font code,
  // not from the style's flag. The entry stays null for an unknown style, and width and slant then
  // become 0.
  TextStyleOfEntity(d, &style, &entry);
  const double first_width = entry ? h * entry->width_factor : 0;
  const double slant = entry ? entry->oblique : 0;
  // The text: the pieces (3) in order, then the last part (1).
  std::string source;
  try {
    // The pieces are joined before any code is read, because a code or a double-byte character may
    // be split between two of them.
    for (int i = 0; i < d.size(); ++i)
      if (d.at(i).code == 3) source += d.TextOf(d.at(i));
    source += d.Text(1);
  } catch (const std::bad_alloc&) {
    return -1;
  }
  bool vertical = false;
  MTextFont font;
  // The face found applies to the whole text. A \F code leaves the face empty, so the font from
  // the style table stays. This must read the raw source, as ConvertTextCodes removes the font
  // codes.
  if (ParseMTextFontCode(source, &font) && !font.face.empty()) {
    style.bytes[sf::kFontKind] = 1;
    text::SetStyleFaceName(&style, font.face);
    style.bytes[sf::kCharset] = static_cast<std::uint8_t>(font.charset);
    style.bytes[sf::kPitchAndFamily] = static_cast<std::uint8_t>(font.pitch_and_family);
    style.bytes[sf::kItalic] = font.italic ? 1 : 0;
    style.bytes[sf::kBold] = font.bold ? 1 : 0;
    vertical = font.face[0] == '@';
  }
  const std::string text = ConvertTextCodes(source, true);
  if (text.empty()) return 0;
  const double factor = d.Real(44, 1);
  // Line spacing is what is added to the text height: height 10 and factor 1.5 give 5, factor 1
  // gives 0. The negated test sends NaN to 0 along with factors below 0.25.
  const double line_spacing = !(factor >= 0.25) ? 0 : factor * h - h;
  text::SetStyleDouble(&style, sf::kHeight, h);
  text::SetStyleDouble(&style, sf::kWidth, settings_.nTextWidth != 0 ? first_width : 0);
  text::SetStyleDouble(&style, sf::kSpacing, 0);
  text::SetStyleDouble(&style, sf::kSlant, std::isfinite(slant) ? slant : 0);
  text::SetStyleDouble(&style, sf::kLineSpacing, line_spacing);
  if (vertical) style.bytes[sf::kVertical] = 1;
  const int attachment = static_cast<int>(d.Integer(71, 1));
  const int mode = settings_.m_nMTextText;
  // Mode 1 always makes a box, 0 never does, and other modes do so only while converting_blocks_
  // is off.
  const bool as_box = mode == 1 || (mode != 0 && !converting_blocks_);
  if (as_box) {
    // The box runs over the reference width, placed by the horizontal
    // part of the attachment, from the insertion point's line one text
    // height on.
    const double w = d.Real(41);
    if (!std::isfinite(w)) return 0;
    // With x = 100 and a width of 40, left attachment gives 100 to 140, centre 80 to 120 and right
    // 60 to 100.
    double left = x, right = x + w;
    if (attachment == 2 || attachment == 5 || attachment == 8) {
      left = x - w * 0.5;
      right = left + w;
    } else if (attachment == 3 || attachment == 6 || attachment == 9) {
      left = x - w;
      right = x;
    }
    style.bytes[sf::kBoxText] = 1;
    const BoxCorner corner{right, y + h};
    // The alignment is 0 because the attachment has already been worked into the box's corners.
    return MakeTextRecords(text, style, rotation, 0, left, y, z, out, &corner);
  }
  // The table uses the same code as ReadText: attachment 1, top left, is 0 + 4 * 2 = 8. Values
  // outside 1 to 9 fall back to 0.
  const int alignment = attachment >= 1 && attachment <= 9 ? kAttachmentAlignment[attachment] : 0;
  return MakeTextRecords(text, style, rotation, alignment, x, y, z, out);
}

}  // namespace exchange::dwg
