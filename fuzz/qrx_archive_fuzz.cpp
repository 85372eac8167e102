// The stored form of an embedded image read into an image document. An
// image read back must be stored again as the same bytes, but for the
// reserved field after the bit depth, which reading skips and storing
// writes as 0.
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_input.h"
#include "imageeditor/qrx_doc.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::RecordingUserServices quiet;
  platform::ScopedUserServices scoped(&quiet);
  platform::SettingsStore store;
  platform::Profile profile(store, "Software\\TARQ\\Pixmere");
  imageeditor::QrxAppState app(profile);
  imageeditor::CQRXDoc doc(app);
  const std::string_view bytes = fuzz::BytesView(data, size);
  doc.LoadArchive(bytes);
  if (doc.IsBusy()) std::abort();
  if (doc.image) {
    const std::string stored = doc.StoreArchive();
    constexpr std::size_t kReservedAt = 1 + 23 + 4 + 6;
    std::string expected(bytes.substr(0, stored.size()));
    if (expected.size() >= kReservedAt + 2) expected.replace(kReservedAt, 2, 2, '\0');
    if (expected != stored) std::abort();
  }
  return 0;
}
