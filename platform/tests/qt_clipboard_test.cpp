#include "platform/qt/qt_clipboard.h"

#include <gtest/gtest.h>

#include <QtCore/QMimeData>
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

// Copy offers every form at once: reading one does not lose the others,
// and the text reaches other programs as UTF-8.
TEST(QtClipboard, OneOfferHoldsEveryBlockAndTheText) {
  QtClipboardData clipboard;
  const std::vector<unsigned char> mpz = {0, 1, 0, 255}, mpw = {7, 7};
  const std::string cp932 = "A\t\x82\xa0";  // "A", tab, hiragana a
  ASSERT_TRUE(clipboard.WriteAll({{"VELMOR-MPZ", mpz}, {"VELMOR-MPW", mpw}}, cp932));
  std::vector<unsigned char> back;
  ASSERT_TRUE(clipboard.Read("VELMOR-MPZ", &back));
  EXPECT_EQ(back, mpz);
  ASSERT_TRUE(clipboard.Read("VELMOR-MPW", &back));
  EXPECT_EQ(back, mpw);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("A\t\u3042"));
  QtClipboardText text;
  std::string read;
  ASSERT_TRUE(text.Read(&read));
  EXPECT_EQ(read, cp932);
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->data(kCp932TextMimeType).toStdString(), cp932);
}

// Lines another program ends with a line feed alone read as the drawing's
// texts break them, CR LF; breaks already CR LF, and a lone CR, stay.
TEST(QtClipboard, TextLinesReadEndedByCrLf) {
  struct Case {
    const char* other;  // UTF-8, as another program offers it
    const char* read;   // CP932
  } cases[] = {{"a\nb", "a\r\nb"},
               {"a\r\nb\n", "a\r\nb\r\n"},
               {"\n\n", "\r\n\r\n"},
               {"a\rb", "a\rb"},
               {"\xe5\xaf\x9d\xe5\xae\xa4\n6\xe7\x95\xb3", "\x90\x51\x8e\xba\r\n6\x8f\xf4"}};
  QtClipboardText text;
  for (const Case& c : cases) {
    QGuiApplication::clipboard()->setText(QString::fromUtf8(c.other));
    std::string read;
    ASSERT_TRUE(text.Read(&read));
    EXPECT_EQ(read, c.read) << c.other;
  }
}

// Pictures go under their standard MIME types, so other programs take them.
TEST(QtClipboard, PicturesTravelUnderStandardMimeTypes) {
  QtClipboardData clipboard;
  const std::vector<unsigned char> png = {0x89, 'P', 'N', 'G'}, mpz = {1};
  ASSERT_TRUE(clipboard.WriteAll({{"VELMOR-MPZ", mpz}, {"image/png", png}}, {}));
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(data, nullptr);
  EXPECT_TRUE(data->hasFormat("image/png"));
  EXPECT_EQ(data->data("image/png").size(), 4);
  EXPECT_TRUE(clipboard.Has("image/png"));
  EXPECT_FALSE(clipboard.Has("image/svg+xml"));
}

}  // namespace
}  // namespace platform
