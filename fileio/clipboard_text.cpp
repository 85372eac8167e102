#include "fileio/clipboard_text.h"

#include <algorithm>
#include <cmath>

#include "geometry/record_walk.h"
#include "text/text_string.h"

namespace fileio {

double ClipboardTextTolerance(double max_y) {
  // A drawing lying below the x axis must not get a negative tolerance,
  // which would split every row and reorder equal positions.
  const double epsilon = std::fabs(max_y) * 0.000015625;
  return std::isfinite(epsilon) ? epsilon : 0.0;
}

std::string JoinClipboardTexts(std::vector<ClipboardTextItem> items, double epsilon) {
  const std::size_t n = items.size();
  // Left to right first, then rows from the top; the second pass moves an
  // entry up only past entries clearly lower, so a row keeps its x order.
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = i + 1; j < n; ++j)
      if (items[i].x - items[j].x > epsilon) std::swap(items[i], items[j]);
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = i + 1; j < n; ++j)
      if (items[j].y - items[i].y > epsilon)
        std::rotate(items.begin() + static_cast<std::ptrdiff_t>(i),
                    items.begin() + static_cast<std::ptrdiff_t>(j),
                    items.begin() + static_cast<std::ptrdiff_t>(j + 1));
  std::string out;
  for (std::size_t k = 0; k < n; ++k) {
    // Texts at the same height share a row even without a tolerance (a
    // drawing whose top lies on the x axis has none).
    if (k > 0) {
      const double dy = std::fabs(items[k].y - items[k - 1].y);
      out += dy >= epsilon && dy > 0 ? "\r\n" : "\t";
    }
    const std::string& t = items[k].text;
    for (std::size_t c = 0; c < t.size(); ++c) {
      if (t[c] == '\n') continue;
      if (t[c] == '\r') {
        if (c + 1 < t.size()) out += "\r\n";
        continue;
      }
      out += t[c];
    }
  }
  return out;
}

std::vector<ClipboardTextItem> CollectClipboardTexts(const geometry::PrimitiveRecord* run,
                                                     int count,
                                                     const text::FieldCodeSource* source) {
  std::vector<ClipboardTextItem> items;
  if (!run || count < 1) return items;
  for (geometry::PrimitiveSpan p : geometry::WalkPrimitives(run, count)) {
    const geometry::PrimitiveRecord& head = run[p.index];
    if (head.type() != geometry::OBJ_TEXT && head.type() != geometry::OBJ_NUMTEXT) continue;
    ClipboardTextItem item;
    int breaks = 0;
    if (text::GetTextString(&head, p.count, &item.text, &breaks, source) < 0) continue;
    item.x = head.Get<double>(16);
    item.y = head.Get<double>(24);
    items.push_back(std::move(item));
  }
  return items;
}

}  // namespace fileio
