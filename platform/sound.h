// Playing sounds: a WAV file, asynchronously or to its end, stopping it, and
// the system beep. The end sound of a rendering, the sound test of the
// rendering settings and the grid's read-aloud use it. The programs install
// their player at start-up; until then nothing plays, and tests install a
// RecordingSound.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

class SoundService {
 public:
  virtual ~SoundService() = default;
  // Starts playing a WAV file and returns at once; false when it cannot be
  // played (nothing plays then).
  virtual bool PlayAsync(std::string_view path) = 0;
  // Plays a WAV file to its end; false when it cannot be played.
  virtual bool PlaySync(std::string_view path) = 0;
  virtual void Stop() = 0;
  virtual void Beep() = 0;
};

SoundService& Sound();
void SetSound(SoundService* service);  // null: the silent default

// Records what was asked, for tests; plays nothing.
class RecordingSound : public SoundService {
 public:
  bool PlayAsync(std::string_view path) override;
  bool PlaySync(std::string_view path) override;
  void Stop() override { ++stops; }
  void Beep() override { ++beeps; }

  std::vector<std::string> played;  // "async:<path>" or "sync:<path>"
  int stops = 0;
  int beeps = 0;
  bool playable = true;  // what PlayAsync and PlaySync answer
};

}  // namespace platform
