/*
 * Hands out the current sound service through one shared pointer, and logs play requests in order
 * for tests.
 */
#include "platform/sound.h"

namespace platform {
namespace {

class SilentSound : public SoundService {
 public:
  bool PlayAsync(std::string_view) override { return false; }
  bool PlaySync(std::string_view) override { return false; }
  void Stop() override {}
  void Beep() override {}
};

SilentSound g_silent;
// Never null, so Sound() dereferences it unchecked.
SoundService* g_sound = &g_silent;

}  // namespace

SoundService& Sound() { return *g_sound; }
// Takes no ownership: a service must be replaced, or reset with null, before it is destroyed.
void SetSound(SoundService* service) { g_sound = service ? service : &g_silent; }

bool RecordingSound::PlayAsync(std::string_view path) {
  // Logged before answering, so refused requests are recorded too.
  played.push_back("async:" + std::string(path));
  return playable;
}

bool RecordingSound::PlaySync(std::string_view path) {
  played.push_back("sync:" + std::string(path));
  return playable;
}

}  // namespace platform
