// The on-screen side of the rendering dialogs: the folder picker and the
// WAV file dialog of the settings sheet.
#pragma once

#include <filesystem>

namespace render {

// Installs the Qt choosers for the settings sheet; `program` is the
// executable the file types are registered for.
void InstallQtRenderDialogs(const std::filesystem::path& program);

}  // namespace render
