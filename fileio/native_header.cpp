/*
 * Converts a drawing's settings and main view to and from the 8192-byte header, in which each
 * value has a fixed byte offset that the writing, reading and checking code must agree on. Reading
 * goes by two numbers, the version at 34 and the revision at 84: fields of a later level are taken
 * only when the header reaches it, and otherwise the values already in memory stay. A template
 * header goes through a narrower path that takes print, frame, attribute and page values. Counts,
 * section offsets and text ends are tested by a separate check, not while values are applied.
 */
#include "fileio/native_header.h"

#include <algorithm>
#include <cstring>

#include "fileio/byte_order.h"

namespace fileio {
namespace {

constexpr char kSignature[] = "VELMOR for Windows";

// Cursor over the header block for writing or reading fields in sequence.
class HeaderWriter {
 public:
  // Offsets are not tested against the block, so each caller must keep its offset plus the field's
  // width within 8192.
  explicit HeaderWriter(NativeFileHeader* h) : h_(h->data()) {}
  void I32(int at, std::int32_t v) { StoreI32(h_ + at, v); }
  void F64(int at, double v) { StoreF64(h_ + at, v); }
  void F64s(int at, const double* v, int n) {
    for (int i = 0; i < n; ++i) StoreF64(h_ + at + 8 * i, v[i]);
  }
  // Copies a text of at most size - 1 bytes and a NUL.
  void Text(int at, const char* text, std::size_t field, std::size_t size) {
    // A text of 200 bytes put in a 64-byte field is cut to 63 with its NUL at byte 63. Bytes after
    // the NUL are not written, so they are zero only because the header was cleared first.
    const std::size_t n = strnlen(text, std::min(field, size - 1));
    std::memcpy(h_ + at, text, n);
    h_[at + n] = 0;
  }
  unsigned char* at(int offset) { return h_ + offset; }

 private:
  unsigned char* h_;
};

class HeaderReader {
 public:
  explicit HeaderReader(const NativeFileHeader& h) : h_(h.data()) {}
  std::int32_t I32(int at) const { return LoadI32(h_ + at); }
  double F64(int at) const { return LoadF64(h_ + at); }
  void F64s(int at, double* v, int n) const {
    for (int i = 0; i < n; ++i) v[i] = LoadF64(h_ + at + 8 * i);
  }
  // Copies the text up to its NUL (within `size` bytes) and clears the rest.
  void Text(int at, std::size_t size, char* out, std::size_t out_size) const {
    // The smaller of the two limits wins and one output byte is kept for the NUL: a 64-byte field
    // read into 256 bytes can give 64 characters, a 32-byte one into 32 gives at most 31.
    const std::size_t n = strnlen(reinterpret_cast<const char*>(h_ + at),
                                  std::min(size, out_size - 1));
    std::memset(out, 0, out_size);
    std::memcpy(out, h_ + at, n);
  }
  const unsigned char* at(int offset) const { return h_ + offset; }

