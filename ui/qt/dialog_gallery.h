// Renders dialog templates to PNG files, as a new user would first see
// them, for review; the galleries of the kit and of other libraries share it.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "ui/dialog_model.h"

namespace ui {

// A model that shows the template with sample contents (a plain model
// when it returns null).
using GallerySampleModel = std::function<std::unique_ptr<DialogModel>(const DialogTemplate&)>;

// Writes "dialog_<id>.png" for each template into `folder` and prints its
// path; 0, or 1 when a file could not be written or a text of a dialog
// does not fit its control (each is reported on standard error).
int RenderDialogGallery(const std::vector<const DialogTemplate*>& templates,
                        const std::filesystem::path& folder, const GallerySampleModel& sample);

// The whole of a gallery program: "<program> <output folder>" with a Qt
// application, the font substitutes and an in-memory profile; `install`
// runs first (the library's own widgets), then the gallery. Its status.
int RunDialogGalleryProgram(int argc, char** argv, const char* program,
                            const std::vector<const DialogTemplate*>& templates,
                            const GallerySampleModel& sample,
                            const std::function<void()>& install = {});

}  // namespace ui
