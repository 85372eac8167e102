// Logic and faces of the small shared controls: the edit buttons, the
// origin (base point) control, the labels of the colour and line-type
// combos and the text fitting of full-row lists.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "ui/canvas.h"

namespace ui {

// --- Edit buttons. Each returns the target's new text (UTF-8).
// Sign: removes one leading "-" or puts one in front; empty stays empty.
std::string ToggleSign(std::string_view text);
// Evaluate: false (and the error beep) when the text does not evaluate.
// `is_spin_edit` and `value_type` choose the format as FormatEvaluatedValue.
bool EvaluateFieldText(std::string_view text, bool is_spin_edit, int value_type,
                       std::string* result);

enum class EditButtonGlyph { Equals, PlusMinus, Zero };
// Draws an edit button's face of w x h pixels at the origin.
void DrawEditButtonFace(Canvas& canvas, EditButtonGlyph glyph, int w, int h, bool pressed,
                        bool focused, bool enabled);

// A colour button: the colour, a focus frame inset by 4 and a two-pixel
// 3-D border (raised, or sunken while pressed).
void DrawColorButtonFace(Canvas& canvas, int w, int h, Rgb color, bool pressed, bool focused);
// An on/off button: returns the state shown (the on flag, inverted while
// pressed) after filling with its colour and drawing its edge (sunken when
// shown on). The caller writes the text over it.
bool DrawToggleColorButtonFace(Canvas& canvas, int w, int h, bool on, bool pressed, Rgb on_color,
                               Rgb off_color);
// Two one-pixel frames: outer and inner top-left / bottom-right colours.
void DrawEdge(Canvas& canvas, const Rect& rect, Rgb outer_tl, Rgb outer_br, Rgb inner_tl,
              Rgb inner_br);

// The icon combo's button zone: the first 22 pixels report the selection
// instead of opening the list.
constexpr int kIconComboZoneWidth = 22;
inline bool InIconComboZone(int x) { return x < kIconComboZoneWidth; }

// --- Origin control: code = horizontal + 4 x vertical (0 left/bottom).
class OriginControlLogic {
 public:
  static int CellOfCode(int code);   // any other code maps to cell 0
  static int CodeOfCell(int cell);

  void SetCode(int code);
  int code() const { return code_; }
  int selected_cell() const { return CellOfCode(code_); }
  void Layout(int width, int height);  // on background erase
  bool laid_out() const { return laid_out_; }
  // A left click; returns true when it selected a cell. The linked button is
  // checked either way (the caller does that).
  bool Click(int x, int y);
  void Paint(Canvas& canvas) const;

  Rgb cell_color = kSilver;
  int cell_size = 12;
  Rect frame;
  Rect cells[9];
  Rect hits[9];

 private:
  int code_ = 0;
  int width_ = 0, height_ = 0;
  bool laid_out_ = false;
};

// --- Owner-drawn attribute combos: "000%d" of base + index, last four
// characters ("001:" .. "252:").
std::string AttributeComboLabel(int base, int index);
// The text shown for an item of the none-colour combo (index 0 "  なし  ",
// 253 "Custom" when enabled), or the plain label.
std::string NoneColorComboLabel(int index, bool custom_enabled);

// The selection mark of an attribute combo item: a two-pixel frame along
// the inside of the item drawn by inverting four strips that do not overlap
// (drawing it again removes it).
void DrawComboSelectionMark(Canvas& canvas, const Rect& item);

// --- Full-row lists: fits `text` into `width` with `margin` by cutting
// characters from the end and appending "..."; `measure` gives pixel widths.
std::string FitTextWithEllipsis(std::string_view text, int width, int margin,
                                const std::function<int(std::string_view)>& measure,
                                bool* shortened = nullptr);

}  // namespace ui
