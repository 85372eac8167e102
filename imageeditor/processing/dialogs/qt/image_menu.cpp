/*
 * Connects the image menu and its dialogs to Qt. MakePicture() is registered per dialog template
 * and supplies the custom-drawn controls, which poll their dialog model with timers and repaint
 * when a watched number changes. ImageMenu decides whether a command may run, looking at added
 * command ranges before the built-in ones, and starts it through runner_. The menu made by
 * BuildMenu() doesn't call Run() itself: its actions go to the active view, or to that view's
 * document for image arithmetic.
 */
#include "imageeditor/processing/dialogs/qt/image_menu.h"

#include <cmath>
#include <map>

#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QMenu>
#include <QtWidgets/QWidget>

#include "imageeditor/processing/dialogs/dialog_templates.h"
#include "imageeditor/processing/dialogs/parameter_dialogs.h"
#include "imageeditor/processing/dialogs/preview_dialog.h"
#include "imageeditor/processing/image_commands.h"
#include "imageeditor/processing/qt/qt_ui_call_sink.h"
#include "imageeditor/qrx_doc.h"
#include "imageeditor/view/qt/image_view.h"
#include "ui/qt/dialog_widget.h"

namespace imageeditor {
namespace {

// The preview box: the scaled result centred, white margins inside the
// frame; its timer ticks the dialog's debounce every 250 ms.
class PreviewBox : public QWidget {
 public:
  // The widget keeps a reference to the dialog, which must outlive it. The size is taken once, so
  // box_pixel_width and box_pixel_height have to be set before this point.
  PreviewBox(CPreviewDlg& dialog, QWidget* parent) : QWidget(parent), dialog_(dialog) {
    setFixedSize(dialog.box_pixel_width, dialog.box_pixel_height);
    setObjectName("preview_box");
    timer_.setInterval(250);
    connect(&timer_, &QTimer::timeout, this, [this] {
      if (!dialog_.is_open()) return;
      // Only the recomputation depends on timer_running(). Refresh() follows on each tick while
      // the dialog is open, so a picture changed by another path is picked up too.
      if (dialog_.timer_running()) dialog_.Tick();
      Refresh();
    });
    timer_.start();
    Refresh();
  }
  // The control's position acts as a version number: the picture is converted only when it differs
  // from the last one seen. The starting -1 lets the first call through for a position of 0 or
  // more.
  void Refresh() {
    const int shown = dialog_.Control(kPreviewBox).position;
    if (shown == shown_) return;
    shown_ = shown;
    picture_ = DibToQImage(dialog_.preview_image());
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    // Catches a change made since the last tick. The update() this may cause can't loop, because
    // the next paint finds the position unchanged.
    Refresh();
    QPainter p(this);
    const QRect inner = rect().adjusted(1, 1, -1, -1);
    p.fillRect(inner, Qt::white);
    if (!picture_.isNull()) {
      // The 2 matches the 4 pixels InitPreview() takes off the box. With a 120 pixel box and a
      // picture 75 wide, x is 2 + 22 = 24.
      const int x = 2 + PreviewOffset(dialog_.box_width(), picture_.width());
      const int y = 2 + PreviewOffset(dialog_.box_height(), picture_.height());
      p.drawImage(x, y, picture_);
    }
    p.setPen(Qt::black);
    // A one-pixel outline reaches one pixel beyond the rectangle's width and height, so without
    // the -1 the right and bottom edges would be cut off.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
  }

 private:
  CPreviewDlg& dialog_;
  QTimer timer_;
  QImage picture_;
  int shown_ = -1;
};

// A control that repaints when its dialog's state moves (polled: the
// dialog model has one observer, the window's).
class PolledPicture : public QWidget {
 public:
  // The callback folds the watched state into one int; two states with the same number count as no
  // change. It runs until the widget is destroyed, so whatever it refers to must live that long.
  PolledPicture(QWidget* parent, std::function<int()> state) : QWidget(parent), state_(std::move(state)) {
    timer_.setInterval(50);
    connect(&timer_, &QTimer::timeout, this, [this] {
      const int now = state_();
      if (now != last_) {
        last_ = now;
        update();
      }
    });
    timer_.start();
  }

