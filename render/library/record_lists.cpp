#include "render/library/record_lists.h"

#include <algorithm>

#include "exchange/raster/dib_image.h"
#include "platform/cp932.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "render/library/record_text.h"
#include "view/canvas.h"

namespace render::library {

DropEffect RecordDropEffect(bool has_text, bool has_library_marker, bool ctrl_held, bool on_item) {
  if (!has_text || !on_item) return DropEffect::kNone;
  return has_library_marker || ctrl_held ? DropEffect::kCopy : DropEffect::kMove;
}

int DragScrollStep(int y, int client_height, int item_height, int small_height) {
  const int zone = client_height < small_height ? client_height / 3 : 20;
  const int step = item_height / 8;
  if (y < zone) return -step;
  if (y > client_height - zone) return step;
  return 0;
}

bool SplitRecordLines(std::string_view text, int cells, std::vector<std::string_view>* lines) {
  lines->clear();
  if (text.find('\n') == std::string_view::npos) return false;
  int most = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    const bool ended = end != std::string_view::npos;
    if (!ended) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (ended && !line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Every line ended by LF counts, an empty one too (it empties its
    // record's first field); a last piece without LF only when not empty.
    if (ended || !line.empty()) {
      lines->push_back(line);
      most = std::max(most, static_cast<int>(std::count(line.begin(), line.end(), '\t')) + 1);
    }
    start = end + 1;
  }
  if (most != cells) {
    lines->clear();
    return false;
  }
  return true;
}

bool PasteLightText(LightRecord* lights, int first, std::string_view text) {
  std::vector<std::string_view> lines;
  if (!lights || !SplitRecordLines(text, kLightTextCells, &lines)) return false;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const long number = first + static_cast<long>(k);
    if (number < 1 || number > kLastStoredLight) continue;
    LightRecord& l = lights[number];
    const double old_b = l.ConeB;
    ReadLightCells(lines[k], &l);
    // In order against the light as it was: (a) no higher than its (b),
    // then (b) no lower than the new (a).
    if (l.ConeA > old_b) l.ConeA = old_b;
    if (l.ConeB < l.ConeA) l.ConeB = l.ConeA;
  }
  return true;
}

bool PasteMaterialText(MaterialRecord* materials, int first, std::string_view text) {
  std::vector<std::string_view> lines;
  if (!materials || !SplitRecordLines(text, kMaterialTextCells, &lines)) return false;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const long index = first + static_cast<long>(k);
    if (index < 0 || index > kLastStoredMaterial) continue;
    ReadMaterialCells(lines[k], &materials[index]);
  }
  return true;
}

// ---------------------------------------------------------------------------
// Icons.

int LightKindIcon(int kind) {
  switch (kind) {
    case 1: return 0;
    case 2: return 1;
    case 4: return 2;
    default: return -1;
  }
}

ui::Picture LightKindPicture(int icon) {
  constexpr ui::Rgb kYellow = ui::MakeRgb(255, 220, 0), kDark = ui::MakeRgb(64, 64, 64),
                    kOrange = ui::MakeRgb(255, 160, 0);
  ui::Picture p(32, 32, ui::kWhite);
  switch (icon) {
    case 0:  // parallel: a sun with parallel rays going down-right
      p.Circle(8, 8, 5, kYellow, true);
      p.Circle(8, 8, 5, kOrange);
      for (int i = 0; i < 3; ++i) {
        const int o = i * 7;
        p.Line(10 + o - 4, 16 + o - 4 + 4, 26 + o - 4, 32 + o - 4, kDark);
      }
      break;
    case 1:  // point: a bulb with rays all round
      p.Circle(16, 14, 7, kYellow, true);
      p.Circle(16, 14, 7, kDark);
      p.FillRect(13, 22, 19, 27, kDark);
      for (int i = 0; i < 8; ++i) {
        static const int dx[8] = {1, 1, 0, -1, -1, -1, 0, 1}, dy[8] = {0, 1, 1, 1, 0, -1, -1, -1};
        p.Line(16 + dx[i] * 9, 14 + dy[i] * 9, 16 + dx[i] * 12, 14 + dy[i] * 12, kOrange);
      }
      break;
    case 2:  // spot: a lamp with its cone of light
      p.FillRect(12, 2, 20, 7, kDark);
      for (int y = 8; y < 30; ++y) {
        const int half = 3 + (y - 8) * 10 / 22;
        p.Line(16 - half, y, 16 + half, y, kYellow);
      }
      p.Line(13, 8, 5, 29, kOrange);
      p.Line(19, 8, 27, 29, kOrange);
      break;
    default: break;
  }
  return p;
}

ui::Picture MaterialIcon(const MaterialRecord& m, preview::PictureLoader& loader) {
  constexpr int kSize = 64;
  if (m.Texture.On && m.Texture.Path[0] != '\0') {
    ui::Picture p(kSize, kSize, ui::kWhite);
    exchange::raster::CDibImage image;
    const std::optional<std::filesystem::path> local =
        platform::DefaultPathMapper().ToLocal(platform::Cp932ToUtf8(FieldText(m.Texture.Path)));
    if (local && loader.Load(*local, &image) && image.width() > 0 && image.height() > 0) {
      view::PixelRect fit{0, 0, kSize, kSize};
      image.FitRect(&fit);
      // Stretched nearest-pixel into the fitted square.
      for (int y = fit.top; y < fit.bottom; ++y) {
        for (int x = fit.left; x < fit.right; ++x) {
          const int sx = static_cast<int>(static_cast<long long>(x - fit.left) * image.width() / fit.width());
          const int sy = static_cast<int>(static_cast<long long>(y - fit.top) * image.height() / fit.height());
          exchange::raster::PixelColor c;
          if (image.GetPixel(sx, sy, &c)) p.SetPixel(x, y, ui::MakeRgb(c.red, c.green, c.blue));
        }
      }
    }
    return p;
  }
  return ui::Picture(kSize, kSize, ui::MakeRgb(m.Diffuse.R, m.Diffuse.G, m.Diffuse.B));
}