 private:
  const unsigned char* h_;
};

// A font takes 48 bytes: 32 for the face, two 4-byte numbers and a double. That is why the header
// font at 1760 ends where the footer font at 1808 begins, and the next field follows at 1856.
void PutFont(HeaderWriter& w, int at, const PageFont& font) {
  w.Text(at, font.face.data(), font.face.size(), 32);
  w.I32(at + 32, font.pitch_family);
  w.I32(at + 36, font.charset);
  w.F64(at + 40, font.height_mm);
}

void GetFont(const HeaderReader& r, int at, PageFont* font) {
  r.Text(at, 32, font->face.data(), font->face.size());
  // The header stores this byte as a 32-bit number, and only its low 8 bits are kept.
  font->pitch_family = static_cast<std::uint8_t>(r.I32(at + 32));
  font->charset = static_cast<std::uint8_t>(r.I32(at + 36));
  font->height_mm = r.F64(at + 40);
}

// Print settings of 472-535 that the document and the template share.
void GetPrintBase(const HeaderReader& r, PrintSettings* p) {
  p->margin_bottom = r.F64(472);
  p->margin_left = r.F64(480);
  p->margin_right = r.F64(488);
  p->margin_top = r.F64(496);
  p->margins_on = r.I32(504);
  p->scale_mode = r.I32(508);
  p->widths_by_color = r.I32(512);
  // The field starts at 520 rather than 516, which puts the double on a multiple of 8; the four
  // bytes between are not read.
  p->specified_scale = r.F64(520);
  p->align_reference = r.I32(528);
  p->align_position = r.I32(532);
}

// Current attributes of a revision-2 header, each only when in its range.
void GetCurrentAttributes(const HeaderReader& r, CurrentAttributes* c) {
  // A value out of its range is ignored and the attribute in memory stays: colour 253 leaves the
  // old colour, colour 252 is taken.
  const std::int32_t layer = r.I32(756), color = r.I32(760), line_type = r.I32(764),
                     width = r.I32(768), group = r.I32(772), fill = r.I32(776);
  if (layer >= 1 && layer <= 255) c->layer_word = static_cast<std::uint16_t>(layer);
  if (color >= 1 && color <= 252) c->color = static_cast<std::uint8_t>(color);
  if (line_type >= 1 && line_type <= 32) c->line_type = static_cast<std::uint8_t>(line_type);
  if (width >= 1 && width <= 16) c->width = static_cast<std::uint8_t>(width);
  if (group >= 1 && group <= 65535) c->group = static_cast<std::uint16_t>(group);
  // Fill value 253 is the one that also brings the RGB word at 780. With 0 to 252 the earlier RGB
  // value is left alone.
  if (fill >= 0 && fill <= 253) {
    c->fill_color = fill;
    if (fill == 253) c->fill_rgb = static_cast<std::uint32_t>(r.I32(780));
  }
}

// Page header and footer, origin mark, rendering value and print range of a
// version-3 header.
void GetVersion3Page(const HeaderReader& r, DrawingSettings* s) {
  r.Text(1232, 256, s->page_header.data(), s->page_header.size());
  r.Text(1488, 256, s->page_footer.data(), s->page_footer.size());
  s->print_header_footer = r.I32(1744);
  s->header_align = r.I32(1752);
  s->footer_align = r.I32(1756);
  GetFont(r, 1760, &s->header_font);
  GetFont(r, 1808, &s->footer_font);
  s->origin_mark_shown = r.I32(1856);
  s->render_value = r.I32(1860);
  r.F64s(1864, s->print_range, 4);
}

bool HasNul(const NativeFileHeader& h, int at, std::size_t size) {
  return std::memchr(h.data() + at, 0, size) != nullptr;
}

}  // namespace

int HeaderVersion(const NativeFileHeader& header) { return LoadU16(header.data() + 34); }
int HeaderRevision(const NativeFileHeader& header) { return LoadI32(header.data() + 84); }
std::int32_t HeaderI32(const NativeFileHeader& header, int offset) {
  return LoadI32(header.data() + offset);
}
void SetHeaderI32(NativeFileHeader& header, int offset, std::int32_t value) {
  StoreI32(header.data() + offset, value);
}

// A unit outside 0 to 6 gets 1.0. No result is 0, which matters because reading a header divides
// by this factor.
double UnitFactor(int unit) {
  static constexpr double kFactors[] = {1.0, 0.1, 0.001, 0.000001, 0.03937, 0.003281, 0.0010936};
  return unit >= 0 && unit <= 6 ? kFactors[unit] : 1.0;
}

void BuildFileHeader(const NativeDrawing& drawing, const MainViewValues* view,
                     const AppHeaderValues& app, NativeFileHeader* header) {
  // Clearing comes first because gaps between fields, text padding and the view fields of a null
  // view are not written below and must read as zero.
  header->fill(0);
  HeaderWriter w(header);
  const DrawingSettings& s = drawing.settings;
  // The signature goes in without its NUL; the cleared byte after it ends the text.
  std::memcpy(w.at(0), kSignature, sizeof kSignature - 1);
  StoreU16(w.at(32), 0);
  StoreU16(w.at(34), kWrittenVersion);
  // The records start right behind the header. The other section offsets are not set here and stay
  // 0.
  w.I32(36, static_cast<std::int32_t>(kHeaderSize));
  // The end marker is not counted, although the record section holds it too.
  w.I32(88, drawing.record_count);
  w.I32(92, kFileLayers);
  w.I32(96, kFileColors);
  w.I32(100, kFileLineTypes);
  w.I32(104, kFileWidths);
  w.I32(108, kViewStates);
  w.I32(112, kTextStyleSlots);
  w.I32(116, kNamedLayerStates);
  w.I32(128, static_cast<std::int32_t>(drawing.blocks.size()));
  // The comment is stored twice: cut to 63 bytes here and up to 255 bytes at 848. A reader takes
  // the long one only from a version 3 header.
  w.Text(144, s.comment.data(), s.comment.size(), 64);
  w.Text(848, s.comment.data(), s.comment.size(), 256);
  w.F64s(208, s.extents, 6);
  if (view) {
    w.F64(256, view->centre_x);
    w.F64(264, view->centre_y);
    w.F64(272, view->width);
    w.F64(280, view->height);
    w.F64s(288, view->window, 4);
  }
  w.F64(320, s.origin_x);
  w.F64(328, s.origin_y);
  w.I32(336, s.unit);
  // Only x and y of the grid fit here; all three axes are written again at 1104 and 1128 for
  // version 3 readers.
  w.F64(344, s.grid_origin[0]);
  w.F64(352, s.grid_origin[1]);
  w.F64(360, s.grid_pitch[0]);
  w.F64(368, s.grid_pitch[1]);
  w.F64(376, s.scale);
  w.I32(384, s.paper);
  w.I32(388, s.orientation);
  w.F64(392, s.paper_width);
  w.F64(400, s.paper_height);
  w.F64(408, s.paper_left);
  w.F64(416, s.paper_top);
  std::memcpy(w.at(424), s.numeric_format, 4);
  w.I32(428, s.drafter_mode);
  w.F64(432, s.drafter_angle);
  w.F64(440, s.text_size_factor);
  const PrintSettings& p = s.print;
  w.I32(448, p.color_mode);
  w.I32(452, p.reserved1);
  w.I32(456, p.reserved2);
  w.I32(460, p.split_output);
  w.I32(464, p.printer_settings);
  w.F64(472, p.margin_bottom);
  w.F64(480, p.margin_left);
  w.F64(488, p.margin_right);
  w.F64(496, p.margin_top);
  w.I32(504, p.margins_on);
  w.I32(508, p.scale_mode);
  w.I32(512, p.widths_by_color);
  w.F64(520, p.specified_scale);
  w.I32(528, p.align_reference);
  w.I32(532, p.align_position);
  w.I32(536, p.spline_master_draw);
  if (view) {
    w.I32(540, view->projection);
    w.F64s(544, view->view3d, 7);
    w.I32(624, view->workplane_in_use);
    w.I32(628, view->drafter_on);
  }
  w.F64(632, s.entry_scale_factor);
  const EmbeddedItemState& e = s.embedded;
  w.F64(640, e.first);
  w.I32(648, e.extent[0]);
  w.I32(652, e.extent[1]);
  w.I32(656, e.second_pair[0]);
  w.I32(660, e.second_pair[1]);
  w.F64s(664, e.rect, 4);
  w.F64s(696, e.further, 4);
  w.I32(728, p.reduced_mode);
  w.I32(732, p.locked_not_printed);
  w.F64(736, p.overlap);
  w.I32(744, p.rotate90);
  w.I32(748, s.frame_color);
  w.I32(752, s.frame_shown);
  const CurrentAttributes& c = s.current;
  w.I32(756, c.layer_word);
  w.I32(760, c.color);
  w.I32(764, c.line_type);
  w.I32(768, c.width);
  w.I32(772, c.group);
  w.I32(776, c.fill_color);
  // The cast keeps the bit pattern, and reading casts it back, so a value with the top bit set
  // survives the signed field.
  w.I32(780, static_cast<std::int32_t>(c.fill_rgb));
  w.I32(84, kWrittenRevision);
  w.F64s(1104, s.grid_origin, 3);
  w.F64s(1128, s.grid_pitch, 3);
  w.I32(1152, s.workplane_choice);
  // This comes from the view, like the field at 624, and not from the settings' own flag; without
  // a view it is 0.
  w.I32(1156, view ? view->workplane_in_use : 0);
  w.F64s(1160, s.workplane_axes, 9);
  w.Text(1232, s.page_header.data(), s.page_header.size(), 256);
  w.Text(1488, s.page_footer.data(), s.page_footer.size(), 256);
  w.I32(1744, s.print_header_footer);
  w.I32(1752, s.header_align);
  w.I32(1756, s.footer_align);
  PutFont(w, 1760, s.header_font);
  PutFont(w, 1808, s.footer_font);
  w.I32(1856, s.origin_mark_shown);
  w.I32(1860, s.render_value);
  w.F64s(1864, s.print_range, 4);
  w.I32(1896, app.hs_backface);
  w.I32(1900, app.hs_color);
  w.I32(1904, app.bsp_edge_line);
  w.I32(1908, app.bsp_disp_line);
}

void ApplyFileHeader(const NativeFileHeader& header, DrawingSettings* s, MainViewValues* view) {
  const int version = HeaderVersion(header);
  // Version 0 carries no settings to take, so settings and view keep what they held before the
  // call.
  if (version == 0) return;
  const int revision = HeaderRevision(header);
  HeaderReader r(header);
  r.Text(144, 64, s->comment.data(), s->comment.size());
  r.F64s(208, s->extents, 6);
  if (view) {
    view->centre_x = r.F64(256);
    view->centre_y = r.F64(264);
    view->width = r.F64(272);
    view->height = r.F64(280);
    r.F64s(288, view->window, 4);
  }
  s->origin_x = r.F64(320);
  s->origin_y = r.F64(328);
  s->unit = r.I32(336);
  // The factor is not in the header but derived from the unit, and it has to be set before the
  // entry scale below is divided by it.
  s->unit_factor = UnitFactor(s->unit);
  // The z values of origin and pitch are not touched here, so with a header below version 3 they
  // keep their earlier values.
  s->grid_origin[0] = r.F64(344);
  s->grid_origin[1] = r.F64(352);
  s->grid_pitch[0] = r.F64(360);
  s->grid_pitch[1] = r.F64(368);
  s->scale = r.F64(376);
  s->paper = r.I32(384);
  s->orientation = r.I32(388);
  s->paper_width = r.F64(392);
  s->paper_height = r.F64(400);
  s->paper_left = r.F64(408);
  s->paper_top = r.F64(416);
  std::memcpy(s->numeric_format, r.at(424), 4);
  s->drafter_mode = r.I32(428);
  s->drafter_angle = r.F64(432);
  s->text_size_factor = r.F64(440);
  PrintSettings& p = s->print;
  p.color_mode = r.I32(448);
  p.reserved1 = r.I32(452);
  p.reserved2 = r.I32(456);
  p.split_output = r.I32(460);
  p.printer_settings = r.I32(464);
  GetPrintBase(r, &p);
  p.spline_master_draw = r.I32(536);
  // The levels add up: revision 2 also passes this test and then the next one, while revision 0
  // leaves the projection, embedded item and entry scale as they were.
  if (revision >= 1) {
    if (view) {
      view->projection = r.I32(540);
      r.F64s(544, view->view3d, 7);
      view->workplane_in_use = r.I32(624);
      view->drafter_on = r.I32(628);
    }
    s->entry_scale_factor = r.F64(632);
    // With unit 1 the factor is 0.1, so an entry-scale factor of 5 gives 50 units.
    s->entry_scale_units = s->entry_scale_factor / s->unit_factor;
    EmbeddedItemState& e = s->embedded;
    e.first = r.F64(640);
    e.extent[0] = r.I32(648);
    e.extent[1] = r.I32(652);
    e.second_pair[0] = r.I32(656);
    e.second_pair[1] = r.I32(660);
    r.F64s(664, e.rect, 4);
    r.F64s(696, e.further, 4);
    p.reduced_mode = r.I32(728);
    p.locked_not_printed = r.I32(732);
  }
  if (revision >= 2) {
    p.overlap = r.F64(736);
    p.rotate90 = r.I32(744);
    s->frame_color = r.I32(748);
    s->frame_shown = r.I32(752);
    GetCurrentAttributes(r, &s->current);
  }
  if (version >= 3) {
    // These reads must follow the earlier ones, as they replace the short comment and the two-axis
    // grid with the full values.
    r.Text(848, 256, s->comment.data(), s->comment.size());
    r.F64s(1104, s->grid_origin, 3);
    r.F64s(1128, s->grid_pitch, 3);
    s->workplane_choice = r.I32(1152);
    s->workplane_in_use = r.I32(1156);
    r.F64s(1160, s->workplane_axes, 9);
    GetVersion3Page(r, s);
  }
}

// The unit, grid, scale, paper, comment and extents of the drawing stay its own; nothing from a
// template reaches them. The rotation is taken only when the caller asks for it and the revision
// is at least 2.
void ApplyTemplateHeader(const NativeFileHeader& header, bool take_rotation,
                         DrawingSettings* s) {
  const int version = HeaderVersion(header);
  if (version == 0) return;
  const int revision = HeaderRevision(header);
  HeaderReader r(header);
  PrintSettings& p = s->print;
  p.color_mode = r.I32(448);
  p.printer_settings = r.I32(464);
  // Split output, the spline setting and the two reserved words are not copied, unlike when a
  // drawing's own header is applied.
  GetPrintBase(r, &p);
  if (revision >= 1) {
    p.reduced_mode = r.I32(728);
    p.locked_not_printed = r.I32(732);
  }
  if (revision >= 2) {
    p.overlap = r.F64(736);
    if (take_rotation) p.rotate90 = r.I32(744);
    s->frame_color = r.I32(748);
    s->frame_shown = r.I32(752);
    GetCurrentAttributes(r, &s->current);
  }
  // Besides the page texts and fonts this also brings the origin mark, the rendering value and the
  // print range.
  if (version >= 3) GetVersion3Page(r, s);
}

bool CheckFileHeader(const NativeFileHeader& h, std::uint64_t size, std::string* why) {
  // The reason is optional, so a caller that needs only the yes or no can pass null.
  auto fail = [why](const char* reason) {
    if (why) *why = reason;
    return false;
  };
  const int version = HeaderVersion(h);
  if (version == 0) return true;
  struct Section {
    int offset_field, count_field, entry_size, max_count;
  };
  // Each row gives the header offsets of a section's position and count, its entry size and its
  // largest count. The records row has -1: no table limits it, and the same value marks it as
  // needing room for the end marker.
  static constexpr Section kSections[] = {
      {36, 88, 64, -1},           {40, 92, 64, kFileLayers},
      {44, 96, 64, kFileColors},  {48, 100, 64, kFileLineTypes},
      {52, 104, 64, kFileWidths}, {56, 108, 184, kViewStates},
      {60, 112, 128, kTextStyleSlots}, {64, 116, 296, kNamedLayerStates},
  };
  for (const Section& section : kSections) {
    // The 32-bit fields are widened to 64 bits so that offset plus count times entry size cannot
    // overflow before it is compared with the file size.
    const std::int64_t offset = HeaderI32(h, section.offset_field);
    const std::int64_t count = HeaderI32(h, section.count_field);
    if (count < 0) return fail("negative count");
    if (section.max_count >= 0 && count > section.max_count) return fail("count above table size");
    // A section without an offset or without entries is passed over, but only after its count was
    // tested.
    if (offset <= 0 || count == 0) continue;  // the section is not read
    if (offset < static_cast<std::int64_t>(kHeaderSize)) return fail("section inside the header");
    // The records section also holds the record after the last one.
    const std::int64_t entries = section.max_count < 0 ? count + 1 : count;
    // With 10 records at offset 8192, 11 entries of 64 bytes are needed, so the file must have at
    // least 8896 bytes.
    if (static_cast<std::uint64_t>(offset) + static_cast<std::uint64_t>(entries) *
                                                 static_cast<std::uint64_t>(section.entry_size) >
        size)
      return fail("section past the end");
  }
  if (HeaderI32(h, 88) < 0) return fail("negative record count");
  const std::int64_t blocks = HeaderI32(h, 128);
  const std::int64_t block_offset = HeaderI32(h, 76);
  if (blocks < 0) return fail("negative block count");
  // This covers the first definition and one record, 176 + 64 = 240 bytes, so blocks at 8192 need
  // a file of at least 8432. The record counts inside the definitions are not looked at here.
  if (blocks > 0 && block_offset > 0 &&
      (block_offset < static_cast<std::int64_t>(kHeaderSize) ||
       static_cast<std::uint64_t>(block_offset) + kBlockDefinitionSize + kRecordSize > size))
    return fail("block section out of the file");
  // The short comment is tested for every version but 0; the longer texts and font faces only from
  // version 3 on, since they are not read from older headers.
  if (!HasNul(h, 144, 64)) return fail("comment without end");
  if (version >= 3) {
    if (!HasNul(h, 848, 256) || !HasNul(h, 1232, 256) || !HasNul(h, 1488, 256) ||
        !HasNul(h, 1760, 32) || !HasNul(h, 1808, 32))
      return fail("text without end");
  }
  return true;
}

}  // namespace fileio
