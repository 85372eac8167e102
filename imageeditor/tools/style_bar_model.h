// The style bar's model: which controls the current tool shows (its
// template), where each control's value is stored, the ranges values are
// held to, the zoom box and the paper-texture list. The bar keeps no state
// of its own: every change is stored at once and the tools read the store.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace imageeditor {

struct QrxAppState;

enum class StyleControlKind {
  kList,     // a drop-down list: the selection index is the stored value
  kNumber,   // an edit with an up-down control, held to [low, high]
  kButton,   // the fill style's options
  kZoom,     // the zoom box: the active view's zoom, nothing stored
  kTexture,  // the paper-texture list: "なし" and the textures' names
};

// Values that the application also keeps besides the store.
enum class StyleAppLink { kNone, kSelectionType, kSelectionFeather, kTexture };

struct StyleControl {
  int id = 0;
  const char* label = "";
  StyleControlKind kind = StyleControlKind::kList;
  std::vector<std::string> items;  // lists
  int low = 0, high = 0;           // numbers
  int up_down = 0;                 // the up-down control of a number
  const char* section = "";
  const char* key = "";
  int fallback = 0;
  StyleAppLink link = StyleAppLink::kNone;
};

struct StyleTemplate {
  int id = 0;            // the labelled template's id
  const char* caption = "";
  std::vector<StyleControl> controls;
};

// The template id for a tool: the labelled one, or the narrow one without
// labels (id + 1) when "StyleBar"/"Titles" is 0.
int StyleTemplateIdFor(int tool, bool titles);
// The template of a labelled or narrow id (the same controls); none for an
// unknown id.
const StyleTemplate* StyleTemplateById(int id);

// The status-bar prompt and the tooltip of a control id (empty when none).
std::string_view StyleControlPrompt(int id);
std::string_view StyleControlTooltip(int id);

// The zoom box: its 31 items, the index it shows for a view's zoom step
// (none: no view) and the step an index chooses (-16..16).
const std::vector<std::string>& ZoomBoxItems();
int ZoomBoxIndex(std::optional<int> step);
int ZoomStepOfIndex(int index);

// The text the fill options button shows for the solid style (message 15029).
extern const char* const kNoStyleOptionsMessage;

class StyleBarModel {
 public:
  // `papers`: the paper-texture folder (none: the program's own).
  explicit StyleBarModel(QrxAppState& app, std::filesystem::path papers = {});

  int template_id() const { return template_id_; }
  const StyleTemplate* current() const { return StyleTemplateById(template_id_); }
  bool titles() const;

  // Chooses the template of `tool`; true when it differs from the one in
  // use (the bar is to be rebuilt). A rebuild also forgets the last
  // stroke's end, so that a Shift stroke of the new tool starts afresh.
  bool SetTool(int tool);

  // The value a control shows: the stored value pulled into its range
  // (lists: an index of its items); the selection type and feather from
  // the application's copies.
  int Value(const StyleControl& control) const;

  // A list's selection: stored (and kept by the application where it keeps
  // the value; a texture is loaded).
  void ListSelected(const StyleControl& control, int index);
  // An edit's text: when it is an unsigned number it is pulled into the
  // range and stored; returns the stored value, none for other text (then
  // nothing changes). The edit keeps what was typed.
  std::optional<int> EditChanged(const StyleControl& control, std::string_view text);

  // The paper-texture list: "なし" followed by the textures' names (UTF-8).
  std::vector<std::string> TextureItems() const;

 private:
  QrxAppState* app_;
  std::filesystem::path papers_;
  int template_id_ = 0;
};

}  // namespace imageeditor
