// What a native drawing file carries: the values kept in its 8192-byte
// header and the sections that follow it (primitive records, attribute
// tables, view states, text styles, named layer states, block definitions).
//
// The document fills one of these before a native save and takes one back
// after a read; the file layer never reaches into the document itself.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fileio {

inline constexpr std::size_t kRecordSize = 64;
inline constexpr std::size_t kHeaderSize = 8192;
inline constexpr std::size_t kTableEntrySize = 64;
inline constexpr std::size_t kViewStateSize = 184;
inline constexpr std::size_t kTextStyleSize = 128;
inline constexpr std::size_t kBlockDefinitionSize = 176;
inline constexpr std::size_t kLayerStateFileSize = 296;

// Table sizes of the file; the header's counts may not exceed them.
inline constexpr int kFileLayers = 255;
inline constexpr int kFileColors = 252;
inline constexpr int kFileLineTypes = 32;
inline constexpr int kFileWidths = 16;
inline constexpr int kViewStates = 32;
inline constexpr int kTextStyleSlots = 32;
inline constexpr int kNamedLayerStates = 32;

inline constexpr unsigned char kEndMarkType = 255;

// Print settings kept with the drawing.
struct PrintSettings {
  std::int32_t color_mode = 0;  // 0 black, 1 grey scale, 2 colour
  std::int32_t reserved1 = 0;
  std::int32_t reserved2 = 0;
  std::int32_t split_output = 0;
  std::int32_t printer_settings = 0;
  double margin_bottom = 0, margin_left = 0, margin_right = 0, margin_top = 0;
  std::int32_t margins_on = 0;
  std::int32_t scale_mode = 0;  // 0 drawing scale, 1 automatic, 2 specified
  std::int32_t widths_by_color = 0;
  double specified_scale = 0;
  std::int32_t align_reference = 0;
  std::int32_t align_position = 0;
  std::int32_t spline_master_draw = 0;
  std::int32_t reduced_mode = 1;
  std::int32_t locked_not_printed = 0;
  double overlap = 0;
  std::int32_t rotate90 = 0;
};

// Font of the page header or footer.
struct PageFont {
  std::array<char, 32> face{};
  std::uint8_t pitch_family = 0;
  std::uint8_t charset = 0;
  double height_mm = 5.0;
};

// What the drawing keeps for its embedded server item; stored and restored
// unchanged.
struct EmbeddedItemState {
  double first = 0;
  std::int32_t extent[2] = {0, 0};
  std::int32_t second_pair[2] = {0, 0};
  double rect[4] = {0, 0, 0, 0};  // left, bottom, right, top
  double further[4] = {0, 0, 0, 0};
};

struct CurrentAttributes {
  std::uint16_t layer_word = 1;
  std::uint8_t color = 1;
  std::uint8_t line_type = 1;
  std::uint8_t width = 1;
  std::uint16_t group = 1;
  std::int32_t fill_color = 0;
  std::uint32_t fill_rgb = 0;
  std::uint16_t material = 0;
};

