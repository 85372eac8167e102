// The program's one browser window in an MDI area: opening a folder while a
// browser is open re-targets it (no second browser document); otherwise a
// window is made. The folder already shown is not scanned again. While the
// browser window is active the main window shows the browser's "ﾌｧｲﾙ(&F)"
// and "検索(&N)" menus in place of its own file menu.
#pragma once

#include <functional>
#include <string>

class CBrwsView;
class QMdiArea;
namespace platform {
class Profile;
}
namespace imageeditor {
class FormatRegistry;
}

// The browser view of the area, or none.
CBrwsView* FindBrowserView(QMdiArea* area);

struct BrowserWindowServices {
  // Opens one image file (double click, Enter).
  std::function<void(const std::string&)> open_image;
  // Status texts of a running scan; an empty text ends the scan.
  std::function<void(const std::string&)> status_text;
  // Percentages of a running operation.
  std::function<void(int percent)> progress;
  // The preferences sheet opened on a page (the browser's page 4).
  std::function<void(int page)> preferences;
};

// Shows `folder` in the browser window and makes it active. Null when a scan
// is running in the open browser (the request is dropped).
CBrwsView* ShowFolderInBrowser(QMdiArea* area, const imageeditor::FormatRegistry& registry,
                               platform::Profile& settings, const std::string& folder,
                               const BrowserWindowServices& services);
