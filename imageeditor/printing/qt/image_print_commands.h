// The image window's print commands on its document: page setup (57605),
// print through the print dialog (57607), print without it (57608) and the
// print preview (57609). They share the program's one printer with the
// browser, so a paper chosen in either holds for both.
#pragma once

#include <functional>
#include <string>

class QPrinter;
class QWidget;

namespace platform {
class Profile;
}

namespace imageeditor {

class CQRXDoc;

constexpr int kCmdImagePageSetup = 57605;
constexpr int kCmdImagePrint = 57607;
constexpr int kCmdImagePrintDirect = 57608;
constexpr int kCmdImagePrintPreview = 57609;

// The program's printer (high resolution), made on first use.
QPrinter& ApplicationPrinter();

bool IsImagePrintCommand(int id);

struct ImagePrintCommands {
  QWidget* parent = nullptr;
  // False (after telling the user) when nothing can be printed on; the
  // default asks for the system's default printer.
  std::function<bool()> check_printer;
  // The print dialog of command 57607 (no page range); true to print.
  std::function<bool(QPrinter&)> print_dialog;
  // "印刷しています - title" while a job runs, empty at its end.
  std::function<void(const std::string&)> status_text;
  std::function<void(int percent)> progress;
};

// The commands need a document with an image that no job is using.
bool ImagePrintCommandEnabled(int id, const CQRXDoc& doc);
// Runs one of the commands on the document with `printer`; Esc pressed in
// the program during the print aborts it. False when the command did not
// run or the job did not finish.
bool RunImagePrintCommand(int id, CQRXDoc& doc, platform::Profile& settings, QPrinter& printer,
                          const ImagePrintCommands& services);

}  // namespace imageeditor
