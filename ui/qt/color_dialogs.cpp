/*
 * Puts the colour list and colour table dialogs on screen with Qt. The widgets hold no colours of
 * their own: each keeps a reference to its dialog model, paints from the model's current values
 * and passes mouse input back to it, so the model must outlive them. DialogWidget gets them from
 * the factories that RegisterColorDialogWidgets installs, which has to run before such a dialog is
 * built. The UseQtColorChoosers functions fill the models' callbacks, through which a colour table
 * can open the colour list and either dialog can open the system colour dialog.
 */
#include "ui/qt/color_dialogs.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QColorDialog>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QStyledItemDelegate>

#include "platform/messages.h"
#include "platform/numbers.h"
#include "ui/qt/dialog_widget.h"
#include "ui/qt/qt_canvas.h"

namespace ui {
namespace {

// Two-pixel frame: outer and inner top-left / bottom-right colours.
void Frame3d(QPainter& painter, const QRect& r, QColor outer_tl, QColor outer_br, QColor inner_tl,
             QColor inner_br) {
  auto frame = [&](const QRect& q, const QColor& tl, const QColor& br) {
    painter.setPen(tl);
    painter.drawLine(q.topLeft(), q.topRight());
    painter.drawLine(q.topLeft(), q.bottomLeft());
    // The bottom-right pen comes second and so wins the two corners that both pens touch, bottom
    // left and top right.
    painter.setPen(br);
    painter.drawLine(q.bottomLeft(), q.bottomRight());
    painter.drawLine(q.topRight(), q.bottomRight());
  };
  frame(r, outer_tl, outer_br);
  frame(r.adjusted(1, 1, -1, -1), inner_tl, inner_br);
}

// The pencil that marks a selected cell.
void Marker(QPainter& painter, int x, int y, int w, int h) {
  // Saved and restored so that the antialiasing, pen and brush set here do not reach the caller's
  // later drawing.
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(Qt::black, 1));
  painter.setBrush(QColor(255, 220, 0));
  const QPolygon pencil({QPoint(x + 2, y + h - 2), QPoint(x + 4, y + h - 7), QPoint(x + w - 5, y + 2),
                         QPoint(x + w - 2, y + 5), QPoint(x + 7, y + h - 4)});
  painter.drawPolygon(pencil);
  painter.restore();
}

// --- Colour list.

class ColorListBox : public QListWidget {
 public:
  ColorListBox(ColorListDialog& dialog, QWidget* parent) : QListWidget(parent), dialog_(dialog) {}

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    QListWidget::mousePressEvent(event);
    const QPoint p = event->position().toPoint();
    // 50 is also the width of the colour column in ColorListDelegate::paint; the two must change
    // together. A click further right sends no message.
    if (p.x() < 50) {
      const QModelIndex index = indexAt(p);
      if (index.isValid()) dialog_.OnMessage(kPickerNotify, index.row(), 0);
    }
  }

 private:
  ColorListDialog& dialog_;
};

class ColorListDelegate : public QStyledItemDelegate {
 public:
  ColorListDelegate(ColorListDialog& dialog, QObject* parent) : QStyledItemDelegate(parent), dialog_(dialog) {}
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
    return {200, option.fontMetrics.height() + 6};
  }
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const int row = index.row();
    if (row < 0 || row >= kColorListSize) return;
    const ColorListEntry& entry = dialog_.table.entries[row];
    const QRect r = option.rect;
    const bool selected = option.state & QStyle::State_Selected;
    const QRect text_area(r.left() + 50, r.top(), r.width() - 50, r.height());
    painter->fillRect(text_area, selected ? option.palette.highlight() : option.palette.base());
    const QRect column(r.left(), r.top(), 50, r.height());
    painter->fillRect(column, option.palette.base());
    if (entry.used) {
      painter->fillRect(column, ToQColor(entry.color));
      Frame3d(*painter, column.adjusted(0, 0, -1, -1), Qt::white, Qt::black, QColor(192, 192, 192),
              QColor(128, 128, 128));
    }
    painter->setPen(selected ? option.palette.highlightedText().color() : option.palette.text().color());
    painter->drawText(QRect(r.left() + 60, r.top(), r.width() - 60, r.height()), Qt::AlignVCenter,
                      QString::fromStdString(entry.name));
  }

 private:
  ColorListDialog& dialog_;
};

