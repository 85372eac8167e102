// A plug-in whose constructor leaves a marker file: a scan that loaded it
// would run the constructor. The test gives the marker's path in
// QRX_PLUGIN_MARKER and adds the descriptions with objcopy.
#include <cstdio>
#include <cstdlib>

namespace {

struct Marker {
  Marker() {
    if (const char* path = std::getenv("QRX_PLUGIN_MARKER")) {
      if (std::FILE* f = std::fopen(path, "w")) std::fclose(f);
    }
  }
} marker;

}  // namespace

extern "C" int QrxMarkerFilter(int, void*, long*, short* result) {
  if (result) *result = 0;
  return 0;
}
