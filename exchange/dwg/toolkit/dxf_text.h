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

}  // namespace exchange::dwg::toolkit
