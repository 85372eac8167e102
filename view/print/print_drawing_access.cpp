#include "view/print/print_drawing_access.h"

#include <map>

namespace view::print {
namespace {

PrintDrawingAccess* g_access = nullptr;

// Without the application's access the settings live here, one per drawing.
class MemoryAccess : public PrintDrawingAccess {
 public:
  fileio::DrawingSettings* SettingsOf(document::COrvaneDoc& doc) override { return &map_[&doc]; }
  void RedrawViews(document::COrvaneDoc&) override {}

 private:
  std::map<const document::COrvaneDoc*, fileio::DrawingSettings> map_;
};

}  // namespace

void SetPrintDrawingAccess(PrintDrawingAccess* access) { g_access = access; }

PrintDrawingAccess* GetPrintDrawingAccess() {
  static MemoryAccess memory;
  return g_access != nullptr ? g_access : &memory;
}

}  // namespace view::print