class InHandButton : public QWidget {
 public:
  InHandButton(ColorListDialog& dialog, QWidget* parent) : QWidget(parent), dialog_(dialog) {}
  QSize sizeHint() const override { return {48, 32}; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), ToQColor(dialog_.color_in_hand));
    Frame3d(painter, rect().adjusted(0, 0, -1, -1), Qt::white, Qt::black, QColor(0xC0, 0xC0, 0xC0),
            QColor(0x80, 0x80, 0x80));
  }

 private:
  ColorListDialog& dialog_;
};

// --- Colour table.

enum class GridKind { Custom, Palette, Grey, Special, Preview };

// The special row's text starts 3 pixels down and keeps 3 free below.
constexpr int kSpecialMargins = 6;

// One class serves all five areas of the colour table, with kind_ choosing the layout, painting
// and mouse handling. A press goes to the dialog, which may change its state, and the grids are
// then repainted from that state; Preview passes no input on and just shows selected_color.
class ColorGridWidget : public QWidget {
 public:
  ColorGridWidget(GridKind kind, ColorTableDialog& dialog, QWidget* parent)
      : QWidget(parent), kind_(kind), dialog_(dialog) {
    // Without tracking, Qt sends move events only while a button is held, so mouseMoveEvent sees
    // drags and not plain hovering.
    setMouseTracking(false);
    // The row of the three display colours is as high as its texts with
    // their margins, never the bare line the dialog gives it.
    if (kind_ == GridKind::Special) setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  }

