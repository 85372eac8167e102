#include "housecheck/qt/main_form.h"
#include "platform/qt/program_main.h"

int main(int argc, char** argv) {
  const platform::ProgramInfo info{"kuvasel", "kuvasel",
                                   "Seismic self-check of a wooden house of up to two storeys"};
  return platform::RunProgram(argc, argv, info, [](const platform::ProgramArguments&) {
    return std::make_unique<MainForm>();
  });
}
