// The picture shown while the program starts: drawn here, with the user's
// name, the company name and the version; it goes after 750 ms or at the
// first key or mouse press.
#pragma once

#include <string>

class QWidget;
class QPixmap;

// Draws the 508 x 285 picture with its texts.
QPixmap MakeSplashPicture(const std::string& user, const std::string& company,
                          const std::string& version);
// Shows the picture centred over `owner`; it closes itself.
void ShowSplashWindow(QWidget* owner, const std::string& user, const std::string& company,
                      const std::string& version);
