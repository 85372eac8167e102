/*
 * Holds the text rules and pixel drawing of the small shared controls as free functions, plus the
 * state of a nine-cell origin picker. The drawing functions work on the caller's Canvas and keep
 * nothing between calls. The picker stores one code: Layout turns a size into rectangles, Click
 * tests a point against them and Paint draws them, so until a Layout succeeds a click is refused
 * and only the background is painted. Both colour buttons get their raised or sunken look from
 * DrawEdge, by the order of the colours passed.
 */
#include "ui/controls.h"

#include <algorithm>

#include "platform/cp932.h"
#include "platform/expression.h"
#include "platform/messages.h"
#include "platform/numbers.h"
#include "platform/user_services.h"
#include "ui/spin.h"

namespace ui {

// Works on characters and not on a number: "5" becomes "-5", and "-5" becomes "5" again.
std::string ToggleSign(std::string_view text) {
  if (text.empty()) return std::string();
  if (text.front() == '-') return std::string(text.substr(1));
  return "-" + std::string(text);
}

bool EvaluateFieldText(std::string_view text, bool is_spin_edit, int value_type,
                       std::string* result) {
  // An empty field is declined without the beep that a failed evaluation gives.
  if (text.empty()) return false;
  std::string cp932;
  double value = 0;
  // The evaluator reads CP932, so text that cannot be converted fails just as a bad expression
  // does. In both cases *result keeps its old value.
  if (!platform::TryUtf8ToCp932(text, &cp932) ||
      platform::EvaluateExpression(cp932, &value) != platform::kExpressionOk) {
    platform::ErrorBeep();
    return false;
  }
  *result = FormatEvaluatedValue(value, is_spin_edit, value_type);
  return true;
}

void DrawEditButtonFace(Canvas& canvas, EditButtonGlyph glyph, int w, int h, bool pressed,
                        bool focused, bool enabled) {
  const Rect all{0, 0, w, h};
  canvas.Frame(all, pressed ? kBlack : kWhite);
  // The silver fill that follows covers all of this but the right and bottom pixel lines, which
  // gives the edge its second colour; the order of the three calls matters.
  canvas.Fill({1, 1, w, h}, pressed ? kWhite : kBlack);
  canvas.Fill(all.Inset(1), kSilver);
  if (focused) canvas.Frame(all.Inset(2), kGrey);
  const int shift = pressed ? 1 : 0;
  const int mid = h / 2;
  const Rgb color = enabled ? kBlack : kGrey;
  // With h = 24 the bar runs from 12 - 4 = 8 to 12 - 2 = 10, two pixels. In a very low button both
  // divisions give 0, and the max keeps one pixel.
  auto bar = [&](int top_offset) {
    const int top = mid - h / 6 + top_offset;
    const int bottom = std::max(mid - h / 12 + top_offset, top + 1);
    canvas.Fill({w / 4 + shift, top + shift, w - w / 4 + shift, bottom + shift}, color);
  };
  switch (glyph) {
    case EditButtonGlyph::Equals:
      bar(0);
      bar(h / 6);
      break;
    case EditButtonGlyph::PlusMinus: {
      bar(0);
      // With h = 24 this is 1, a stroke two pixels wide from 4 to 14, centred on the bar at 8 to
      // 10 to make the plus.
      const int half = std::max(h / 24, 1);
      canvas.Fill({w / 2 - half + shift, mid - h / 3 + shift, w / 2 + half + shift,
                   mid + h / 12 + shift},
                  color);
      bar(h / 3);
      break;
    }
    case EditButtonGlyph::Zero: {
      const Rect oval{w / 4 + shift, h / 4 + shift, w - w / 4 + shift, h - h / 4 + shift};
      canvas.Ellipse(oval, kBlack, !enabled);
      if (w >= 6) canvas.Ellipse(oval.Inset(1, 0, 1, 0), kBlack, !enabled);
      break;
    }
  }
}

void DrawEdge(Canvas& canvas, const Rect& rect, Rgb outer_tl, Rgb outer_br, Rgb inner_tl,
              Rgb inner_br) {
  auto frame = [&](const Rect& r, Rgb tl, Rgb br) {
    canvas.Line(r.left, r.top, r.right, r.top, tl);
    canvas.Line(r.left, r.top, r.left, r.bottom, tl);
    // Drawn after the top and left lines, so the two corners they share take the bottom-right
    // colour.
    canvas.Line(r.left, r.bottom - 1, r.right, r.bottom - 1, br);
    canvas.Line(r.right - 1, r.top, r.right - 1, r.bottom, br);
  };
  frame(rect, outer_tl, outer_br);
  frame(rect.Inset(1), inner_tl, inner_br);
}

void DrawColorButtonFace(Canvas& canvas, int w, int h, Rgb color, bool pressed, bool focused) {
  const Rect all{0, 0, w, h};
  canvas.Fill(all, color);
  if (focused) canvas.Frame(all.Inset(4), kBlack);
  if (pressed) {
    DrawEdge(canvas, all, kBlack, kWhite, kGrey, kSilver);
  } else {
    DrawEdge(canvas, all, kWhite, kBlack, kSilver, kGrey);
  }
}

bool DrawToggleColorButtonFace(Canvas& canvas, int w, int h, bool on, bool pressed, Rgb on_color,
                               Rgb off_color) {
  // While held, the button shows the opposite of its flag: on and pressed gives off.
  const bool shown = on != pressed;
  const Rect all{0, 0, w, h};
  canvas.Fill(all, shown ? on_color : off_color);
  if (shown) {
    DrawEdge(canvas, all, kBlack, kWhite, kGrey, kSilver);
  } else {
    DrawEdge(canvas, all, kWhite, kBlack, kSilver, kGrey);
  }
  return shown;
}

// --- Origin control.

int OriginControlLogic::CellOfCode(int code) {
  const int horizontal = code % 4;
  const int vertical = code / 4;
  // A negative code needs its own test: -1 gives horizontal -1 and vertical 0, which pass the
  // other two. Code 6 is 2 + 4 x 1, cell 5; code 3 has horizontal 3 and falls to cell 0.
  if (code < 0 || horizontal > 2 || vertical > 2) return 0;
  return 3 * vertical + horizontal;
}

int OriginControlLogic::CodeOfCell(int cell) { return cell % 3 + 4 * (cell / 3); }

// The round trip stores an unlisted code as 0, so code_ names a real cell.
void OriginControlLogic::SetCode(int code) { code_ = CodeOfCell(CellOfCode(code)); }

void OriginControlLogic::Layout(int width, int height) {
  width_ = width;
  height_ = height;
  // Cleared first, so that a size too small (under 40 with 12-pixel cells) does not leave the old
  // rectangles in use.
  laid_out_ = false;
  if (width < 3 * cell_size + 4 || height < 3 * cell_size + 4) return;
  const int half = cell_size / 2;
  frame = Rect{0, 0, width, height}.Inset(half);
  for (int vertical = 0; vertical < 3; ++vertical) {
    for (int horizontal = 0; horizontal < 3; ++horizontal) {
      // Multiplying before halving puts the last column exactly on the right edge: for a width of
      // 81, 2 * 81 / 2 is 81, where 2 * (81 / 2) would be 80. Rows count up from the bottom.
      const int x = frame.left + horizontal * frame.width() / 2;
      const int y = frame.bottom - vertical * frame.height() / 2;
      const int index = 3 * vertical + horizontal;
      cells[index] = {x - half, y - half, x - half + cell_size, y - half + cell_size};
      // A quarter of the frame to each side makes neighbouring zones meet halfway between cells,
      // so a click need not land on the small square.
      const int hw = frame.width() / 4, hh = frame.height() / 4;
      hits[index] = {x - hw, y - hh, x + hw, y + hh};
    }
  }
  laid_out_ = true;
}

bool OriginControlLogic::Click(int x, int y) {
  if (!laid_out_) return false;
  for (int index = 0; index < 9; ++index) {
    if (hits[index].Contains(x, y)) {
      code_ = CodeOfCell(index);
      return true;
    }
  }
  return false;
}

void OriginControlLogic::Paint(Canvas& canvas) const {
  canvas.Fill({0, 0, width_, height_}, cell_color);
  if (!laid_out_) return;
  canvas.Frame(frame, kBlack);
  // The right side of this half frame is the middle vertical line; the next call gives the
  // horizontal one in the same way.
  canvas.Frame({frame.left, frame.top, frame.left + frame.width() / 2, frame.bottom}, kBlack);
  canvas.Frame({frame.left, frame.top, frame.right, frame.top + frame.height() / 2}, kBlack);
  const Rgb halfway = MakeRgb((RedOf(cell_color) + 255) / 2, (GreenOf(cell_color) + 255) / 2,
                              (BlueOf(cell_color) + 255) / 2);
  for (int index = 0; index < 9; ++index) {
    const Rect& cell = cells[index];
    if (cell.width() < 4 || cell.height() < 4) continue;
    canvas.Fill(cell, kBlack);
    if (index == selected_cell()) {
      canvas.Fill(cell.Inset(2, 2, 1, 1), kWhite);
      canvas.Fill(cell.Inset(2, 2, 2, 2), halfway);
    } else {
      canvas.Fill(cell.Inset(1, 1, 2, 2), kWhite);
      canvas.Fill(cell.Inset(2, 2, 2, 2), cell_color);
    }
  }
}

// --- Combo labels.

std::string AttributeComboLabel(int base, int index) {
  // The three zeros make the text at least five characters long, so the cut is always possible: 12
  // gives "00012:" and then "012:".
  const std::string text = platform::FormatC("000%d:", base + index);
  return text.substr(text.size() - 4);
}

std::string NoneColorComboLabel(int index, bool custom_enabled) {
  if (index == 0) return std::string(platform::MessageText(51240));
  if (index == 253) return custom_enabled ? "Custom" : "";
  return AttributeComboLabel(0, index);
}

void DrawComboSelectionMark(Canvas& canvas, const Rect& r) {
  // Inverting a pixel twice would restore it, so each corner belongs to one strip: the top takes
  // both upper ones, the right the lower right, the bottom the lower left.
  canvas.Invert({r.left, r.top, r.right, r.top + 2});
  canvas.Invert({r.right - 2, r.top + 2, r.right, r.bottom});
  canvas.Invert({r.left, r.bottom - 2, r.right - 2, r.bottom});
  canvas.Invert({r.left, r.top + 2, r.left + 2, r.bottom - 2});
}

// --- Full-row lists.

std::string FitTextWithEllipsis(std::string_view text, int width, int margin,
                                const std::function<int(std::string_view)>& measure,
                                bool* shortened) {
  if (shortened) *shortened = false;
  if (text.empty() || measure(text) + margin <= width) return std::string(text);
  if (shortened) *shortened = true;
  const int dots = measure("...");
  // Characters are cut whole: UTF-8 continuation bytes go with their lead.
  std::string copy(text);
  // Needs a non-empty string, which the early return and the loop's stop at the first character
  // ensure.
  auto last_char_start = [&](const std::string& s) {
    std::size_t pos = s.size() - 1;
    while (pos > 0 && (static_cast<unsigned char>(s[pos]) & 0xC0) == 0x80) --pos;
    return pos;
  };
  // The first character stays even if it does not fit. With 10 pixels a character, 30 for the
  // dots, margin 4 and width 50, "ABCDE" is cut to "A..." (44 pixels).
  while (last_char_start(copy) > 0 && measure(copy) + dots + margin > width) {
    copy.erase(last_char_start(copy));
  }
  return copy + "...";
}

}  // namespace ui
