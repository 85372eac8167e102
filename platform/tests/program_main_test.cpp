#include "platform/qt/program_main.h"

#include <gtest/gtest.h>

#include <QtGui/QFont>
#include <QtGui/QImage>
#include <QtWidgets/QLabel>

#include <filesystem>

#include "platform/qt/qt_user_services.h"

namespace platform {
namespace {

TEST(ProgramMain, JapaneseFacesHaveInstalledSubstitutes) {
  for (const char* face : {"ＭＳ 明朝", "ＭＳ ゴシック", "ＭＳ Ｐゴシック"})
    EXPECT_FALSE(QFont::substitutes(QString::fromUtf8(face)).isEmpty()) << face;
}

TEST(ProgramMain, ScreenshotWritesAPicture) {
  QLabel label(QStringLiteral("図面"));
  label.resize(120, 40);
  label.show();
  const auto file = std::filesystem::temp_directory_path() / "orv-screenshot-test.png";
  std::filesystem::remove(file);
  ASSERT_TRUE(SaveWidgetScreenshot(label, file.string()));
  QImage image(QString::fromStdString(file.string()));
  EXPECT_EQ(image.width(), 120);
  EXPECT_FALSE(SaveWidgetScreenshot(label, "/nonexistent/folder/x.png"));
  std::filesystem::remove(file);
}

TEST(QtUserServices, StatusAndPromptReachTheirReceivers) {
  QtUserServices services("ORVANE");
  std::string status;
  std::string prompt;
  services.on_status_text = [&](const std::string& text) { status = text; };
  services.on_prompt_text = [&](const std::string& text) { prompt = text; };
  services.SetStatusText("ready");
  services.SetPromptText("点を指示");
  EXPECT_EQ(status, "ready");
  EXPECT_EQ(prompt, "点を指示");
}

}  // namespace
}  // namespace platform
