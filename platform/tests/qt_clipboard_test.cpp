#include "platform/qt/qt_clipboard.h"

#include <gtest/gtest.h>

#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>

namespace platform {
namespace {

TEST(QtClipboard, BlocksTravelUnderTheirFormatsMimeType) {
  EXPECT_EQ(MimeTypeOfClipboardFormat("VELMOR-MPW").toStdString(),
            "application/x-qt-windows-mime;value=\"VELMOR-MPW\"");
  QtClipboardData clipboard;
  // A block with zero bytes inside comes back whole.
  const std::vector<unsigned char> block = {1, 0, 2, 0xFF, 0, 3};
  ASSERT_TRUE(clipboard.Write("VELMOR-MPW", block));
  std::vector<unsigned char> back;
  ASSERT_TRUE(clipboard.Read("VELMOR-MPW", &back));
  EXPECT_EQ(back, block);
  // Another format is not there; text replaces the block.
  EXPECT_FALSE(clipboard.Read("OTHER", &back));
  EXPECT_TRUE(back.empty());
  QGuiApplication::clipboard()->setText("plain");
  EXPECT_FALSE(clipboard.Read("VELMOR-MPW", &back));
}

}  // namespace
}  // namespace platform
