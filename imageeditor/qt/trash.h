// Deleting an image file to the desktop's trash, for the image document's
// delete command.
#pragma once

#include <string>

#include "imageeditor/engine_status.h"

namespace imageeditor {

// Moves the file to the trash: 0, or 204 when it cannot be moved there (no
// trash reachable, no such file); the file then stays where it was.
Status MoveFileToTrash(const std::string& path);

}  // namespace imageeditor
