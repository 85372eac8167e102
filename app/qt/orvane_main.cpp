#include "app/qt/main_window.h"
#include "platform/qt/program_main.h"

int main(int argc, char** argv) {
  const platform::ProgramInfo info{"orvane", "ORVANE",
                                   "2D/3D architectural CAD: drawings, 3D models, rendering"};
  return platform::RunProgram(argc, argv, info, [](const platform::ProgramArguments&) {
    return std::make_unique<CMainFrame>();
  });
}
