// The image editor's main window as the program runs it: the services of
// the engines and dialogs, the frame with its menus, bars, tool palette,
// style bar, colour bar and histogram, every command reaching its handler,
// and the files or folder of the command line. The program's main and the
// journey tests build it the same way.
#pragma once

#include <memory>

class CQRXMainFrame;

namespace platform {
class Profile;
}

namespace imageeditor {

struct QrxAppState;
struct QrxCommandLine;

// The key the settings live under.
inline constexpr const char* kQrxRegistryKey = "Software\\TARQ\\Pixmere";

// The engines' services, the tool settings and the dialogs: in windows when
// a person is there, otherwise headless so that nothing waits on one.
void InstallQrxServices(QrxAppState& app, platform::Profile& profile, bool with_person);
// The main window with everything in it; `app` must outlive it.
std::unique_ptr<CQRXMainFrame> MakeQrxMainWindow(QrxAppState& app);
// Opens what the command line names (an image, a folder, a new image).
void OpenFromCommandLine(CQRXMainFrame& frame, QrxAppState& app, const QrxCommandLine& line);

}  // namespace imageeditor
