// Writes the start-up colour data file at build time: qcd_generate <path>.
#include <cstdio>

#include "imageeditor/processing/colour/colour_data.h"
#include "platform/atomic_file.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: qcd_generate <output file>\n");
    return 2;
  }
  std::string error;
  if (!platform::WriteFileAtomically(argv[1], imageeditor::ColourDataBytes(), &error)) {
    std::fprintf(stderr, "qcd_generate: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
