// The sound service over Qt Multimedia: WAV files through a sound effect,
// the beep through the application.
#pragma once

#include <memory>

#include "platform/sound.h"

class QSoundEffect;

namespace platform {

class QtSound : public SoundService {
 public:
  QtSound();
  ~QtSound() override;
  bool PlayAsync(std::string_view path) override;
  bool PlaySync(std::string_view path) override;
  void Stop() override;
  void Beep() override;

 private:
  // Loads the file into the effect; false when it cannot be played.
  bool Load(std::string_view path);
  std::unique_ptr<QSoundEffect> effect_;
};

// Makes QtSound the program's sound service (once, at start-up).
void InstallQtSound();

}  // namespace platform
