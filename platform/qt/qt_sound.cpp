/*
 * Plays sound files through one QSoundEffect shared by both play methods, so a newly loaded sound
 * ends the one before. Each play first waits in Load, and PlaySync then waits again for the end of
 * the sound. The waits run local event loops, so other events of the program are handled before
 * the call returns.
 */
#include "platform/qt/qt_sound.h"

#include <QtCore/QEventLoop>
#include <QtCore/QFileInfo>
#include <QtCore/QTimer>
#include <QtCore/QUrl>
#include <QtMultimedia/QSoundEffect>
#include <QtWidgets/QApplication>

namespace platform {
namespace {

// A sound is never waited for longer than this, whatever the file says.
constexpr int kLongestSyncMs = 60 * 1000;

}  // namespace

QtSound::QtSound() : effect_(std::make_unique<QSoundEffect>()) {}
QtSound::~QtSound() = default;

bool QtSound::Load(std::string_view path) {
  const QString file = QString::fromUtf8(path.data(), static_cast<int>(path.size()));
  // Checked before the stop below, so a missing file leaves the current sound playing.
  if (file.isEmpty() || !QFileInfo(file).isFile()) return false;
  effect_->stop();
  effect_->setSource(QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()));
  // The effect loads in the background; wait for it to be ready or fail.
  QEventLoop loop;
  QTimer guard;
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
  QObject::connect(effect_.get(), &QSoundEffect::statusChanged, &loop, [this, &loop] {
    if (effect_->status() != QSoundEffect::Loading) loop.quit();
  });
  // Entered only while loading: a status already settled would send no signal to end the loop.
  // After 5 seconds the guard ends it, and a status still Loading counts as failure.
  if (effect_->status() == QSoundEffect::Loading) {
    guard.start(5000);
    loop.exec();
  }
  return effect_->status() == QSoundEffect::Ready;
}

bool QtSound::PlayAsync(std::string_view path) {
  if (!Load(path)) return false;
  effect_->play();
  return true;
}

bool QtSound::PlaySync(std::string_view path) {
  if (!Load(path)) return false;
  QEventLoop loop;
  QTimer guard;
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
  QObject::connect(effect_.get(), &QSoundEffect::playingChanged, &loop, [this, &loop] {
    if (!effect_->isPlaying()) loop.quit();
  });
  effect_->play();
  guard.start(kLongestSyncMs);
  if (effect_->isPlaying()) loop.exec();
  // Cuts off a sound that outlasted the guard; the result is true all the same.
  effect_->stop();
  return true;
}

void QtSound::Stop() { effect_->stop(); }

void QtSound::Beep() { QApplication::beep(); }

void InstallQtSound() {
  static QtSound sound;
  SetSound(&sound);
}

}  // namespace platform
