// The Qt side of the DWG/DXF import sheet: the generic dialog window with
// the colour page's swatches drawn in the file colours they stand for.
#pragma once

namespace exchange::dwg {

void InstallQtImportSheet();

}  // namespace exchange::dwg
