#include "imageeditor/qt/main_frame.h"
#include "platform/qt/program_main.h"

int main(int argc, char** argv) {
  const platform::ProgramInfo info{"qrx", "QRX",
                                   "Raster image editor: view, paint, retouch, filter, convert"};
  return platform::RunProgram(argc, argv, info, [](const platform::ProgramArguments&) {
    return std::make_unique<CQRXMainFrame>();
  });
}
