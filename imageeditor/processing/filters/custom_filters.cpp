/*
 * Loads, saves and applies the user's own 7 × 7 convolution filters. Loading decodes either file
 * form into CustomFilterRecord and keeps only records that pass IsUsableCustomFilter; saving edits
 * a copy of the list, formats it and replaces the file atomically. To apply one, ApplyCustomFilter
 * trims the record to a centred window and hands it to ConvolveCustom, which checks it again and
 * builds the Convolution that Convolve runs. The functions share no state: the caller owns the
 * list and passes it in.
 */
#include "imageeditor/processing/filters/custom_filters.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "platform/atomic_file.h"

namespace imageeditor {
namespace {

// 9 + 2 + 4 + 2 = 17 bytes, the offset at which ParseCustomFilters expects the count; the two must
// change together.
constexpr std::string_view kHeader = "TARQ_FILT\r\n0150\r\n";

// Does no bounds check; the caller must have compared the offset with the size first.
const std::uint8_t* Bytes(std::string_view text, std::size_t offset) {
  return reinterpret_cast<const std::uint8_t*>(text.data()) + offset;
}

}  // namespace

CustomFilterRecord ReadCustomFilterRecord(const std::uint8_t* bytes) {
  CustomFilterRecord record;
  // The length is capped at the field, so a name without a closing zero stops at 28 bytes instead
  // of running into the divisor.
  record.name.assign(reinterpret_cast<const char*>(bytes),
                     strnlen(reinterpret_cast<const char*>(bytes), 28));
  record.divisor = static_cast<std::int32_t>(ReadLe32(bytes + 28));
  record.bias = static_cast<std::int32_t>(ReadLe32(bytes + 32));
  for (int i = 0; i < 49; ++i)
    record.coefficients[i] = static_cast<std::int32_t>(ReadLe32(bytes + 36 + 4 * i));
  return record;
}

void WriteCustomFilterRecord(const CustomFilterRecord& record, std::uint8_t* bytes) {
  // Clearing first supplies the name's closing zero and padding. FormatCustomFilters reuses one
  // buffer, so a short name would otherwise be followed by the tail of the previous one.
  std::memset(bytes, 0, CustomFilterRecord::kSize);
  std::memcpy(bytes, record.name.data(), std::min<std::size_t>(record.name.size(), 27));
  WriteLe32(bytes + 28, static_cast<std::uint32_t>(record.divisor));
  WriteLe32(bytes + 32, static_cast<std::uint32_t>(record.bias));
  for (int i = 0; i < 49; ++i)
    WriteLe32(bytes + 36 + 4 * i, static_cast<std::uint32_t>(record.coefficients[i]));
}

CustomFilterRecord ConvertOldCustomFilter(const KernelRecord& old) {
  CustomFilterRecord record;
  record.name = old.name;
  record.divisor = old.divisor;
  record.bias = old.bias;
  // Old cell (0, 0) lands at index 8 and (4, 4) at index 40. The outer ring keeps its initial
  // zeros, so ApplyCustomFilter never needs more than a 5 × 5 window for such a record.
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 5; ++c) record.coefficients[(r + 1) * 7 + c + 1] = old.coefficients[r * 5 + c];
  return record;
}

bool IsUsableCustomFilter(const CustomFilterRecord& record) {
  // Widened to 64 bits because the absolute value of the lowest 32-bit integer does not fit in 32
  // bits.
  if (record.divisor == 0 || std::abs(static_cast<long long>(record.divisor)) > kMaxCustomDivisor ||
      std::abs(static_cast<long long>(record.bias)) > kMaxCustomDivisor)
    return false;
  bool any = false;
  for (const std::int32_t c : record.coefficients) {
    // With 49 coefficients at the limit and samples of 255 the sum is 49 × 255 × 171,867 =
    // 2,147,478,165, just inside a signed 32-bit integer; a limit one higher would pass it.
    if (std::abs(static_cast<long long>(c)) > kMaxCustomCoefficient) return false;
    any = any || c != 0;
  }
  return any;
}

Status ParseCustomFilters(std::string_view bytes, std::vector<CustomFilterRecord>* list) {
  if (!list) return kBadArgument;
  list->clear();
  if (bytes.size() < 11) return kReadError;
  const bool current = bytes.substr(0, 11).find("TARQ_FILT") != std::string_view::npos;
  const std::size_t count_at = current ? 17 : 0;
  if (bytes.size() < count_at + 2) return kReadError;
  // Read as signed, so stored bytes FF FF mean -1 and are refused below.
  const auto count = static_cast<std::int16_t>(ReadLe16(Bytes(bytes, count_at)));
  if (count < 0) return kReadError;
  const std::size_t size = current ? CustomFilterRecord::kSize : KernelRecord::kSize;
  // Checked once for all records, so the loop can read without further tests. Two current records
  // need 17 + 2 + 2 × 232 = 483 bytes; extra bytes at the end are accepted.
  if (bytes.size() < count_at + 2 + size * static_cast<std::size_t>(count)) return kReadError;
  for (int i = 0; i < count; ++i) {
    const std::uint8_t* at = Bytes(bytes, count_at + 2 + size * i);
    const CustomFilterRecord record =
        current ? ReadCustomFilterRecord(at) : ConvertOldCustomFilter(ReadKernelRecord(at));
    // Dropped records leave no gap, so an index into the list can differ from the position in the
    // file.
    if (IsUsableCustomFilter(record)) list->push_back(record);
  }
  return kOk;
}

