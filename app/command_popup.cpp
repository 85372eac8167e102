#include "app/command_popup.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string_view>

#include "app/command_dispatch.h"
#include "app/toolbars.h"
#include "geometry/settings_values.h"
#include "platform/numbers.h"
#include "platform/settings_store.h"

namespace app {

namespace {

constexpr const char* kSection = "PopupMenu";
constexpr int kStoredOptionBase = 10000;
constexpr int kStoredOptionOffset = kFirstOptionCommandId - kStoredOptionBase;  // 24100
// Option commands that fit the stored form: 34100-34419.
constexpr int kStoredOptionSlots = 320;

// Cells 1-19 of the sixteen built-in pages.
constexpr int kBuiltinPages[16][kPopupCells - 1] = {
    {32955, 32956, 300, 32853, 32854, 32855, 32856, 32857, 32858, 32859, 32860, 32861, 32862,
     33058, 33059, 32813, 32915, 57643, 57644},
    {32781, 32782, 32774, 32773, 32772, 32957, 32959, 32775, 32777, 32776, 32778, 32843, 32842,
     32846, 32849, 32845, 32844, 32847, 32850},
    {32921, 32926, 300, 32922, 32923, 32924, 32927, 32928, 32929, 32930, 32931, 32790, 32820,
     32822, 32824, 32821, 32823, 32825, 32827},
    {33018, 32834, 32833, 32832, 33020, 32835, 300, 32852, 32780, 32779, 33043, 32836, 32837,
     32840, 32841, 57648, 57650, 57651, 57652},
    {33087, 57664, 33261, 33022, 33174, 32933, 32882, 33003, 32883, 33052, 33021, 57604, 57601,
     57607, 57609, 33007, 32879, 57600, 57665},
    {32808, 32806, 32807, 300, 32805, 300, 300, 32810, 32812, 32811, 32987, 33004, 33128, 300,
     300, 300, 300, 300, 300},
    {32795, 32796, 32798, 32831, 32791, 32797, 32799, 33130, 32826, 32800, 32801, 32803, 32804,
     33042, 32802, 32784, 32785, 300, 300},
    {32913, 32914, 32829, 32818, 32917, 32918, 32830, 32817, 32919, 32920, 32816, 32828, 300,
     32970, 32971, 32961, 32962, 32963, 32964},
    {32863, 32864, 32865, 32866, 32951, 32867, 32869, 32870, 32871, 32872, 33048, 32876, 32877,
     300, 32878, 300, 300, 300, 300},
    {33000, 33045, 32972, 32973, 33154, 300, 300, 300, 300, 300, 300, 300, 300, 300, 300, 300,
     32792, 32793, 32794},
    {33143, 300, 300, 33145, 33141, 33142, 33144, 33088, 33089, 33090, 33091, 33094, 33093,
     33095, 33092, 300, 300, 300, 300},
    {33146, 33147, 33148, 33149, 32813, 33151, 33150, 33159, 33158, 33175, 33176, 33209, 33210,
     33154, 32828, 33172, 32953, 32972, 32973},
    {33096, 33097, 33098, 33099, 33160, 33264, 33273, 300, 33157, 33152, 33153, 33275, 300, 300,
     300, 32781, 33167, 33135, 33133},
    {33061, 33062, 300, 33063, 33066, 33064, 33065, 33067, 33068, 33069, 33070, 33126, 33208,
     33071, 33072, 33073, 33139, 33262, 33074},
    {33193, 33194, 33195, 33220, 33221, 33225, 33226, 300, 33222, 33223, 33227, 33252, 33266,
     33257, 33258, 33213, 33256, 300, 33228},
    {32935, 32936, 32937, 32938, 32939, 32940, 32941, 32942, 32943, 32944, 32945, 32946, 32947,
     32948, 32949, 32950, 300, 300, 300},
};

// Pages shown in 2D: 1-10 and 16; in 3D: 1, 2, 4, 5, 9, 11-16 (page numbers).
bool BuiltinShown2d(int page) { return page < 10 || page == 15; }
bool BuiltinShown3d(int page) {
  return page == 0 || page == 1 || page == 3 || page == 4 || page == 8 || (page >= 10 && page <= 15);
}

// The whole-number value of one list field; false when the field holds no
// number (it then changes nothing).
bool ParseField(std::string_view field, long* value) {
  while (!field.empty() && (field.front() == ' ' || field.front() == '\t')) field.remove_prefix(1);
  if (field.empty()) return false;
  std::size_t used = 0;
  errno = 0;
  const double number = platform::ParseDouble(field, &used);
  if (used == 0 || errno == ERANGE) return false;
  field.remove_prefix(used);
  while (!field.empty() && (field.front() == ' ' || field.front() == '\t')) field.remove_prefix(1);
  if (!field.empty()) return false;
  *value = settings_values::TruncateToInt(number);
  return true;
}

// Splits a value at commas and hands each of the first `count` fields that
// hold a number to `take` with its position.
template <typename Take>
void ForEachField(std::string_view text, int count, Take take) {
  if (text.size() > kMaxPopupValueChars) text = text.substr(0, kMaxPopupValueChars);
  int index = 0;
  while (index < count) {
    const std::size_t comma = text.find(',');
    long value = 0;
    if (ParseField(text.substr(0, comma), &value)) take(index, static_cast<int>(value));
    ++index;
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
}

template <typename Values, typename Format>
std::string JoinValues(const Values& values, Format format) {
  std::string text;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) text += ',';
    text += std::to_string(format(values[i]));
  }
  return text;
}

std::string Key(const char* format, int number) { return platform::FormatC(format, number); }

}  // namespace