 private:
  std::function<int()> state_;
  QTimer timer_;
  int last_ = -1;
};

// Shows a direction as a clock hand and sets it by click or left-button drag. The angle stays in
// the dialog; this class only passes on points and asks for the hand's end.
class Dial : public PolledPicture {
 public:
  Dial(DirectionDial& dialog, QWidget* parent)
      : PolledPicture(parent, [&dialog] { return dialog.dial_direction(); }), dialog_(dialog) {
    setFixedSize(dialog.dial_width, dialog.dial_height);
    setObjectName("direction_dial");
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPalette& pal = palette();
    p.fillRect(rect(), pal.button());
    const QRectF face = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    p.setPen(QPen(pal.button().color(), 3));
    p.setBrush(pal.base());
    p.drawEllipse(face);
    p.setPen(QPen(pal.light().color(), 1));
    // Qt measures arcs in sixteenths of a degree, counter-clockwise from three o'clock. The light
    // half runs from 45 to 225 degrees, the upper left, and the dark half covers the rest, which
    // makes the face look raised.
    p.drawArc(face, 45 * 16, 180 * 16);
    p.setPen(QPen(pal.dark().color(), 1));
    p.drawArc(face, 225 * 16, 180 * 16);
    const QPoint centre(dialog_.dial_width / 2, dialog_.dial_height / 2);
    int x = 0, y = 0;
    // The hand's end is used directly as a widget coordinate, which works because the widget has
    // the dialog's own dial size.
    dialog_.HandEnd(&x, &y);
    p.setPen(QPen(Qt::black, 2));
    p.drawLine(centre, QPoint(x, y));
    p.setPen(QPen(pal.dark().color(), 1));
    p.setBrush(Qt::black);
    p.drawEllipse(centre, 4, 4);
  }
  void mousePressEvent(QMouseEvent* e) override { Point(e); }
  void mouseMoveEvent(QMouseEvent* e) override {
    if (e->buttons() & Qt::LeftButton) Point(e);
  }

 private:
  void Point(QMouseEvent* e) {
    dialog_.PointDial(e->position().toPoint().x(), e->position().toPoint().y());
    // Repaints now instead of waiting up to 50 ms for the next poll.
    update();
  }
  DirectionDial& dialog_;
};

// Draws the object and its shadow at the offsets now set in the dialog. The two offsets are packed
// into one number for polling: 8 and 4 give 208204, 4 and 8 give 204208. Pairs stay distinct while
// vertical + 200 lies between 0 and 999.
class ShadowDiagram : public PolledPicture {
 public:
  ShadowDiagram(CShadowDlg& dialog, QWidget* parent)
      : PolledPicture(parent, [&dialog] { return (dialog.horizontal + 200) * 1000 + dialog.vertical + 200; }),
        dialog_(dialog) {
    setMinimumSize(96, 72);
    setObjectName("shadow_diagram");
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const CShadowDlg::Diagram d = dialog_.DiagramIn(width(), height());
    // The diagram's right and bottom are exclusive, while QRect built from two points includes
    // both. {10, 10, 30, 20} becomes 20 x 10 pixels.
    const auto box = [](const int (&r)[4]) { return QRect(QPoint(r[0], r[1]), QPoint(r[2] - 1, r[3] - 1)); };
    p.fillRect(rect(), QColor(128, 128, 128));
    // Empty rectangles are skipped. The shadow is filled first so that the object covers it where
    // they overlap.
    if (d.shadow[2] > d.shadow[0] && d.shadow[3] > d.shadow[1]) p.fillRect(box(d.shadow), Qt::black);
    if (d.object[2] > d.object[0] && d.object[3] > d.object[1]) p.fillRect(box(d.object), Qt::white);
    p.setPen(Qt::black);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
  }

