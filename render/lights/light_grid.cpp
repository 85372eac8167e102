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
#include "render/library/record_text.h"
#include "render/lights/attenuation_dialog.h"
#include "render/lights/spot_light_dialog.h"
#include "render/preview/edit_number.h"
#include "ui/modal_dialog.h"

namespace render::lights {
namespace {

using preview::EditNumber;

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
  kButtonText = 48350,
  kCountMismatch = 10005,
};

constexpr int kColumns[kLightGridPages + 1] = {0, 8, 6, 5, kLightAllColumns};
// The first all-page column of pages 1 to 3.
constexpr int kFirstAllColumn[4] = {0, 1, 9, 15};

constexpr ui::Rgb kLabelColor = ui::MakeRgb(255, 255, 191);
constexpr ui::Rgb kCornerColor = ui::MakeRgb(255, 255, 223);
constexpr ui::Rgb kLabelShadowColor = ui::MakeRgb(191, 191, 191);
constexpr ui::Rgb kInapplicableColor = ui::MakeRgb(181, 181, 181);

constexpr int kDefaultWidths[kLightAllColumns] = {130, 40, 40, 60, 80, 130, 130, 80, 90, 90,
                                                  90,  90, 90, 90, 90, 90,  90,  90, 90};
constexpr int kRowHeight = 18;
// The part number of a write of both cone angles at once ("a<TAB>b").
constexpr int kConePairPart = 9;
constexpr int kCheckBoxSize = 13;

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

int ClampChannel(std::string_view text) {
  return static_cast<int>(std::clamp(platform::ParseLong(text), 0L, 255L));
}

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

std::vector<std::string_view> SplitAt(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end == text.npos ? text.npos : end - start));
    if (end == text.npos) return parts;
    start = end + 1;
  }
}

// The lines of a row text: a line ends at LF, a CR before it is dropped, a
// last line without LF is taken whole.
std::vector<std::string_view> TextLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == text.npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

}  // namespace

LightGridCell GroupCellOf(int page, int column) {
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
  const LightGridCell cell = GroupCellOf(page, column);
  if (cell.page == 0) return -1;
  return kFirstAllColumn[cell.page] + cell.column - 2;
}

CLightGridWnd::CLightGridWnd(LightRecord* table, LightGridOwner* owner, int mode, int row_count,
                             std::string section)
    : table_(table), owner_(owner), mode_(mode), row_count_(row_count), section_(std::move(section)) {}

