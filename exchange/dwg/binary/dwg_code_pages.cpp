/*
 * Maps stored code page numbers to names and back through a single table, indexed directly by
 * number and scanned for a name.
 */
#include "exchange/dwg/binary/dwg_code_pages.h"

#include "platform/cp932.h"

namespace exchange::dwg::binary {
namespace {

// The position of a name is its stored number, so entries must not be sorted, removed or inserted
// midway.
constexpr std::string_view kNames[] = {
    "ANSI_1252", "US_ASCII",  "ISO8859-1", "ISO8859-2", "ISO8859-3", "ISO8859-4", "ISO8859-5",
    "ISO8859-6", "ISO8859-7", "ISO8859-8", "ISO8859-9", "dos437",    "dos850",    "dos852",
    "dos855",    "dos857",    "dos860",    "dos861",    "dos863",    "dos864",    "dos865",
    "dos869",    "dos932",    "MACINTOSH", "BIG5",      "KSC5601",   "JOHAB",     "dos866",
    "ANSI_1250", "ANSI_1251", "ANSI_1252", "GB2312",    "ANSI_1253", "ANSI_1254", "ANSI_1255",
    "ANSI_1256", "ANSI_1257", "ANSI_874",  "ANSI_932",  "ANSI_936",  "ANSI_949",  "ANSI_950",
    "ANSI_1361", "UTF-16",    "ANSI_1258",
};

}  // namespace

std::string_view DwgCodePageName(int number) {
  if (number < 0 || number >= static_cast<int>(std::size(kNames))) return {};
  return kNames[number];
}

// A file that stored 0 therefore gets 30 when its number goes through the name and back.
int DwgCodePageNumber(std::string_view name) {
  // 30 before 0: both are ANSI_1252, and files name it by 30.
  if (platform::EqualsCp932NoCase(name, "ANSI_1252")) return 30;
  for (int n = 0; n < static_cast<int>(std::size(kNames)); ++n)
    if (platform::EqualsCp932NoCase(name, kNames[n])) return n;
  return -1;
}

}  // namespace exchange::dwg::binary