std::string FormatCustomFilters(const std::vector<CustomFilterRecord>& list) {
  std::string bytes(kHeader);
  std::uint8_t count[2];
  // Only the low 16 bits are stored; WriteCustomFilterFile refuses longer lists before calling
  // this.
  WriteLe16(count, static_cast<std::uint32_t>(list.size()));
  bytes.append(reinterpret_cast<const char*>(count), 2);
  std::uint8_t record[CustomFilterRecord::kSize];
  for (const CustomFilterRecord& r : list) {
    WriteCustomFilterRecord(r, record);
    bytes.append(reinterpret_cast<const char*>(record), sizeof record);
  }
  return bytes;
}

Status ReadCustomFilterFile(const std::filesystem::path& path,
                            std::vector<CustomFilterRecord>* list) {
  if (!list || path.empty()) return kBadArgument;
  list->clear();
  std::string bytes;
  if (!platform::ReadWholeFile(path, &bytes)) return kOk;  // no filters yet
  return ParseCustomFilters(bytes, list);
}

Status WriteCustomFilterFile(const std::filesystem::path& path,
                             const std::vector<CustomFilterRecord>& list,
                             const CustomFilterRecord* added, int leave_out) {
  // `leave_out` counts in the list as passed in. Giving it together with `added` replaces a
  // record, and the replacement goes to the end.
  std::vector<CustomFilterRecord> kept;
  for (std::size_t i = 0; i < list.size(); ++i)
    if (static_cast<int>(i) != leave_out) kept.push_back(list[i]);
  if (added) kept.push_back(*added);
  // The largest count the signed 16-bit field can hold.
  if (kept.size() > 32767) return kBadArgument;
  // A folder that could not be made shows up as a failed write below.
  std::error_code ignored;
  std::filesystem::create_directories(path.parent_path(), ignored);
  return platform::WriteFileAtomically(path, FormatCustomFilters(kept)) ? kOk : kWriteError;
}

void SortCustomFilters(std::vector<CustomFilterRecord>* list) {
  // Stable, so names differing only in case keep their relative order.
  std::stable_sort(list->begin(), list->end(), [](const auto& a, const auto& b) {
    return strcasecmp(a.name.c_str(), b.name.c_str()) < 0;
  });
}

std::filesystem::path CustomFilterFilePath() {
  std::filesystem::path base;
  // An empty or relative value is passed over, so the file never depends on the current directory.
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data == '/') {
    base = data;
  } else if (const char* home = std::getenv("HOME"); home && *home == '/') {
    base = std::filesystem::path(home) / ".local" / "share";
  } else {
    base = std::filesystem::temp_directory_path();
  }
  return base / "qrx" / "DEVUR.FLT";
}

Status ApplyCustomFilter(EngineProgress* progress, const HDIB& source, HDIB* result, int flags,
                         const std::vector<CustomFilterRecord>& list, int index) {
  if (!result) return kBadArgument;
  *result = HDIB();
  if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return kBadArgument;
  const CustomFilterRecord& record = list[index];
  // `m` becomes the smallest distance of a non-zero coefficient from the grid's edge. One at row
  // 2, column 3 gives m = 2, hence a 3 × 3 window at (2, 2); the centre cell alone gives m = 3 and
  // a 1 × 1 window.
  int m = 4;  // no coefficient: no window
  for (int r = 0; r < 7; ++r)
    for (int c = 0; c < 7; ++c)
      if (record.coefficients[r * 7 + c] != 0)
        m = std::min({m, r <= 3 ? r : 6 - r, c <= 3 ? c : 6 - c});
  if (m > 3) return kBadArgument;
  const int k = 7 - 2 * m;
  return ConvolveCustom(progress, source, result, flags, record, m, m, k, k);
}

Status ConvolveCustom(EngineProgress* progress, const HDIB& source, HDIB* result, int flags,
                      const CustomFilterRecord& record, int first_row, int first_column, int rows,
                      int columns) {
  if (!result) return kBadArgument;
  *result = HDIB();
  // The window must be a square inside the 7 × 7 grid.
  if (rows != columns || rows < 1 || first_row < 0 || first_column < 0 || first_row + rows > 7 ||
      first_column + columns > 7 || !IsUsableCustomFilter(record))
    return kBadArgument;
  Convolution conv;
  conv.size = rows;
  conv.divisor = record.divisor;
  conv.bias = record.bias;
  conv.rows_from_above = true;
  conv.margin_blocks = true;
  // Copied row by row: for a window at (2, 2) the first value comes from index 2 × 7 + 2 = 16.
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c)
      conv.coefficients.push_back(record.coefficients[(first_row + r) * 7 + first_column + c]);
  return Convolve(progress, source, result, flags, conv);
}

}  // namespace imageeditor
