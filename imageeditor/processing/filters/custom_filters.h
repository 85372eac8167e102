// The user's own convolution filters and their file "DEVUR.FLT".
//
// The file: "TARQ_FILT", CR LF, "0150", CR LF, a signed 16-bit record count
// and that many 232-byte records. The older form (no header, a count and
// 78-byte kernel records) is still read and converted. Records that could
// divide by zero or overflow (divisor 0, coefficients beyond ±171,867, a
// divisor or bias beyond ±1,073,741,823, no coefficient) are dropped while
// reading, whichever the form.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "imageeditor/dib.h"
#include "imageeditor/engine_progress.h"
#include "imageeditor/processing/filters/kernel_filters.h"

namespace imageeditor {

// 232 bytes: name of 28 bytes ended by a zero, divisor and bias (signed
// 32-bit) at 28 and 32, 49 signed 32-bit coefficients (7 rows of 7) at 36.
struct CustomFilterRecord {
  static constexpr std::size_t kSize = 232;
  std::string name;
  std::int32_t divisor = 1;
  std::int32_t bias = 0;
  std::array<std::int32_t, 49> coefficients{};
  bool operator==(const CustomFilterRecord&) const = default;
};

constexpr std::int32_t kMaxCustomCoefficient = 171867;
constexpr std::int32_t kMaxCustomDivisor = 1073741823;

CustomFilterRecord ReadCustomFilterRecord(const std::uint8_t* bytes);
void WriteCustomFilterRecord(const CustomFilterRecord& record, std::uint8_t* bytes);
// The older 78-byte record on the 7 × 7 grid: its 5 × 5 in rows and
// columns 1 to 5, the bias taken as unsigned.
CustomFilterRecord ConvertOldCustomFilter(const KernelRecord& old);
// False for a record a sum or a division could overflow or divide by zero.
bool IsUsableCustomFilter(const CustomFilterRecord& record);

// The file's records from its bytes: 0 and the usable records (none for a
// count of 0), or 202 for a file shorter than it announces or a negative
// count.
Status ParseCustomFilters(std::string_view bytes, std::vector<CustomFilterRecord>* list);
std::string FormatCustomFilters(const std::vector<CustomFilterRecord>& list);

// A missing file is an empty list (status 0).
Status ReadCustomFilterFile(const std::filesystem::path& path,
                            std::vector<CustomFilterRecord>* list);
// Writes the list (without the record at `leave_out` unless it is -1, then
// `added` when given) as a current-form file, replacing the old one only
// once the new one is whole. 203 when it cannot be written.
Status WriteCustomFilterFile(const std::filesystem::path& path,
                             const std::vector<CustomFilterRecord>& list,
                             const CustomFilterRecord* added = nullptr, int leave_out = -1);
// Sorted by name, ignoring case.
void SortCustomFilters(std::vector<CustomFilterRecord>* list);

// "DEVUR.FLT" in the user's data folder of the image editor
// ($XDG_DATA_HOME/qrx, else ~/.local/share/qrx).
std::filesystem::path CustomFilterFilePath();

// Applies the list's record at `index` through the smallest centred window
// holding its non-zero coefficients; 101 for an index outside the list or
// a record without coefficients.
Status ApplyCustomFilter(EngineProgress* progress, const HDIB& source, HDIB* result, int flags,
                         const std::vector<CustomFilterRecord>& list, int index);
// The convolution with the record's coefficients in the window of `rows` ×
// `columns` at (first_row, first_column); kernel row 0 reads the source row
// h rows above the output row.
Status ConvolveCustom(EngineProgress* progress, const HDIB& source, HDIB* result, int flags,
                      const CustomFilterRecord& record, int first_row, int first_column, int rows,
                      int columns);

}  // namespace imageeditor
