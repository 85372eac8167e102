/*
 * Presents an array of light records as grid cells and edits them in place. A page and column are
 * reduced to a cell of group pages 1 to 3 and from there to one field number, which picks the
 * cell's text, write, clear and drawing. Library texts, imported records, dialogs and the wizard
 * put their values in through the base class's Write, while WriteCell and WriteField keep the
 * ranges. Create has to run before the pages can be used, as it sets up the columns and decides
 * whether the specular one is visible.
 */
#include "render/lights/light_grid.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "geometry/format_double.h"
#include "grid/window/grid_undo.h"
#include "platform/clipboard.h"
#include "platform/cp932.h"
#include "platform/messages.h"
#include "platform/numbers.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"
#include "render/library/import_dialog.h"
#include "render/library/record_text.h"
#include "render/lights/attenuation_dialog.h"
#include "render/lights/spot_light_dialog.h"
#include "render/preview/edit_number.h"
#include "ui/modal_dialog.h"

namespace render::lights {
namespace {

using preview::EditNumber;

// Tabs are numbered by page and captions by field, so caption 48310 + 4 belongs to
// kLightFieldKind. A new order in LightGridField needs the same order in the message texts.
enum Message : int {
  kTabFirst = 48300,
  kCaptionFirst = 48310,
  kWordOn = 48340,
  kWordOff = 48341,
  kWordUnused = 48342,
  kWordParallel = 48343,
  kWordPoint = 48344,
  kWordSpot = 48345,
  kKindChoices = 48346,
};

// Indexed by the page number itself, hence the 0 in front. The constructor hands the base class
// the same counts as 8, 6, 5 and 19, so both places have to change together.
constexpr int kColumns[kLightGridPages + 1] = {0, 8, 6, 5, kLightAllColumns};
// The first all-page column of pages 1 to 3.
constexpr int kFirstAllColumn[4] = {0, 1, 9, 15};

constexpr ui::Rgb kInapplicableColor = ui::MakeRgb(181, 181, 181);

// Indexed by field, so a column starts out as wide on its own page as on the all page.
constexpr int kDefaultWidths[kLightAllColumns] = {130, 40, 40, 60, 80, 130, 130, 80, 90, 90,
                                                  90,  90, 90, 90, 90, 90,  90,  90, 90};
// The part number of a write of both cone angles at once ("a<TAB>b").
constexpr int kConePairPart = 9;

// The cells of a library light text in their order: every column of pages 1
// to 3 but "有効" and "鏡面反射光".
constexpr std::array<int, library::kLightTextCells> kLibraryFields = {
    kLightFieldName, kLightFieldShadow, kLightFieldShadowFactor, kLightFieldKind,
    kLightFieldDiffuse, kLightFieldIntensity, kLightFieldX0, kLightFieldY0, kLightFieldZ0,
    kLightFieldX1, kLightFieldY1, kLightFieldZ1, kLightFieldConeA, kLightFieldConeB,
    kLightFieldKc, kLightFieldKl, kLightFieldKq};

std::string Word(int id) { return std::string(platform::MessageText(id)); }

std::string Lf(double value) { return platform::FormatC("%lf", value); }
std::string Trimmed(double value) { return geometry::FormatDoubleString(value, -3); }
// Every digit of a value a whole record brings.
std::string Exact(double value) { return platform::FormatC("%.17g", value); }

// Held to 0 to 255 before it is narrowed to a byte: 300 becomes 255, where a bare cast would wrap
// it to 44.
int ClampChannel(std::string_view text) {
  return static_cast<int>(std::clamp(platform::ParseLong(text), 0L, 255L));
}

// The address of the double behind a numeric field, so that reading, writing and clearing share
// one lookup. Null for the name, the switches, the kind and the colours, which the callers' own
// cases deal with first.
double* NumberField(LightRecord& light, int field) {
  switch (field) {
    case kLightFieldShadowFactor: return &light.ShadowCoefficient;
    case kLightFieldIntensity: return &light.Intensity;
    case kLightFieldX0: return &light.X0;
    case kLightFieldY0: return &light.Y0;
    case kLightFieldZ0: return &light.Z0;
    case kLightFieldX1: return &light.X1;
    case kLightFieldY1: return &light.Y1;
    case kLightFieldZ1: return &light.Z1;
    case kLightFieldConeA: return &light.ConeA;
    case kLightFieldConeB: return &light.ConeB;
    case kLightFieldKc: return &light.Kc;
    case kLightFieldKl: return &light.Kl;
    case kLightFieldKq: return &light.Kq;
    default: return nullptr;
  }
}

}  // namespace

// Rules about pages are written once, for pages 1 to 3, and hold on the all page through this
// mapping. All-page column 10 becomes page 2, column 2, and column 17 becomes page 3, column 3.
library::CRecordGridWnd::GroupCell LightGroupCellOf(int page, int column) {
  if (page >= 1 && page <= 3) {
    if (column < 1 || column > kColumns[page]) return {};
    return {page, column};
  }
  if (page != kLightAllPage || column < 1 || column > kLightAllColumns) return {};
  if (column <= 8) return {1, column};
  if (column <= 14) return {2, column - 8};
  return {3, column - 14};
}

int LightFieldOf(int page, int column) {
  const library::CRecordGridWnd::GroupCell cell = LightGroupCellOf(page, column);
  if (cell.page == 0) return -1;
  // Both numbers count from 1 and fields from 0, so 2 comes off: page 3, column 3 gives 15 + 3 - 2
  // = 16, kLightFieldKc.
  return kFirstAllColumn[cell.page] + cell.column - 2;
}

// Keeps the pointer without copying the lights, so the table has to outlive the grid.
CLightGridWnd::CLightGridWnd(LightRecord* table, library::RecordGridOwner* owner, int mode, int row_count,
                             std::string section)
    : library::CRecordGridWnd(owner, row_count, std::move(section), {8, 6, 5, kLightAllColumns}, 3),
      table_(table),
      mode_(mode) {}

void CLightGridWnd::Create(const std::filesystem::path& program_folder) {
  // Read first, because the hiding of column 7 below depends on it, as does the cell count
  // RowTextCells reports.
  show_specular_ = platform::AppProfile().GetInt(section(), "EnableSpecular", 0) != 0;
  std::vector<std::string> tabs;
  std::vector<std::vector<std::string>> captions(kLightGridPages);
  std::vector<std::vector<int>> widths(kLightGridPages);
  for (int page = 1; page <= kLightGridPages; ++page) {
    tabs.push_back(Word(kTabFirst + page - 1));
    for (int c = 1; c <= kColumns[page]; ++c) {
      const int field = LightFieldOf(page, c);
      captions[page - 1].push_back(Word(kCaptionFirst + field));
      widths[page - 1].push_back(kDefaultWidths[field]);
    }
  }
  SetUpPages(tabs, captions, widths, program_folder);
  // ShowColumn takes no page and works on the selected one, so each page is selected before its
  // columns are hidden. Columns 2 and 7 are the enabled switch and the specular colour on both
  // pages.
  for (int page : {1, kLightAllPage}) {
    SelectSheet(page, 1);
    ShowColumn(2, false);
    if (!show_specular_) ShowColumn(7, false);
  }
  SelectSheet(kLightAllPage, 1);
  // The six position fields, X0 to Z1, in the all page's numbering.
  for (int c = 9; c <= 14; ++c) ShowColumn(c, false);
  SelectSheet(1, 1);
  ReadSettings();
  ShowSheetTab(2, 1, false);
}

bool CLightGridWnd::IsCheckCell(int page, int column) const {
  const int field = LightFieldOf(page, column);
  return field == kLightFieldEnabled || field == kLightFieldShadow;
}

bool CLightGridWnd::IsColorCell(int page, int column) const {
  const int field = LightFieldOf(page, column);
  return field == kLightFieldDiffuse || field == kLightFieldSpecular;
}

// Colour cells and the whole of page 3 have a button. Position cells have one only when bit 0 of
// the mode is set, as it is in the default 0x11.
bool CLightGridWnd::HasButton(int page, int column) const {
  const GroupCell cell = LightGroupCellOf(page, column);
  if (cell.page == 0) return false;
  return IsColorCell(page, column) || cell.page == 3 || (cell.page == 2 && (mode_ & 1));
}

// Goes by the light's kind: 0 greys every column, 1 the whole of page 3, and 2 the cone angles and
// the second point X1 to Z1. WriteField does not ask this method, so a grey cell's value can still
// be stored.
bool CLightGridWnd::IsInapplicable(int page, int column, int row) const {
  if (!RowInTable(row)) return false;
  const GroupCell cell = LightGroupCellOf(page, column);
  if (cell.page == 0) return false;
  const LightRecord& light = table_[row];
  if (light.Kind == 0) return true;
  if (light.Kind & 1) return cell.page == 3;
  if (light.Kind & 2) return (cell.page == 3 && cell.column <= 2) || (cell.page == 2 && cell.column >= 4);
  return cell.page == 1 && cell.column == 4 && light.CastsShadow == 0;
}

// ---- Texts ----

std::string CLightGridWnd::FieldText(int field, int row, int part) const {
  const LightRecord& light = table_[row];
  switch (field) {
    case kLightFieldName:
      // The length is bounded by the array, so a name that fills it without a terminating null is
      // not read past its end.
      return platform::Cp932ToUtf8(std::string_view(light.Name, strnlen(light.Name, sizeof light.Name)));
    case kLightFieldEnabled: return Word(light.Enabled ? kWordOn : kWordOff);
    case kLightFieldShadow: return Word(light.CastsShadow ? kWordOn : kWordOff);
    case kLightFieldKind:
      switch (light.Kind) {
        case 1: return Word(kWordParallel);
        case 2: return Word(kWordPoint);
        case 4: return Word(kWordSpot);
        default: return Word(kWordUnused);
      }
    case kLightFieldDiffuse:
    case kLightFieldSpecular: {
      const ColorBlock& c = field == kLightFieldDiffuse ? light.Diffuse : light.Specular;
      // Parts 1 to 3 give one channel as a number; any other part gives the whole colour as one
      // text.
      if (part >= 1 && part <= 3) return platform::FormatC("%d", part == 1 ? c.R : part == 2 ? c.G : c.B);
      return library::ColorCellText(c);
    }
    case kLightFieldConeA: return Trimmed(light.ConeA);
    case kLightFieldConeB: return Trimmed(light.ConeB);
    // Eight decimals keep small coefficients visible: 0.00000012 would read 0.000000 with the
    // plain "%lf" of the other numbers.
    case kLightFieldKc: return platform::FormatC("%.8lf", light.Kc);
    case kLightFieldKl: return platform::FormatC("%.8lf", light.Kl);
    case kLightFieldKq: return platform::FormatC("%.8lf", light.Kq);
    default: {
      // The cast only makes the shared lookup usable here; the value is read and not changed.
      double* value = NumberField(const_cast<LightRecord&>(light), field);
      return value ? Lf(*value) : std::string();
    }
  }
}

std::string CLightGridWnd::GetPageCellText(int page, int sheet, int column, int row, int part, int sub_part,
                                           std::string* choices) {
  // Only the list of choices is made here, and only when the caller asks for one. The text of the
  // kind cell comes from the base class like that of the other cells.
  if (choices && LightFieldOf(page, column) == kLightFieldKind) {
    choices->clear();
    for (std::string_view choice : library::SplitCells(platform::MessageText(kKindChoices), '\n')) {
      if (!choices->empty()) *choices += '\n';
      *choices += choice;
    }
  }
  return library::CRecordGridWnd::GetPageCellText(page, sheet, column, row, part, sub_part, choices);
}

int CLightGridWnd::WritePart(int page, int column, int part) const {
  const int field = LightFieldOf(page, column);
  // Passes the pair part through unchanged for the two cone columns, so that CellText and
  // WriteCell can recognize it. Other columns and parts go by the base class's rule.
  if (part == kConePairPart && (field == kLightFieldConeA || field == kLightFieldConeB)) return kConePairPart;
  return library::CRecordGridWnd::WritePart(page, column, part);
}

std::string CLightGridWnd::CellText(int page, int column, int row, int part) const {
  const LightRecord& light = table_[row];
  // The same tab-separated form WriteCell takes apart, so a pair that was read can be written back
  // whole. Seventeen significant digits are enough to tell any double from its neighbours.
  if (part == kConePairPart) return Exact(light.ConeA) + '\t' + Exact(light.ConeB);
  return FieldText(LightFieldOf(page, column), row, part);
}

void CLightGridWnd::WriteCell(int page, int column, int row, const std::string& text, int part, int choice) {
  // The two angles are held to 0 to 180 and then to each other, not to the row's old ones: 50 and
  // 40 are stored as 40 and 40. A missing second angle counts as 0, which brings both to 0.
  if (part == kConePairPart) {
    const std::vector<std::string_view> angles = library::SplitCells(text, '\t');
    const double a = std::clamp(EditNumber(angles[0]), 0.0, 180.0);
    const double b = std::clamp(angles.size() > 1 ? EditNumber(angles[1]) : 0.0, 0.0, 180.0);
    table_[row].ConeB = b;
    table_[row].ConeA = std::min(a, b);
    return;
  }
  WriteField(LightFieldOf(page, column), row, text, part, choice);
}

void CLightGridWnd::ClearCell(int page, int column, int row) { ClearField(LightFieldOf(page, column), row); }

// Stores a text or a choice number in one field and enforces the field's range. The choice matters
// to the switches and the kind only; the other fields read the text, so an empty text with a
// choice does not work for them.
void CLightGridWnd::WriteField(int field, int row, const std::string& text, int part, int choice) {
  LightRecord& light = table_[row];
  switch (field) {
    case kLightFieldName: {
      const std::string cp932 = platform::Utf8ToCp932(text);
      // One byte is kept back for the terminating null. Clearing the whole array before the copy
      // supplies it and leaves nothing of a longer old name.
      const std::string_view cut = platform::TruncateCp932(cp932, sizeof light.Name - 1);
      std::memset(light.Name, 0, sizeof light.Name);
      std::memcpy(light.Name, cut.data(), cut.size());
      return;
    }
    case kLightFieldEnabled:
    case kLightFieldShadow: {
      // Anything but choice 1 or the exact word for on switches off, an empty text included.
      const int on = (choice == 1 || text == Word(kWordOn)) ? 1 : 0;
      (field == kLightFieldEnabled ? light.Enabled : light.CastsShadow) = on;
      return;
    }
    case kLightFieldKind:
      // Choices 1, 2 and 3 stand for the kinds 1, 2 and 4. A text that matches no word, with no
      // choice given, makes the light unused.
      if (choice == 3 || text == Word(kWordSpot)) light.Kind = 4;
      else if (choice == 2 || text == Word(kWordPoint)) light.Kind = 2;
      else if (choice == 1 || text == Word(kWordParallel)) light.Kind = 1;
      else light.Kind = 0;
      return;
    case kLightFieldDiffuse:
    case kLightFieldSpecular: {
      ColorBlock& c = field == kLightFieldDiffuse ? light.Diffuse : light.Specular;
      if (part >= 1 && part <= 3) {
        std::uint8_t& channel = part == 1 ? c.R : part == 2 ? c.G : c.B;
        channel = static_cast<std::uint8_t>(ClampChannel(text));
      } else {
        library::ReadColorCell(text, &c);
      }
      // The light's specular colour follows its diffuse colour.
      if (field == kLightFieldDiffuse) {
        // SetRowFromRecord relies on this and writes the diffuse column only. A specular colour of
        // its own has to be written after the diffuse one, or it is overwritten here.
        light.Specular.R = c.R;
        light.Specular.G = c.G;
        light.Specular.B = c.B;
      }
      return;
    }
    case kLightFieldConeA:
      // ConeA is held at or below ConeB: with ConeB at 60, an entered 75 is stored as 60. The next
      // case holds the other side, so with ConeA at 45 an entered 20 for ConeB becomes 45.
      light.ConeA = std::min(std::clamp(EditNumber(text), 0.0, 180.0), light.ConeB);
      return;
    case kLightFieldConeB:
      light.ConeB = std::max(std::clamp(EditNumber(text), 0.0, 180.0), light.ConeA);
      return;
    default:
      if (double* value = NumberField(light, field)) *value = EditNumber(text);
      return;
  }
}

// Sets a field to its empty value without going through text. Intensity goes back to 1 while the
// other numbers become 0, and clearing the diffuse colour clears the specular one too, in line
// with WriteField.
void CLightGridWnd::ClearField(int field, int row) {
  LightRecord& light = table_[row];
  switch (field) {
    case kLightFieldName: std::memset(light.Name, 0, sizeof light.Name); return;
    case kLightFieldEnabled: light.Enabled = 0; return;
    case kLightFieldShadow: light.CastsShadow = 0; return;
    case kLightFieldKind: light.Kind = 0; return;
    case kLightFieldDiffuse:
      light.Diffuse.R = light.Diffuse.G = light.Diffuse.B = 0;
      light.Specular.R = light.Specular.G = light.Specular.B = 0;
      return;
    case kLightFieldSpecular: light.Specular.R = light.Specular.G = light.Specular.B = 0; return;
    case kLightFieldIntensity: light.Intensity = 1.0; return;
    default:
      if (double* value = NumberField(light, field)) *value = 0;
      return;
  }
}

// ---- Pages ----

void CLightGridWnd::ToggleSplitAll() {
  // The base call comes first, so split_mode() below tells the new state and not the one being
  // left.
  grid::CPagedGridWnd::ToggleSplitAll();
  // The position page is reached through the all page only.
  if (split_mode()) ShowSheetTab(2, 1, false);
}

bool CLightGridWnd::OnCommand(int id) {
  const int page = current_page();
  switch (id) {
    case grid::kCmdNextPage:
      // Steps between pages 1 and 3 and passes over the position page. From the all page, next
      // leads to page 1 and previous, below, to page 3.
      if (current()) SelectSheet(page == 1 ? 3 : 1, 1);
      return true;
    case grid::kCmdPreviousPage:
      if (current()) SelectSheet(page == 3 ? 1 : 3, 1);
      return true;
    case grid::kCmdPage2:
      // Reported as handled without doing anything, so the base class does not get to open the
      // position page; IsCommandEnabled disables the same command.
      return true;
    case grid::kCmdWizard:
      RunWizard();
      return true;
    case 33201: {  // "インポート(&I)"
      if (!table_) return true;
      // The dialog fills a copy of all slots, so the table stays as it is until ImportRecords
      // writes the differences cell by cell. When the dialog answers false the copy is simply
      // dropped.
      std::vector<LightRecord> copy(table_, table_ + kLightTableSlots);
      if (library::RunLightImport(copy.data())) ImportRecords(copy.data());
      return true;
    }
    default:
      return library::CRecordGridWnd::OnCommand(id);
  }
}

std::vector<grid::GridMenuItem> CLightGridWnd::PageMenuItems() const {
  // The position page is reached through the all page only.
  return {{grid::kCmdPage1, true, false, Word(kTabFirst) + "(&1)"},
          {grid::kCmdPage3, true, false, Word(kTabFirst + 2) + "(&3)"}};
}

bool CLightGridWnd::IsCommandEnabled(int id) {
  if (id == grid::kCmdPage2) return false;
  return library::CRecordGridWnd::IsCommandEnabled(id);
}

void CLightGridWnd::UpdatePopupMenu(std::vector<grid::GridMenuItem>* menu) {
  // The base class fills the menu first, since the entry can only be taken out once it is there.
  library::CRecordGridWnd::UpdatePopupMenu(menu);
  grid::RemoveMenuItem(menu, grid::kCmdFactorsFromColour);
}

// ---- Rows ----

void CLightGridWnd::ApplyLibraryText(std::string_view text) {
  // Every check that can reject the text stands before BeginStep, so a text that does not fit
  // changes nothing and opens no step.
  if (!current() || text.empty()) return;
  const std::vector<std::string_view> lines = library::RowTextLines(text);
  if (lines.empty()) return;
  const std::vector<std::string_view> fields = library::SplitCells(lines.front(), '\t');
  // A library light is read by its own cells, not by the columns shown.
  if (static_cast<int>(fields.size()) != library::kLightTextCells) return;
  const ui::Rect selection = grid::CGridSheet::NormalizeRect(current()->GetSelectionRect());
  // Cut to the rows that hold lights, as a selection may reach beyond them.
  const int top = std::max(selection.top, 1), bottom = std::min(selection.bottom, row_count());
  BeginStep(0x100);
  for (int row = top; row <= bottom; ++row) {
    for (std::size_t i = 0; i < fields.size(); ++i) {
      const int field = kLibraryFields[i];
      if (field == kLightFieldConeA || field == kLightFieldConeB) continue;
      // The field plus 1 is its all-page column, which is then turned into the group cell Write is
      // given.
      const GroupCell cell = LightGroupCellOf(kLightAllPage, field + 1);
      Write(cell.page, cell.column, row, platform::Cp932ToUtf8(fields[i]));
    }
    // The angles skipped in the loop. 12 and 13 are the places of ConeA and ConeB in
    // kLibraryFields, so a change of that order has to be followed here.
    WriteConePair(row, EditNumber(fields[12]), EditNumber(fields[13]));
  }
  EndStep();
  InvalidateAll();
}

// With a row at 30 and 40, writing 50 and 60 one after the other would hold ConeA to 40 and end at
// 40 and 60.
void CLightGridWnd::WriteConePair(int row, double a, double b) {
  // One write of both cells: written one by one, each would be held to the
  // other's old value, and so would their undo.
  Write(3, 1, row, Exact(a) + '\t' + Exact(b), kConePairPart);
}

// Opens no undo step of its own, so a caller that wants the whole light undone at once has to open
// one around the call. A row outside the table is passed over.
void CLightGridWnd::SetRowFromRecord(int row, const LightRecord& light) {
  if (!RowInTable(row)) return;
  Write(1, 1, row, platform::Cp932ToUtf8(std::string_view(light.Name, strnlen(light.Name, sizeof light.Name))));
  // Switches and the kind go in as choice numbers with an empty text, which keeps them independent
  // of the wording of the message texts.
  Write(1, 2, row, std::string(), 0, light.Enabled ? 1 : 0);
  Write(1, 3, row, std::string(), 0, light.CastsShadow ? 1 : 0);
  Write(1, 4, row, Exact(light.ShadowCoefficient));
  // The reverse of the mapping in WriteField: kinds 1, 2 and 4 become choices 1, 2 and 3, and any
  // other value becomes 0, unused.
  const int kind_choice = light.Kind == 4 ? 3 : light.Kind == 2 ? 2 : light.Kind == 1 ? 1 : 0;
  Write(1, 5, row, std::string(), 0, kind_choice);
  Write(1, 6, row, platform::FormatC("%d", light.Diffuse.R), 1);
  Write(1, 6, row, platform::FormatC("%d", light.Diffuse.G), 2);
  Write(1, 6, row, platform::FormatC("%d", light.Diffuse.B), 3);
  Write(1, 8, row, Exact(light.Intensity));
  WriteConePair(row, light.ConeA, light.ConeB);
  Write(3, 3, row, Exact(light.Kc));
  Write(3, 4, row, Exact(light.Kl));
  Write(3, 5, row, Exact(light.Kq));
}

// Fills wizard_data from the current row, lets the wizard change it and writes to the table only
// when the runner answers true and the wizard counts itself finished. The data sits in a member
// because ApplyWizardToRows reads it there, so it is reset only after the rows are written.
void CLightGridWnd::RunWizard() {
  if (!current() || !services.run_wizard) return;
  const int row = GetCurrentCell().row;
  if (!RowInTable(row)) return;
  const LightRecord& light = table_[row];
  wizard_data = {platform::Cp932ToUtf8(std::string_view(light.Name, strnlen(light.Name, sizeof light.Name))),
                 KindPicture(light.Kind), light.Diffuse, light.CastsShadow, light.ConeA, light.ConeB};
  // The wizard's preview: the light being built, lit and unattenuated.
  LightPreview preview;
  LightRecord& shown = preview.light;
  shown.Enabled = 1;
  shown.CastsShadow = light.CastsShadow;
  shown.ShadowCoefficient = 1.0;
  // Taken from the picture the wizard starts with and not from the light itself, so that the
  // preview and the picture agree.
  shown.Kind = PictureKind(wizard_data.kind);
  shown.Diffuse = shown.Specular = light.Diffuse;
  shown.ConeA = light.ConeA;
  shown.ConeB = light.ConeB;
  shown.Kc = 1.0;
  shown.Intensity = 1.0;
  if (editor_preview) preview.settings = editor_preview->settings;
  LightWizard wizard(&wizard_data, &preview);
  wizard.choose_color = services.choose_color;
  if (services.run_wizard(wizard, preview) && wizard.finished())
    ForSelectedRowsInOneStep([this](int first, int last) { ApplyWizardToRows(first, last); });
  // The preview settings go back even when the wizard was not finished, unlike in the dialogs of
  // PressCellButton.
  if (editor_preview) editor_preview->settings = preview.settings;
  wizard_data = {};
}

// Reads wizard_data, so it has to run while RunWizard still holds the wizard's result there. The
// range is cut to the grid's rows, and values the wizard does not supply are set to fixed ones.
void CLightGridWnd::ApplyWizardToRows(int first, int last) {
  const LightWizardData& w = wizard_data;
  for (int row = std::max(first, 1); row <= std::min(last, row_count()); ++row) {
    Write(1, 1, row, w.name);
    Write(1, 3, row, std::string(), 0, w.castShadow ? 1 : 0);
    Write(1, 4, row, "1.0");
    const int kind = PictureKind(w.kind);
    Write(1, 5, row, std::string(), 0, kind == 4 ? 3 : kind == 2 ? 2 : kind == 1 ? 1 : 0);
    const int channels[3] = {w.diffuseColor.R, w.diffuseColor.G, w.diffuseColor.B};
    for (int column : {6, 7})
      for (int part = 1; part <= 3; ++part) Write(1, column, row, platform::FormatC("%d", channels[part - 1]), part);
    // Only a spot brings its own angles; for the other kinds the row's old pair gives way to 45
    // and 60.
    if (w.kind == kSpotPicture)
      WriteConePair(row, w.coneAngleA, w.coneAngleB);
    else
      WriteConePair(row, 45, 60);
    // With 1, 0 and 0 the attenuation 1 / (kc + kl d + kq d^2) is 1 at every distance.
    Write(3, 3, row, Lf(1.0));
    Write(3, 4, row, Lf(0));
    Write(3, 5, row, Lf(0));
  }
}

// Compares every slot of the table, including those that are no rows of the grid; SetRowFromRecord
// passes over the latter.
void CLightGridWnd::ImportRecords(const LightRecord* lights) {
  ImportDiffering(
      kLightTableSlots, [&](int slot) { return LightsDiffer(lights[slot], table_[slot]); },
      [&](int slot) { SetRowFromRecord(slot, lights[slot]); });
}

// Picks the action by group cell, so a button on the all page does the same as the one on the
// cell's own page.
void CLightGridWnd::PressCellButton(int page, int column, int row) {
  if (!RowInTable(row) || !HasButton(page, column)) return;
  const GroupCell cell = LightGroupCellOf(page, column);
  const int field = LightFieldOf(page, column);
  LightRecord& light = table_[row];
  if (IsColorCell(page, column)) {
    PressColorButton(cell, row, field == kLightFieldDiffuse ? light.Diffuse : light.Specular, services.choose_color);
    return;
  }
  if (cell.page == 3 && cell.column <= 2) {
    // Either cone cell opens the dialog for both angles. It works on a copy of the light, and any
    // result but 1 returns before the table or the editor's preview settings are touched.
    CSpotLightDlg spot;
    spot.light = light;
    spot.coneA = light.ConeA;
    spot.coneB = light.ConeB;
    if (editor_preview) spot.preview_settings = editor_preview->settings;
    if (ui::RunModalDialog(spot) != 1) return;
    if (editor_preview) editor_preview->settings = spot.preview_settings;
    BeginStep(0x10);
    WriteConePair(row, spot.coneA, spot.coneB);
    EndStep();
    return;
  }
  if (cell.page == 3) {
    CAttenuationDlg att;
    att.light = light;
    att.kc = light.Kc;
    att.kl = light.Kl;
    att.kq = light.Kq;
    if (editor_preview) att.preview_settings = editor_preview->settings;
    if (ui::RunModalDialog(att) != 1) return;
    if (editor_preview) editor_preview->settings = att.preview_settings;
    // The three coefficients are edited together, so their writes share one step. Exact keeps
    // digits that the eight decimals of the cell text would cut off.
    BeginStep(0x10);
    Write(3, 3, row, Exact(att.kc));
    Write(3, 4, row, Exact(att.kl));
    Write(3, 5, row, Exact(att.kq));
    EndStep();
    return;
  }
  // Writes nothing itself: the owner is told to close for the pick, and without an owner the
  // button has no effect.
  if (cell.page == 2 && owner_) owner_->CloseForPick();
}

// ---- Drawing ----

bool CLightGridWnd::DrawCell(ui::Canvas& canvas, int column, int row, const ui::Rect& inner) {
  // False means that nothing was drawn, here for a row outside the table and below for a column
  // without a field.
  if (!current() || !RowInTable(row)) return false;
  const int page = current_page();
  const int field = LightFieldOf(page, column);
  if (field < 0) return false;
  // The grey goes down before the content, so the colour, check box or text drawn next stays
  // visible on it.
  if (IsInapplicable(page, column, row)) canvas.Fill(inner, kInapplicableColor);
  const LightRecord& light = table_[row];
  if (IsColorCell(page, column)) {
    DrawColorCell(canvas, inner, field == kLightFieldDiffuse ? light.Diffuse : light.Specular);
    return true;
  }
  if (IsCheckCell(page, column)) {
    DrawCheckBox(canvas, inner, (field == kLightFieldEnabled ? light.Enabled : light.CastsShadow) != 0);
    return true;
  }
  const int alignment = field == kLightFieldName ? 2 : field == kLightFieldKind ? (2 | 0x10) : (2 | 0x20);
  // Drawn from the text the grid itself reports for the cell; no list of choices is needed, hence
  // the null.
  DrawCellText(canvas, GetPageCellText(page, 1, column, row, 0, 0, nullptr), inner, inner, alignment);
  return true;
}

}  // namespace render::lights