int PopupStoredCell(int id) {
  if (id >= kFirstOptionCommandId && id < kFirstOptionCommandId + kStoredOptionSlots)
    return id - kStoredOptionOffset;
  if (id == kVoidId) return 0;
  return AppCommandCore::CommandNumberById(id);
}

int PopupCellFromStored(int value) {
  int id = 0;
  if (value >= kStoredOptionBase && value < kStoredOptionBase + kOptionCommandSlots) {
    id = value + kStoredOptionOffset;
  } else if (value > 0 && value < kStoredOptionBase) {
    id = AppCommandCore::CommandIdByNumber(value);
  }
  return id == 0 ? kVoidId : id;
}

CommandPopupMenu::CommandPopupMenu() { SetDefaultPages(); }

void CommandPopupMenu::SetDefaultPages() {
  for (int page = 0; page < kPopupPages; ++page) {
    pages[page].fill(kVoidId);
    pages[page][0] = kPageTurnId;
    if (page < 16) std::copy(std::begin(kBuiltinPages[page]), std::end(kBuiltinPages[page]),
                             pages[page].begin() + 1);
    shown_2d[page] = BuiltinShown2d(page) ? 1 : 0;
    shown_3d[page] = BuiltinShown3d(page) ? 1 : 0;
    page_names[page] = Key("Page:%d", page + 1);
  }
}

bool CommandPopupMenu::IsPageShown(int page, int use_3d, int mode_3d) const {
  if (page < 0 || page >= kPopupPages) return false;
  if (use_3d == 0 || (use_3d == 1 && mode_3d == 0)) return shown_2d[page] != 0;
  if (use_3d == 3 || (use_3d == 1 && mode_3d == 1)) return shown_3d[page] != 0;
  return shown_2d[page] != 0 || shown_3d[page] != 0;
}

int CommandPopupMenu::FirstVisiblePage(int use_3d, int mode_3d) const {
  for (int page = std::max(current_page_, 0); page < kPopupPages; ++page) {
    if (IsPageShown(page, use_3d, mode_3d)) return page;
  }
  return 1;
}

int CommandPopupMenu::StepPage(int direction, int use_3d, int mode_3d) {
  const int step = direction < 0 ? -1 : 1;
  int page = current_page_;
  do {
    page = (page + step + kPopupPages) % kPopupPages;
  } while (page != current_page_ && !IsPageShown(page, use_3d, mode_3d));
  ShowPage(page);
  return current_page_;
}

