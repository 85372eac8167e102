// Walks an open SXF file as the SXF converter does: every table kind in the
// converter's order, then the assemblies of kinds 3, 2 and 1, each with its
// features. Shared by the fuzz targets of the two SXF forms.
#pragma once

#include <string>

#include "exchange/sxf/sxf_file.h"

namespace fuzz {

inline void WalkSxfFile(exchange::sxf::SxfFile& file) {
  using namespace exchange::sxf;
  for (int kind : {1, 4, 5, 2, 3, 6, 7}) {
    for (;;) {
      SxfTableEntry entry;
      bool end = false;
      const int code = file.ReadTable(kind, &entry, &end);
      if (end || code <= 0) break;
    }
  }
  for (int kind : {3, 2, 1}) {
    for (;;) {
      SxfAssembly assembly;
      bool end = false;
      const int code = file.ReadAssemblyName(kind, &assembly, &end);
      if (code > 0) {
        for (;;) {
          std::string name;
          const SxfFeature* feature = nullptr;
          bool last = false;
          if (file.ReadNextFeature(&name, &feature, &last) <= 0 || last) break;
        }
      }
      if (end || code <= 0) break;
    }
  }
}

}  // namespace fuzz
