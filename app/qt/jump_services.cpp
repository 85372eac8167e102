#include "app/qt/jump_services.h"

#include <QtCore/QEventLoop>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QStringList>
#include <QtCore/QTimer>
#include <QtCore/QUrl>
#include <QtGui/QDesktopServices>
#include <QtGui/QKeyEvent>
#include <QtMultimedia/QSoundEffect>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFileDialog>

#include "app/jump_command.h"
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
    if (qApp) qApp->installEventFilter(&escape_);
  }

  bool OpenWithDesktop(const std::string& target) override {
    const QString text = Q(target);
    const QUrl url = text.contains(QStringLiteral("://")) ? QUrl(text) : QUrl::fromLocalFile(text);
    return QDesktopServices::openUrl(url);
  }

  bool StartProgram(const std::string& program, const std::vector<std::string>& arguments,
                    const std::filesystem::path& folder) override {
    QStringList list;
    for (const std::string& argument : arguments) list << Q(argument);
    return QProcess::startDetached(Q(program), list, Q(folder.string()));
  }

  bool PlaySound(const std::filesystem::path& file) override {
    if (!sound_) sound_ = std::make_unique<QSoundEffect>();
    sound_->setSource(QUrl::fromLocalFile(Q(file.string())));
    QEventLoop loop;
    QObject::connect(sound_.get(), &QSoundEffect::playingChanged, &loop, [this, &loop] {
      if (!sound_->isPlaying()) loop.quit();
    });
    QObject::connect(sound_.get(), &QSoundEffect::statusChanged, &loop, [this, &loop] {
      if (sound_->status() == QSoundEffect::Error) loop.quit();
      if (sound_->status() == QSoundEffect::Ready && !sound_->isPlaying()) sound_->play();
    });
    // A file that never plays does not hold the reading up.
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    if (sound_->status() == QSoundEffect::Ready) sound_->play();
    loop.exec();
    return sound_->status() != QSoundEffect::Error;
  }

  void StopSound() override {
    if (sound_) sound_->stop();
  }

  bool EscapeHeld() const override { return escape_.held; }

  std::string ChooseJumpListFile(bool save, const std::string& folder) override {
    constexpr int kJumpListFilter = 40204;
    const QString filter = ui::QtFilter(std::string(platform::MessageText(kJumpListFilter)));
    const QString start = Q(folder);
    QString chosen = save ? QFileDialog::getSaveFileName(nullptr, QString(), start, filter)
                          : QFileDialog::getOpenFileName(nullptr, QString(), start, filter);
    if (save && !chosen.isEmpty() && QFileInfo(chosen).suffix().isEmpty()) chosen += QStringLiteral(".jlk");
    return chosen.toStdString();
  }

  std::vector<std::string> ChooseDrawings(const std::string& folder) override {
    constexpr int kDrawingFilter = 40002;  // the drawing open filter
    const QStringList files = QFileDialog::getOpenFileNames(
        nullptr, QString(), Q(folder), ui::QtFilter(std::string(platform::MessageText(kDrawingFilter))));
    std::vector<std::string> out;
    for (const QString& file : files) out.push_back(file.toStdString());
    return out;
  }

 private:
  std::unique_ptr<QSoundEffect> sound_;
  EscapeWatch escape_;
};

}  // namespace

void InstallQtJumpServices() {
  static QtJumpServices services;
  app::SetJumpServices(&services);
}
