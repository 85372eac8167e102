#include "app/qt/tool_bars.h"

#include <QtGui/QFontMetrics>
#include <QtGui/QImage>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QStyle>
#include <QtWidgets/QToolButton>

#include "app/command_id_table.h"

namespace {

constexpr const char* kSelectOptionItems[] = {"標準", "単一", "ウィンドウ", "クロス",
                                              "クロスライン", "グループ", "レイヤ", "カラー",
                                              "線種", "線幅", "図形種別", "材質"};

// Standard pictures of the window system where they mean the same thing.
bool StandardIcon(int id, QStyle::StandardPixmap* which) {
  switch (id) {
    case 57600: *which = QStyle::SP_FileIcon; return true;
    case 57601: *which = QStyle::SP_DialogOpenButton; return true;
    case 57603: *which = QStyle::SP_DialogSaveButton; return true;
    case 57643: *which = QStyle::SP_ArrowBack; return true;
    case 57644: *which = QStyle::SP_ArrowForward; return true;
    case 32772: *which = QStyle::SP_BrowserReload; return true;
    case 32813: *which = QStyle::SP_TrashIcon; return true;
    default: return false;
  }
}

const char* TypedName(int id) {
  for (const CommandIdRow* row = CommandIdTable() + 1; row->id != -1; ++row) {
    if (row->id == id && row->typed_name && *row->typed_name) return row->typed_name;
  }
  return nullptr;
}

// The fallback picture: a framed question mark.
QPixmap FallbackPixmap(int size) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setPen(QPen(QColor(96, 96, 96), 1));
  painter.setBrush(QColor(224, 224, 224));
  painter.drawRect(1, 1, size - 3, size - 3);
  QFont font = painter.font();
  font.setPixelSize(size * 3 / 4);
  font.setBold(true);
  painter.setFont(font);
  painter.drawText(QRect(0, 0, size, size), Qt::AlignCenter, QStringLiteral("?"));
  return pixmap;
}

// The command's short name in a rounded frame, in as many letters as fit.
QPixmap NamePixmap(const char* name, int size) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor(40, 70, 120), 1));
  painter.setBrush(QColor(230, 238, 250));
  painter.drawRoundedRect(QRectF(0.5, 0.5, size - 1, size - 1), size / 6.0, size / 6.0);
  const int letters = size >= 24 ? 4 : 3;
  QString text = QString::fromUtf8(name).left(letters).toUpper();
  QFont font = painter.font();
  font.setBold(true);
  // The largest font up to 40 % of the image in which the letters fit.
  for (int pixels = std::max(7, size * 2 / 5); pixels >= 6; --pixels) {
    font.setPixelSize(pixels);
    if (QFontMetrics(font).horizontalAdvance(text) <= size - 2) break;
  }
  painter.setFont(font);
  painter.setPen(QColor(20, 40, 90));
  painter.drawText(QRect(0, 0, size, size), Qt::AlignCenter, text);
  return pixmap;
}

}  // namespace

bool HasOwnButtonPicture(int id) {
  QStyle::StandardPixmap which;
  return StandardIcon(id, &which) || TypedName(id) != nullptr;
}

QPixmap ButtonPixmap(int id, int size, const std::filesystem::path& program_folder) {
  static const app::ButtonImageTable table;
  const int image = table.FindImageIndex(id);
  if (image >= 0 && !program_folder.empty()) {
    const std::filesystem::path file =
        program_folder / "ICON" / (app::ImageName(image) + ".BMP");
    QImage user(QString::fromStdString(file.string()));
    if (!user.isNull()) {
      return QPixmap::fromImage(
          user.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }
  }
  QStyle::StandardPixmap which;
  if (StandardIcon(id, &which)) {
    QPixmap standard = QApplication::style()->standardIcon(which).pixmap(size, size);
    if (!standard.isNull()) return standard.scaled(size, size);
  }
  if (const char* name = TypedName(id)) return NamePixmap(name, size);
  return FallbackPixmap(size);
}

CCommandToolBar::CCommandToolBar(app::ToolBarSet* set, int index, QWidget* parent)
    : QToolBar(parent), set_(set), index_(index) {
  setObjectName(QStringLiteral("ToolBar%1").arg(index));
  setWindowTitle(QString::fromStdString(set->bar(index).title));
}

void CCommandToolBar::Rebuild(int icon_size, const std::filesystem::path& program_folder) {
  clear();
  combo_ = nullptr;
  const app::IconMetrics metrics = app::IconMetricsFor(icon_size);
  setIconSize(QSize(metrics.image, metrics.image));
  setWindowTitle(QString::fromStdString(set_->bar(index_).title));
  const app::ToolBar& bar = set_->bar(index_);
  const int count = app::TrimmedCount(bar);
  for (int j = 0; j < count; ++j) {
    const int id = bar.ids[j];
    if (id == 0) {
      addSeparator();
    } else if (id == app::kComboPlaceId) {
      combo_ = new QComboBox(this);
      combo_->setObjectName(QStringLiteral("SelectionCombo"));
      combo_->setFixedWidth(120);
      for (const char* item : kSelectOptionItems) combo_->addItem(QString::fromUtf8(item));
      if (select_option_ >= 0 && select_option_ < 12) combo_->setCurrentIndex(select_option_);
      connect(combo_, &QComboBox::activated, this, [this](int option) {
        select_option_ = option;
        if (on_select_option_) on_select_option_(option);
      });
      addWidget(combo_);
    } else {
      QAction* action = addAction(QIcon(ButtonPixmap(id, metrics.image, program_folder)),
                                  QString::number(id));
      action->setData(id);
      connect(action, &QAction::triggered, this, [this, id] {
        if (run_) run_(id, 0);
      });
      if (QWidget* button = widgetForAction(action)) {
        button->setFixedSize(metrics.button, metrics.button);
        button->installEventFilter(this);
      }
    }
  }
}

bool CCommandToolBar::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress && exec_on_press_ && !customising_) {
    auto* button = qobject_cast<QToolButton*>(watched);
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (button && button->defaultAction() &&
        (mouse->button() == Qt::LeftButton || mouse->button() == Qt::RightButton)) {
      const int id = button->defaultAction()->data().toInt();
      if (run_) run_(id, mouse->button() == Qt::LeftButton ? 1 : 2);
      return true;
    }
  }
  return QToolBar::eventFilter(watched, event);
}
