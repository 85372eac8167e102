#include "platform/qt/settings_file_keeper.h"

#include <QtCore/QObject>
#include <QtCore/QTimer>

namespace platform {

SettingsFileKeeper::SettingsFileKeeper(SettingsStore& store)
    : store_(store), context_(std::make_unique<QObject>()) {
  store_.set_on_change([this] { SaveSoon(); });
}

SettingsFileKeeper::~SettingsFileKeeper() { store_.set_on_change({}); }

void SettingsFileKeeper::SaveSoon() {
  if (pending_) return;
  pending_ = true;
  QTimer::singleShot(0, context_.get(), [this] {
    pending_ = false;
    // A failed write is not reported, as a failed registry write is not;
    // the next change or the exit tries again.
    if (store_.modified()) store_.Save();
  });
}

}  // namespace platform