  QSize sizeHint() const override {
    if (kind_ != GridKind::Special) return QWidget::sizeHint();
    return {40 * fontMetrics().averageCharWidth(), fontMetrics().height() + kSpecialMargins};
  }
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  // Painting relies on the cell sizes worked out here; Qt delivers the resize event before it
  // paints at the new size. Preview has no cells to lay out.
  void resizeEvent(QResizeEvent*) override {
    const int average = fontMetrics().averageCharWidth();
    switch (kind_) {
      case GridKind::Custom: dialog_.custom.Layout(width(), height(), average); break;
      case GridKind::Palette: dialog_.palette.Layout(width(), height()); break;
      case GridKind::Grey: dialog_.grey.Layout(width(), height()); break;
      case GridKind::Special: dialog_.special.Layout(width(), height(), average); break;
      case GridKind::Preview: break;
    }
  }

  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    switch (kind_) {
      case GridKind::Custom: PaintCustom(painter); break;
      case GridKind::Palette: PaintPalette(painter); break;
      case GridKind::Grey: PaintGrey(painter); break;
      case GridKind::Special: PaintSpecial(painter); break;
      case GridKind::Preview:
        painter.fillRect(rect(), ToQColor(dialog_.selected_color));
        painter.setPen(Qt::black);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        break;
    }
  }

  void mousePressEvent(QMouseEvent* event) override {
    const QPoint p = event->position().toPoint();
    const bool right = event->button() == Qt::RightButton;
    switch (kind_) {
      // Custom and Special are told whether it was the right button; Palette and Grey take no
      // right click. A middle click counts as not right.
      case GridKind::Custom: dialog_.CustomClick(p.x(), p.y(), right); break;
      case GridKind::Palette: if (!right) dialog_.PalettePress(p.x(), p.y()); break;
      case GridKind::Grey: if (!right) dialog_.GreyPress(p.x(), p.y()); break;
      case GridKind::Special: dialog_.SpecialClick(p.x(), p.y(), right); break;
      case GridKind::Preview: break;
    }
    RepaintDialog();
  }
  void mouseMoveEvent(QMouseEvent* event) override {
    if (kind_ != GridKind::Palette) return;
    dialog_.PaletteMove(event->position().toPoint().x(), event->position().toPoint().y());
    RepaintDialog();
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    // Ends what the left press began. Qt keeps sending the moves and the release here after the
    // pointer leaves the widget, so the coordinates may be negative or past the edge.
    if (kind_ != GridKind::Palette || event->button() != Qt::LeftButton) return;
    dialog_.PaletteRelease(event->position().toPoint().x(), event->position().toPoint().y());
    RepaintDialog();
  }

 private:
  // A click in one grid can change what another shows, such as the preview, so all are refreshed.
  // update() only queues the paint, and several requests may merge into one.
  void RepaintDialog() {
    for (QWidget* sibling : window()->findChildren<ColorGridWidget*>()) sibling->update();
  }

  void Swatch(QPainter& painter, const QRect& r, unsigned color) {
    painter.fillRect(r, ToQColor(color));
    // Dark above and left, light below and right: the swatch looks sunken, unlike the raised
    // frames of the list.
    Frame3d(painter, r, QColor(128, 128, 128), Qt::white, QColor(64, 64, 64), QColor(192, 192, 192));
  }

  void PaintCustom(QPainter& painter) {
    const CustomGrid& grid = dialog_.custom;
    // Eight cells a row in four rows: index 13 lies in column 5 of row 1 and is labelled 14.
    for (int i = 0; i < 32; ++i) {
      const int x = (i % 8) * grid.cell_width, y = (i / 8) * grid.cell_height;
      if (grid.Marks(i)) {
        Marker(painter, x, y, 16, 16);
      }
      // The two leading blanks ensure that two characters can be cut from the end, which
      // right-aligns the number: 5 gives a blank and 5, 14 gives 14.
      const std::string label = platform::FormatC("  %d", i + 1);
      painter.setPen(palette().text().color());
      painter.drawText(x, y + 2 + fontMetrics().ascent(), QString::fromStdString(label.substr(label.size() - 2)));
      if (grid.swatch > 4) {
        Swatch(painter, QRect(x + grid.number_width, y + 2, grid.cell_width - grid.number_width - 4, grid.swatch - 2),
               grid.colors[i]);
      }
    }
  }

  void PaintPalette(QPainter& painter) {
    const PaletteGrid& grid = dialog_.palette;
    const int cw = grid.cell_width, c = grid.cell_height;
    // Three blocks by index: 32 to 127 fill rows 0 to 3, 128 to 151 stand alone at row 4.5, and
    // 152 to 247 fill rows 6 to 9, each row 24 cells wide. Index 200 is 48 into the last block, so
    // it lands in column 0 of row 8.
    for (int i = 32; i <= 247; ++i) {
      int x, y;
      if (i < 128) {
        x = ((i - 32) % 24) * cw;
        y = ((i - 32) / 24) * c;
      } else if (i < 152) {
        x = (i - 128) * cw;
        // Multiplied before halving to keep the half row: a cell height of 11 gives 49, where 9 /
        // 2 first would give 44. At height 10 the row covers 45 to 55, with 5 pixels free on
        // either side.
        y = c * 9 / 2;
      } else {
        x = ((i - 152) % 24) * cw;
        y = (6 + (i - 152) / 24) * c;
      }
      painter.fillRect(QRect(x, y, cw, c), ToQColor(grid.colors[i]));
      if (grid.Marks(i)) Marker(painter, x, y, std::min(16, cw * 2), std::min(14, c * 2));
    }
  }

  void PaintGrey(QPainter& painter) {
    const GreyGrid& grid = dialog_.grey;
    // The grey cells keep their numbers from the whole table, so 248 is subtracted for the
    // position but not for the colour or the mark.
    for (int i = 248; i <= 251; ++i) {
      const QRect r((i - 248) * grid.cell_width, 0, grid.cell_width, grid.cell_height);
      painter.fillRect(r, ToQColor(grid.colors[i]));
      if (grid.Marks(i)) Marker(painter, r.left() + 2, r.top(), 16, std::min(16, r.height()));
    }
  }

  void PaintSpecial(QPainter& painter) {
    const SpecialBox& box = dialog_.special;
    for (int cell = 0; cell < 3; ++cell) {
      const int x = cell * box.cell_width;
      if (box.swatch > 2) {
        Swatch(painter, QRect(x + box.text_offset - 11, 1, box.swatch, box.swatch), box.colors[cell]);
      }
      painter.setPen(palette().text().color());
      // The text starts 2 * swatch - 4 to the right of the swatch's left edge: with a swatch of 14
      // that is 24, a gap of 10. The baseline, 3 plus the ascent, goes with kSpecialMargins.
      painter.drawText(x + 2 * box.swatch - 4 + box.text_offset - 11, 3 + fontMetrics().ascent(),
                       QString::fromUtf8(platform::MessageText(47040 + cell).data()));
    }
  }

  GridKind kind_;
  ColorTableDialog& dialog_;
};

}  // namespace

