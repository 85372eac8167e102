// The Qt side of the DXF export option sheet: its six pages in a tab
// widget.
#pragma once

namespace exchange::dwg {

void InstallQtDwgOutSheet();

}  // namespace exchange::dwg
