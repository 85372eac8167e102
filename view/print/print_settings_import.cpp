/*
 * Moves print settings from one drawing to another in two separate steps. The reader fills a
 * complete PrintSettingsValues from a held drawing or a file; the other function merges a chosen
 * part of such a set into an existing one. Neither calls the other, and both work on plain values
 * without changing the source drawing.
 */
#include "view/print/print_settings_import.h"

#include <algorithm>
#include <cstring>

#include "fileio/drawing_documents.h"
#include "fileio/native_files.h"

namespace view::print {

namespace ce = document::color_entry;

void TakeImportedPrintSettings(const PrintSettingsValues& from, bool take_rotation,
                               PrintSettingsValues* into) {
  const fileio::PrintSettings& f = from.print;
  fileio::PrintSettings& p = into->print;
  // Field by field, not as a whole struct, so that what an import leaves out keeps its value in
  // `into`; a new setting is imported only once it has a line here.
  p.color_mode = f.color_mode;
  p.split_output = f.split_output;
  p.printer_settings = f.printer_settings;
  p.reduced_mode = f.reduced_mode;
  p.margin_bottom = f.margin_bottom;
  p.margin_left = f.margin_left;
  p.margin_right = f.margin_right;
  p.margin_top = f.margin_top;
  p.margins_on = f.margins_on;
  p.scale_mode = f.scale_mode;
  p.widths_by_color = f.widths_by_color;
  p.specified_scale = f.specified_scale;
  p.align_reference = f.align_reference;
  p.align_position = f.align_position;
  p.locked_not_printed = f.locked_not_printed;
  p.overlap = f.overlap;
  if (take_rotation) p.rotate90 = f.rotate90;
  // Entry 0 and those above 252 stay untouched, and Set replaces just two fields of an entry.
  for (int color = 1; color <= 252; ++color) {
    document::AttributeEntry& e = into->colors[color];
    e.Set<std::uint16_t>(ce::kPenWidth, from.colors[color].Get<std::uint16_t>(ce::kPenWidth));
    e.Set<std::uint32_t>(ce::kColorCopy, from.colors[color].Get<std::uint32_t>(ce::kColorCopy));
  }
  into->header = from.header;
  into->footer = from.footer;
  into->header_footer = from.header_footer;
  into->header_align = from.header_align;
  into->footer_align = from.footer_align;
  into->header_font = from.header_font;
  into->footer_font = from.footer_font;
}

bool ReadPrintSettingsOfDrawing(const fileio::DrawingDocuments* held,
                                const std::filesystem::path& path, PrintSettingsValues* out) {
  if (held != nullptr) {
    // An open drawing lacking its document, state or colour table falls through to the file.
    if (const fileio::OpenedDrawing* open = held->FindUserDrawing(path);
        open != nullptr && open->doc && open->state && open->doc->color_table()) {
      *out = PrintSettingsValuesOf(open->state->settings, open->doc->color_table());
      return true;
    }
  }
  fileio::NativeFileContent content;
  // A header of version 0 carries no print settings: not a drawing to take
  // them from.
  if (!fileio::ReadNativeFileQuietly(path, &content) || content.version == 0) return false;
  const std::vector<unsigned char>& table = content.drawing.colors;
  // The copy below reads a full table, so a shorter one is refused; surplus bytes are ignored.
  if (table.size() < document::kAttributeTableSize * sizeof(document::AttributeEntry)) return false;
  document::AttributeEntry colors[document::kAttributeTableSize];
  std::memcpy(colors, table.data(), sizeof colors);
  *out = PrintSettingsValuesOf(content.drawing.settings, colors);
  return true;
}

}  // namespace view::print