void RegisterColorDialogWidgets() {
  DialogWidget::SetPictureFactory(kColorListDialog, [](const ControlDecl& control, DialogModel& model,
                                                       QWidget* parent) -> QWidget* {
    // An unchecked cast: it holds as long as this factory is registered under the template id
    // whose model is a ColorListDialog.
    auto& dialog = static_cast<ColorListDialog&>(model);
    if (control.id == kColorListBox) {
      auto* list = new ColorListBox(dialog, parent);
      // setItemDelegate does not take ownership; the list, as parent, deletes the delegate.
      list->setItemDelegate(new ColorListDelegate(dialog, list));
      return list;
    }
    if (control.id == kColorListButton) return new InHandButton(dialog, parent);
    return nullptr;
  });
  DialogWidget::SetPictureFactory(kColorTableDialog, [](const ControlDecl& control, DialogModel& model,
                                                        QWidget* parent) -> QWidget* {
    auto& dialog = static_cast<ColorTableDialog&>(model);
    // A dialog opened by a command has no choosers of its own yet.
    if (!dialog.choose_color) UseQtColorChoosers(dialog);
    switch (control.id) {
      case kColorTableCustom: return new ColorGridWidget(GridKind::Custom, dialog, parent);
      case kColorTablePalette: return new ColorGridWidget(GridKind::Palette, dialog, parent);
      case kColorTableGrey: return new ColorGridWidget(GridKind::Grey, dialog, parent);
      case kColorTableSpecial: return new ColorGridWidget(GridKind::Special, dialog, parent);
      case kColorTablePreview: return new ColorGridWidget(GridKind::Preview, dialog, parent);
      default: return nullptr;
    }
  });
}

namespace {

// Borrowed, not owned: the array has to live until another store or null is set.
std::array<std::uint32_t, 16>* g_custom_colors = nullptr;

std::optional<Rgb> ChooseColor(Rgb start) { return ChooseSystemColor(start, nullptr); }

}  // namespace

void SetCustomColorStore(std::array<std::uint32_t, 16>* colors) { g_custom_colors = colors; }

std::optional<Rgb> ChooseSystemColor(Rgb start, QWidget* parent) {
  // Qt's custom colours are shared by the whole process, so the store is loaded before each dialog
  // and read back after OK alone. After a cancel the store is unchanged and replaces Qt's edits
  // next time.
  if (g_custom_colors) {
    for (int i = 0; i < 16; ++i)
      QColorDialog::setCustomColor(i, ToQColor((*g_custom_colors)[static_cast<std::size_t>(i)]));
  }
  const QColor chosen = QColorDialog::getColor(ToQColor(start), parent);
  if (!chosen.isValid()) return std::nullopt;
  if (g_custom_colors) {
    for (int i = 0; i < 16; ++i) {
      const QColor c = QColorDialog::customColor(i);
      (*g_custom_colors)[static_cast<std::size_t>(i)] = MakeRgb(c.red(), c.green(), c.blue());
    }
  }
  return MakeRgb(chosen.red(), chosen.green(), chosen.blue());
}

std::optional<std::filesystem::path> ChooseTextFile(bool save, QWidget* parent) {
  const QString filter = QString::fromUtf8("ﾃｷｽﾄﾌｧｲﾙ(*.txt);;すべてのﾌｧｲﾙ(*)");
  const QString path = save ? QFileDialog::getSaveFileName(parent, QString(), "*.txt", filter)
                            : QFileDialog::getOpenFileName(parent, QString(), QString(), filter);
  if (path.isEmpty()) return std::nullopt;
  return std::filesystem::path(path.toStdString());
}

std::optional<std::pair<Rgb, std::string>> ChooseFromColorList(Rgb start) {
  ColorListDialog list;
  list.color_in_hand = start & 0xFFFFFF;
  UseQtColorChoosers(list);
  list.Open();
  // The model is declared before its widget and so is destroyed after it. Its callbacks are
  // already set, since exec() returns only once the dialog has closed.
  DialogWidget widget(list);
  widget.exec();
  if (list.result() != 1) return std::nullopt;
  return std::make_pair(list.color_in_hand, list.name);
}

void UseQtColorChoosers(ColorListDialog& dialog) {
  dialog.choose_color = ChooseColor;
  // A lambda, because a default argument is not part of a function's type: the callback passes
  // save alone.
  dialog.choose_file = [](bool save) { return ChooseTextFile(save); };
}

void UseQtColorChoosers(ColorTableDialog& dialog) {
  dialog.choose_color = ChooseColor;
  dialog.choose_from_list = ChooseFromColorList;
}

}  // namespace ui