void CLightGridWnd::Create(const std::filesystem::path& program_folder) {
  platform::Profile& profile = platform::AppProfile();
  show_specular_ = profile.GetInt(section_, "EnableSpecular", 0) != 0;
  for (int page = 1; page <= kLightGridPages; ++page) {
    AddSheet(page, 1, Word(kTabFirst + page - 1), "", true);
    SelectSheet(page, 1);
    const int columns = kColumns[page];
    SetupSheet(0, columns, row_count_, 0, 0, 1, 1, 1, 1);
    for (int c = 1; c <= columns; ++c) {
      const int field = LightFieldOf(page, c);
      SetHeaderText(c, 0, Word(kCaptionFirst + field), 1, 1);
      SetHeaderColor(c, 0, kLabelColor);
      SetColumnWidth(c, kDefaultWidths[field]);
    }
    SetLabelHeight(kRowHeight);
    SetCellHeight(kRowHeight);
    SetCornerColor(kCornerColor);
    ShowSecondFrame(true);
    if (page == 1 || page == kLightAllPage) {
      ShowColumn(2, false);
      if (!show_specular_) ShowColumn(7, false);
    }
    if (page == kLightAllPage)
      for (int c = 9; c <= 14; ++c) ShowColumn(c, false);
  }
  if (!program_folder.empty()) {
    const std::filesystem::path back = program_folder / "GridBack.bmp";
    std::error_code error;
    if (std::filesystem::is_regular_file(back, error))
      for (int page = 1; page <= kLightGridPages; ++page) {
        SelectSheet(page, 1);
        LoadBackground(back);
      }
  }
  SetDoubleBuffer(false);
  SetStyle(grid::kStyleTabStrip);
  SelectSheet(1, 1);
  Initialize();

  for (int page = 1; page <= kLightGridPages; ++page)
    for (int c = 1; c <= kColumns[page]; ++c) {
      const int width = profile.GetInt(section_, platform::FormatC("CellWidth%d", 100 * page + c), -1);
      if (width >= 0) SetSheetColumnWidth(page, 1, c, width);
    }
  for (int page = 1; page <= 3; ++page) {
    const int cell = profile.GetInt(section_, platform::FormatC("CellHeight%d", page), -1);
    const int label = profile.GetInt(section_, platform::FormatC("LabelHeight%d", page), -1);
    if (cell >= 0) SetSheetCellHeight(page, 1, cell);
    if (label >= 0) SetSheetLabelHeight(page, 1, label);
  }
  if (profile.GetInt(section_, "Tab", 1) == 0) ToggleSplitAll();
  const int page = profile.GetInt(section_, "Page", 1);
  if (page >= 1 && page <= kLightGridPages && page != 2) SelectSheet(page, 1);
  SetCurrentCell(profile.GetInt(section_, "CurrentCellX", 1), profile.GetInt(section_, "CurrentCellY", 1));
  grid::GridScrollState scroll;
  if (GetScrollState(&scroll)) {
    for (int pane = 0; pane < 4; ++pane) {
      scroll[2 * pane] = profile.GetInt(section_, platform::FormatC("StartCellX%d", pane + 1), 1);
      scroll[2 * pane + 1] = profile.GetInt(section_, platform::FormatC("StartCellY%d", pane + 1), 1);
    }
    SetScrollState(scroll);
  }
  SetSplitPos(profile.GetInt(section_, "SplitterX", 0), profile.GetInt(section_, "SplitterY", 0));
  SetActivePane(profile.GetInt(section_, "CurrentWnd", 3));
  if (split_mode()) SetLinkedPages(true);
  ShowSheetTab(2, 1, false);
}

void CLightGridWnd::Destroy() {
  platform::Profile& profile = platform::AppProfile();
  for (int page = 1; page <= kLightGridPages; ++page)
    for (int c = 1; c <= kColumns[page]; ++c)
      profile.WriteInt(section_, platform::FormatC("CellWidth%d", 100 * page + c),
                       GetSheetColumnWidth(page, 1, c));
  for (int page = 1; page <= 3; ++page) {
    profile.WriteInt(section_, platform::FormatC("CellHeight%d", page), GetSheetCellHeight(page, 1));
    profile.WriteInt(section_, platform::FormatC("LabelHeight%d", page), GetSheetLabelHeight(page, 1));
  }
  profile.WriteInt(section_, "Page", current_page());
  const grid::GridCell at = GetCurrentCell();
  profile.WriteInt(section_, "CurrentCellX", at.column);
  profile.WriteInt(section_, "CurrentCellY", at.row);
  grid::GridScrollState scroll;
  if (GetScrollState(&scroll))
    for (int pane = 0; pane < 4; ++pane) {
      profile.WriteInt(section_, platform::FormatC("StartCellX%d", pane + 1), scroll[2 * pane]);
      profile.WriteInt(section_, platform::FormatC("StartCellY%d", pane + 1), scroll[2 * pane + 1]);
    }
  const ui::Point split = GetSplitPos();
  profile.WriteInt(section_, "SplitterX", split.x);
  profile.WriteInt(section_, "SplitterY", split.y);
  profile.WriteInt(section_, "CurrentWnd", GetActivePane());
  profile.WriteInt(section_, "Tab", split_mode() ? 1 : 0);
}

bool CLightGridWnd::RowInTable(int row) const {
  return table_ && row >= 1 && row <= row_count_ && row < kLightTableSlots;
}

bool CLightGridWnd::IsCheckCell(int page, int column) const {
  const int field = LightFieldOf(page, column);
  return field == kLightFieldEnabled || field == kLightFieldShadow;
}

