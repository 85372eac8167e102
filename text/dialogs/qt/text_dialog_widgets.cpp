#include "text/dialogs/qt/text_dialog_widgets.h"

#include <QtCore/QPointer>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QAbstractItemDelegate>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>

#include <algorithm>

#include "platform/cp932.h"
#include "platform/qt/program_main.h"
#include "text/dialogs/style_list_dialog.h"
#include "text/dialogs/text_dialog_templates.h"
#include "text/dialogs/text_size_dialog.h"
#include "ui/qt/dialog_widget.h"
#include "ui/qt/label_edit_list.h"

namespace text {
namespace {

QString FromCp932(const std::string& cp932) {
  return QString::fromStdString(platform::Cp932ToUtf8(cp932));
}

// The sample window: the dialog's sample style drawn at 24 pixels.
class FontSampleWidget : public QWidget {
 public:
  FontSampleWidget(CTextSizeDlg& dialog, QWidget* parent) : QWidget(parent), dialog_(dialog) {
    setMinimumHeight(48);
    setAutoFillBackground(false);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    PaintFontSample(painter, rect(), SampleFontFor(dialog_.SampleStyle(), {}));
  }

 private:
  CTextSizeDlg& dialog_;
};

// The style list: one row chosen at a time, with the list's keys; 変更
// and F2 edit the row's name in place.
class StyleListWidget : public ui::LabelEditList {
 public:
  StyleListWidget(CStyleListDlg& dialog, QWidget* parent) : LabelEditList(parent), dialog_(dialog) {
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(this, &QListWidget::itemDoubleClicked, this,
            [this] { dialog_.PressButton(kSlSettings); });
    // The list may be deleted after its dialog model (a deferred delete of
    // the dialog's widgets), so the list leaves the model alone when it
    // goes: a list gone leaves renaming to the model's own way.
    dialog_.begin_label_edit = [list = QPointer<StyleListWidget>(this)](int row) {
      return list && list->BeginLabelEdit(row);
    };
  }

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_D && (event->modifiers() & Qt::ControlModifier)) {
      dialog_.OnDuplicate();
    } else if (event->key() == Qt::Key_Delete) {
      dialog_.OnDeleteKey();
    } else if (event->key() == Qt::Key_F2) {
      dialog_.OnRenameKey();
    } else {
      LabelEditList::keyPressEvent(event);
    }
  }

 private:
  // The row shows its old name until the dialog renames the style, which
  // refills the list, or refuses the name with the beep.
  void LabelEdited(const QString&, const QString& typed) override {
    dialog_.OnEndLabelEdit(platform::Utf8ToCp932(typed.toStdString()));
  }

  CStyleListDlg& dialog_;
};

}  // namespace

QFont SampleQFont(const SampleFont& request) {
  QFont font(platform::FontFamilyFor(FromCp932(request.face)));
  font.setPixelSize(request.pixel_height > 0 ? request.pixel_height : 12);
  font.setWeight(request.weight >= 700 ? QFont::Bold : QFont::Normal);
  font.setItalic(request.italic);
  font.setUnderline(request.underline);
  font.setStrikeOut(request.strikeout);
  font.setLetterSpacing(QFont::AbsoluteSpacing, request.extra_spacing);
  if (request.pixel_width > 0 && request.pixel_height > 0) {
    // Qt stretches against the face's own width: a square cell of the
    // height is taken as 100 per cent for the full-width sample letters.
    const int stretch = request.pixel_width * 100 * 2 / request.pixel_height;
    font.setStretch(std::clamp(stretch, 1, 4000));
  }
  return font;
}

void PaintFontSample(QPainter& painter, const QRect& area, const SampleFont& request) {
  painter.fillRect(area, Qt::white);
  if (!request.draw) return;
  const QFont font = request.vector_font ? QApplication::font() : SampleQFont(request);
  painter.setFont(font);
  painter.setPen(Qt::black);
  const QString text = FromCp932(request.text);
  const QFontMetrics metrics(font);
  const int x = area.center().x() - metrics.horizontalAdvance(text) / 2;
  const int y = area.center().y() + kSampleBaselineDrop;
  painter.drawText(x, y, text);
}

QWidget* MakeFontSample(const ui::ControlDecl& control, ui::DialogModel& model, QWidget* parent) {
  auto* dialog = dynamic_cast<CTextSizeDlg*>(&model);
  if (control.id != kTsSample || !dialog) return nullptr;
  return new FontSampleWidget(*dialog, parent);
}

void InstallQtTextDialogs() {
  ui::DialogWidget::SetPictureFactory(kTextSizeDialog, MakeFontSample);
  ui::DialogWidget::SetPictureFactory(
      kStyleListDialog, [](const ui::ControlDecl& control, ui::DialogModel& model, QWidget* parent) -> QWidget* {
        auto* dialog = dynamic_cast<CStyleListDlg*>(&model);
        if (control.id != kSlList || !dialog) return nullptr;
        return new StyleListWidget(*dialog, parent);
      });
}

}  // namespace text
