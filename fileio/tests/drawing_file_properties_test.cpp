/*
 * Writes a small drawing file with three property records, reads it back through
 * ReadDrawingFileProperties and checks that order, owner, kind and CP932 text survive. It then
 * reuses the filled result array to check that a refused file empties it.
 */
#include "fileio/drawing_file_properties.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string_view>
#include <vector>

#include "fileio/native_files.h"
#include "platform/cp932.h"

namespace document {
namespace {

std::string Cp932(std::string_view utf8) { return platform::Utf8ToCp932(utf8); }

TEST(DrawingFileProperties, ReadsThePropertiesOfADrawingFile) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "orv_pset_import_test";
  std::filesystem::create_directories(folder);
  fileio::NativeDrawing drawing;
  const PrimitiveRecord attributes{};
  // An ASSERT inside this lambda leaves only the lambda; the test body carries on, and the item
  // count checked after reading then exposes the missing record.
  const auto add = [&](std::string_view owner, std::uint8_t kind, std::string_view name,
                       std::string_view value, std::uint16_t nbytes) {
    const std::vector<PrimitiveRecord> records =
        MakePropertyRecords(attributes, owner, kind, 0, name, value, nbytes, 0);
    ASSERT_FALSE(records.empty());
    drawing.AppendPrimitive(records.front().bytes, records.size());
  };
  // The byte count includes the terminator for strings: three double-byte characters take 6 bytes,
  // plus 1 makes 7. The raw bytes "zz" below count as just 2.
  add(kDrawingPropertyOwner, kPropertyString, Cp932("会社名"), Cp932("テスク"), 7);
  add(kDrawingPropertyOwner, kPropertyBytes, "Raw", "zz", 2);
  add(kSystemPropertyOwner, kPropertyString, "PSET_LIST", Cp932("会社名"), 7);
  const std::filesystem::path file = folder / "source.mpz";
  ASSERT_TRUE(fileio::WriteFlatFile(file, drawing, nullptr, {}));

  PropertySetItemArray items;
  ASSERT_TRUE(ReadDrawingFileProperties(file.string(), &items));
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].name, Cp932("会社名"));
  EXPECT_EQ(items[0].value, Cp932("テスク"));
  EXPECT_EQ(items[1].kind, kPropertyBytes);
  EXPECT_EQ(items[2].owner, kSystemPropertyOwner);

  // A file that is not a drawing, and one that is not there, are refused.
  const std::filesystem::path junk = folder / "junk.mpz";
  std::ofstream(junk, std::ios::binary) << "not a drawing at all";
  // items still holds the three entries of the good read, so finding it empty afterwards proves
  // that the failed read cleared it.
  EXPECT_FALSE(ReadDrawingFileProperties(junk.string(), &items));
  EXPECT_TRUE(items.empty());
  EXPECT_FALSE(ReadDrawingFileProperties((folder / "none.mpz").string(), &items));
  // Not reached when an ASSERT above fails; the folder then stays, which create_directories
  // accepts on the next run.
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace document