bool CLightGridWnd::IsColorCell(int page, int column) const {
  const int field = LightFieldOf(page, column);
  return field == kLightFieldDiffuse || field == kLightFieldSpecular;
}

bool CLightGridWnd::HasButton(int page, int column) const {
  const LightGridCell cell = GroupCellOf(page, column);
  if (cell.page == 0) return false;
  return IsColorCell(page, column) || cell.page == 3 || (cell.page == 2 && (mode_ & 1));
}

bool CLightGridWnd::IsInapplicable(int page, int column, int row) const {
  if (!RowInTable(row)) return false;
  const LightGridCell cell = GroupCellOf(page, column);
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
      if (part >= 1 && part <= 3) return platform::FormatC("%d", part == 1 ? c.R : part == 2 ? c.G : c.B);
      return library::ColorCellText(c);
    }
    case kLightFieldConeA: return Trimmed(light.ConeA);
    case kLightFieldConeB: return Trimmed(light.ConeB);
    case kLightFieldKc: return platform::FormatC("%.8lf", light.Kc);
    case kLightFieldKl: return platform::FormatC("%.8lf", light.Kl);
    case kLightFieldKq: return platform::FormatC("%.8lf", light.Kq);
    default: {
      double* value = NumberField(const_cast<LightRecord&>(light), field);
      return value ? Lf(*value) : std::string();
    }
  }
}

std::string CLightGridWnd::GetPageCellText(int page, int sheet, int column, int row, int part, int,
                                           std::string* choices) {
  if (!RowInTable(row) || !current()) return {};
  const int field = LightFieldOf(page, column);
  if (field < 0) return {};
  if (field == kLightFieldKind && choices) {
    choices->clear();
    for (std::string_view choice : SplitAt(platform::MessageText(kKindChoices), '\n')) {
      if (!choices->empty()) *choices += '\n';
      *choices += choice;
    }
  }
  return FieldText(field, row, IsColorCell(page, column) ? part : 0);
}

void CLightGridWnd::WriteField(int field, int row, const std::string& text, int part, int choice) {
  LightRecord& light = table_[row];
  switch (field) {
    case kLightFieldName: {
      const std::string cp932 = platform::Utf8ToCp932(text);
      const std::string_view cut = platform::TruncateCp932(cp932, sizeof light.Name - 1);
      std::memset(light.Name, 0, sizeof light.Name);
      std::memcpy(light.Name, cut.data(), cut.size());
      return;
    }
    case kLightFieldEnabled:
    case kLightFieldShadow: {
      const int on = (choice == 1 || text == Word(kWordOn)) ? 1 : 0;
      (field == kLightFieldEnabled ? light.Enabled : light.CastsShadow) = on;
      return;
    }
    case kLightFieldKind:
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
        light.Specular.R = c.R;
        light.Specular.G = c.G;
        light.Specular.B = c.B;
      }
      return;
    }
    case kLightFieldConeA:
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

void CLightGridWnd::RepaintRow(int row) {
  (void)row;
  InvalidateAll();
}

