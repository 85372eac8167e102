// The stored form of an embedded image read into an image document. An
// image read back must be stored again as the same bytes.
#include <cstdlib>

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
    if (bytes.substr(0, stored.size()) != stored) std::abort();
  }
  return 0;
}
