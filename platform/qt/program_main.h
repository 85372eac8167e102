// The common start of the suite's programs: the command line (--help,
// --version, --screenshot FILE.png, Qt's options, the files to open), Japanese font
// substitutes, the user-facing services on Qt, and the event loop.
#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/program_command_line.h"

class QWidget;

namespace platform {

struct ProgramInfo {
  std::string name;         // command name, "orvane"
  std::string title;        // window caption and message-box caption
  std::string description;  // one line for --help
  bool opens_files = true;  // whether the usage line offers files
};


// Builds the main window; the window is shown and owned by RunProgram. A
// window whose property kStartHiddenProperty is true is not shown (a
// program started for another program shows itself when asked).
inline constexpr char kStartHiddenProperty[] = "orvStartHidden";
using MainWindowFactory = std::function<std::unique_ptr<QWidget>(const ProgramArguments&)>;

// Runs a program: parses the command line, makes the QApplication, shows the
// main window and runs the loop. With --screenshot it runs without a person
// (messages go to standard error, every box and modal dialog takes its
// default button), renders the main window into the PNG once the window is
// shown and the program has finished what it paints (see
// SetBeforeScreenshot), and exits with 1 when an error was reported or the
// picture could not be written, else 0.
int RunProgram(int argc, char** argv, const ProgramInfo& info, const MainWindowFactory& factory);

// What a --screenshot run calls right before it takes the picture, after the
// window's first events: the program finishes its drawing there (a drawing
// painted in slices over many turns of the event loop). Empty: nothing.
void SetBeforeScreenshot(std::function<void()> prepare);

// What RunProgram sets up on the QApplication before the main window: the
// names, the font substitutes, Qt's Japanese, the program icon, the window
// activation across dialogs and the wait cursor; SIGXFSZ is ignored, so
// that a file too large for the process's limit fails its write instead of
// ending the program. The QApplication must exist.
void PrepareApplication(const ProgramInfo& info);

// One Windows face name that drawings and settings carry and the installed
// families that stand in for it, first choice first.
struct WindowsFontSubstitute {
  QString face;
  QStringList substitutes;
};
// The one table of substitutes (Japanese faces onto fonts-noto-cjk and
// fonts-ipafont, Arial, Times New Roman and Courier New onto the
// metric-compatible fonts of fonts-liberation2).
const std::vector<WindowsFontSubstitute>& WindowsFontSubstitutes();

// Maps the Windows Japanese face names that drawings and settings carry
// ("ＭＳ 明朝", "ＭＳ ゴシック", ...) to the CJK fonts installed here.
void InstallFontSubstitutes();

// The family a face name that a drawing carries is drawn with: the face
// when it is installed, else its first installed substitute, else an
// installed Japanese gothic family, never one without Japanese glyphs.
// Installs the substitutes on first use. Empty for an empty face.
QString FontFamilyFor(const QString& face);

// Qt's own dialogs and buttons (file, colour, font and print dialogs,
// message-box buttons, the edit menus of text fields) in Japanese, from Qt's
// translations ("qtbase_ja.qm" in the folder QLibraryInfo names). Without
// the file the program stays as it is, and one line on standard error says
// so. Needs the QApplication; true when the translation was installed.
bool InstallQtTranslations();
// Qt's file dialogs write the files' dates by the system's locale, which
// may be another than the dialogs' Japanese: the detail view of every file
// dialog shown from then on writes them in Japanese.
void InstallJapaneseFileDates();

// Writes a widget, as it is drawn now, into a PNG file.
bool SaveWidgetScreenshot(QWidget& widget, const std::string& png_path);

}  // namespace platform
