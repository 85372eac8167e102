/*
 * Supplies the jump command with its Qt services and the jump list with its widget. Installing
 * makes one service object, which lives until the program ends and watches the application's key
 * events from then on. It also registers a factory that puts the clickable list into the jump list
 * dialog; clicks there go straight to the dialog's model.
 */
#include "app/qt/jump_services.h"

#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QStringList>
#include <QtCore/QUrl>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QListWidget>
#include <QtGui/QMouseEvent>

#include "app/jump_command.h"
#include "app/jump_dialogs.h"
#include "app/qt/desktop_open.h"
#include "ui/qt/dialog_widget.h"
#include "platform/messages.h"
#include "ui/qt/file_filters.h"

namespace {

QString Q(const std::string& utf8) { return QString::fromUtf8(utf8.data(), static_cast<int>(utf8.size())); }

// Watches the Escape key for the reading aloud, which stops while it is
// held.
class EscapeWatch : public QObject {
 public:
  bool held = false;

 protected:
  // Only takes note of the key. The base class's answer lets the event go on to the window it was
  // meant for.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
      auto* key = static_cast<QKeyEvent*>(event);
      if (key->key() == Qt::Key_Escape) held = event->type() == QEvent::KeyPress;
    }
    return QObject::eventFilter(watched, event);
  }
};

class QtJumpServices : public app::JumpServices {
 public:
  QtJumpServices() {
    // The filter is installed only if the application object already exists. The services are made
    // once, so InstallQtJumpServices has to be called after that object is created.
    if (qApp) qApp->installEventFilter(&escape_);
  }


  bool OpenWithDesktop(const std::string& target) override {
    const QString text = Q(target);
    const QUrl url = text.contains(QStringLiteral("://")) ? QUrl(text) : QUrl::fromLocalFile(text);
    return app::OpenWithDesktop(url);
  }

  bool StartProgram(const std::string& program, const std::vector<std::string>& arguments,
                    const std::filesystem::path& folder) override {
    QStringList list;
    for (const std::string& argument : arguments) list << Q(argument);
    // The arguments go over as a list, so one with spaces in it stays a single argument. The
    // started program keeps running when this one ends.
    return QProcess::startDetached(Q(program), list, Q(folder.string()));
  }

  bool EscapeHeld() const override { return escape_.held; }

  std::string ChooseJumpListFile(bool save, const std::string& folder) override {
    constexpr int kJumpListFilter = 40204;
    const QString filter = ui::QtFilter(std::string(platform::MessageText(kJumpListFilter)));
    const QString start = Q(folder);
    QString chosen = save ? QFileDialog::getSaveFileName(nullptr, QString(), start, filter)
                          : QFileDialog::getOpenFileName(nullptr, QString(), start, filter);
    // Saving as "list" gives "list.jlk", while "list.txt" keeps its ending. A cancelled dialog
    // stays an empty string.
    if (save && !chosen.isEmpty() && QFileInfo(chosen).suffix().isEmpty()) chosen += QStringLiteral(".jlk");
    return chosen.toStdString();
  }

  std::vector<std::string> ChooseDrawings(const std::string& folder) override {
    constexpr int kDrawingFilter = 40002;  // the drawing open filter
    // Cancelling gives an empty list.
    const QStringList files = QFileDialog::getOpenFileNames(
        nullptr, QString(), Q(folder), ui::QtFilter(std::string(platform::MessageText(kDrawingFilter))));
    std::vector<std::string> out;
    for (const QString& file : files) out.push_back(file.toStdString());
    return out;
  }

 private:
  EscapeWatch escape_;
};

// The jump list: a click on a row's lock mark (its first characters)
// locks or unlocks the entry; a double click opens it.
class JumpListWidget : public QListWidget {
 public:
  JumpListWidget(app::CJumpListDlg& dialog, QWidget* parent) : QListWidget(parent), dialog_(dialog) {}

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    // The base class goes first, so the row is selected before the dialog reacts.
    QListWidget::mousePressEvent(event);
    const QModelIndex index = indexAt(event->position().toPoint());
    // The mark is as wide as "MM" in the list's font: if that measures 20 pixels, x from 0 to 19
    // toggles the lock.
    if (index.isValid() && event->position().x() < fontMetrics().horizontalAdvance(QStringLiteral("MM")))
      dialog_.ToggleLock(index.row());
  }
  void mouseDoubleClickEvent(QMouseEvent* event) override {
    QListWidget::mouseDoubleClickEvent(event);
    // The button press carries no row, so it relies on the selection; a double click below the
    // last row does nothing.
    if (indexAt(event->position().toPoint()).isValid()) dialog_.PressButton(app::jump_control::kOpen);
  }

 private:
  app::CJumpListDlg& dialog_;
};

}  // namespace

void InstallQtJumpServices() {
  // Static, because SetJumpServices is given only a pointer to it.
  static QtJumpServices services;
  app::SetJumpServices(&services);
  ui::DialogWidget::SetPictureFactory(
      app::kJumpListDialog,
      [](const ui::ControlDecl& control, ui::DialogModel& model, QWidget* parent) -> QWidget* {
        auto* dialog = dynamic_cast<app::CJumpListDlg*>(&model);
        // Null for other controls or models means this factory has no widget for them.
        if (!dialog || control.id != app::jump_control::kList) return nullptr;
        return new JumpListWidget(*dialog, parent);
      });
}