// ---------------------------------------------------------------------------
// The light list.

LightListModel::LightListModel() : labels_(kItems) {}

void LightListModel::Relabel(int item) {
  if (item < 0 || item >= kItems) return;
  labels_[item] = platform::FormatC("%d : ", item + 1) +
                  (table ? platform::Cp932ToUtf8(FieldText(table[item + 1].Name)) : std::string());
}

void LightListModel::Relabel() {
  for (int i = 0; i < kItems; ++i) Relabel(i);
}

int LightListModel::Icon(int item) const {
  if (!table || item < 0 || item >= kItems) return -1;
  return LightKindIcon(table[item + 1].Kind);
}

std::string LightListModel::BuildText(int item) const {
  if (!table || item < 0 || item >= kItems) return {};
  return LightRecordText(table[item + 1]);
}

void LightListModel::Reset(int item) {
  InitLight(&table[item + 1]);
  if (make_current) make_current(item);
  Relabel(item);
  if (redraw) redraw(item);
}

void LightListModel::Copy(int item) {
  if (!table || item < 0 || item >= kItems || !clipboard.write) return;
  clipboard.write(BuildText(item));
}

void LightListModel::Cut(int item) {
  if (!table || item < 0 || item >= kItems) return;
  Copy(item);
  Reset(item);
}

void LightListModel::Clear(int item) {
  if (!table || item < 0 || item >= kItems) return;
  Reset(item);
}

bool LightListModel::Drop(int item, std::string_view text) {
  if (!table || item < 0 || item >= kItems) return false;
  if (!PasteLightText(table, item + 1, text)) return false;
  if (make_current) make_current(item);
  Relabel(item);
  if (redraw) redraw(item);
  return true;
}

void LightListModel::Paste(int item) {
  if (!clipboard.read) return;
  if (const std::optional<std::string> text = clipboard.read()) Drop(item, *text);
}

void LightListModel::DragEnded(int source, DropEffect effect, int selected_now) {
  if (!table || source < 0 || source >= kItems) return;
  if (effect != DropEffect::kMove || selected_now == source) return;
  // Moved onto another item: the source becomes the default light and
  // shows only its number.
  InitLight(&table[source + 1]);
  labels_[source] = platform::FormatC("%d :", source + 1);
  if (redraw) redraw(source);
}

// ---------------------------------------------------------------------------
// The material list.

MaterialListModel::MaterialListModel() : labels_(kItems), icons_(kItems), made_(kItems, false) {}

void MaterialListModel::Relabel(int item) {
  if (item < 0 || item >= kItems) return;
  if (item == 0) {
    labels_[0] = "0";
    return;
  }
  labels_[item] = platform::FormatC("%d : ", item) +
                  (table ? platform::Cp932ToUtf8(FieldText(table[item].Name)) : std::string());
}

void MaterialListModel::Relabel() {
  for (int i = 0; i < kItems; ++i) {
    Relabel(i);
    made_[i] = false;
  }
}

void MaterialListModel::MarkStale(int item) {
  if (item >= 0 && item < kItems) made_[item] = false;
}

const ui::Picture& MaterialListModel::Icon(int item) {
  static const ui::Picture kNone;
  if (item < 0 || item >= kItems) return kNone;
  if (!made_[item]) {
    icons_[item] = item == 0 || !table ? ui::Picture(64, 64, ui::kWhite) : MaterialIcon(table[item], *loader);
    made_[item] = table != nullptr;
  }
  return icons_[item];
}

std::string MaterialListModel::BuildText(int item) const {
  if (!table || item < 0 || item >= kItems) return {};
  return MaterialRecordText(table[item]);
}

void MaterialListModel::Reset(int item) {
  InitMaterial(&table[item]);
  made_[item] = false;
  if (make_current) make_current(item);
  Relabel(item);
  if (redraw) redraw(item);
}

void MaterialListModel::Copy(int item) {
  if (!table || item < 0 || item >= kItems || !clipboard.write) return;
  clipboard.write(BuildText(item));
}

// The base material is copied but never reset.
void MaterialListModel::Cut(int item) {
  if (!table || item < 0 || item >= kItems) return;
  Copy(item);
  if (item >= 1) Reset(item);
}

void MaterialListModel::Clear(int item) {
  if (!table || item < 1 || item >= kItems) return;
  Reset(item);
}

bool MaterialListModel::Drop(int item, std::string_view text) {
  // Nothing lands on the base material.
  if (!table || item < 1 || item >= kItems) return false;
  if (!PasteMaterialText(table, item, text)) return false;
  made_[item] = false;
  Relabel(item);
  if (make_current) make_current(item);
  if (redraw) redraw(item);
  return true;
}

void MaterialListModel::Paste(int item) {
  if (!table || item < 0 || item >= kItems) return;
  if (item == 0) {
    if (make_current) make_current(0);
    return;
  }
  if (!clipboard.read) return;
  if (const std::optional<std::string> text = clipboard.read()) Drop(item, *text);
}

void MaterialListModel::DragEnded(int source, DropEffect effect, int selected_now) {
  if (!table || source < 1 || source >= kItems) return;
  if (effect != DropEffect::kMove || selected_now == source) return;
  InitMaterial(&table[source]);
  labels_[source] = platform::FormatC("%d :", source);
  made_[source] = false;
  if (redraw) redraw(source);
}

}  // namespace render::library
