// Painting of the table: background or picture, label strips, spanned
// header cells, record numbers and row labels, grid lines, cells, the
// current cell, the selection and the splitter bars.
#include <algorithm>

#include "grid/sheet/grid_sheet.h"

namespace grid {
namespace {

// Palette-relative colours carry a flag byte the screen ignores.
ui::Rgb Solid(ui::Rgb color) { return color & 0xFFFFFF; }

}  // namespace

bool CGridSheet::LoadBackground(const std::filesystem::path& path) { return background_.Load(path); }

// Places the text by its measured size: 0x02 centres it vertically and wins over 0x04 (bottom),
// 0x10 centres it horizontally and wins over 0x20 (right), and with none of them it starts at the
// top left. In a layout 100 wide, a text 40 wide starts 30 in when centred and 59 in when
// right-aligned. The font must already be selected and paint_text_color_ set, as Paint does before
// each group of cells.
void CGridSheet::DrawCellText(ui::Canvas& canvas, const std::string& text, const ui::Rect& layout,
                              const ui::Rect& clip, int flags) const {
  const ui::Size size = canvas.MeasureText(text);
  int y = layout.top;
  if (flags & 0x02) y = layout.top + (layout.height() - size.height) / 2;
  else if (flags & 0x04) y = layout.top + (layout.height() - size.height - 1);
  int x = layout.left;
  if (flags & 0x10) x = layout.left + (layout.width() - size.width) / 2;
  else if (flags & 0x20) x = layout.left + (layout.width() - size.width) - 1;
  // The clip is separate from the layout because a spanned label may be laid out partly outside
  // its strip; a text larger than the layout is cut only here.
  canvas.PushClip(clip);
  canvas.Text(x, y, text, paint_text_color_);
  canvas.PopClip();
}

// Right and bottom are exclusive. The light lines stop one pixel short, so the top-right and
// bottom-left corner pixels belong to the dark lines.
void CGridSheet::Draw3dBorder(ui::Canvas& canvas, const ui::Rect& r) const {
  if (r.IsEmpty()) return;
  canvas.Fill({r.left, r.top, r.right - 1, r.top + 1}, Solid(light_edge_));
  canvas.Fill({r.left, r.top, r.left + 1, r.bottom - 1}, Solid(light_edge_));
  canvas.Fill({r.left, r.bottom - 1, r.right, r.bottom}, Solid(dark_edge_));
  canvas.Fill({r.right - 1, r.top, r.right, r.bottom}, Solid(dark_edge_));
}

// Goes from back to front: backgrounds, labels, cells, then the splitter bars over whatever
// reaches under them. A null paint_rect means the whole client area.
void CGridSheet::Paint(ui::Canvas& canvas, const ui::Rect* paint_rect) {
  if (background_.HasPicture()) DrawBackground(canvas);
  else canvas.Fill(visible_cells_, Solid(cell_background_));
  canvas.Fill({cell_area_.left, cell_origin_.y, cell_origin_.x, client_.bottom}, Solid(back_color_));
  canvas.Fill({cell_origin_.x, cell_area_.top, client_.right, cell_origin_.y}, Solid(back_color_));
  canvas.Fill({cell_area_.right, cell_area_.bottom, client_.right, client_.bottom},
              Solid(scroll_corner_color_));
  canvas.PushClip(paint_rect ? ui::Intersect(*paint_rect, client_) : client_);
  // Font and text colour are state that DrawCellText and the owner's drawing calls rely on, so
  // both are set before the labels and again before the cells.
  canvas.SelectFont(label_font_);
  paint_text_color_ = Solid(label_text_color_);
  DrawLabels(canvas);
  canvas.SelectFont(cell_font_);
  paint_text_color_ = Solid(cell_text_color_);
  DrawCells(canvas);
  DrawSplitterBars(canvas);
  canvas.PopClip();
}

// The tiles move with the scrolled cells. Only the remainder of the scroll distance matters: with
// rows 20 high, first row 11 and a picture 64 high, 200 % 64 = 8, so tiling starts 8 pixels above
// the pane. Width and height are divisors, so call this only when HasPicture() holds.
void CGridSheet::DrawBackground(ui::Canvas& canvas) const {
  const int w = background_.width(), h = background_.height();
  for (int p = 0; p < 4; ++p) {
    if (IsPaneEmpty(p)) continue;
    const ui::Rect& pane = panes_[p];
    const int x = pane.left - HorizontalOffset(p) % w;
    const int y = pane.top - ((first_[p].row - 1) * cell_height_) % h;
    canvas.PushClip(pane);
    canvas.TileDib(pane, background_.dib(), x, y);
    canvas.PopClip();
  }
}

// The border comes last so that the owner's drawing cannot cover it. rect may reach beyond clip,
// and the owner gets both. anchor.row counts from 0 for header rows but from 1 for the sub-rows of
// row labels.
void CGridSheet::DrawLabelCell(ui::Canvas& canvas, const CGridLabelCell& cell,
                               const GridCell& anchor, const ui::Rect& rect, const ui::Rect& clip,
                               bool header) {
  if (rect.IsEmpty()) return;
  canvas.Fill(rect, Solid(cell.color));
  if (CanCallOwner()) {
    if (header) owner_->DrawColumnLabel(canvas, anchor.column, anchor.row, cell.text, rect, clip);
    else owner_->DrawRowLabel(canvas, anchor.column, anchor.row, cell.text, rect, clip);
  }
  Draw3dBorder(canvas, rect);
}

void CGridSheet::DrawLabels(ui::Canvas& canvas) {
  const ui::Rect corner{cell_area_.left, cell_area_.top, cell_origin_.x, cell_origin_.y};
  if (!corner.IsEmpty()) {
    canvas.Fill(corner, Solid(corner_color_));
    Draw3dBorder(canvas, corner);
    if (CanCallOwner()) owner_->DrawCornerCell(canvas, corner);
  }
  // Header strips: above panes 0 and 1, above 2 and 3 only where the upper
  // pane of the column pair is empty.
  const int hh = header_row_height_;
  for (const int p : {0, 1, 2, 3}) {
    if (IsPaneEmpty(p) || (p >= 2 && !IsPaneEmpty(p - 2)) || hh <= 0) continue;
    const ui::Rect& pane = panes_[p];
    const ui::Rect strip{pane.left, cell_area_.top, pane.right, cell_origin_.y};
    canvas.PushClip(strip);
    const int first = std::max(first_[p].column, 1);
    for (int h = 0; h < header_rows_; ++h) {
      const int y = cell_area_.top + h * hh;
      if (y >= strip.bottom) break;
      int x = pane.left;
      for (int c = first; c <= column_count_ && x < pane.right;) {
        // Header cells lie row after row while columns count from 1: with 10 columns, column 3 of
        // header row 1 is at index 12.
        const CGridLabelCell& cell = header_cells_[static_cast<std::size_t>(h * column_count_ + c - 1)];
        if (cell.IsAnchor()) {
          // A span is cut at the last column: a span of 4 from column 9 of 10 ends at 10. The loop
          // then resumes behind the span, so the covered cells are not visited in this row.
          const int last = std::min(c + cell.column_span - 1, column_count_);
          int width = 0;
          for (int k = c; k <= last; ++k) width += ColumnWidth(k);
          DrawLabelCell(canvas, cell, {c, h}, {x, y, x + width, y + cell.row_span * hh}, strip, true);
          x += width;
          c = last + 1;
          continue;
        }
        if (c == first) {
          // Its anchor scrolled off to the left: drawn whole, reaching
          // left beyond the strip.
          CGridLabelCell anchor;
          const GridCell at = GetHeaderCell(c, h, &anchor);
          if (at.column >= 1 && at.column <= c && anchor.IsAnchor()) {
            const int last = std::min(at.column + anchor.column_span - 1, column_count_);
            // With columns 50 wide, an anchor at column 2 spanning 3 and column 3 first in the
            // pane, the label runs from x - 50 to x + 100, and the loop goes on at column 5.
            int left = x, right = x;
            for (int k = at.column; k < c; ++k) left -= ColumnWidth(k);
            for (int k = c; k <= last; ++k) right += ColumnWidth(k);
            const int top = cell_area_.top + at.row * hh;
            DrawLabelCell(canvas, anchor, at, {left, top, right, top + anchor.row_span * hh}, strip,
                          true);
            x = right;
            c = last + 1;
            continue;
          }
        }
        // A cell covered from a header row above draws nothing, but its width must still be added
        // or the labels after it would shift left.
        x += ColumnWidth(c);
        ++c;
      }
    }
    canvas.PopClip();
  }
  const int V = visible_sub_rows_;
  if (LastRow() < 1 || cell_height_ <= 0) return;
  const int records = LastRow() / V;
  // The row labels of one record are drawn once and copied beside every
  // record; a canvas that keeps no pictures gets them drawn each time.
  const int strip_width = label_area_width_ - ColumnWidth(0);
  bool strip_ready = false;
  // One picture fits every record because row labels are drawn by label column and sub-row alone;
  // the record number, which differs, is drawn separately below.
  if (painted_label_columns_ > 0 && strip_width > 0 &&
      canvas.BeginPicture(strip_width, V * cell_height_)) {
    const ui::Rect picture{0, 0, strip_width, V * cell_height_};
    DrawRowLabelStrip(canvas, 0, 0, picture);
    canvas.EndPicture();
    strip_ready = true;
  }
  // Labels are needed once per row of panes, so the left pane is used, or the right one where the
  // left is empty.
  for (const int p : {0, 2}) {
    const int pane_index = IsPaneEmpty(p) ? p + 1 : p;
    if (IsPaneEmpty(pane_index)) continue;
    const ui::Rect& pane = panes_[pane_index];
    const ui::Rect clip{cell_area_.left, pane.top, cell_origin_.x, pane.bottom};
    canvas.PushClip(clip);
    const int first_row = first_[pane_index].row;
    // Starts at the record that holds the first row, even if its beginning is scrolled off. With V
    // = 3 and first row 5 this is record 2, placed one row above the pane; the clip cuts the
    // excess.
    int record = (first_row - 1) / V + 1;
    int top = pane.top - ((first_row - 1) % V) * cell_height_;
    for (; record <= records && top < pane.bottom; ++record, top += V * cell_height_) {
      const ui::Rect cell{cell_area_.left, top, cell_area_.left + ColumnWidth(0), top + V * cell_height_};
      if (!cell.IsEmpty()) {
        canvas.Fill(cell, Solid(record_number_color_));
        if (CanCallOwner())
          owner_->DrawRowLabel(canvas, 0, record, std::to_string(record), cell, clip);
        Draw3dBorder(canvas, cell);
      }
      if (strip_ready) canvas.DrawPicture(cell.right, top);
      else if (painted_label_columns_ > 0) DrawRowLabelStrip(canvas, cell.right, top, clip);
    }
    canvas.PopClip();
  }
}

// Draws the labels of one record from (x0, y0), either into the shared picture or straight beside
// a record. Hidden sub-rows are walked too, since a spanning label that begins in one may reach
// visible sub-rows, but they do not move y.
void CGridSheet::DrawRowLabelStrip(ui::Canvas& canvas, int x0, int y0, const ui::Rect& clip) {
  const int L = label_columns_;
  int y = y0;
  for (int s = 0; s < rows_per_record_; ++s) {
    const bool shown = IsSubRowVisible(s + 1);
    int x = x0;
    for (int l = 1; l <= L; ++l) {
      const int width = label_column_widths_[static_cast<std::size_t>(l - 1)];
      const CGridLabelCell& cell = row_label_cells_[static_cast<std::size_t>(s * L + l - 1)];
      if (!shown && cell.column_span == 1 && cell.row_span == 1) break;
      if (cell.IsAnchor()) {
        int w = 0, h = 0;
        for (int k = l; k < std::min(l + cell.column_span, L + 1); ++k)
          w += label_column_widths_[static_cast<std::size_t>(k - 1)];
        // Hidden sub-rows add no height: a span of 3 with one hidden is two rows high. If all are
        // hidden the height is 0 and DrawLabelCell draws nothing.
        for (int k = s; k < std::min(s + cell.row_span, rows_per_record_); ++k)
          h += IsSubRowVisible(k + 1) ? cell_height_ : 0;
        DrawLabelCell(canvas, cell, {l, s + 1}, {x, y, x + w, y + h}, clip, false);
      }
      x += width;
    }
    if (shown) y += cell_height_;
  }
}

void CGridSheet::DrawGridLines(ui::Canvas& canvas) const {
  const ui::Rgb grid = Solid(grid_line_color_), sub = Solid(sub_row_line_color_);
  for (int p = 0; p < 4; ++p) {
    if (IsPaneEmpty(p) || used_[p].right <= panes_[p].left) continue;
    canvas.PushClip(panes_[p]);
    int x = panes_[p].left;
    for (int c = std::max(first_[p].column, 1); c <= last_[p].column; ++c) {
      // A column of no width would put its line on top of the previous column's line.
      if (ColumnWidth(c) == 0) continue;
      x += ColumnWidth(c);
      canvas.Line(x - 1, client_.top, x - 1, cell_area_.bottom, grid);
    }
    canvas.PopClip();
  }
  if (LastRow() <= 0) return;
  const int V = visible_sub_rows_;
  for (int p = 0; p < 4; ++p) {
    if (IsPaneEmpty(p)) continue;
    canvas.PushClip(panes_[p]);
    for (int row = first_[p].row; row <= last_[p].row; ++row) {
      // The line takes the last pixel row of its cell row: with rows 20 high, the first one lies
      // 19 below the pane's top.
      const int y = panes_[p].top + (row - first_[p].row + 1) * cell_height_ - 1;
      // With V = 3, rows 3, 6 and 9 end a record and get the grid colour. Lines inside a record
      // get the sub-row colour, or are left out when both colours are equal, unless
      // draw_every_row_line_ gives every row the grid colour.
      const bool record_end = row % V == 0;
      ui::Rgb color = grid;
      if (!draw_every_row_line_) {
        if (sub == grid && !record_end) continue;
        if (!record_end) color = sub;
      }
      canvas.Line(panes_[p].left, y, cell_area_.right, y, color);
    }
    canvas.PopClip();
  }
}

void CGridSheet::DrawCells(ui::Canvas& canvas) {
  // Lines go first so that cell contents, the frame and inversion lie over them.
  DrawGridLines(canvas);
  for (int p = 0; p < 4; ++p) {
    if (IsPaneEmpty(p)) continue;
    const ui::Rect clip = ui::Intersect(panes_[p], used_[p]);
    if (clip.IsEmpty()) continue;
    canvas.PushClip(clip);
    const int last_row = std::min(last_[p].row, LastRow());
    for (int row = first_[p].row; row <= last_row; ++row) {
      const int y = panes_[p].top + (row - first_[p].row) * cell_height_;
      // The owner is asked by the row from MakeCellPos, while the current cell and the selection
      // are compared by the sheet row.
      const GridCell at = MakeCellPos(0, row);
      const int sub = SubRowOfRow(row);
      int x = panes_[p].left;
      for (int c = std::max(first_[p].column, 1); c <= last_[p].column; ++c) {
        const int width = ColumnWidth(c);
        const ui::Rect cell{x, y, x + width, y + cell_height_};
        x += width;
        const ui::Rect inner = cell.Inset(1);
        // x has already moved on, so skipping a hidden or tiny cell does not displace the next
        // one.
        if (inner.IsEmpty()) continue;
        // The fill stops at inner's right and bottom, which keeps the grid lines on the cell's
        // last pixels.
        if (!IsCellEnabled(c, sub))
          canvas.Fill({cell.left, cell.top, inner.right, inner.bottom}, Solid(disabled_color_));
        // Rows past row_count_ get no owner contents. The font is selected again for each cell
        // because the owner may have changed it.
        if (row <= row_count_ && CanCallOwner()) {
          canvas.SelectFont(cell_font_);
          owner_->DrawCell(canvas, c, at.row, inner);
        }
        // The rectangle is stored before the frame is drawn, since DrawCurrentCellFrame reads it.
        // Other panes showing the same cell invert it instead. Testing the current cell before the
        // selection keeps it from being inverted twice, which would cancel out.
        if (c == current_.column && row == current_.row) {
          current_rects_[p] = cell;
          if (p == active_pane_) DrawCurrentCellFrame(canvas, p);
          else canvas.Invert(cell);
        } else if (IsCellSelected(c, row)) {
          AddToPaneSelectionRect(p, cell);
          if (CanInvertCell(c, row)) canvas.Invert(cell);
        }
      }
    }
    canvas.PopClip();
  }
}

// The part rectangle is refreshed even without focus, before the early return; false means that no
// frame was drawn.
bool CGridSheet::DrawCurrentCellFrame(ui::Canvas& canvas, int pane) {
  const ui::Rect cell = current_rects_[pane & 3];
  if (second_frame_) RecalcPartRect();
  if (!focus_) return false;
  const auto figure = [](const ui::Rect& r) {
    return std::vector<ui::Point>{{r.left + 1, r.bottom - 2}, {r.right - 2, r.bottom - 2},
                                  {r.right - 2, r.top + 1},   {r.left + 1, r.top + 1},
                                  {r.left + 1, r.bottom - 2}};
  };
  canvas.Polyline(figure(cell), Solid(current_frame_color_), 2);
  if (second_frame_) canvas.Polyline(figure(part_rect_), Solid(inner_frame_color_), 1);
  if (CanCallOwner())
    owner_->OnDrawCurrentCell(canvas, current_.column, current_.row, cell, part_rect_);
  return true;
}

void CGridSheet::DrawSplitterBars(ui::Canvas& canvas) const {
  const int w = splitter_width_;
  if (w <= 0) return;
  const ui::Rect vertical{split_.x, cell_area_.top, split_.x + w, client_.bottom};
  const ui::Rect horizontal{cell_area_.left, split_.y, client_.right, split_.y + w};
  canvas.Fill(vertical, look_.active_border);
  canvas.Fill(horizontal, look_.active_border);
  // On a bar 6 wide, 2 pixels are highlight, 2 face and 2 shadow. On a bar of 1 or 2 pixels the
  // shadow, drawn later, covers the highlight.
  const int edge = std::min(2, w);
  const auto fill = [&canvas](const ui::Rect& rect, ui::Rgb color) {
    if (!rect.IsEmpty()) canvas.Fill(rect, color);
  };
  // Each edge line stops where the other bar crosses it.
  const auto vertical_line = [&](int x, ui::Rgb color) {
    fill({x, vertical.top, x + edge, split_.y}, color);
    fill({x, split_.y + w, x + edge, vertical.bottom}, color);
  };
  const auto horizontal_line = [&](int y, ui::Rgb color) {
    fill({horizontal.left, y, split_.x, y + edge}, color);
    fill({split_.x + w, y, horizontal.right, y + edge}, color);
  };
  vertical_line(vertical.left, look_.button_highlight);
  vertical_line(vertical.right - edge, look_.button_shadow);
  horizontal_line(horizontal.top, look_.button_highlight);
  horizontal_line(horizontal.bottom - edge, look_.button_shadow);
}

}  // namespace grid