// The document's values that the header carries.
struct DrawingSettings {
  std::array<char, 256> comment{};
  // As stored: maximum x, y, z, then minimum x, y, z.
  double extents[6] = {0, 0, 0, 0, 0, 0};
  double origin_x = 0, origin_y = 0;
  std::int32_t unit = 0;
  double unit_factor = 1.0;
  double grid_origin[3] = {0, 0, 0};
  double grid_pitch[3] = {1000.0, 1000.0, 1000.0};
  double scale = 0.01;
  std::int32_t paper = 0;
  std::int32_t orientation = 0;
  double paper_width = 420, paper_height = 297, paper_left = 0, paper_top = 0;
  std::uint8_t numeric_format[4] = {',', '.', 3, 0};
  std::int32_t drafter_mode = 0;
  double drafter_angle = 0;
  double text_size_factor = 1.0;
  PrintSettings print;
  double entry_scale_factor = 1.0;
  double entry_scale_units = 1.0;  // entry-scale factor / unit factor
  EmbeddedItemState embedded;
  std::int32_t frame_color = 0;
  std::int32_t frame_shown = 1;
  CurrentAttributes current;
  std::int32_t workplane_choice = 1;
  std::int32_t workplane_in_use = 0;
  double workplane_axes[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  std::array<char, 256> page_header{};
  std::array<char, 256> page_footer{};
  std::int32_t print_header_footer = 0;
  std::int32_t header_align = 0;
  std::int32_t footer_align = 0;
  PageFont header_font;
  PageFont footer_font;
  std::int32_t origin_mark_shown = 0;
  std::int32_t render_value = 0;
  double print_range[4] = {0, 0, 0, 0};  // x1, y1, x2, y2

  // Kept with the drawing while it is open, never written to its file: the
  // print range in force (a range is set again after every open), the
  // paper frame's line style (pen style 0-4) and device width, and whether
  // its 3D views show the axis icon.
  std::int32_t print_range_on = 0;
  std::int32_t frame_line_style = 0;
  std::int32_t frame_line_width = 0;
  std::int32_t axis_icon_shown = 1;
};

// The values of the drawing's main view that the header carries.
struct MainViewValues {
  double centre_x = 0, centre_y = 0, width = 0, height = 0;
  double window[4] = {0, 0, 0, 0};  // minimum x, minimum y, maximum x, maximum y
  std::int32_t projection = 0;
  double view3d[7] = {0, 0, 0, 0, 0, 0, 0};
  std::int32_t workplane_in_use = 0;
  std::int32_t drafter_on = 0;
};

// Application settings recorded in the header when it is written (never read
// back).
struct AppHeaderValues {
  std::int32_t hs_backface = 0;
  std::int32_t hs_color = 0;
  std::int32_t bsp_edge_line = 0;
  std::int32_t bsp_disp_line = 0;
};

// One named layer state as the document keeps it: use flag, a second word,
// a state byte per layer and a name.
struct NamedLayerState {
  std::int32_t in_use = 0;
  std::int32_t reserved = 0;
  std::array<unsigned char, 1024> states{};
  std::array<char, 32> name{};
};

// A block definition: its 176-byte record and its own primitive records
// (count + 1 of them, the last the end marker). `records` is empty when the
// definition has no records in memory.
struct BlockDefinitionData {
  std::array<unsigned char, kBlockDefinitionSize> definition{};
  std::vector<unsigned char> records;

  std::int32_t RecordCount() const;  // the i32 at byte 36
  void SetRecordCount(std::int32_t count);
};

struct NativeDrawing {
  NativeDrawing();

  DrawingSettings settings;
  // The live records followed by one more record, normally the end marker:
  // (record_count + 1) x 64 bytes.
  std::vector<unsigned char> records;
  std::int32_t record_count = 0;
  // Attribute tables indexed by number; entry 0 is unused.
  std::vector<unsigned char> layers;      // 256 x 64
  std::vector<unsigned char> colors;      // 256 x 64
  std::vector<unsigned char> line_types;  // 256 x 64
  std::vector<unsigned char> widths;      // 256 x 64
  std::vector<unsigned char> view_states;  // 32 x 184
  std::vector<unsigned char> text_styles;  // 32 x 128, slot 0 first
  std::array<NamedLayerState, kNamedLayerStates> layer_states{};
  std::vector<BlockDefinitionData> blocks;

  // When set, the record_count + 1 records are read from here instead of
  // from `records`: the document's own array while it is written, or the
  // bytes of a file that was read. Whoever sets it keeps that memory alive.
  const unsigned char* borrowed_records = nullptr;

  const unsigned char* RecordBytes() const {
    return borrowed_records ? borrowed_records : records.data();
  }
  std::size_t RecordBytesSize() const {
    return borrowed_records ? (static_cast<std::size_t>(record_count) + 1) * kRecordSize
                            : records.size();
  }
  // Copies borrowed records into `records`, so that they can be changed.
  void OwnRecords();

  const unsigned char* Record(std::size_t index) const { return RecordBytes() + index * kRecordSize; }
  // Sets the records to `count` copies given in `bytes` (count x 64) and
  // appends the end marker.
  void SetRecords(const unsigned char* bytes, std::size_t count);
  // Appends one primitive (its records) before the end marker.
  void AppendPrimitive(const unsigned char* bytes, std::size_t count);
};

// Writes `text` into a fixed field, NUL-padded and cut so that a NUL fits.
void SetFixedText(char* field, std::size_t size, const std::string& text);
std::string FixedText(const char* field, std::size_t size);

}  // namespace fileio
