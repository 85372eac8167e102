// Pictures that come from other programs: files dropped from a file
// manager onto the empty window and onto an image window open, each in
// its own window, with the pixels Pillow reads in them; a PNG another
// program put on the clipboard (as the drawing program's copy does) is
// pasted as a new image, saved under a name and read back by Pillow.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include <QtCore/QMimeData>
#include <QtCore/QUrl>
#include <QtGui/QClipboard>
#include <QtGui/QDropEvent>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractScrollArea>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMdiArea>

#include "imageeditor/journeys/qt/qrx_journey.h"
#include "imageeditor/journeys/qt/qrx_journey_steps.h"
#include "imageeditor/qt/image_window.h"
#include "imageeditor/qt/main_frame.h"

namespace imageeditor {
// Named apart from the other journeys, which share a unit of the build.
namespace drop_paste {
namespace {

// A file manager's drag onto the widget under the pointer: it enters,
// moves and drops there with the files as URLs. Whether the drop was taken.
bool DropFiles(QWidget* onto, const std::vector<std::string>& files) {
  QMimeData data;
  QList<QUrl> urls;
  for (const std::string& file : files) urls << QUrl::fromLocalFile(QString::fromStdString(file));
  data.setUrls(urls);
  const QPoint at = onto->rect().center();
  const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
  QDragEnterEvent enter(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(onto, &enter);
  if (!enter.isAccepted()) return false;
  QDragMoveEvent move(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(onto, &move);
  QDropEvent drop(QPointF(at), actions, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(onto, &drop);
  return drop.isAccepted();
}

std::set<std::string> OpenedPaths(QrxJourney& journey) {
  std::set<std::string> paths;
  for (CQRXImageWindow* window : journey.ImageWindows()) paths.insert(window->document().path_name);
  return paths;
}

TEST(QrxDropPasteJourneyTest, ImagesDroppedOnTheEmptyWindowAndOnAnImageOpen) {
  QrxJourney journey(90);
  const std::string first = journey.folder() + "/first.png", second = journey.folder() + "/second.png",
                    third = journey.folder() + "/third.png";
  ASSERT_TRUE(QrxJourney::WritePngWithPillow(first, 40, 30));
  ASSERT_TRUE(QrxJourney::WritePngWithPillow(second, 24, 18));
  ASSERT_TRUE(QrxJourney::WritePngWithPillow(third, 16, 12));
  journey.Start({});
  ASSERT_TRUE(journey.ImageWindows().empty());

  ASSERT_TRUE(DropFiles(journey.frame().mdi_area()->viewport(), {first, second}))
      << "the empty window refused two images";
  ASSERT_TRUE(QrxJourney::WaitFor([&] { return journey.ImageWindows().size() == 2u; }));
  EXPECT_EQ(OpenedPaths(journey), (std::set<std::string>{first, second}));

  CQRXImageWindow* shown = journey.ActiveImageWindow();
  ASSERT_NE(shown, nullptr);
  QWidget* onto = shown;
  if (auto* area = qobject_cast<QAbstractScrollArea*>(shown)) onto = area->viewport();
  ASSERT_TRUE(DropFiles(onto, {third})) << "the image window refused an image";
  ASSERT_TRUE(QrxJourney::WaitFor([&] { return journey.ImageWindows().size() == 3u; }));
  EXPECT_EQ(OpenedPaths(journey), (std::set<std::string>{first, second, third}));
  for (CQRXImageWindow* window : journey.ImageWindows()) {
    const CQRXDoc& doc = window->document();
    EXPECT_TRUE(Held(doc) == Read(doc.path_name)) << doc.path_name << " holds other pixels than the file";
  }
}

TEST(QrxDropPasteJourneyTest, PngFromAnotherProgramPastesAsANewImage) {
  QrxJourney journey(90);
  const std::string source = journey.folder() + "/copied.png";
  ASSERT_TRUE(QrxJourney::WritePngWithPillow(source, 30, 20));
  journey.Start({});
  // What the drawing program's copy offers: the picture as image/png only.
  std::ifstream in(source, std::ios::binary);
  const QByteArray png = QByteArray::fromStdString(std::string(std::istreambuf_iterator<char>(in), {}));
  auto* offered = new QMimeData;
  offered->setData(QStringLiteral("image/png"), png);
  QGuiApplication::clipboard()->setMimeData(offered);

  journey.Choose(QString::fromUtf8("編集(&E)/貼り付け(&P)/新規画像(&N)"));
  ASSERT_TRUE(QrxJourney::WaitFor([&] { return journey.ImageWindows().size() == 1u; }))
      << "paste as a new image opened no window";
  EXPECT_TRUE(Held(journey.ImageWindows()[0]->document()) == Read(source));

  const std::string saved = journey.folder() + "/pasted.bmp";
  journey.OnNextDialog([](QWidget& dialog) {
    auto* types = dialog.findChild<QComboBox*>("fileTypeCombo");
    auto* edit = dialog.findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(types, nullptr);
    ASSERT_NE(edit, nullptr);
    QTest::mouseClick(types, Qt::LeftButton, Qt::NoModifier, types->rect().center());
    if (QWidget* list = QApplication::activePopupWidget()) QTest::keyClick(list, Qt::Key_Escape);
    QTest::keyClick(types, Qt::Key_Home);
    for (int i = 0; i < types->count() && !types->currentText().startsWith(QStringLiteral("BMP")); ++i)
      QTest::keyClick(types, Qt::Key_Down);
    ASSERT_TRUE(types->currentText().startsWith(QStringLiteral("BMP")));
    QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, edit->rect().center());
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, QStringLiteral("pasted"));
    QTest::keyClick(edit, Qt::Key_Return);
  });
  journey.Press(QKeySequence(Qt::CTRL | Qt::Key_S));
  ASSERT_TRUE(QrxJourney::WaitFor(
      [&] { return std::filesystem::exists(saved) && QApplication::activeModalWidget() == nullptr; }));
  const Picture back = Read(saved), original = Read(source);
  EXPECT_EQ(back.width, 30);
  EXPECT_EQ(back.height, 20);
  EXPECT_TRUE(back == original) << "the saved paste holds other pixels than the copied picture";
}


// What Pillow sees of a picture of 256 colours: its mode and size, its
// resolution, the first palette entries and the indices of a few pixels.
std::string PaletteFacts(const std::string& path) {
  return RunPython(
      "import sys\nfrom PIL import Image\nim = Image.open(sys.argv[1])\n"
      "dpi = im.info.get('dpi', (0, 0))\n"
      "print(im.mode, *im.size, round(dpi[0]), round(dpi[1]))\n"
      "print(*(im.getpalette() or [])[:12])\n"
      "print(*[im.getpixel((x, y)) for (x, y) in ((0, 0), (12, 0), (5, 3), (12, 6))])\n",
      {QString::fromStdString(path)});
}

// A picture of 256 colours at 300 x 150 dots per inch and an odd width,
// copied with Ctrl+C and pasted as a new image: the new image keeps the
// colours and the resolution of the copied one, so that the BMP it is
// saved to (F12) holds, as Pillow reads it, the same palette, the same
// indices and the same resolution as the file the picture came from.
TEST(QrxDropPasteJourneyTest, APaletteImageCopiedAndPastedAsANewImageKeepsItsColoursAndResolution) {
  QrxJourney journey(90);
  const std::string source = journey.folder() + "/plan.bmp";
  RunPython("import sys\nfrom PIL import Image\n"
            "im = Image.new('P', (13, 7))\n"
            "im.putpalette([v for i in range(256) for v in (i, (i * 5) % 256, 255 - i)])\n"
            "im.putdata([(x * 17 + y * 3) % 256 for y in range(7) for x in range(13)])\n"
            "im.save(sys.argv[1], dpi=(300, 150))\n",
            {QString::fromStdString(source)});
  ASSERT_TRUE(std::filesystem::exists(source));
  const std::string facts = PaletteFacts(source);
  ASSERT_EQ(facts.substr(0, facts.find('\n')), "P 13 7 300 150");
  journey.Start({source});
  ASSERT_EQ(journey.ImageWindows().size(), 1u);

  journey.Press(QKeySequence(Qt::CTRL | Qt::Key_C));
  ASSERT_TRUE(QrxJourney::WaitFor([] {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasFormat(QStringLiteral("image/bmp"));
  }));
  journey.Choose(QString::fromUtf8("編集(&E)/貼り付け(&P)/新規画像(&N)"));
  ASSERT_TRUE(QrxJourney::WaitFor([&] { return journey.ImageWindows().size() == 2u; }))
      << "paste as a new image opened no window";
  ASSERT_EQ(journey.ActiveImageWindow(), journey.ImageWindows()[1]);

  const std::string saved = journey.folder() + "/pasted.bmp";
  journey.OnNextDialog([](QWidget& dialog) { AnswerFileDialog(dialog, "pasted", "BMP"); });
  journey.Press(QKeySequence(Qt::Key_F12));
  ASSERT_TRUE(QrxJourney::WaitFor([&] { return std::filesystem::exists(saved) && NoDialogShows(); }));
  EXPECT_EQ(PaletteFacts(saved), facts) << "the pasted image lost the copied picture's colours or resolution";
  EXPECT_TRUE(Read(saved) == Read(source));
  EXPECT_EQ(PaletteFacts(source), facts) << "the copied picture's file changed";
}

}  // namespace
}  // namespace drop_paste
}  // namespace imageeditor
