#include "commands/annotation/qt/annotation_widgets.h"

#include <algorithm>
#include <functional>

#include <QPointer>
#include <QTimer>

#include <QtCore/QEvent>
#include <QtCore/QObject>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QWidget>

#include "commands/annotation/arrow_dialog.h"
#include "commands/annotation/dimension_dialogs.h"
#include "commands/annotation/dimension_shapes.h"
#include "commands/annotation/dimension_templates.h"
#include "commands/annotation/leader_dialogs.h"
#include "ui/qt/color_dialogs.h"
#include "ui/qt/dialog_widget.h"
#include "ui/qt/page_tabs.h"
#include "ui/qt/picture_button_widget.h"
#include "ui/qt/small_controls.h"

namespace commands::annotation {
namespace {

// Picture buttons of 57 x 27 pictures drawn at twice their size.
const QSize kShapeButtonSize(120, 60);

QWidget* FrameTabs(const ui::ControlDecl& control, ui::DialogModel& model, QWidget* parent) {
  auto& frame = static_cast<CTabbedOptionDlg&>(model);
  if (control.id != frame.layout().tab_control) return nullptr;
  QWidget* tabs = ui::MakePageTabs(frame, frame, parent);
  // The dialog model and its window die in either order (the window is
  // deleted later, after the model may be gone), so the reader of the
  // window's place watches the window instead of the window resetting the
  // model.
  frame.screen_rect = [watched = QPointer<QWidget>(tabs)] {
    if (!watched) return ui::Rect{};
    const QRect r = watched->window()->frameGeometry();
    return ui::Rect{r.left(), r.top(), r.right() + 1, r.bottom() + 1};
  };
  if (frame.place_on_show) {
    // Reopened where the other dialog stood: once the window is up, its top
    // left goes there, or as near as keeps the whole window (the other
    // mode's dialog may be taller) inside the screen's work area.
    frame.place_on_show = false;
    const QPoint top_left(frame.place_at.left, frame.place_at.top);
    QTimer::singleShot(0, tabs, [tabs, top_left] {
      QWidget* window = tabs->window();
      QPoint at = top_left;
      QScreen* screen = QGuiApplication::screenAt(top_left);
      if (!screen) screen = window->screen();
      if (screen) {
        const QRect work = screen->availableGeometry();
        const QSize frame_size = window->frameGeometry().size();
        at.setX(std::max(work.left(), std::min(at.x(), work.right() + 1 - frame_size.width())));
        at.setY(std::max(work.top(), std::min(at.y(), work.bottom() + 1 - frame_size.height())));
      }
      window->move(at);
    });
  }
  return tabs;
}

QWidget* SizePageButton(const ui::ControlDecl& control, ui::DialogModel& model, QWidget* parent) {
  auto& page = static_cast<DimensionSizePage&>(model);
  CDimShapeButton* button = control.id == kPageKindButton  ? &page.m_btnKind
                            : control.id == kPageEndButton ? &page.m_btnEnd
                                                           : nullptr;
  if (!button) return nullptr;
  auto* widget = new ui::CanvasButton(
      [button](ui::Canvas& canvas, const ui::Rect& item, bool) { button->DrawItem(canvas, item); },
      kShapeButtonSize, parent);
  QObject::connect(widget, &QAbstractButton::clicked, widget, [button, widget] {
    button->OnLeftClick();
    widget->update();
  });
  widget->on_right_press = [button, widget] {
    button->OnRightClick();
    widget->update();
  };
  return widget;
}

// An attribute box of a page: colours and line types drawn as the drawing
// has them; the height the first layer (or width) box takes is shared by
// the others.
// The swatches or patterns of a colour or line-type box from the drawing's
// tables.
void FillAttributeValues(ui::AttributeCombo* combo, const layer::AttributeBoxTables& tables) {
  combo->values.clear();
  if (combo->kind() == ui::AttributeCombo::Kind::LineType) {
    for (int n = 1; n <= 32; ++n) combo->values.push_back(static_cast<unsigned>(tables.line_styles[n]));
  } else {
    combo->values.assign(tables.colors.begin() + 1, tables.colors.begin() + 253);
  }
}

// Runs `before` each time before the watched widget paints.
class PaintHook : public QObject {
 public:
  PaintHook(QWidget* watched, std::function<void()> before) : QObject(watched), before_(std::move(before)) {
    watched->installEventFilter(this);
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && before_) before_();
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> before_;
};

// `boxes` null: the page opens after its widgets are made (a page opens
// when its tab is first shown), so the boxes take the drawing's tables
// before they first paint once it has, from `opened`.
QWidget* AttributeBoxOf(const ui::ControlDecl& control, const layer::AttributeBoxIds& ids,
                        const layer::AttributeBoxes* boxes, std::function<const layer::AttributeBoxes*()> opened,
                        int measured, QWidget* parent) {
  QComboBox* combo = nullptr;
  if (control.id == ids.color || control.id == ids.line_type) {
    auto* drawn = new ui::AttributeCombo(control.id == ids.color ? ui::AttributeCombo::Kind::NumberColor
                                                                 : ui::AttributeCombo::Kind::LineType,
                                         parent);
    if (boxes) {
      FillAttributeValues(drawn, boxes->tables);
    } else if (opened) {
      new PaintHook(drawn, [drawn, opened] {
        if (!drawn->values.empty()) return;
        if (const layer::AttributeBoxes* now = opened()) FillAttributeValues(drawn, now->tables);
      });
    }
    combo = drawn;
  } else if (control.id == ids.layer || control.id == ids.width) {
    combo = new QComboBox(parent);
  }
  if (!combo) return nullptr;
  if (control.id == measured) {
    SetSharedComboHeight(combo->sizeHint().height());
  } else {
    combo->setMinimumHeight(SharedComboHeight());
  }
  return combo;
}

QWidget* AttributeBox(const ui::ControlDecl& control, const layer::AttributeBoxes& boxes,
                      int measured, QWidget* parent) {
  return AttributeBoxOf(control, boxes.ids(), &boxes, {}, measured, parent);
}

QWidget* AttributePageBox(const ui::ControlDecl& control, ui::DialogModel& model, QWidget* parent) {
  auto& page = static_cast<DimensionAttributePage&>(model);
  for (const auto& boxes : page.column_boxes())
    if (QWidget* box = AttributeBox(control, *boxes, kPageLineLayer, parent)) return box;
  return nullptr;
}

// The leader pages: the mark buttons of the shape pages (pictures while a
// mark is drawn, plain disabled buttons otherwise) and the attribute boxes.
QWidget* LeaderPageWidget(const ui::ControlDecl& control, ui::DialogModel& model, QWidget* parent) {
  auto& page = static_cast<LeaderPage&>(model);
  if (control.id >= kLeaderFirstMark && control.id <= kLeaderFirstMark + kLastFigureMark &&
      (page.template_id() == kLeaderShapePage || page.template_id() == kLeaderFigureShapePage)) {
    auto& shape = static_cast<LeaderShapePage&>(model);
    const ui::CPictureButton& picture = shape.m_MarkButtons[control.id - kLeaderFirstMark];
    auto* button = new ui::CanvasButton(
        [&shape, &picture](ui::Canvas& canvas, const ui::Rect& item, bool pressed) {
          if (shape.m_bMarkPictures) {
            picture.DrawItem(canvas, item, pressed);
          } else {
            canvas.Fill(item, ui::MakeRgb(0xF0, 0xF0, 0xF0));
            ui::DrawRaisedFrame(canvas, item);
          }
        },
        QSize(28, 28), parent);
    const int id = control.id;
    QObject::connect(button, &QAbstractButton::clicked, button, [&shape, id, button] {
      shape.PressButton(id);
      if (QWidget* row = button->parentWidget()) row->update();
    });
    return button;
  }
  const layer::AttributeBoxIds ids = page.attribute_box_ids();
  const int measured = ids.layer >= 0 ? ids.layer : ids.width;
  return AttributeBoxOf(control, ids, page.attribute_boxes(), [&page] { return page.attribute_boxes(); }, measured,
                        parent);
}

// The template list: a double click chooses the row and closes with OK.
QWidget* TemplateList(const ui::ControlDecl& control, ui::DialogModel& model, QWidget* parent) {
  if (control.id != kTemplateList) return nullptr;
  auto& dialog = static_cast<CDimTemplateDlg&>(model);
  auto* list = new QListWidget(parent);
  QObject::connect(list, &QListWidget::itemDoubleClicked, list,
                   [&dialog, list](QListWidgetItem* item) { dialog.OnListDoubleClick(list->row(item)); });
  return list;
}

// The picker's buttons edge to edge in the columns of the set; a set
// outside 0-3 shows none.
QWidget* PickerGrid(const ui::ControlDecl& control, ui::DialogModel& model, QWidget* parent) {
  if (control.id != kFirstShapeButton) return nullptr;
  auto& picker = static_cast<CDimShapeDlg&>(model);
  auto* grid = new QWidget(parent);
  auto* layout = new QGridLayout(grid);
  layout->setSpacing(0);
  layout->setContentsMargins(0, 0, 0, 0);
  const int columns = picker.columns();
  for (int i = 0; i < ShapeCount(picker.PictureSet); ++i) {
    auto* button = new ui::CanvasButton(
        [&picker, i](ui::Canvas& canvas, const ui::Rect& item, bool) {
          DrawShapeButtonFace(canvas, item, picker.ButtonPicture(i));
        },
        kShapeButtonSize, grid);
    const int id = kFirstShapeButton + i;
    QObject::connect(button, &QAbstractButton::clicked, button, [&picker, id] { picker.PressButton(id); });
    button->on_right_press = [&picker, id] { picker.OnRightButtonDown(id); };
    layout->addWidget(button, i / columns, i % columns);
  }
  return grid;
}

// The figure buttons of the arrow dialog: 16 x 16 pictures in raised or
// held-down frames; a click goes to the dialog, which moves the held-down
// state, and the whole row is drawn again.
QWidget* ArrowFigureButton(const ui::ControlDecl& control, ui::DialogModel& model,
                           QWidget* parent) {
  auto& dialog = static_cast<CArrowDlg&>(model);
  for (int k = 0; k < static_cast<int>(CArrowDlg::kFigureButtons.size()); ++k) {
    if (control.id != CArrowDlg::kFigureButtons[k]) continue;
    QAbstractButton* button = ui::MakePictureButton(dialog.m_FigureButtons[k], QSize(24, 28), parent);
    const int id = control.id;
    QObject::connect(button, &QAbstractButton::clicked, [&dialog, id, button] {
      dialog.PressButton(id);
      if (QWidget* row = button->parentWidget()) row->update();
    });
    return button;
  }
  return nullptr;
}

}  // namespace

QWidget* MakeAttributeBoxWidget(const ui::ControlDecl& control, const layer::AttributeBoxes& boxes,
                                int measured, QWidget* parent) {
  return AttributeBox(control, boxes, measured, parent);
}

void InstallTabbedOptionFrame(int dialog_template_id) {
  ui::DialogWidget::SetPictureFactory(dialog_template_id, FrameTabs);
}

void InstallQtAnnotationDialogs() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  RegisterDimensionPictures();
  for (int id : {kClassicDimensionDialog, kFigureDimensionDialog})
    ui::DialogWidget::SetPictureFactory(id, FrameTabs);
  for (int id : {kClassicSizePage, kFigureSizePage})
    ui::DialogWidget::SetPictureFactory(id, SizePageButton);
  ui::DialogWidget::SetPictureFactory(kShapePickerDialog, PickerGrid);
  for (int id : {kClassicAttributePage, kFigureAttributePage})
    ui::DialogWidget::SetPictureFactory(id, AttributePageBox);
  ui::DialogWidget::SetPictureFactory(kDimTemplateDialog, TemplateList);
  DimensionSizePage::PrepareTemplateDialog() = [](CDimTemplateDlg& dialog) {
    dialog.choose_file = [](bool save) { return ui::ChooseTextFile(save); };
  };
  for (int id : {kLeaderDialog, kLeaderFigureDialog}) ui::DialogWidget::SetPictureFactory(id, FrameTabs);
  for (int id : {kLeaderShapePage, kLeaderFigureShapePage, kLeaderTextPage, kLeaderFigureTextPage})
    ui::DialogWidget::SetPictureFactory(id, LeaderPageWidget);
  RegisterLeaderMarkPictures();
  RegisterArrowPictures();
  ui::DialogWidget::SetPictureFactory(CArrowDlg::kTemplateId, ArrowFigureButton);
}

}  // namespace commands::annotation