bool CLightGridWnd::SetPageCellText(int flags, int page, int sheet, int column, int row,
                                    int column2, int row2, std::string text, int choice, int) {
  if (!table_ || !current()) return false;
  if (flags & 0x10000) {
    modified_ = true;
    if (owner_) {
      const grid::GridCell at = GetCurrentCell();
      owner_->UndoStack().BeginAction(flags & ~0x10000, page, sheet, at.column, at.row);
    }
    return true;
  }
  if (flags & 0x20000) {
    if (owner_) owner_->UndoStack().EndAction();
    return true;
  }
  if (flags & 0x10) {
    if (!RowInTable(row)) return false;
    const LightGridCell cell = GroupCellOf(page, column);
    if (cell.page == 0) return false;
    if (page == kLightAllPage)
      return SetPageCellText(flags, cell.page, sheet, cell.column, row, column2, row2, std::move(text),
                             choice, 0);
    const int field = LightFieldOf(page, column);
    const bool pair = column2 == kConePairPart && (field == kLightFieldConeA || field == kLightFieldConeB);
    const int part = IsColorCell(page, column) || pair ? column2 : 0;
    if (owner_) {
      const LightRecord& light = table_[row];
      const std::string old_text = pair ? Exact(light.ConeA) + '\t' + Exact(light.ConeB)
                                        : GetPageCellText(page, sheet, column, row, part, 0, nullptr);
      owner_->UndoStack().RecordCell(flags, old_text, text, -1, choice, page, sheet, column, row, part, row2);
    }
    modified_ = true;
    if (pair) {
      const std::vector<std::string_view> angles = SplitAt(text, '\t');
      const double a = std::clamp(EditNumber(angles[0]), 0.0, 180.0);
      const double b = std::clamp(angles.size() > 1 ? EditNumber(angles[1]) : 0.0, 0.0, 180.0);
      table_[row].ConeB = b;
      table_[row].ConeA = std::min(a, b);
    } else {
      WriteField(field, row, text, part, choice);
    }
    RepaintRow(row);
    return true;
  }
  if (flags & 0x20) {
    if (!RowInTable(row)) return false;
    const int last_row = std::min(row2, row_count_);
    for (int r = row; r <= last_row; ++r)
      for (int c = column; c <= column2; ++c) {
        const LightGridCell cell = GroupCellOf(page, c);
        if (cell.page == 0) continue;
        if (owner_)
          owner_->UndoStack().RecordCell(0x10, GetPageCellText(cell.page, sheet, cell.column, r, 0, 0, nullptr),
                                         std::string(), -1, -1, cell.page, sheet, cell.column, r, 0, 0);
        ClearField(LightFieldOf(cell.page, cell.column), r);
      }
    modified_ = true;
    InvalidateAll();
    return true;
  }
  return true;
}

void CLightGridWnd::Write(int page, int column, int row, const std::string& text, int part,
                          int choice) {
  SetPageCellText(0x10, page, 1, column, row, part, 0, text, choice, 0);
}

void CLightGridWnd::BeginStep(int kind) {
  SetPageCellText(0x10000 | kind, current_page(), current_sheet(), 0, 0, 0, 0, std::string(), -1, 0);
}

void CLightGridWnd::EndStep() {
  SetPageCellText(0x20000, current_page(), current_sheet(), 0, 0, 0, 0, std::string(), -1, 0);
}

// ---- Pages ----

void CLightGridWnd::ToggleSplitAll() {
  grid::CPagedGridWnd::ToggleSplitAll();
  // The position page is reached through the all page only.
  if (split_mode()) ShowSheetTab(2, 1, false);
}

bool CLightGridWnd::OnCommand(int id) {
  const int page = current_page();
  switch (id) {
    case grid::kCmdNextPage:
      if (current()) SelectSheet(page == 1 ? 3 : 1, 1);
      return true;
    case grid::kCmdPreviousPage:
      if (current()) SelectSheet(page == 3 ? 1 : 3, 1);
      return true;
    case grid::kCmdPage2:
    case 33200:
    case 33202:
      return true;
    case grid::kCmdUndo:
      if (owner_) owner_->UndoStack().Undo();
      return true;
    case grid::kCmdRedo:
      if (owner_) owner_->UndoStack().Redo();
      return true;
    default:
      return grid::CPagedGridWnd::OnCommand(id);
  }
}

bool CLightGridWnd::IsCommandEnabled(int id) {
  if (id == grid::kCmdPage2) return false;
  return grid::CPagedGridWnd::IsCommandEnabled(id);
}

bool CLightGridWnd::CanUndo() { return owner_ && owner_->UndoStack().CanUndo(); }
bool CLightGridWnd::CanRedo() { return owner_ && owner_->UndoStack().CanRedo(); }

