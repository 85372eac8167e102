// Handing a file or a web address to the desktop, which opens it with the
// program the user set for it.
#pragma once

class QUrl;

namespace app {

// Opens `url` through the platform's desktop services, else through the
// desktop conventions' opener (xdg-open) itself; false when neither could
// take it.
bool OpenWithDesktop(const QUrl& url);

}  // namespace app
