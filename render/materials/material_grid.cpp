/*
 * Reads, writes, clears and draws the cells of the material grid over the editor's record table. A
 * cell is first resolved to a field number, so a group page and the all page reach the same value
 * through the same code. Texture, alpha and bump fields then go through one pointer view of their
 * block. Whole-material operations (library text, import, the colour dialog, the wizard) change
 * the table by writing cell by cell, so typed text and imported records meet the same conversion
 * and clamping. The multi-cell edits are grouped into undo steps, opened either here or by the
 * base class helpers.
 */
#include "render/materials/material_grid.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "geometry/format_double.h"
#include "platform/cp932.h"
#include "platform/messages.h"
#include "platform/numbers.h"
#include "platform/settings_store.h"
#include "render/library/import_dialog.h"
#include "render/library/record_text.h"
#include "render/materials/material_color_dialog.h"
#include "render/preview/edit_number.h"
#include "ui/modal_dialog.h"

namespace render::materials {
namespace {

using preview::EditNumber;

enum Message : int {
  kCaptions = 48407,
  kTabs = 48408,
  kWordOn = 48340,
  kWordOff = 48341,
  kPictureFiles = 48455,
};

// Indexed by page number, so entry 0 is a filler. The five group pages add up to the all page (6 +
// 3 + 7 + 7 + 7 = 30), and kFirstAllColumn holds the running starts of the same split; a column
// added to one page moves every later start.
constexpr int kColumns[kMaterialGridPages + 1] = {0, 6, 3, 7, 7, 7, kMaterialAllColumns};
// The first all-page column of pages 1 to 5.
constexpr int kFirstAllColumn[6] = {0, 1, 7, 10, 17, 24};

constexpr ui::Rgb kDisabledColor = ui::MakeRgb(181, 181, 181);

// One width per picture field in PictureCellField order, so the 200 belongs to the path.
constexpr int kPictureWidths[7] = {30, 200, 100, 100, 50, 50, 50};
// The mapping bits of the three check columns of a picture.
constexpr std::int32_t kFlagBits[3] = {0x02, 0x01, 0x04};

std::string Word(int id) { return std::string(platform::MessageText(id)); }
std::string Two(double value) { return geometry::FormatDoubleString(value, -2); }
std::string Three(double value) { return geometry::FormatDoubleString(value, -3); }
// Every digit of a value a whole record brings.
std::string Exact(double value) { return platform::FormatC("%.17g", value); }

// The fields of one picture block, whichever of the two layouts it has.
struct PictureRef {
  // The pointers reach into the record itself, so a write through them changes it at once and they
  // must not outlive it.
  std::int32_t* on;
  char* path;
  double* width;
  double* height;
  std::int32_t* flags;
};

template <class Block>
PictureRef RefOf(Block& b) {
  return {&b.On, b.Path, &b.TileWidth, &b.TileHeight, &b.MapFlags};
}

// Any block but 0 and 1 yields the bump picture, including the -1 that PictureFieldOf gives for a
// field of no picture. Callers therefore test the block before they come here.
PictureRef PictureOf(MaterialRecord& m, int block) {
  switch (block) {
    case 0: return RefOf(m.Texture);
    case 1: return RefOf(m.Alpha);
    default: return RefOf(m.Bump);
  }
}

// (block 0-2, field within it) of a picture field; block -1 otherwise.
std::pair<int, int> PictureFieldOf(int field) {
  // Picture fields run from 9 to 29 in three runs of seven. Field 18 is 9 past the start, giving
  // block 1 (alpha) and field 2 (width). Field -1 from an invalid cell falls out here too.
  if (field < kMaterialFieldTexture || field >= kMaterialFieldBump + 7) return {-1, 0};
  return {(field - kMaterialFieldTexture) / 7, (field - kMaterialFieldTexture) % 7};
}

// strnlen bounds the read, so a name or path that fills its array without a terminator is still
// read correctly.
std::string Cp932Field(const char* text, std::size_t size) {
  return platform::Cp932ToUtf8(std::string_view(text, strnlen(text, size)));
}

void SetCp932Field(char* field, std::size_t size, const std::string& utf8) {
  const std::string cp932 = platform::Utf8ToCp932(utf8);
  // One byte is held back for the terminator: a field of size n takes at most n - 1 bytes of text,
  // and size must be at least 1.
  const std::string_view cut = platform::TruncateCp932(cp932, size - 1);
  // Zeroing the whole field first supplies the terminator that memcpy does not write and leaves no
  // tail of a longer earlier text in the record.
  std::memset(field, 0, size);
  std::memcpy(field, cut.data(), cut.size());
}

}  // namespace

// Group pages are only range-checked and come back unchanged. Other pages, and columns outside 1
// to the page's count, give the default cell, which callers recognise by page 0.
MaterialGridCell MaterialGroupCellOf(int page, int column) {
  if (page >= 1 && page <= 5) {
    if (column < 1 || column > kColumns[page]) return {};
    return {page, column};
  }
  if (page != kMaterialAllPage || column < 1 || column > kMaterialAllColumns) return {};
  // The starts ascend, so scanning from the last group makes the first start not beyond the column
  // the right one. All-page column 12 fails against 24 and 17, then matches 10: group 3, column 12
  // - 10 + 1 = 3, the texture width.
  for (int group = 5; group >= 1; --group)
    if (column >= kFirstAllColumn[group]) return {group, column - kFirstAllColumn[group] + 1};
  return {};
}

int MaterialFieldOf(int page, int column) {
  const MaterialGridCell cell = MaterialGroupCellOf(page, column);
  if (cell.page == 0) return -1;
  // Both the group start and the column count from 1 while fields count from 0, hence the - 2.
  // Page 3, column 5 gives 10 + 5 - 2 = 13, the texture's left-right flip, and so does column 14
  // of the all page.
  return kFirstAllColumn[cell.page] + cell.column - 2;
}

// The column counts in braces repeat kColumns for pages 1 to 6 and have to change together with
// it.
CMaterialGridWnd::CMaterialGridWnd(MaterialRecord* table, library::RecordGridOwner* owner,
                                   MaterialWizardData* wizard, int row_count, std::string section)
    : library::CRecordGridWnd(owner, row_count, std::move(section), {6, 3, 7, 7, 7, kMaterialAllColumns}, 6),
      table_(table),
      wizard_(wizard) {}

void CMaterialGridWnd::Create(const std::filesystem::path& program_folder) {
  std::vector<std::string> tabs;
  for (std::string_view tab : library::SplitCells(platform::MessageText(kTabs), ',')) tabs.emplace_back(tab);
  std::vector<std::string> all_captions;
  for (std::string_view caption : library::SplitCells(platform::MessageText(kCaptions), ','))
    all_captions.emplace_back(caption);
  // The first nine widths are the fields of pages 1 and 2, followed by seven for each picture, 30
  // in all. They are not a plain copy of the group pages: the no-shading column gets 90 here and
  // 30 on its own page.
  std::vector<int> all_widths = {130, 130, 90, 130, 90, 90, 50, 50, 50};
  for (int block = 0; block < 3; ++block) all_widths.insert(all_widths.end(), kPictureWidths, kPictureWidths + 7);
  std::vector<std::vector<std::string>> captions(kMaterialGridPages);
  std::vector<std::vector<int>> widths = {
      {130, 130, 90, 130, 90, 30},
      {50, 50, 50},
      {kPictureWidths, kPictureWidths + 7},
      {kPictureWidths, kPictureWidths + 7},
      {kPictureWidths, kPictureWidths + 7},
      all_widths,
  };
  for (int page = 1; page <= kMaterialGridPages; ++page)
    for (int c = 1; c <= kColumns[page]; ++c) {
      // The caption message lists captions in field order, so a group page picks its own through
      // the field number and shares the all page's wording. The loops visit valid cells, so the
      // field cannot be -1 before the cast; a list that is too short leaves the remaining captions
      // empty.
      const std::size_t field = static_cast<std::size_t>(MaterialFieldOf(page, c));
      captions[page - 1].push_back(field < all_captions.size() ? all_captions[field] : std::string());
    }
  SetUpPages(tabs, captions, widths, program_folder);
  ReadSettings();
}

// ---- Cells ----

bool CMaterialGridWnd::IsCheckCell(int page, int column) const {
  const int field = MaterialFieldOf(page, column);
  if (field == kMaterialFieldNoShading || field == kMaterialFieldShadow) return true;
  const auto [block, k] = PictureFieldOf(field);
  // The block test has to come first: for a non-picture field PictureFieldOf returns k = 0, which
  // equals kPictureCellOn.
  return block >= 0 && (k == kPictureCellOn || k >= kPictureCellFlipLeftRight);
}

bool CMaterialGridWnd::IsColorCell(int page, int column) const {
  const int field = MaterialFieldOf(page, column);
  return field == kMaterialFieldDiffuse || field == kMaterialFieldSpecular;
}

bool CMaterialGridWnd::HasButton(int page, int column) const {
  if (IsColorCell(page, column)) return true;
  const auto [block, k] = PictureFieldOf(MaterialFieldOf(page, column));
  // A path button opens the picture dialog, while the width and height buttons ask the owner to
  // close for a pick; PressCellButton relies on these being the sole picture cells with a button.
  return block >= 0 && (k == kPictureCellPath || k == kPictureCellWidth || k == kPictureCellHeight);
}

bool CMaterialGridWnd::IsCheckOn(int page, int column, int row) const {
  // The text of this cell is the whole Flags word as a number, not an on/off word, so the box
  // state is taken from bit 0 of the record.
  if (MaterialFieldOf(page, column) == kMaterialFieldNoShading) return RowInTable(row) && (table_[row].Flags & 1);
  return library::CRecordGridWnd::IsCheckOn(page, column, row);
}

bool CMaterialGridWnd::IsGreyed(int page, int column, int row) const {
  if (!RowInTable(row)) return false;
  const auto [block, k] = PictureFieldOf(MaterialFieldOf(page, column));
  // On a picture's own page the on/off cell stays ungreyed, since it is the cell that switches the
  // picture on; on the all page it greys with the rest. The result is used for painting, and
  // WriteField accepts values for greyed cells as well.
  if (block < 0 || (page != kMaterialAllPage && k == kPictureCellOn)) return false;
  const PictureRef picture = PictureOf(table_[row], block);
  return *picture.on == 0 || picture.path[0] == '\0';
}

// The row is not checked, so it must be a valid index into a non-null table. `part` matters for
// colours alone: 1 to 3 give one channel as a number, any other value the whole colour cell.
std::string CMaterialGridWnd::FieldText(int field, int row, int part) const {
  MaterialRecord& m = table_[row];
  switch (field) {
    case kMaterialFieldName: return Cp932Field(m.Name, sizeof m.Name);
    case kMaterialFieldDiffuse:
    case kMaterialFieldSpecular: {
      const ColorBlock& c = field == kMaterialFieldDiffuse ? m.Diffuse : m.Specular;
      if (part >= 1 && part <= 3) return platform::FormatC("%d", part == 1 ? c.R : part == 2 ? c.G : c.B);
      return library::ColorCellText(c);
    }
    case kMaterialFieldAmbient: return Two(m.Ambient);
    case kMaterialFieldExponent: return Three(m.SpecularExponent);
    case kMaterialFieldNoShading: return platform::FormatC("%ld", static_cast<long>(m.Flags));
    case kMaterialFieldReflectance: return Two(m.Reflectivity);
    case kMaterialFieldTransmittance: return Two(m.Transparency);
    case kMaterialFieldShadow: return Word(m.CastsShadow ? kWordOn : kWordOff);
    default: break;
  }
  const auto [block, k] = PictureFieldOf(field);
  if (block < 0) return {};
  const PictureRef picture = PictureOf(m, block);
  switch (k) {
    case kPictureCellOn: return Word(*picture.on ? kWordOn : kWordOff);
    case kPictureCellPath: return Cp932Field(picture.path, kPicturePathSize);
    case kPictureCellWidth: return Three(*picture.width);
    case kPictureCellHeight: return Three(*picture.height);
    // What remains are fields 4 to 6, which index kFlagBits as 0 to 2. The bit order is not the
    // column order: left-right is 0x02 and top-bottom 0x01.
    default: return Word((*picture.flags & kFlagBits[k - kPictureCellFlipLeftRight]) ? kWordOn : kWordOff);
  }
}

void CMaterialGridWnd::WriteField(int field, int row, const std::string& text, int part, int choice) {
  MaterialRecord& m = table_[row];
  // For on/off fields, anything except choice 1 or the exact "on" word of the message table means
  // off; a text of "1" without a choice therefore switches the field off.
  const bool on = choice == 1 || text == Word(kWordOn);
  switch (field) {
    case kMaterialFieldName: SetCp932Field(m.Name, sizeof m.Name, text); return;
    case kMaterialFieldDiffuse:
    case kMaterialFieldSpecular: {
      ColorBlock& c = field == kMaterialFieldDiffuse ? m.Diffuse : m.Specular;
      if (part >= 1 && part <= 3) {
        std::uint8_t& channel = part == 1 ? c.R : part == 2 ? c.G : c.B;
        // Clamping before the narrowing cast keeps a large number from wrapping: "300" stores 255,
        // where the bare cast would give 44.
        channel = static_cast<std::uint8_t>(std::clamp(platform::ParseLong(text), 0L, 255L));
      } else {
        library::ReadColorCell(text, &c);
      }
      return;
    }
    // Ambient is held to 0..1 here; the exponent, reflectance, transmittance and picture sizes are
    // stored just as EditNumber returns them.
    case kMaterialFieldAmbient: m.Ambient = std::clamp(EditNumber(text), 0.0, 1.0); return;
    case kMaterialFieldExponent: m.SpecularExponent = EditNumber(text); return;
    case kMaterialFieldNoShading:
      // A check box (an empty text with the state) sets or clears the
      // "no shading" bit alone; a typed or pasted text is the whole word.
      if (text.empty() && (choice == 0 || choice == 1))
        m.Flags = choice ? (m.Flags | 1) : (m.Flags & ~1);
      else
        m.Flags = static_cast<std::int32_t>(
            std::clamp(platform::ParseLong(text), -0x7FFFFFFFL - 1, 0x7FFFFFFFL));
      return;
    case kMaterialFieldReflectance: m.Reflectivity = EditNumber(text); return;
    case kMaterialFieldTransmittance: m.Transparency = EditNumber(text); return;
    case kMaterialFieldShadow: m.CastsShadow = on ? 1 : 0; return;
    default: break;
  }
  const auto [block, k] = PictureFieldOf(field);
  if (block < 0) return;
  const PictureRef picture = PictureOf(m, block);
  switch (k) {
    case kPictureCellOn: *picture.on = on ? 1 : 0; return;
    case kPictureCellPath: SetCp932Field(picture.path, kPicturePathSize, text); return;
    case kPictureCellWidth: *picture.width = EditNumber(text); return;
    case kPictureCellHeight: *picture.height = EditNumber(text); return;
    default: {
      // Changes one mapping bit and keeps the others. Switching left-right on in a word of 0x04
      // gives 0x06, and switching it off again restores 0x04.
      const std::int32_t bit = kFlagBits[k - kPictureCellFlipLeftRight];
      *picture.flags = on ? (*picture.flags | bit) : (*picture.flags & ~bit);
      return;
    }
  }
}

// Clearing follows the field, not the check box: the no-shading field loses its whole Flags word,
// though unticking its box clears bit 0 alone. A mapping flag loses just its own bit, and a colour
// just its three channels.
void CMaterialGridWnd::ClearField(int field, int row) {
  MaterialRecord& m = table_[row];
  switch (field) {
    case kMaterialFieldName: std::memset(m.Name, 0, sizeof m.Name); return;
    case kMaterialFieldDiffuse: m.Diffuse.R = m.Diffuse.G = m.Diffuse.B = 0; return;
    case kMaterialFieldSpecular: m.Specular.R = m.Specular.G = m.Specular.B = 0; return;
    case kMaterialFieldAmbient: m.Ambient = 0; return;
    case kMaterialFieldExponent: m.SpecularExponent = 0; return;
    case kMaterialFieldNoShading: m.Flags = 0; return;
    case kMaterialFieldReflectance: m.Reflectivity = 0; return;
    case kMaterialFieldTransmittance: m.Transparency = 0; return;
    case kMaterialFieldShadow: m.CastsShadow = 0; return;
    default: break;
  }
  const auto [block, k] = PictureFieldOf(field);
  if (block < 0) return;
  const PictureRef picture = PictureOf(m, block);
  switch (k) {
    case kPictureCellOn: *picture.on = 0; return;
    case kPictureCellPath: std::memset(picture.path, 0, kPicturePathSize); return;
    case kPictureCellWidth: *picture.width = 0; return;
    case kPictureCellHeight: *picture.height = 0; return;
    default: *picture.flags &= ~kFlagBits[k - kPictureCellFlipLeftRight]; return;
  }
}

// ---- Whole materials ----

void CMaterialGridWnd::ApplyLibraryText(std::string_view text) {
  if (!current() || !table_) return;
  const std::vector<std::string_view> lines = library::RowTextLines(text);
  if (lines.empty()) return;
  // Only the first line is used, however many the text has, and its cell count must match exactly;
  // otherwise nothing is written and no undo step is opened.
  const std::vector<std::string_view> fields = library::SplitCells(lines.front());
  // A library material is read by its own cells, not by the columns shown.
  if (static_cast<int>(fields.size()) != library::kMaterialTextCells) return;
  const ui::Rect selection = grid::CGridSheet::NormalizeRect(current()->GetSelectionRect());
  // The selection may reach the header row or lie past the last row, so it is cut to
  // 1..row_count(). If nothing remains, top exceeds bottom and the loop writes nothing.
  const int top = std::max(selection.top, 1), bottom = std::min(selection.bottom, row_count());
  BeginStep(0x100);
  for (int row = top; row <= bottom; ++row)
    for (std::size_t i = 0; i < fields.size(); ++i) {
      // Cell i belongs to all-page column i + 1 and is written under its group page. Index 10 is
      // column 11, which becomes page 3, column 2, the texture path. The cells arrive in CP932 and
      // are converted because WriteField expects UTF-8.
      const MaterialGridCell cell = MaterialGroupCellOf(kMaterialAllPage, static_cast<int>(i) + 1);
      Write(cell.page, cell.column, row, platform::Cp932ToUtf8(fields[i]));
    }
  EndStep();
}

// Opens no undo step of its own, so a caller that wants the row to be undone as a unit must have
// one open. Numbers go out through Exact because the display texts of Two and Three would round
// them: 0.1 leaves as 0.10000000000000001, enough digits to identify the double.
void CMaterialGridWnd::SetRowFromRecord(int row, const MaterialRecord& m) {
  if (!RowInTable(row)) return;
  auto on = [](std::int32_t value) { return value ? 1 : 0; };
  Write(1, 1, row, Cp932Field(m.Name, sizeof m.Name));
  Write(1, 2, row, platform::FormatC("%d", m.Diffuse.R), 1);
  Write(1, 2, row, platform::FormatC("%d", m.Diffuse.G), 2);
  Write(1, 2, row, platform::FormatC("%d", m.Diffuse.B), 3);
  Write(1, 3, row, Exact(m.Ambient));
  Write(1, 4, row, platform::FormatC("%d", m.Specular.R), 1);
  Write(1, 4, row, platform::FormatC("%d", m.Specular.G), 2);
  Write(1, 4, row, platform::FormatC("%d", m.Specular.B), 3);
  Write(1, 5, row, Exact(m.SpecularExponent));
  // An empty text with a choice of 0 or 1 takes the check box path in WriteField. A row whose
  // Flags is 6 and a record whose bit 0 is set end up as 7; the record's other flag bits are not
  // carried over.
  Write(1, 6, row, std::string(), 0, m.Flags & 1);
  Write(2, 1, row, Exact(m.Reflectivity));
  Write(2, 2, row, Exact(m.Transparency));
  Write(2, 3, row, std::string(), 0, on(m.CastsShadow));
  // PictureOf hands out writable pointers and so needs a non-const record; the copy supplies one
  // without touching the caller's.
  MaterialRecord copy = m;
  for (int block = 0; block < 3; ++block) {
    const PictureRef picture = PictureOf(copy, block);
    const int page = 3 + block;
    Write(page, 1, row, std::string(), 0, on(*picture.on));
    Write(page, 2, row, Cp932Field(picture.path, kPicturePathSize));
    Write(page, 3, row, Exact(*picture.width));
    Write(page, 4, row, Exact(*picture.height));
    for (int k = 0; k < 3; ++k) Write(page, 5 + k, row, std::string(), 0, (*picture.flags & kFlagBits[k]) ? 1 : 0);
  }
}

// `materials` must hold kMaterialTableSlots records and be a separate array, since it is compared
// with the table slot by slot. A slot that is not a grid row is turned away by the row check in
// SetRowFromRecord.
void CMaterialGridWnd::ImportRecords(const MaterialRecord* materials) {
  ImportDiffering(
      kMaterialTableSlots, [&](int slot) { return MaterialsDiffer(materials[slot], table_[slot]); },
      [&](int slot) { SetRowFromRecord(slot, materials[slot]); });
}

void CMaterialGridWnd::DeriveFromMaterialColor() {
  const grid::GridCell at = GetCurrentCell();
  if (!current() || !RowInTable(at.row)) return;
  const MaterialRecord& m = table_[at.row];
  CMaterialColorDlg dialog;
  dialog.diffuse = {m.Diffuse.R, m.Diffuse.G, m.Diffuse.B};
  dialog.specular = {m.Specular.R, m.Specular.G, m.Specular.B};
  // Any result but 1 leaves the row untouched and opens no undo step.
  if (ui::RunModalDialog(dialog) != 1) return;
  BeginStep(0x10);
  const int channels[2][3] = {{dialog.diffuse.red, dialog.diffuse.green, dialog.diffuse.blue},
                              {dialog.specular.red, dialog.specular.green, dialog.specular.blue}};
  // Columns 2 and 4 of page 1 are diffuse and specular. The dialog's products are not clamped, so
  // the limit to 0..255 comes from WriteField: a specular red of 310 is stored as 255.
  for (int colour = 0; colour < 2; ++colour)
    for (int part = 1; part <= 3; ++part)
      Write(1, colour == 0 ? 2 : 4, at.row, platform::FormatC("%d", channels[colour][part - 1]), part);
  EndStep();
}

// ---- The wizard ----

void CMaterialGridWnd::ResumeWizard() {
  // A non-zero restartCode marks a wizard that was left for a measure. RunWizard clears it on
  // entry, so a further focus change does not reopen the wizard.
  if (wizard_ && wizard_->restartCode != 0) RunWizard();
}

void CMaterialGridWnd::RunWizard() {
  if (!current() || !wizard_ || !services.run_wizard) return;
  MaterialWizardData& w = *wizard_;
  const int row = GetCurrentCell().row;
  // Read before the code is cleared below, as the seeding, the preview mode and the start page all
  // depend on it. A restart skips the seeding, which would overwrite the values kept over the
  // measure, and with it the need for a valid current row.
  const bool restart = w.restartCode != 0;
  if (!restart) {
    if (!RowInTable(row)) return;
    const MaterialRecord& m = table_[row];
    w.name = Cp932Field(m.Name, sizeof m.Name);
    w.diffuseColor = m.Diffuse;
    w.ambient = m.Ambient;
    // The gloss is not derived from the row's specular colour; every fresh run starts from full
    // gloss.
    w.gloss = 1.0;
    w.reflectance = m.Reflectivity;
    w.transmittance = m.Transparency;
    w.texturePath = Cp932Field(m.Texture.Path, sizeof m.Texture.Path);
    w.textureWidth = m.Texture.TileWidth;
    w.textureHeight = m.Texture.TileHeight;
    w.textureFlags = m.Texture.MapFlags;
  }
  preview::ImagePreview preview;
  MaterialRecord& shown = preview.material;
  shown.Diffuse = w.diffuseColor;
  shown.Ambient = w.ambient;
  // The specular colour is a grey made from the gloss, truncated: 1.0 gives 255, and 0.5 gives
  // 127.5 and so 127. ApplyWizardToRows uses the same product, and the fixed exponent of 200
  // appears in both places, so preview and written rows stay alike only if both are changed
  // together.
  const std::uint8_t specular = static_cast<std::uint8_t>(static_cast<int>(w.gloss * 255) & 0xFF);
  shown.Specular.R = shown.Specular.G = shown.Specular.B = specular;
  shown.SpecularExponent = 200.0;
  shown.Transparency = w.transmittance;
  shown.Reflectivity = w.reflectance;
  shown.Texture.On = w.texturePath.empty() ? 0 : 1;
  SetCp932Field(shown.Texture.Path, sizeof shown.Texture.Path, w.texturePath);
  shown.Texture.TileWidth = w.textureWidth;
  shown.Texture.TileHeight = w.textureHeight;
  shown.Texture.MapFlags = w.textureFlags;
  preview.mode = restart ? preview::kPreviewTexture : preview::kPreviewBall;
  // Cleared before the wizard runs, so that a non-zero code afterwards can only mean a new request
  // for a measure.
  w.restartCode = 0;

  MaterialWizard wizard(&w, &preview, restart ? MaterialWizard::kTexturePage : MaterialWizard::kNamePage);
  wizard.choose_color = services.choose_color;
  wizard.choose_picture = services.choose_picture;
  // The wizard, the preview and the data are used by reference and the first two are locals, so
  // the runner has to block until the wizard has ended and must keep neither.
  services.run_wizard(wizard, preview);
  if (wizard.result() == MaterialWizard::kFinished) {
    ForSelectedRowsInOneStep([this](int first, int last) { ApplyWizardToRows(first, last); });
  } else if (w.restartCode != 0) {
    // The values stay with the editor over the measure.
    if (owner_) owner_->CloseForPick();
    // Leaves before the reset below, which would wipe both the values and the restart code that
    // ResumeWizard looks for.
    return;
  }
  // After a finish or a cancel the wizard's data returns to its defaults, except for the diffuse
  // colour, which is carried across the reset. On a finish this has to follow ApplyWizardToRows,
  // which reads the same data.
  const ColorBlock colour = w.diffuseColor;
  w = MaterialWizardData{};
  w.diffuseColor = colour;
}

void CMaterialGridWnd::ApplyWizardToRows(int first, int last) {
  if (!wizard_) return;
  const MaterialWizardData& w = *wizard_;
  const int specular = static_cast<int>(w.gloss * 255);
  // The range is cut to existing rows, so a first of 0 starts at row 1 and an empty range writes
  // nothing. The undo step is the caller's.
  for (int row = std::max(first, 1); row <= std::min(last, row_count()); ++row) {
    Write(1, 1, row, w.name);
    const int diffuse[3] = {w.diffuseColor.R, w.diffuseColor.G, w.diffuseColor.B};
    for (int part = 1; part <= 3; ++part) {
      Write(1, 2, row, platform::FormatC("%d", diffuse[part - 1]), part);
      Write(1, 4, row, platform::FormatC("%d", specular), part);
    }
    Write(1, 3, row, Exact(w.ambient));
    Write(1, 5, row, "200");
    // A wizard's material is shaded.
    Write(1, 6, row, std::string(), 0, 0);
    Write(2, 1, row, Exact(w.reflectance));
    Write(2, 2, row, Exact(w.transmittance));
    // The picture is switched on exactly when there is a path, the same rule the preview uses.
    Write(3, 1, row, std::string(), 0, w.texturePath.empty() ? 0 : 1);
    Write(3, 2, row, w.texturePath);
    Write(3, 3, row, Exact(w.textureWidth));
    Write(3, 4, row, Exact(w.textureHeight));
    for (int k = 0; k < 3; ++k) Write(3, 5 + k, row, std::string(), 0, (w.textureFlags & kFlagBits[k]) ? 1 : 0);
  }
}

// ---- Buttons ----

ui::Rect CMaterialGridWnd::ButtonRect(int page, int column, const ui::Rect& cell) const {
  // The button is its text plus 8, but no wider than the cell. With a text width of 40 in a cell
  // from 0 to 200, a path button spans 152 to 200, leaving the start of the path readable, and the
  // others span 0 to 48.
  const int width = std::min(button_text_width() + 8, cell.right - cell.left);
  const auto [block, k] = PictureFieldOf(MaterialFieldOf(page, column));
  if (block >= 0 && k == kPictureCellPath) return {cell.right - width, cell.top + 2, cell.right, cell.bottom - 2};
  return {cell.left, cell.top + 2, cell.left + width, cell.bottom - 2};
}

void CMaterialGridWnd::PressCellButton(int page, int column, int row) {
  // After this test the field is a colour or a picture's path, width or height, so the code below
  // can use k without testing the block.
  if (!RowInTable(row) || !HasButton(page, column)) return;
  // Writes go to the group page cell, so a button pressed on the all page changes the cell its own
  // page shows.
  const MaterialGridCell cell = MaterialGroupCellOf(page, column);
  const int field = MaterialFieldOf(page, column);
  MaterialRecord& m = table_[row];
  if (IsColorCell(page, column)) {
    PressColorButton(cell, row, field == kMaterialFieldDiffuse ? m.Diffuse : m.Specular, services.choose_color);
    return;
  }
  const auto [block, k] = PictureFieldOf(field);
  if (k == kPictureCellPath) {
    if (!services.choose_picture) return;
    platform::Profile& profile = platform::AppProfile();
    // The remembered folder is stored with its trailing slash, so the message text can be appended
    // directly. With no folder remembered yet, the dialog starts from that text alone.
    const std::string initial = profile.GetString(section(), "Path") + std::string(platform::MessageText(kPictureFiles));
    const std::optional<std::filesystem::path> chosen = services.choose_picture(initial);
    if (!chosen) return;
    BeginStep(0x10);
    Write(cell.page, cell.column, row, chosen->string());
    EndStep();
    std::string folder = chosen->parent_path().string();
    // The root folder already ends in a slash and is not given a second one: "/pics/a.bmp" stores
    // "/pics/" and "/a.bmp" stores "/". An empty parent stays empty, so it does not turn into the
    // root.
    if (!folder.empty() && folder.back() != '/') folder += '/';
    profile.WriteString(section(), "Path", folder);
    return;
  }
  // Reached for the width and height buttons, whose values come from a pick outside the grid;
  // without an owner the press does nothing.
  if (owner_) owner_->CloseForPick();
}

// ---- Commands and drawing ----

bool CMaterialGridWnd::OnCommand(int id) {
  switch (id) {
    case 33201: {  // "インポート(&I)"
      // Reports the command as handled even without a table; the copy below needs a valid range.
      if (!table_) return true;
      // The import dialog works on a copy, so cancelling leaves the table alone, and ImportRecords
      // can still compare old with new to find the rows that changed.
      std::vector<MaterialRecord> copy(table_, table_ + kMaterialTableSlots);
      if (library::RunMaterialImport(copy.data())) ImportRecords(copy.data());
      return true;
    }
    case grid::kCmdFactorsFromColour: DeriveFromMaterialColor(); return true;
    case grid::kCmdWizard: RunWizard(); return true;
    default: return library::CRecordGridWnd::OnCommand(id);
  }
}

std::vector<grid::GridMenuItem> CMaterialGridWnd::PageMenuItems() const {
  const int ids[5] = {grid::kCmdPage1, grid::kCmdPage2, grid::kCmdPage3, grid::kCmdPage4, grid::kCmdPage5};
  const int names[5] = {48400, 48401, 48402, 48403, 48405};
  std::vector<grid::GridMenuItem> items;
  // The names are not consecutive message numbers, hence the two parallel arrays. Each label gets
  // its page number as access key, such as "(&1)"; the all page has no entry in this list.
  for (int i = 0; i < 5; ++i)
    items.push_back({ids[i], true, false, Word(names[i]) + platform::FormatC("(&%d)", i + 1)});
  return items;
}

void CMaterialGridWnd::UpdatePopupMenu(std::vector<grid::GridMenuItem>* menu) {
  // The paged grid removes the colour-coefficients item; it comes back for
  // colour cells.
  library::CRecordGridWnd::UpdatePopupMenu(menu);
  const grid::GridCell at = GetCurrentCell();
  // The current column is judged on the page being shown, so the item appears for the colour
  // columns of page 1 and of the all page alike.
  if (IsColorCell(current_page(), at.column)) {
    std::vector<grid::GridMenuItem> full = grid::GridContextMenu();
    for (const grid::GridMenuItem& item : full)
      if (item.id == grid::kCmdFactorsFromColour) menu->push_back(item);
  }
}

bool CMaterialGridWnd::DrawCell(ui::Canvas& canvas, int column, int row, const ui::Rect& inner) {
  if (!current() || !RowInTable(row)) return false;
  const int page = current_page();
  const int field = MaterialFieldOf(page, column);
  if (field < 0) return false;
  // The grey goes down first because the check box or text is drawn on top of it; filling later
  // would cover the content.
  if (IsGreyed(page, column, row)) canvas.Fill(inner, kDisabledColor);
  const MaterialRecord& m = table_[row];
  if (IsColorCell(page, column)) {
    DrawColorCell(canvas, inner, field == kMaterialFieldDiffuse ? m.Diffuse : m.Specular);
    return true;
  }
  if (IsCheckCell(page, column)) {
    DrawCheckBox(canvas, inner, IsCheckOn(page, column, row));
    return true;
  }
  const auto [block, k] = PictureFieldOf(field);
  const bool left = field == kMaterialFieldName || (block >= 0 && k == kPictureCellPath);
  DrawCellText(canvas, GetPageCellText(page, 1, column, row, 0, 0, nullptr), inner, inner, left ? 2 : (2 | 0x20));
  return true;
}

}  // namespace render::materials
