// The small shared controls as Qt widgets over the logic in ui/controls.h:
// edit buttons, the origin control, the attribute combos, the colour swatch
// and slider, the progress dialog, the font combo and the full-row list
// delegate.
#pragma once

#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSlider>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QWidget>

#include <vector>

#include "ui/controls.h"
#include "ui/font_combo.h"
#include "ui/progress_window.h"

class QLineEdit;
class QProgressBar;
class QRadioButton;
class QAbstractButton;

namespace ui {

// "=", "±", "0" and the evaluate button, acting on a target edit.
class EditButton : public QPushButton {
  Q_OBJECT

 public:
  enum class Kind { CopyValue, Sign, Zero, Evaluate };
  EditButton(Kind kind, QWidget* parent = nullptr);
  QLineEdit* SetTarget(QLineEdit* target);
  QLineEdit* SetSource(QLineEdit* source);  // CopyValue only
  void Act();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Kind kind_;
  QLineEdit* target_ = nullptr;
  QLineEdit* source_ = nullptr;
};

// A push button whose face is a colour swatch.
class ColorButton : public QPushButton {
  Q_OBJECT

 public:
  explicit ColorButton(QWidget* parent = nullptr) : QPushButton(parent) {}
  Rgb color = 0;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// An on/off button in one of two colours, its text bold or italic when on.
// The owning dialog sets `on` and repaints; the button has no click logic.
class ToggleColorButton : public QPushButton {
  Q_OBJECT

 public:
  explicit ToggleColorButton(QWidget* parent = nullptr) : QPushButton(parent) {}
  bool on = false;
  Rgb on_color = kWhite;
  Rgb off_color = kSilver;
  bool bold_when_on = false;
  bool italic_when_on = false;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// A combo whose first 22 pixels act as a button reporting the selection.
class IconComboBox : public QComboBox {
  Q_OBJECT

 public:
  explicit IconComboBox(QWidget* parent = nullptr);

 signals:
  void selectionReported(int index);  // CBN_SELCHANGE and then 0x465

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
};

// A multi-line text edit with its own font ("ＭＳ ゴシック", 15 pixels,
// unless the dialog gives one).
class ImeEdit : public QPlainTextEdit {
  Q_OBJECT

 public:
  explicit ImeEdit(QWidget* parent = nullptr, const QFont* font = nullptr);
};

// The three-by-three base-point picker.
class OriginControl : public QWidget {
  Q_OBJECT

 public:
  explicit OriginControl(QWidget* parent = nullptr);
  OriginControlLogic logic;
  void SetLinkedButton(QAbstractButton* button) { linked_ = button; }
  QSize sizeHint() const override { return {60, 60}; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  QAbstractButton* linked_ = nullptr;
};

// Colour and line-type combos: "001:" labels with a swatch or pattern.
class AttributeCombo : public QComboBox {
  Q_OBJECT

 public:
  enum class Kind { NumberColor, NoneColor, LineType };
  AttributeCombo(Kind kind, QWidget* parent = nullptr);
  // Colours (0x00BBGGRR) or line styles (0 solid .. 4 dash-dot-dot) by item.
  void SetValues(const std::vector<unsigned>& values);
  Kind kind() const { return kind_; }
  unsigned custom_color = 0;
  bool custom_item_enabled = false;
  std::vector<unsigned> values;

 protected:
  // The closed box shows its current item as the list does: the label and
  // its swatch or pattern.
  void paintEvent(QPaintEvent* event) override;

 private:
  Kind kind_;
};

// A frame filled with one colour or a vertical gradient.
class ColorSwatch : public QWidget {
  Q_OBJECT

 public:
  explicit ColorSwatch(QWidget* parent = nullptr);
  bool gradient = false;
  Rgb color_a = 0, color_b = 0;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// A slider that tells whether it is being dragged and repaints a linked
// window when released.
class ColorSlider : public QSlider {
  Q_OBJECT

 public:
  explicit ColorSlider(QWidget* parent = nullptr);
  bool dragging = false;
  QWidget* linked = nullptr;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
};

// The generic progress window of long operations on the UI thread.
class ProgressDialog : public QDialog, public ProgressWindow {
  Q_OBJECT

 public:
  explicit ProgressDialog(QWidget* owner);
  void OpenProgress(std::string_view message) override;
  void SetProgressMessage(std::string_view message) override;
  void StepProgress(double done, double total) override;
  void CloseProgress() override;
  // Shows the window centred over the owner and disables the owner.
  int Create(const QString& title);
  int SetMessage(const QString& title);
  // Lets pending events run once, then asks for 1 + 100 x done / total.
  int SetProgress(double done, double total);
  int Close();
  int requested_position() const { return requested_; }
  QProgressBar* bar() const { return bar_; }

 private:
  QWidget* owner_;
  QProgressBar* bar_;
  int requested_ = 0;
};

// The font list with recent faces on top.
class FontCombo : public QComboBox {
  Q_OBJECT

 public:
  FontCombo(const std::vector<FontEntry>* fonts, QWidget* parent = nullptr);
  FontComboLogic logic;
  void Refill();  // items from the logic
  int GetSelectedFont(FontEntry* chosen);
};

// A report list that highlights whole rows (to the right edge of the list)
// and fits its texts with "...".
class FullRowList : public QTreeWidget {
  Q_OBJECT

 public:
  explicit FullRowList(QWidget* parent = nullptr, int margin = 12);
  // Off: the plain item drawing of the system; returns the previous flag.
  bool SetFullRowSelect(bool on);
  bool full_row_select() const { return full_row_; }

 private:
  bool full_row_ = true;
  QAbstractItemDelegate* plain_delegate_;
  QAbstractItemDelegate* fitting_delegate_;
};

// Draws list items fitted with "..." (a shortened right-aligned text is
// drawn left-aligned).
class FullRowDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  explicit FullRowDelegate(int margin, QObject* parent = nullptr)
      : QStyledItemDelegate(parent), margin_(margin) {}
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;

 private:
  int margin_;
};

}  // namespace ui
