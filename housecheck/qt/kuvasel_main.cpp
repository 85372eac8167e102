#include <QtWidgets/QApplication>

#include "housecheck/qt/main_form.h"
#include "housecheck/qt/pictures.h"
#include "platform/qt/program_main.h"

int main(int argc, char** argv) {
  const platform::ProgramInfo info{"kuvasel", "我が家の簡易耐震診断",
                                   "Seismic self-check of a wooden house of up to two storeys",
                                   /*opens_files=*/false};
  // A file on the command line is refused with the command line's other
  // refusals, before a display is needed.
  return platform::RunProgram(argc, argv, info, [](const platform::ProgramArguments&) {
    // The forms' titles are shown as they are, without the program's name
    // appended by the window system integration.
    QGuiApplication::setApplicationDisplayName(QString());
    return std::make_unique<MainForm>();
  });
}