void CLightGridWnd::UpdatePopupMenu(std::vector<grid::GridMenuItem>* menu) {
  grid::CPagedGridWnd::UpdatePopupMenu(menu);
  for (int id = grid::kCmdInsertRows; id <= grid::kCmdCopyIntoSelection; ++id) grid::RemoveMenuItem(menu, id);
  for (int id : {grid::kCmdSort, grid::kCmdFont, grid::kCmdReadAloud, grid::kCmdFactorsFromColour})
    grid::RemoveMenuItem(menu, id);
  if (!current() || current()->rows_per_record() <= 1) grid::RemoveMenuItem(menu, grid::kCmdSubLabels);
}

// ---- Rows ----

std::string CLightGridWnd::RowText(int row) const {
  std::string line;
  bool first = true;
  auto* self = const_cast<CLightGridWnd*>(this);
  for (int page = 1; page <= 3; ++page)
    for (int c = 1; c <= kColumns[page]; ++c) {
      if (!IsColumnVisible(page, 1, c)) continue;
      if (!first) line += '\t';
      first = false;
      line += platform::Utf8ToCp932(self->GetPageCellText(page, 1, c, row, 0, 0, nullptr));
    }
  return line + "\r\n";
}

void CLightGridWnd::PasteRowText(std::string_view text, int row) {
  if (text.empty()) return;
  for (std::string_view line : TextLines(text)) {
    const std::vector<std::string_view> fields = SplitAt(line, '\t');
    std::size_t next = 0;
    for (int page = 1; page <= 3 && next < fields.size(); ++page)
      for (int c = 1; c <= kColumns[page] && next < fields.size(); ++c) {
        if (!IsColumnVisible(page, 1, c)) continue;
        Write(page, c, row, platform::Cp932ToUtf8(fields[next++]));
      }
    ++row;
  }
}

void CLightGridWnd::ApplyLibraryText(std::string_view text) {
  if (!current() || text.empty()) return;
  const std::vector<std::string_view> lines = TextLines(text);
  if (lines.empty()) return;
  const std::vector<std::string_view> fields = SplitAt(lines.front(), '\t');
  // A library light is read by its own cells, not by the columns shown.
  if (static_cast<int>(fields.size()) != library::kLightTextCells) return;
  const ui::Rect selection = grid::CGridSheet::NormalizeRect(current()->GetSelectionRect());
  const int top = std::max(selection.top, 1), bottom = std::min(selection.bottom, row_count_);
  BeginStep(0x100);
  for (int row = top; row <= bottom; ++row) {
    for (std::size_t i = 0; i < fields.size(); ++i) {
      const int field = kLibraryFields[i];
      if (field == kLightFieldConeA || field == kLightFieldConeB) continue;
      const LightGridCell cell = GroupCellOf(kLightAllPage, field + 1);
      Write(cell.page, cell.column, row, platform::Cp932ToUtf8(fields[i]));
    }
    WriteConePair(row, EditNumber(fields[12]), EditNumber(fields[13]));
  }
  EndStep();
  InvalidateAll();
}

void CLightGridWnd::WriteConePair(int row, double a, double b) {
  // One write of both cells: written one by one, each would be held to the
  // other's old value, and so would their undo.
  Write(3, 1, row, Exact(a) + '\t' + Exact(b), kConePairPart);
}

