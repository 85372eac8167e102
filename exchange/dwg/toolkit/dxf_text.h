// Texts of DXF files into CP932: the file's code page ($DWGCODEPAGE) up to
// AC1018, UTF-8 from AC1021 on, and the "\U+XXXX" escapes of any version.
#pragma once

#include <string>
#include <string_view>

namespace exchange::dwg::toolkit {

struct DxfTextEncoding {
  // An iconv name ("CP1252") or empty for CP932 itself; "UTF-8" for UTF-8.
  std::string charset;
};

// The encoding of a file by its version and $DWGCODEPAGE value.
DxfTextEncoding EncodingFor(std::string_view version, std::string_view codepage);

// The text in CP932: converted from the encoding, escapes replaced by the
// characters they name ('?' for one CP932 lacks, as for every conversion).
std::string ToCp932(std::string_view raw, const DxfTextEncoding& encoding);

// Whether the group of an entity of the type holds a text in caret notation:
// in DXF a caret and the character after it stand for a control character
// ("^J" a line feed), so a caret of the text itself is written "^ ". Only
// the strings a user reads are meant (TEXT, MTEXT, ATTRIB, ATTDEF, a
// dimension's own text); names of layers, styles and blocks are not.
bool HoldsCaretNotation(int entity_type, int code);
// A CP932 text with each caret written "^ " (a caret that is the second
// byte of a double-byte character is left alone).
std::string CaretEncoded(std::string_view cp932);
// The reverse for the carets of the text itself: "^ " becomes "^". Other
// caret pairs stay as they stand, so that files written before carets were
// encoded read as they always did.
std::string CaretDecoded(std::string_view cp932);

}  // namespace exchange::dwg::toolkit
