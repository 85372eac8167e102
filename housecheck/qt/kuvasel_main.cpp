#include <QtWidgets/QApplication>

#include <cstdio>
#include <string>

#include "housecheck/qt/main_form.h"
#include "housecheck/qt/pictures.h"
#include "platform/qt/program_main.h"

int main(int argc, char** argv) {
  const platform::ProgramInfo info{"kuvasel", "我が家の簡易耐震診断",
                                   "Seismic self-check of a wooden house of up to two storeys",
                                   /*opens_files=*/false};
  return platform::RunProgram(argc, argv, info, [](const platform::ProgramArguments& arguments) {
    if (!arguments.files.empty()) {
      for (const std::string& file : arguments.files)
        std::fprintf(stderr, "kuvasel: %s: opens no files (see --help)\n", file.c_str());
      return std::unique_ptr<MainForm>();
    }
    // The forms' titles are shown as they are, without the program's name
    // appended by the window system integration.
    QGuiApplication::setApplicationDisplayName(QString());
    return std::make_unique<MainForm>();
  });
}