void CLightGridWnd::SetRowFromRecord(int row, const LightRecord& light) {
  if (!RowInTable(row)) return;
  Write(1, 1, row, platform::Cp932ToUtf8(std::string_view(light.Name, strnlen(light.Name, sizeof light.Name))));
  Write(1, 2, row, std::string(), 0, light.Enabled ? 1 : 0);
  Write(1, 3, row, std::string(), 0, light.CastsShadow ? 1 : 0);
  Write(1, 4, row, Exact(light.ShadowCoefficient));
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

void CLightGridWnd::ImportRecords(const LightRecord (&lights)[kLightTableSlots]) {
  if (!table_) return;
  bool opened = false;
  for (int slot = 0; slot < kLightTableSlots; ++slot) {
    if (!LightsDiffer(lights[slot], table_[slot])) continue;
    if (!opened) {
      BeginStep(0x10);
      opened = true;
    }
    SetRowFromRecord(slot, lights[slot]);
  }
  if (opened) EndStep();
}

bool CLightGridWnd::CopyRows(int, int top, int, int bottom) {
  std::string text;
  for (int row = std::min(top, bottom); row <= std::max(top, bottom); ++row)
    if (RowInTable(row)) text += RowText(row);
  platform::WriteClipboardText(text);
  return true;
}

bool CLightGridWnd::PasteRows(int flag) {
  std::string text;
  if (!platform::ReadClipboardText(&text) || text.empty() || !current()) return false;
  int lines = 0, widest = 0;
  std::size_t start = 0;
  for (std::size_t lf = text.find('\n'); lf != text.npos; lf = text.find('\n', start)) {
    ++lines;
    widest = std::max(widest, static_cast<int>(std::count(text.begin() + start, text.begin() + lf, '\t')) + 1);
    start = lf + 1;
  }
  const int expected = show_specular_ ? 18 : 17;
  if (widest != expected) platform::ShowMessage(kCountMismatch, platform::kMbOk);
  grid::CGridRange range;
  if (!CommandRange(&range)) return false;
  const int first = range.rect.top, last = range.rect.bottom;
  const int count = last - first + 1;
  if (!(first == last || (lines > 0 && count % lines == 0))) {
    platform::ShowMessage(kCountMismatch, platform::kMbOk);
    return false;
  }
  if (flag) BeginStep(0x100);
  const int step = std::max(lines, 1);
  for (int row = first; row <= last; row += step) PasteRowText(text, row);
  if (flag) EndStep();
  InvalidateAll();
  return true;
}

namespace {

bool OffersText(const grid::GridDragData& data) {
  for (const std::string& format : data.Formats())
    if (format == "text/plain") return true;
  return false;
}

}  // namespace

int CLightGridWnd::OnGridDragEnter(const grid::GridDragData& data, int x, int y) {
  return OnGridDragOver(data, x, y);
}

int CLightGridWnd::OnGridDragOver(const grid::GridDragData& data, int x, int y) {
  if (!current()) return 0;
  int pane = 0;
  grid::GridCell cell;
  ui::Rect rect;
  if (current()->HitTest(x, y, &pane, &cell, &rect) != 0 && cell.column >= 1 && cell.row >= 1)
    SetCurrentCell(cell.column, cell.row);
  return OffersText(data) ? 1 : 0;
}

bool CLightGridWnd::OnGridDrop(const grid::GridDragData& data, int, int) {
  std::string text;
  if (current() && OffersText(data) && data.Read("text/plain", &text)) {
    BeginStep(0x100);
    PasteRowText(text, GetCurrentCell().row);
    EndStep();
  }
  return true;
}

// ---- Checks and buttons ----

void CLightGridWnd::ToggleCheck(int page, int column, int row, bool double_click) {
  if (!IsCheckCell(page, column) || !RowInTable(row)) return;
  const bool off = GetPageCellText(page, 1, column, row, 0, 0, nullptr) == Word(kWordOff);
  BeginStep(0x10);
  Write(page, column, row, std::string(), 0, (off || double_click) ? 1 : 0);
  EndStep();
}

void CLightGridWnd::PressCellButton(int page, int column, int row) {
  if (!RowInTable(row) || !HasButton(page, column)) return;
  const LightGridCell cell = GroupCellOf(page, column);
  const int field = LightFieldOf(page, column);
  LightRecord& light = table_[row];
  if (IsColorCell(page, column)) {
    const ColorBlock& c = field == kLightFieldDiffuse ? light.Diffuse : light.Specular;
    if (!services.choose_color) return;
    const std::optional<ui::Rgb> chosen = services.choose_color(ui::MakeRgb(c.R, c.G, c.B));
    if (!chosen) return;
    BeginStep(0x10);
    Write(cell.page, cell.column, row,
          platform::FormatC("%d,%d,%d", ui::RedOf(*chosen), ui::GreenOf(*chosen), ui::BlueOf(*chosen)));
    EndStep();
    return;
  }
  if (cell.page == 3 && cell.column <= 2) {
    CSpotLightDlg spot;
    spot.light = light;
    spot.coneA = light.ConeA;
    spot.coneB = light.ConeB;
    if (ui::RunModalDialog(spot) != 1) return;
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
    if (ui::RunModalDialog(att) != 1) return;
    BeginStep(0x10);
    Write(3, 3, row, Exact(att.kc));
    Write(3, 4, row, Exact(att.kl));
    Write(3, 5, row, Exact(att.kq));
    EndStep();
    return;
  }
  if (cell.page == 2 && owner_) owner_->CloseForPick();
}

ui::Rect CLightGridWnd::ButtonRect(const ui::Rect& cell) const {
  return {cell.left + 2, cell.top + 2, std::min(cell.left + 2 + button_text_width_ + 4, cell.right),
          cell.bottom - 2};
}

ui::Rect CLightGridWnd::CheckBoxRect(const ui::Rect& cell) {
  const int x = (cell.left + cell.right - kCheckBoxSize) / 2;
  const int y = (cell.top + cell.bottom - kCheckBoxSize) / 2;
  return ui::Intersect({x, y, x + kCheckBoxSize, y + kCheckBoxSize}, cell);
}

bool CLightGridWnd::OnCellClick(int press, int x, int y, int, int, int column, int row,
                                const ui::Rect& cell) {
  if (!current() || !RowInTable(row)) return false;
  const int page = current_page();
  const grid::GridCell at = GetCurrentCell();
  if (IsCheckCell(page, column)) {
    SetCurrentCell(column, row);
    const ui::Rect box = CheckBoxRect(cell);
    if (x >= box.left && x < box.right && y >= box.top && y < box.bottom) ToggleCheck(page, column, row, press == 0);
    return false;
  }
  if (HasButton(page, column)) {
    const bool was_current = at.column == column && at.row == row;
    SetCurrentCell(column, row);
    const ui::Rect button = ButtonRect(cell);
    if (was_current && x >= button.left && x < button.right && y >= button.top && y < button.bottom) {
      PressCellButton(page, column, row);
      return false;
    }
  }
  return true;
}

bool CLightGridWnd::OnKeyDownHook(int key, int, int) {
  if (!current() || key != grid::kKeyF3) return true;
  const grid::GridCell at = GetCurrentCell();
  if (!RowInTable(at.row)) return false;
  const int page = current_page();
  if (page == 1 && IsCheckCell(page, at.column)) {
    ToggleCheck(page, at.column, at.row, false);
    return false;
  }
  if (HasButton(page, at.column)) {
    PressCellButton(page, at.column, at.row);
    return false;
  }
  return true;
}

// ---- Drawing ----

ui::Rect CLightGridWnd::ColorFieldRect(const ui::Rect& cell, int field) const {
  const int w = field_width_;
  return ui::Intersect({cell.right - (4 - field) * w, cell.top, cell.right - (3 - field) * w, cell.bottom}, cell);
}

grid::CellPart CLightGridWnd::HitTestCellPart(int column, int row, int x, int, const ui::Rect& cell) {
  if (!IsColorCell(current_page(), column)) return {1, 1};
  for (int field = 1; field <= 3; ++field) {
    const ui::Rect r = ColorFieldRect(cell, field);
    if (x >= r.left - cell.left && x < r.right - cell.left) return {field, 1};
  }
  (void)row;
  return {1, 1};
}

void CLightGridWnd::GetCellPartRect(int column, int, int part, int, ui::Rect* rect) {
  if (!rect || !IsColorCell(current_page(), column) || part < 1 || part > 3) return;
  *rect = ColorFieldRect(*rect, part);
}

int CLightGridWnd::GetCellPartCount(int column, int, int, int) {
  return IsColorCell(current_page(), column) ? 3 : 1;
}

bool CLightGridWnd::DrawCell(ui::Canvas& canvas, int column, int row, const ui::Rect& inner) {
  if (!current() || !RowInTable(row)) return false;
  const int page = current_page();
  const int field = LightFieldOf(page, column);
  if (field < 0) return false;
  if (IsInapplicable(page, column, row)) canvas.Fill(inner, kInapplicableColor);
  if (IsColorCell(page, column)) {
    field_width_ = std::max(canvas.MeasureText("00000").width, 1);
    const ColorBlock& c = field == kLightFieldDiffuse ? table_[row].Diffuse : table_[row].Specular;
    canvas.Fill(inner, ui::MakeRgb(c.R, c.G, c.B));
    const ui::Rgb ink = (c.R < 96 && c.G < 96 && c.B < 96) ? ui::kWhite : ui::kBlack;
    const int channels[3] = {c.R, c.G, c.B};
    for (int f = 1; f <= 3; ++f) {
      const ui::Rect r = ColorFieldRect(inner, f);
      const std::string number = platform::FormatC("%d", channels[f - 1]);
      const ui::Size size = canvas.MeasureText(number);
      canvas.Text((r.left + r.right - size.width) / 2, (r.top + r.bottom - size.height) / 2, number, ink);
      if (f < 3) {
        const ui::Size comma = canvas.MeasureText(",");
        canvas.Text(r.right - comma.width, (r.top + r.bottom - comma.height) / 2, ",", ink);
      }
    }
    return true;
  }
  if (IsCheckCell(page, column)) {
    const bool on = (field == kLightFieldEnabled ? table_[row].Enabled : table_[row].CastsShadow) != 0;
    const ui::Rect box = CheckBoxRect(inner);
    canvas.Fill(box, ui::kWhite);
    canvas.Frame(box, ui::kBlack);
    if (on) {
      const int x = box.left, y = box.top;
      canvas.Line(x + 3, y + 6, x + 5, y + 9, ui::kBlack);
      canvas.Line(x + 5, y + 9, x + 10, y + 3, ui::kBlack);
      canvas.Line(x + 3, y + 7, x + 5, y + 10, ui::kBlack);
      canvas.Line(x + 5, y + 10, x + 10, y + 4, ui::kBlack);
    }
    return true;
  }
  const int alignment = field == kLightFieldName ? 2 : field == kLightFieldKind ? (2 | 0x10) : (2 | 0x20);
  DrawCellText(canvas, GetPageCellText(page, 1, column, row, 0, 0, nullptr), inner, inner, alignment);
  return true;
}

bool CLightGridWnd::DrawColumnLabel(ui::Canvas& canvas, int, int, const std::string& text,
                                    const ui::Rect& cell, const ui::Rect& clip) {
  canvas.Fill(ui::Intersect(cell, clip), kLabelColor);
  const ui::Size size = canvas.MeasureText(text);
  const int x = (cell.left + cell.right - size.width) / 2, y = (cell.top + cell.bottom - size.height) / 2;
  canvas.Text(x + 1, y + 1, text, kLabelShadowColor);
  canvas.Text(x, y, text, ui::kBlack);
  return true;
}

bool CLightGridWnd::OnDrawCurrentCell(ui::Canvas& canvas, int column, int row, const ui::Rect& cell,
                                      const ui::Rect&) {
  if (!RowInTable(row) || !HasButton(current_page(), column)) return true;
  const std::string text(platform::MessageText(kButtonText));
  button_text_width_ = canvas.MeasureText(text).width;
  const ui::Rect button = ButtonRect(cell);
  canvas.Fill(button, ui::MakeRgb(212, 208, 200));
  canvas.Frame(button, ui::kBlack);
  const ui::Size size = canvas.MeasureText(text);
  canvas.Text((button.left + button.right - size.width) / 2, (button.top + button.bottom - size.height) / 2, text,
              ui::kBlack);
  return true;
}

void CLightGridWnd::Paint(ui::Canvas& canvas) {
  grid::CPagedGridWnd::Paint(canvas);
  if (owner_) owner_->UpdatePreview(GetCurrentCell().row);
}

}  // namespace render::lights