bool CommandPopupMenu::ShowPage(int page) {
  if (page < 0 || page >= kPopupPages) return false;
  current_page_ = page;
  return true;
}

std::vector<PopupButton> CommandPopupMenu::Layout() const {
  std::vector<PopupButton> buttons;
  const int extension = std::clamp(extension_columns, 0, kMaxExtensionColumns);
  const Page& page = pages[current_page_];
  const Page& extension_cells = pages[std::clamp(extension_page, 0, kPopupPages - 1)];
  for (int row = 0; row < kPopupRows; ++row) {
    for (int column = 0; column < kPopupColumns; ++column) {
      const int cell = row * kPopupColumns + column;
      buttons.push_back({page[cell] == 0 ? kVoidId : page[cell], false, false, false, row, cell});
    }
    if (extension > 0) {
      buttons.push_back({0, true, true, false, row, -1});
      for (int column = 0; column < extension; ++column) {
        const int cell = row * kPopupColumns + column;
        int id = extension_cells[cell];
        if (id == 0 || id == kPageTurnId) id = kVoidId;
        buttons.push_back({id, false, true, false, row, cell});
      }
    }
    buttons.back().wrap = true;
  }
  return buttons;
}

void CommandPopupMenu::SaveSettings(platform::Profile& profile) const {
  const auto as_is = [](int value) { return value; };
  profile.WriteString(kSection, "DispPage", JoinValues(shown_2d, as_is));
  profile.WriteString(kSection, "DispPage3", JoinValues(shown_3d, as_is));
  for (int page = 0; page < kPopupPages; ++page)
    profile.WriteString(kSection, Key("%d", page), JoinValues(pages[page], PopupStoredCell));
  for (int page = 0; page < kPopupPages; ++page)
    profile.WriteString(kSection, Key("PageName%d", page), page_names[page]);
  profile.WriteInt(kSection, "nExtColumns", extension_columns);
  profile.WriteInt(kSection, "ExtCurrentPage", extension_page);
  if (remembered_page >= 0) profile.WriteInt(kSection, "nLastPage", current_page_);
}

void CommandPopupMenu::LoadSettings(const platform::Profile& profile) {
  using settings_values::ReadInt;
  using settings_values::ReadText;
  // A missing key, a short list or a field that holds no number keeps what
  // is held now, so nothing the user placed is lost to a damaged value.
  const auto read_list = [&profile](const std::string& key, int count, auto take) {
    constexpr std::string_view kMissing = "\x01";
    const std::string text = ReadText(profile, kSection, key, kMissing);
    if (text != kMissing) ForEachField(text, count, take);
  };
  read_list("DispPage", kPopupPages, [this](int index, int value) { shown_2d[index] = value; });
  read_list("DispPage3", kPopupPages, [this](int index, int value) { shown_3d[index] = value; });
  for (int page = 0; page < kPopupPages; ++page) {
    Page& cells = pages[page];
    read_list(Key("%d", page), kPopupCells,
              [&cells](int index, int value) { cells[index] = PopupCellFromStored(value); });
    cells[0] = kPageTurnId;
  }
  for (int page = 0; page < kPopupPages; ++page) {
    page_names[page] = settings_values::CutUtf8(
        ReadText(profile, kSection, Key("PageName%d", page), page_names[page]), kMaxPopupValueChars);
  }
  extension_columns =
      std::clamp(ReadInt(profile, kSection, "nExtColumns", extension_columns), 0, kMaxExtensionColumns);
  extension_page = std::clamp(ReadInt(profile, kSection, "ExtCurrentPage", extension_page), 0,
                              kPopupPages - 1);
  remembered_page = ReadInt(profile, kSection, "nLastPage", current_page_);
  // A remembered page beyond the pages opens as the first shown page would
  // from there: page index 1.
  if (remembered_page >= 0) current_page_ = remembered_page < kPopupPages ? remembered_page : 1;
}

}  // namespace app
