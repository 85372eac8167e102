// The colour and line-type pick lists drawn in a window: the swatch or the
// line type's picture beside each label.
#include <gtest/gtest.h>

#include <QtGui/QImage>
#include <QtWidgets/QListWidget>

#include "commands/optcmd/attribute_pick_dialogs.h"
#include "commands/optcmd/qt/attribute_pick_widgets.h"
#include "document/attribute_tables.h"
#include "document/orvane_doc.h"
#include "ui/qt/dialog_widget.h"

namespace command::optcmd {
namespace {

// The colour of the list's pixel `dx` right of row `row`'s left edge, in
// the middle of its height.
QColor PixelOfRow(ui::DialogWidget& widget, int list_id, int row, int dx) {
  auto* list = qobject_cast<QListWidget*>(widget.ControlWidget(list_id));
  if (!list) return {};
  const QRect r = list->visualItemRect(list->item(row));
  const QImage picture = list->viewport()->grab().toImage();
  return picture.pixelColor(r.left() + dx, r.center().y());
}

TEST(AttributePickWidget, RowsShowTheirSwatchOrPictureBesideTheLabel) {
  RegisterAttributePickWidgets();
  document::COrvaneDoc doc;
  doc.InitDrawingData(100);
  doc.color_table()[2].Set<std::uint32_t>(4, 0x0000FF);  // red
  doc.current_attributes().color = 1;
  struct Case {
    const char* what;
    AttributePick kind;
    bool extended;
    int row, dx;
    QColor expected;
  } cases[] = {
      {"colour 2's swatch", AttributePick::kColour, false, 1, 60, QColor(255, 0, 0)},
      {"the custom swatch", AttributePick::kColour, true, 253, 60, QColor(0, 255, 0)},
      {"no swatch for none", AttributePick::kColour, true, 0, 60, QColor(255, 255, 255)},
  };
  for (const Case& c : cases) {
    AttributePickDialog dialog(c.kind, doc, 0, 0, c.extended, 0x00FF00);
    dialog.Open();
    ui::DialogWidget widget(dialog);
    widget.show();
    auto* list = qobject_cast<QListWidget*>(widget.ControlWidget(dialog.list_id()));
    ASSERT_NE(list, nullptr) << c.what;
    list->clearSelection();
    list->scrollToItem(list->item(c.row));
    EXPECT_EQ(PixelOfRow(widget, dialog.list_id(), c.row, c.dx), c.expected) << c.what;
    widget.Detach();
  }
  // A solid line type: its picture has dark pixels where a plain row has none.
  AttributePickDialog types(AttributePick::kLineType, doc, 0, 0);
  types.Open();
  ui::DialogWidget widget(types);
  widget.show();
  auto* list = qobject_cast<QListWidget*>(widget.ControlWidget(types.list_id()));
  ASSERT_NE(list, nullptr);
  list->clearSelection();
  const QRect r = list->visualItemRect(list->item(0));
  const QImage picture = list->viewport()->grab().toImage();
  int dark = 0;
  for (int x = r.left() + 30; x < r.right(); ++x)
    for (int y = r.top(); y <= r.bottom(); ++y) dark += picture.pixelColor(x, y).lightness() < 128;
  EXPECT_GT(dark, 0) << "the line type's picture is drawn";
  widget.Detach();
}

}  // namespace
}  // namespace command::optcmd
