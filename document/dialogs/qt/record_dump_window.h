// The Qt side of the record dump window: the system clipboard as its
// clipboard, and a double-click on its list copying the whole listing.
#pragma once

namespace document {

void InstallQtRecordDump();

}  // namespace document