 private:
  CShadowDlg& dialog_;
};

// The control id alone isn't enough, as it says nothing about the model's class; the cast confirms
// that the dialog offers what the widget needs. Null means no picture widget is made here. The
// parent owns the new widget.
QWidget* MakePicture(const ui::ControlDecl& control, ui::DialogModel& model, QWidget* parent) {
  if (control.id == kPreviewBox)
    if (auto* preview = dynamic_cast<CPreviewDlg*>(&model)) return new PreviewBox(*preview, parent);
  if (control.id == CMotionBlurDlg::kDial)
    if (auto* dial = dynamic_cast<DirectionDial*>(&model)) return new Dial(*dial, parent);
  if (control.id == CShadowDlg::kDiagram)
    if (auto* shadow = dynamic_cast<CShadowDlg*>(&model)) return new ShadowDiagram(*shadow, parent);
  return nullptr;
}

struct MenuItem {
  std::uint32_t id;
  QString path;
};

}  // namespace

// Goes pixel by pixel through GetDIBPixelColor(), so one loop serves the different bit depths. An
// invalid image gives a null QImage, which PreviewBox leaves undrawn.
QImage DibToQImage(const HDIB& image) {
  const DibLayout layout = LayoutOf(image);
  if (!layout.valid) return {};
  QImage out(static_cast<int>(layout.width), static_cast<int>(layout.height), QImage::Format_RGB32);
  for (std::uint32_t y = 0; y < layout.height; ++y) {
    auto* line = reinterpret_cast<QRgb*>(out.scanLine(static_cast<int>(y)));
    for (std::uint32_t x = 0; x < layout.width; ++x) {
      const std::uint32_t c = GetDIBPixelColor(x, y, image);
      // The colour has red in its low byte, the reverse of QRgb: 0x336699 is red 0x99, green 0x66,
      // blue 0x33.
      line[x] = qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
    }
  }
  return out;
}

void RegisterImageMenuDialogWidgets() {
  for (const ui::DialogTemplate* t : ProcessingDialogTemplates())
    ui::DialogWidget::SetPictureFactory(t->id, MakePicture);
}

void RegisterPreviewDialogWidgets(int template_id) {
  ui::DialogWidget::SetPictureFactory(template_id, MakePicture);
}

// runner_ is built on *sink_, so the class must declare sink_ before runner_.
ImageMenu::ImageMenu(QObject* parent)
    : QObject(parent), sink_(std::make_unique<QtUiCallSink>(this)),
      runner_(std::make_unique<ImageJobRunner>(*sink_)) {
  InstallImageCommandRoute(RoutedCommands::kImageMenu, this);
}

ImageMenu::~ImageMenu() {
  // Another menu may have installed itself since; its route must not be cleared.
  if (InstalledImageCommandRoute(RoutedCommands::kImageMenu) == this)
    InstallImageCommandRoute(RoutedCommands::kImageMenu, nullptr);
}

// Only the kind's address is kept and Run() dereferences it, so the object must outlive the menu.
void ImageMenu::AddCommandRange(int first, int last, const ImageJobKind* kind,
                                std::function<bool(int id, const CQRXDoc& doc)> enabled) {
  ranges_.push_back({first, last, kind, std::move(enabled)});
}

// Both ends are inclusive, and where ranges overlap the one added first wins.
const ImageMenu::CommandRange* ImageMenu::RangeOf(int id) const {
  for (const CommandRange& r : ranges_)
    if (id >= r.first && id <= r.last) return &r;
  return nullptr;
}

// A matching range decides alone, even for an id that is also built in, and a range without an
// enabled function is always disabled. Ids in neither group are refused.
bool ImageMenu::IsEnabled(int id, const CQRXDoc& doc) const {
  if (const CommandRange* range = RangeOf(id)) return range->enabled && range->enabled(id, doc);
  if (id < static_cast<int>(kFirstImageCommand) || id > static_cast<int>(kLastImageCommand)) return false;
  return UpdateImageCommandUI(&const_cast<CQRXDoc&>(doc), static_cast<std::uint32_t>(id));
}

void ImageMenu::Run(int id, CQRXDoc& doc, ImageJobView& view) {
  if (!IsEnabled(id, doc)) return;
  const CommandRange* range = RangeOf(id);
  runner_->RunImageCommand(range ? *range->kind : ImageCommandKind(), static_cast<std::uint32_t>(id),
                           doc, &view);
}

void ImageMenu::CancelJob(const CQRXDoc& doc) {
  if (runner_->Running(doc)) runner_->Cancel(doc);
}

QMenu* ImageMenu::BuildMenu(QWidget* parent, std::function<CQRXView*()> active_view) {
  auto* menu = new QMenu(QString::fromUtf8("ｲﾒｰｼﾞ(&I)"), parent);
  menu->setObjectName("image_menu");
  std::map<QString, QMenu*> submenus;
  std::vector<QAction*> actions;
  // Splits a path at its first slash: "ﾁｬﾝﾈﾙ(&H)/分割(&S)" becomes the item "分割(&S)" in the submenu
  // "ﾁｬﾝﾈﾙ(&H)". The map slot is taken by reference, so the first item creates the submenu and
  // later ones with the same name join it.
  const auto add = [&](std::uint32_t id, const QString& path, const QString& key) {
    QMenu* target = menu;
    const int slash = path.indexOf('/');
    QString text = path;
    if (slash > 0) {
      const QString sub = path.left(slash);
      QMenu*& submenu = submenus[sub];
      if (!submenu) submenu = menu->addMenu(sub);
      target = submenu;
      text = path.mid(slash + 1);
    }
    QAction* action = target->addAction(text);
    action->setData(static_cast<int>(id));
    // The command's prompt: its text up to the line break.
    const std::string prompt = ProcessingString(static_cast<int>(id));
    // Without a line break, find() returns npos and substr() keeps the whole text.
    if (!prompt.empty()) action->setStatusTip(QString::fromStdString(prompt.substr(0, prompt.find('\n'))));
    if (!key.isEmpty()) action->setShortcut(QKeySequence(key));
    actions.push_back(action);
  };
  for (const ImageCommandRow& row : ImageCommandTable())
    add(row.id, QString::fromUtf8(row.menu), QString::fromUtf8(row.key));
  menu->addSeparator();
  add(kCmdImageArithmetic, QString::fromUtf8("演算(&A)..."), {});
  add(kCmdSplitChannels, QString::fromUtf8("ﾁｬﾝﾈﾙ(&H)/分割(&S)"), {});
  add(kCmdCombineChannels, QString::fromUtf8("ﾁｬﾝﾈﾙ(&H)/結合(&C)..."), {});
  // With no active view, each command is disabled. Arithmetic is asked of the document and the
  // rest of the view, the same split as when triggered below.
  const auto enabled = [active_view](int id) {
    CQRXView* view = active_view();
    if (!view) return false;
    if (id == kCmdImageArithmetic) return view->document().IsCommandEnabled(id);
    return view->IsCommandEnabled(id);
  };
  const auto refresh = [actions, enabled] {
    for (QAction* action : actions) action->setEnabled(enabled(action->data().toInt()));
  };
  // Submenus get their own connection because each QMenu signals only its own opening.
  connect(menu, &QMenu::aboutToShow, menu, refresh);
  for (const auto& [name, sub] : submenus) connect(sub, &QMenu::aboutToShow, sub, refresh);
  for (QAction* action : actions) {
    connect(action, &QAction::triggered, menu, [active_view, enabled, action] {
      const int id = action->data().toInt();
      CQRXView* view = active_view();
      // A shortcut can trigger an action without the menu opening, so the state from the last
      // refresh may be out of date and is checked again.
      if (!view || !enabled(id)) return;
      if (id == kCmdImageArithmetic)
        view->document().OnCommand(id);
      else
        view->OnCommand(id);
    });
  }
  return menu;
}

}  // namespace imageeditor
