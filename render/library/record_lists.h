// The icon lists of the light and material property dialogs without a
// window: the items' labels and icons, and how whole records move between
// items as record text (cut, copy, paste, clear, dragging one item onto
// another, dropping a library file). The Qt icon views show these models
// and hand them the user's actions; tests drive them with a fake clipboard.
//
// Light list: items 0-199 are lights 1-200, labelled "n : name", with the
// icon of the light's kind. Material list: items 0-200 are materials 0-200,
// item 0 (the base material) labelled "0" and never reset or dropped on.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "document/render_records.h"
#include "render/preview/image_preview.h"
#include "ui/picture.h"

namespace render::library {

// The effect of a drop: none, copy or move.
enum class DropEffect { kNone, kCopy, kMove };

// What a drag over an item does: nothing without record text or off an
// item the list takes; copy for data out of a library (its marker) or with
// Ctrl held; otherwise move.
DropEffect RecordDropEffect(bool has_text, bool has_library_marker, bool ctrl_held, bool on_item);

// The list's scroll while a drag hovers near its top or bottom edge:
// -trunc(h / 8) inside the top zone, +trunc(h / 8) inside the bottom zone,
// else 0. The zone is 20 pixels, or a third of the client height when the
// client is lower than `small_height` (60 for lights, 40 for materials).
int DragScrollStep(int y, int client_height, int item_height, int small_height);

// Record text lines by item: the text's lines (LF ends a line, a CR before
// it is dropped, a last piece without LF is a line when not empty). False
// when the text has no LF or its longest line has another cell count than
// `cells`: then it is refused whole.
bool SplitRecordLines(std::string_view text, int cells, std::vector<std::string_view>* lines);

// Pastes record text over lights from number `first` on (line k to light
// first + k; lines past light 200 ignored). Each line's cells set only the
// fields they carry; the cone angles are put in order against the light's
// values: (a) lowered to the light's (b), then (b) raised to the new (a).
// False (nothing changed) when the text is refused.
bool PasteLightText(LightRecord* lights, int first, std::string_view text);
// The same for materials from index `first` on (materials past 200
// ignored).
bool PasteMaterialText(MaterialRecord* materials, int first, std::string_view text);

// The bitmap ids of the 32 x 32 kind icons (parallel, point, spot), drawn
// by the program; and the icon index of a kind (-1: no icon).
inline constexpr int kParallelIcon = 496, kPointIcon = 495, kSpotIcon = 494;
int LightKindIcon(int kind);
ui::Picture LightKindPicture(int icon);

// A material's 64 x 64 icon: its texture fitted into a white square when
// the texture is on and has a path that loads, else its diffuse colour.
ui::Picture MaterialIcon(const MaterialRecord& material, preview::PictureLoader& loader);

// The clipboard as the lists use it (record text in CP932).
struct RecordClipboard {
  std::function<std::optional<std::string>()> read;
  std::function<void(const std::string&)> write;
};

class LightListModel {
 public:
  static constexpr int kItems = kLastStoredLight;
  // The dialog's working table (256 lights).
  LightRecord* table = nullptr;
  RecordClipboard clipboard;
  // An item's light became current (the dialog writes its number into the
  // pages), and an item must be drawn again.
  std::function<void(int item)> make_current;
  std::function<void(int item)> redraw;

  LightListModel();
  // Labels of every item from the table ("n : name").
  void Relabel();
  void Relabel(int item);
  const std::string& Label(int item) const { return labels_[item]; }
  int Icon(int item) const;
  std::string BuildText(int item) const;

  void Copy(int item);
  void Cut(int item);
  void Paste(int item);
  void Clear(int item);
  // Record text dropped on an item; true when taken.
  bool Drop(int item, std::string_view text);
  // A drag out of `source` ended with `effect`; `selected_now` is the
  // list's selected item (another one when the light was dropped on it).
  void DragEnded(int source, DropEffect effect, int selected_now);

 private:
  void Reset(int item);
  std::vector<std::string> labels_;
};

class MaterialListModel {
 public:
  static constexpr int kItems = kLastStoredMaterial + 1;
  MaterialRecord* table = nullptr;
  RecordClipboard clipboard;
  std::function<void(int item)> make_current;
  std::function<void(int item)> redraw;
  preview::PictureLoader* loader = &preview::DefaultPictureLoader();

  MaterialListModel();
  // Labels of every item ("0", then "n : name") and every icon stale.
  void Relabel();
  void Relabel(int item);
  const std::string& Label(int item) const { return labels_[item]; }
  // The icon of an item, made when first asked for and kept until stale;
  // item 0 keeps a white icon.
  const ui::Picture& Icon(int item);
  void MarkStale(int item);
  bool IconMade(int item) const { return made_[item]; }
  std::string BuildText(int item) const;

  void Copy(int item);
  void Cut(int item);
  void Paste(int item);
  void Clear(int item);
  bool Drop(int item, std::string_view text);
  void DragEnded(int source, DropEffect effect, int selected_now);

 private:
  void Reset(int item);
  std::vector<std::string> labels_;
  std::vector<ui::Picture> icons_;
  std::vector<bool> made_;
};

}  // namespace render::library
