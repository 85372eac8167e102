/*
 * Builds one row of controls for the current tool's template and carries values between those
 * controls and the model. SetTool asks the model whether another template is needed, rebuilds the
 * row if so, and then fills it from the stored values. User changes run the other way, from the
 * widgets' signals to the model, or to the zoom and fill callbacks. Both directions share
 * loading_, which is set while code writes to the controls so that such writes are not stored as
 * user changes.
 */
#include "imageeditor/tools/qt/style_bar.h"

#include <algorithm>

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

#include "imageeditor/qrx_app_state.h"
#include "platform/user_services.h"

namespace imageeditor {
namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }
QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<int>(s.size())); }

// The label shown above a control: the mnemonic marker taken out.
QString LabelText(const char* label) {
  QString text = QString::fromUtf8(label);
  return text.remove(QStringLiteral("(&O)"));
}

}  // namespace

CStyleBar::CStyleBar(QrxAppState& app, QWidget* parent, std::filesystem::path papers)
    : QToolBar(parent), model_(app, std::move(papers)) {
  // QMainWindow's saveState and restoreState find a tool bar by its object name, so a new name
  // would lose a saved position.
  setObjectName(QStringLiteral("StyleBar"));
  setAllowedAreas(Qt::TopToolBarArea);
}

bool CStyleBar::SetTool(int tool) {
  const bool rebuild = model_.SetTool(tool);
  // Build leaves the lists and numbers empty, so LoadValues has to follow it. The same flag makes
  // LoadValues refill the texture list along with the new widgets.
  if (rebuild) Build();
  LoadValues(rebuild);
  return rebuild;
}

// The map holds the line edit of a number, not its holder, and has no entry for push buttons, so a
// button's id gives null.
QWidget* CStyleBar::control(int id) const {
  const auto it = controls_.find(id);
  return it == controls_.end() ? nullptr : it->second;
}

void CStyleBar::Build() {
  const StyleTemplate* t = model_.current();
  if (!t) return;
  loading_ = true;
  if (content_) {
    // The widget's action owns the widget.
    removeAction(content_);
    delete content_;
  }
  // These pointers went with the old content; clearing them keeps control() from handing out
  // deleted widgets.
  controls_.clear();
  setWindowTitle(QString::fromUtf8(t->caption));
  const bool titles = model_.template_id() == t->id;
  auto* content = new QWidget;
  auto* row = new QHBoxLayout(content);
  row->setContentsMargins(2, 0, 2, 0);
  for (const StyleControl& c : t->controls) {
    QWidget* widget = nullptr;
    switch (c.kind) {
      case StyleControlKind::kNumber: widget = MakeNumber(c); break;
      case StyleControlKind::kButton: {
        auto* button = new QPushButton(QString::fromUtf8(c.label));
        connect(button, &QPushButton::clicked, this, [this] {
          // The style list is looked up at the click, not captured, because it may be created
          // after the button. Without that list the style is 0.
          const auto* styles = qobject_cast<QComboBox*>(control(1214));
          const int style = styles ? styles->currentIndex() : 0;
          if (fill_options) fill_options(style);
        });
        widget = button;
        break;
      }
      // Zoom, texture and plain lists all become combo boxes; MakeList and LoadValues tell them
      // apart by kind.
      default: widget = MakeList(c); break;
    }
    widget->setToolTip(Q(StyleControlTooltip(c.id)));
    widget->setStatusTip(Q(StyleControlPrompt(c.id)));
    auto* cell = new QVBoxLayout;
    cell->setSpacing(0);
    if (titles && c.kind != StyleControlKind::kButton && *c.label)
      cell->addWidget(new QLabel(LabelText(c.label)));
    cell->addWidget(widget);
    row->addLayout(cell);
  }
  // The action returned here is what the next Build needs to take the whole row away again.
  content_ = addWidget(content);
  loading_ = false;
}

