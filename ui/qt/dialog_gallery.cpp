/*
 * Shows each template as a live widget, saves its picture and then checks it for clipped texts.
 * The program function first sets up the application, fonts and profile that this loop runs under.
 */
#include "ui/qt/dialog_gallery.h"

#include <QtWidgets/QApplication>

#include <cstdio>
#include <string>

#include "platform/qt/program_main.h"
#include "platform/settings_store.h"
#include "ui/qt/dialog_widget.h"

namespace ui {

int RenderDialogGallery(const std::vector<const DialogTemplate*>& templates,
                        const std::filesystem::path& folder, const GallerySampleModel& sample) {
  std::filesystem::create_directories(folder);
  int status = 0;
  for (const DialogTemplate* t : templates) {
    std::unique_ptr<DialogModel> model = sample ? sample(*t) : nullptr;
    if (!model) model = std::make_unique<DialogModel>(*t);
    // Opened before the widget is made, whose constructor copies the model's state into its
    // controls.
    model->Open();
    // Declared after the model, so it goes first and its destructor can still clear the model's
    // observer.
    DialogWidget widget(*model);
    widget.show();
    widget.adjustSize();
    QApplication::processEvents();
    const std::string png = (folder / ("dialog_" + std::to_string(t->id) + ".png")).string();
    if (!platform::SaveWidgetScreenshot(widget, png)) {
      std::fprintf(stderr, "could not write %s\n", png.c_str());
      // The loop goes on after a failure, so one run reports on every template.
      status = 1;
    }
    for (const QString& clipped : widget.ClippedTexts()) {
      std::fprintf(stderr, "dialog %d: \"%s\" does not fit\n", t->id, clipped.toUtf8().constData());
      status = 1;
    }
    std::printf("%s\n", png.c_str());
  }
  return status;
}

int RunDialogGalleryProgram(int argc, char** argv, const char* program,
                            const std::vector<const DialogTemplate*>& templates,
                            const GallerySampleModel& sample, const std::function<void()>& install) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <output folder>\n", program);
    return 2;
  }
  QApplication application(argc, argv);
  platform::InstallFontSubstitutes();
  platform::SettingsStore store;
  platform::Profile profile(store, "Software\\TeskSystem\\VEL-MOR4");
  platform::SetAppProfile(&profile);
  // Runs before rendering because a widget looks up its picture factory while it is built.
  if (install) install();
  const int status = RenderDialogGallery(templates, argv[1], sample);
  // The profile is a local, so the pointer to it is cleared before it goes.
  platform::SetAppProfile(nullptr);
  return status;
}

}  // namespace ui
