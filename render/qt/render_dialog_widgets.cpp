#include "render/qt/render_dialog_widgets.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QFileDialog>

#include "platform/messages.h"
#include "render/render_settings_sheet.h"
#include "ui/qt/file_filters.h"

namespace render {
namespace {

QString Q(const std::string& utf8) { return QString::fromUtf8(utf8.c_str()); }

class QtRenderSettingsServices : public RenderSettingsServices {
 public:
  explicit QtRenderSettingsServices(std::filesystem::path program) : program_(std::move(program)) {}

  std::optional<std::string> PickFolder(const std::string& start) override {
    const QString folder = QFileDialog::getExistingDirectory(QApplication::activeWindow(), {},
                                                             Q(start));
    if (folder.isEmpty()) return std::nullopt;
    return folder.toStdString();
  }
  std::optional<std::string> ChooseWavFile(const std::string& folder) override {
    const QString file = QFileDialog::getOpenFileName(
        QApplication::activeWindow(), {}, Q(folder),
        ui::QtFilter(std::string(platform::MessageText(48241))));
    if (file.isEmpty()) return std::nullopt;
    return file.toStdString();
  }
  std::string ProgramPath() override { return program_.string(); }

 private:
  std::filesystem::path program_;
};

}  // namespace

void InstallQtRenderDialogs(const std::filesystem::path& program) {
  static std::unique_ptr<QtRenderSettingsServices> services;
  services = std::make_unique<QtRenderSettingsServices>(program);
  SetRenderSettingsServices(services.get());
}

}  // namespace render