QComboBox* CStyleBar::MakeList(const StyleControl& c) {
  auto* box = new QComboBox;
  box->setObjectName(QString::number(c.id));
  controls_[c.id] = box;
  // activated comes from a user's choice and not from setCurrentIndex. The control description is
  // captured by value, so the handler does not depend on the caller's reference.
  connect(box, qOverload<int>(&QComboBox::activated), this, [this, c](int index) {
    if (loading_) return;
    if (c.kind == StyleControlKind::kZoom) {
      // The zoom is never stored in the model. With no callback, or one that returns false, the
      // box goes back to its entry for no view.
      if (!set_zoom || !set_zoom(ZoomStepOfIndex(index))) ShowZoomStep(std::nullopt);
      return;
    }
    model_.ListSelected(c, index);
  });
  return box;
}

QWidget* CStyleBar::MakeNumber(const StyleControl& c) {
  auto* holder = new QWidget;
  auto* layout = new QHBoxLayout(holder);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* edit = new QLineEdit;
  edit->setObjectName(QString::number(c.id));
  edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 12);
  // An edit asks for any spare width of the bar, which would then be
  // spread between it and its arrows: the number keeps its own width.
  edit->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  layout->addWidget(edit);
  // The up-down control: a step within the range from what the edit shows.
  auto* arrows = new QVBoxLayout;
  arrows->setSpacing(0);
  for (const int delta : {1, -1}) {
    auto* arrow = new QToolButton;
    arrow->setArrowType(delta > 0 ? Qt::UpArrow : Qt::DownArrow);
    arrow->setFixedSize(14, 10);
    arrow->setAutoRepeat(true);
    // Text that is no number counts as the low end. With a range of 1 to 10, up from an empty edit
    // gives 2, down gives 1, and up from 10 stays at 10.
    connect(arrow, &QToolButton::clicked, this, [edit, c, delta] {
      bool ok = false;
      const int now = edit->text().toInt(&ok);
      edit->setText(QString::number(std::clamp((ok ? now : c.low) + delta, c.low, c.high)));
    });
    arrows->addWidget(arrow);
  }
  layout->addLayout(arrows);
  controls_[c.id] = edit;
  // textChanged fires for setText as well as for typing, so the arrows' steps are stored through
  // here too; loading_ keeps out the writes of LoadValues.
  connect(edit, &QLineEdit::textChanged, this, [this, c](const QString& text) {
    if (!loading_) model_.EditChanged(c, text.toStdString());
  });
  return holder;
}

void CStyleBar::LoadValues(bool fill_textures) {
  const StyleTemplate* t = model_.current();
  if (!t) return;
  loading_ = true;
  for (const StyleControl& c : t->controls) {
    QWidget* widget = control(c.id);
    if (auto* box = qobject_cast<QComboBox*>(widget)) {
      if (c.kind == StyleControlKind::kTexture) {
        if (fill_textures || box->count() == 0) {
          box->clear();
          for (const std::string& item : model_.TextureItems()) box->addItem(Q(item));
        }
        // The texture list may be shorter than when the value was stored: 7 with five items
        // selects index 4. An empty list gives -1, which is no selection.
        box->setCurrentIndex(std::min(model_.Value(c), box->count() - 1));
      } else if (c.kind == StyleControlKind::kZoom) {
        // Only the items are filled here; the shown step is set by ShowZoomStep at the end.
        if (box->count() == 0)
          for (const std::string& item : ZoomBoxItems()) box->addItem(Q(item));
      } else {
        if (box->count() == 0)
          for (const std::string& item : c.items) box->addItem(Q(item));
        box->setCurrentIndex(model_.Value(c));
      }
    } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
      edit->setText(QString::number(model_.Value(c)));
    }
  }
  loading_ = false;
  // This comes after the loop because ShowZoomStep clears loading_ itself and would end the guard
  // too early.
  ShowZoomStep(active_zoom_step ? active_zoom_step() : std::nullopt);
}

void CStyleBar::ShowZoomStep(std::optional<int> zoom_step) {
  // Templates without a zoom box have no control 1213, and the call then does nothing.
  auto* box = qobject_cast<QComboBox*>(control(1213));
  if (!box) return;
  loading_ = true;
  box->setCurrentIndex(ZoomBoxIndex(zoom_step));
  loading_ = false;
}

}  // namespace imageeditor
