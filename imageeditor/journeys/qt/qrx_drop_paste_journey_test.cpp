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

// A picture of one kind made by Pillow from the grey ramp `grey` (`make`),
// what is said of it before QRX has it and of the file QRX saves.
struct KindRow {
  const char* name;
  const char* make;
  const char* before;
  const char* after;
  const char* tool = nullptr;  // what makes the file from Pillow's, where Pillow cannot
};

// What Pillow and the file's own header say of a PNG: its mode, the bit
// depth and colour type of its IHDR, its size and its palette's length.
std::string PngFacts(const std::string& path) {
  return RunPython(
      "import sys\nfrom PIL import Image\nim = Image.open(sys.argv[1])\n"
      "head = open(sys.argv[1], 'rb').read(26)\n"
      "print(im.mode, 'depth', head[24], 'type', head[25], *im.size, 'colours', len(im.getpalette() or []) // 3)\n",
      {QString::fromStdString(path)});
}

// Makes the picture at `path` with Pillow: `statement` makes and saves it
// (to sys.argv[1]) from `grey`, a grey ramp of 13 x 7 pixels.
void MakeFromGreyRamp(const std::string& path, const QString& statement) {
  RunPython(QString::fromUtf8("import sys\nfrom PIL import Image\n"
                              "grey = Image.new('L', (13, 7))\n"
                              "grey.putdata([(x * 19 + y * 23) % 256 for y in range(7) for x in range(13)])\n"
                              "%1\n").arg(statement),
            {QString::fromStdString(path)});
}

// The PNG file `source` put on the clipboard as another program puts it
// (image/png alone), pasted as a new image and saved as the PNG `saved`
// under its name "pasted" (F12).
void PastePngAsNewImageAndSave(QrxJourney& journey, const std::string& source, const std::string& saved) {
  std::ifstream in(source, std::ios::binary);
  auto* offered = new QMimeData;
  offered->setData(QStringLiteral("image/png"),
                   QByteArray::fromStdString(std::string(std::istreambuf_iterator<char>(in), {})));
  QGuiApplication::clipboard()->setMimeData(offered);
  journey.Choose(QString::fromUtf8("編集(&E)/貼り付け(&P)/新規画像(&N)"));
  ASSERT_TRUE(QrxJourney::WaitFor([&] { return journey.ImageWindows().size() == 1u; }))
      << "paste as a new image opened no window";
  journey.OnNextDialog([](QWidget& dialog) { AnswerFileDialog(dialog, "pasted", "PNG"); });
  journey.Press(QKeySequence(Qt::Key_F12));
  ASSERT_TRUE(QrxJourney::WaitFor([&] { return std::filesystem::exists(saved) && NoDialogShows(); }));
}

// A grey, a black-and-white and a 16-colour PNG as another program puts
// them on the clipboard (image/png alone), each pasted as a new image and
// saved as PNG (F12): the file is the kind of picture the copied one is
// (8-bit grey stays 8-bit grey, not 24-bit colour; black and white stays
// one bit a pixel, its two colours written as a palette as when the file
// itself is opened and saved; 16 colours stay a palette of 16, held, as
// every indexed picture Qt hands over, eight bits a pixel), with its size
// and every pixel, as Pillow reads them; the copied file is left as it was.
TEST(QrxDropPasteJourneyTest, GreyAndFewColourPngsFromAnotherProgramPasteInTheirOwnKind) {
  const KindRow rows[] = {
      {"grey", "grey", "L depth 8 type 0 13 7 colours 0", "L depth 8 type 0 13 7 colours 0"},
      {"bilevel", "grey.point(lambda v: 255 if v > 90 else 0).convert('1')", "1 depth 1 type 0 13 7 colours 0",
       "P depth 1 type 3 13 7 colours 2"},
      {"sixteen", "grey.convert('RGB').quantize(16)", "P depth 4 type 3 13 7 colours 16",
       "P depth 8 type 3 13 7 colours 16"},
  };
  for (const KindRow& row : rows) {
    SCOPED_TRACE(row.name);
    QrxJourney journey(90);
    const std::string source = journey.folder() + "/" + row.name + ".png";
    MakeFromGreyRamp(source, QString::fromUtf8("(%1).save(sys.argv[1])").arg(QString::fromUtf8(row.make)));
    const std::string facts = PngFacts(source);
    ASSERT_EQ(facts, std::string(row.before) + "\n") << "the copied picture is not of the kind this row is about";
    const Picture original = Read(source);
    journey.Start({});
    const std::string saved = journey.folder() + "/pasted.png";
    ASSERT_NO_FATAL_FAILURE(PastePngAsNewImageAndSave(journey, source, saved));
    EXPECT_EQ(PngFacts(saved), std::string(row.after) + "\n") << "the pasted picture was saved as another kind of picture";
    EXPECT_EQ(Differences(Read(saved), original), "");
    EXPECT_EQ(PngFacts(source), facts);
    EXPECT_EQ(Differences(Read(source), original), "");
  }
}

// What Pillow and libtiff's own tags say of a TIFF: its mode, size and
// palette's length, and whether it is kept in tiles.
std::string TiffFacts(const std::string& path) {
  return RunPython(
      "import sys\nfrom PIL import Image\nim = Image.open(sys.argv[1])\n"
      "print(im.mode, *im.size, 'colours', len(im.getpalette() or []) // 3, 'tiled', 322 in im.tag_v2)\n",
      {QString::fromStdString(path)});
}

// A grey and a 16-colour TIFF kept in tiles, as a scanner's or a map
// program's files are, and a TIFF of four colours at two bits a pixel,
// opened from the command line, turned over (Ctrl+I) and saved in their
// own format (Ctrl+S): the file is still a grey or a palette picture (not
// 24-bit colour; the four colours held, and written, in four bits), with
// the picture turned over, as Pillow reads it.
TEST(QrxDropPasteJourneyTest, GreyAndPaletteTiffsInTilesOrTwoBitsOpenAndSaveInTheirOwnKind) {
  if (!std::filesystem::exists("/usr/bin/tiffcp") || !std::filesystem::exists("/usr/bin/convert"))
    GTEST_SKIP() << "libtiff-tools and ImageMagick are needed to make the files";
  const char* kTiles = "/usr/bin/tiffcp -t -w 16 -l 16 -c zip";
  const KindRow rows[] = {
      {"grey", "grey", "L 37 23 colours 0 tiled True", "L 37 23 colours 0 tiled False", kTiles},
      {"sixteen", "grey.convert('RGB').quantize(16)", "P 37 23 colours 256 tiled True",
       "P 37 23 colours 256 tiled False", kTiles},
      // Four colours of two bits a pixel, in strips.
      {"four", "Image.merge('RGB', (grey, grey.point(lambda v: 255 - v), grey))",
       "P 37 23 colours 4 tiled False", "P 37 23 colours 16 tiled False",
       "/usr/bin/convert -colors 4 -type palette -depth 2 -compress none"},
  };
  for (const KindRow& row : rows) {
    SCOPED_TRACE(row.name);
    QrxJourney journey(90);
    const std::string strips = journey.folder() + "/strips.tif", tiff = journey.folder() + "/" + row.name + ".tif";
    RunPython(QString::fromUtf8("import sys, subprocess\nfrom PIL import Image\n"
                                "grey = Image.new('L', (37, 23))\n"
                                "grey.putdata([(x * 7 + y * 11) % 256 for y in range(23) for x in range(37)])\n"
                                "(%1).save(sys.argv[1], dpi=(300, 300))\n"
                                "subprocess.run(sys.argv[3].split() + sys.argv[1:3], check=True)\n")
                  .arg(QString::fromUtf8(row.make)),
              {QString::fromStdString(strips), QString::fromStdString(tiff), QString::fromUtf8(row.tool)});
    ASSERT_EQ(TiffFacts(tiff), std::string(row.before) + "\n") << "the file is not of the kind this row is about";
    const Picture original = Read(tiff);
    journey.Start({tiff});
    ASSERT_EQ(journey.ImageWindows().size(), 1u);
    CQRXDoc& doc = journey.ImageWindows()[0]->document();
    journey.Press(QKeySequence(Qt::CTRL | Qt::Key_I));
    ASSERT_TRUE(QrxJourney::WaitFor([&] { return !doc.IsBusy() && doc.IsModified(); }));
    journey.Press(QKeySequence(Qt::CTRL | Qt::Key_S));
    ASSERT_TRUE(QrxJourney::WaitFor([&] { return !doc.IsModified() && NoDialogShows(); }));
    EXPECT_EQ(TiffFacts(tiff), std::string(row.after) + "\n") << "the picture was saved as another kind";
    EXPECT_EQ(Differences(Read(tiff), UpsideDown(original)), "");
  }
}

// What Pillow and the file's own header say of a picture: its mode, size
// and bits a sample (a PNG's IHDR depth and colour type, a TIFF's
// BitsPerSample).
std::string DepthFacts(const std::string& path) {
  return RunPython(
      "import sys\nfrom PIL import Image\nim = Image.open(sys.argv[1])\n"
      "head = open(sys.argv[1], 'rb').read(26)\n"
      "kind = 'depth %d type %d' % (head[24], head[25]) if head[:4] == b'\\x89PNG' else "
      "'bits ' + ','.join(str(b) for b in im.tag_v2[258])\n"
      "print(im.mode, *im.size, kind)\n",
      {QString::fromStdString(path)});
}

// Where the picture `saved` differs from `wanted`, every band of both
// (grey, colour and alpha) as Pillow reads them: empty when it does not.
std::string BandDifferences(const std::string& saved, const std::string& wanted) {
  return RunPython(
      "import sys\nfrom PIL import Image\n"
      "got, want = Image.open(sys.argv[1]), Image.open(sys.argv[2])\n"
      "if got.mode != want.mode or got.size != want.size:\n"
      "  print(got.mode, got.size, 'not', want.mode, want.size)\n"
      "else:\n"
      "  wrong = [(i % got.size[0], i // got.size[0], g, w) for i, (g, w) in "
      "enumerate(zip(got.getdata(), want.getdata())) if g != w]\n"
      "  if wrong: print('pixel', *wrong[0], len(wrong), 'differ')\n",
      {QString::fromStdString(saved), QString::fromStdString(wanted)});
}

// Pictures of 16 bits a sample, as scanners and measuring instruments write
// them, and a grey PNG with an alpha channel, opened from the command line
// and saved under another name in their own format (F12): a grey picture
// stays grey (an 8-bit grey picture, not 24-bit colour), a colour one is
// 24-bit colour and a grey one with alpha keeps both; every sample is its
// high byte (the colour TIFF's its nearest 8-bit level), as Pillow reads
// it, and the opened file is left as it was.
TEST(QrxDropPasteJourneyTest, SixteenBitAndGreyAlphaPicturesOpenAsTheKindOfTheirSamples) {
  if (!std::filesystem::exists("/usr/bin/convert")) GTEST_SKIP() << "ImageMagick is needed to make the files";
  struct DeepRow {
    const char* file;
    const char* type;  // the file type chosen in the save dialog
    const char* before;
    const char* after;
  };
  const DeepRow rows[] = {
      {"grey16.tif", "TIF", "I;16 37 23 bits 16", "L 37 23 bits 8"},
      {"rgb16.tif", "TIF", "RGB 37 23 bits 16,16,16", "RGB 37 23 bits 8,8,8"},
      {"grey16.png", "PNG", "I 37 23 depth 16 type 0", "L 37 23 depth 8 type 0"},
      {"greyalpha.png", "PNG", "LA 37 23 depth 8 type 4", "LA 37 23 depth 8 type 4"},
  };
  for (const DeepRow& row : rows) {
    SCOPED_TRACE(row.file);
    QrxJourney journey(90);
    const std::string picture = journey.folder() + "/" + row.file, wanted = journey.folder() + "/wanted.png";
    // The samples run over all 16 bits; `wanted` holds their high bytes,
    // and for the colour TIFF the nearest 8-bit levels, as libtiff's RGBA
    // reader gives them.
    RunPython("import sys, struct, subprocess\nfrom PIL import Image\n"
              "w, h = 37, 23\n"
              "def deep(x, y, c): return (x * 1777 + y * 2903 + c * 9001 + 123) % 65536\n"
              "def plane(c): return [deep(x, y, c) for y in range(h) for x in range(w)]\n"
              "def high(c, near=False):\n  im = Image.new('L', (w, h))\n"
              "  im.putdata([(v * 255 + 32767) // 65535 if near else v >> 8 for v in plane(c)])\n  return im\n"
              "name = sys.argv[1].rsplit('/', 1)[1]\n"
              "if name.startswith('grey16'):\n"
              "  Image.frombytes('I;16', (w, h), struct.pack('<%dH' % (w * h), *plane(0)))"
              ".save(sys.argv[1], dpi=(300, 300))\n"
              "  high(0).save(sys.argv[2])\n"
              "elif name == 'rgb16.tif':\n"
              "  ppm = sys.argv[1] + '.ppm'\n"
              "  samples = [v for p in zip(plane(0), plane(1), plane(2)) for v in p]\n"
              "  open(ppm, 'wb').write(b'P6 %d %d 65535\\n' % (w, h) + struct.pack('>%dH' % len(samples), *samples))\n"
              "  subprocess.run(['/usr/bin/convert', ppm, '-depth', '16', '-compress', 'none', sys.argv[1]], check=True)\n"
              "  Image.merge('RGB', (high(0, True), high(1, True), high(2, True))).save(sys.argv[2])\n"
              "else:\n"
              "  Image.merge('LA', (high(0), high(1))).save(sys.argv[1])\n"
              "  Image.merge('LA', (high(0), high(1))).save(sys.argv[2])\n",
              {QString::fromStdString(picture), QString::fromStdString(wanted)});
    const std::string facts = DepthFacts(picture);
    ASSERT_EQ(facts, std::string(row.before) + "\n") << "the file is not of the kind this row is about";
    journey.Start({picture});
    ASSERT_EQ(journey.ImageWindows().size(), 1u);
    const std::string saved = journey.folder() + "/saved" + (std::string(row.type) == "TIF" ? ".tif" : ".png");
    journey.OnNextDialog([&](QWidget& dialog) { AnswerFileDialog(dialog, "saved", row.type); });
    journey.Press(QKeySequence(Qt::Key_F12));
    ASSERT_TRUE(QrxJourney::WaitFor([&] { return std::filesystem::exists(saved) && NoDialogShows(); }));
    EXPECT_EQ(DepthFacts(saved), std::string(row.after) + "\n") << "the picture was saved as another kind";
    EXPECT_EQ(BandDifferences(saved, wanted), "");
    EXPECT_EQ(DepthFacts(picture), facts) << "the opened file changed";
  }
}

// What Pillow says of a picture's mode, size and resolution (0 0: none).
std::string ResolutionFacts(const std::string& path) {
  return RunPython(
      "import sys\nfrom PIL import Image\nim = Image.open(sys.argv[1])\n"
      "dpi = im.info.get('dpi', (0, 0))\n"
      "print(im.mode, *im.size, round(dpi[0]), round(dpi[1]))\n",
      {QString::fromStdString(path)});
}

// A PNG another program put on the clipboard (image/png alone) at 300 x 150
// and at 600 x 200 dots per inch, and one that says none, pasted as a new
// image and saved as PNG (F12): the file keeps the copied picture's
// resolution, and says none where the copied one said none, as when the
// file itself is opened and saved; its kind and every pixel as Pillow
// reads them.
TEST(QrxDropPasteJourneyTest, APngPastedFromAnotherProgramKeepsTheResolutionItCarries) {
  struct ResolutionRow {
    const char* name;
    const char* make;
    const char* facts;
  };
  const ResolutionRow rows[] = {
      {"colour", "Image.merge('RGB', (grey, grey.point(lambda v: 255 - v), grey)).save(sys.argv[1], dpi=(300, 150))",
       "RGB 13 7 300 150"},
      {"grey", "grey.save(sys.argv[1], dpi=(600, 200))", "L 13 7 600 200"},
      {"none", "grey.convert('RGB').save(sys.argv[1])", "RGB 13 7 0 0"},
  };
  for (const ResolutionRow& row : rows) {
    SCOPED_TRACE(row.name);
    QrxJourney journey(90);
    const std::string source = journey.folder() + "/" + row.name + ".png";
    MakeFromGreyRamp(source, QString::fromUtf8(row.make));
    ASSERT_EQ(ResolutionFacts(source), std::string(row.facts) + "\n") << "the copied picture is not this row's";
    const Picture original = Read(source);
    journey.Start({});
    const std::string saved = journey.folder() + "/pasted.png";
    ASSERT_NO_FATAL_FAILURE(PastePngAsNewImageAndSave(journey, source, saved));
    EXPECT_EQ(ResolutionFacts(saved), std::string(row.facts) + "\n") << "the pasted picture lost its resolution";
    EXPECT_EQ(Differences(Read(saved), original), "");
  }
}

// Photos a camera marked as turned a quarter clockwise, half round and
// mirrored about the diagonal (Exif Orientation 6, 3 and 5), opened from
// the command line and saved as PNG (F12): the picture stands as the camera
// was held, with the sides and the resolution swapped by a quarter turn,
// every pixel as Pillow turns its own reading of the photo
// (ImageOps.exif_transpose); colour and grey keep their kind.
TEST(QrxDropPasteJourneyTest, APhotoOpensAsTheCameraWasHeld) {
  struct TurnRow {
    const char* name;
    const char* mode;
    int orientation;
    const char* after;
  };
  const TurnRow rows[] = {
      {"quarter", "RGB", 6, "RGB 23 37 150 300"},
      {"half", "L", 3, "L 37 23 300 150"},
      {"diagonal", "RGB", 5, "RGB 23 37 150 300"},
  };
  for (const TurnRow& row : rows) {
    SCOPED_TRACE(row.name);
    QrxJourney journey(90);
    const std::string photo = journey.folder() + "/photo.jpg", wanted = journey.folder() + "/wanted.png";
    RunPython("import sys\nfrom PIL import Image, ImageOps\n"
              "im = Image.new('RGB', (37, 23))\n"
              "im.putdata([((x * 7) % 256, (y * 11) % 256, (x * y) % 256) for y in range(23) for x in range(37)])\n"
              "exif = Image.Exif()\nexif[274] = int(sys.argv[4])\n"
              "im.convert(sys.argv[3]).save(sys.argv[1], quality=92, dpi=(300, 150), exif=exif)\n"
              "ImageOps.exif_transpose(Image.open(sys.argv[1])).save(sys.argv[2])\n",
              {QString::fromStdString(photo), QString::fromStdString(wanted), QString::fromUtf8(row.mode),
               QString::number(row.orientation)});
    ASSERT_EQ(ResolutionFacts(photo), std::string(row.mode) + " 37 23 300 150\n");
    journey.Start({photo});
    ASSERT_EQ(journey.ImageWindows().size(), 1u);
    const std::string saved = journey.folder() + "/saved.png";
    journey.OnNextDialog([](QWidget& dialog) { AnswerFileDialog(dialog, "saved", "PNG"); });
    journey.Press(QKeySequence(Qt::Key_F12));
    ASSERT_TRUE(QrxJourney::WaitFor([&] { return std::filesystem::exists(saved) && NoDialogShows(); }));
    EXPECT_EQ(ResolutionFacts(saved), std::string(row.after) + "\n") << "the photo was not turned as the camera was held";
    EXPECT_EQ(BandDifferences(saved, wanted), "");
  }
}

// Black strokes on white copied from a colour picture's window (all of it
// selected, ｺﾋﾟｰ) and pasted as a new selection (the paste menu's
// 新しい選択範囲) in the window of a black-and-white picture whose two
// colours are listed white first, as many programs write them, or black
// first; put down (ﾌﾛｰﾄ解除) and saved (Ctrl+S), Pillow reads the strokes
// black and the ground white wherever the paste landed. Into the
// white-first picture the strokes came down white and the ground black.
TEST(QrxDropPasteJourneyTest, APicturePastedIntoABlackAndWhitePictureKeepsItsColours) {
  for (const char* order : {"255, 255, 255, 0, 0, 0", "0, 0, 0, 255, 255, 255"}) {
    SCOPED_TRACE(order);
    QrxJourney journey(90);
    const std::string target = journey.folder() + "/page.png", source = journey.folder() + "/strokes.png";
    RunPython(QString::fromUtf8("import sys\nfrom PIL import Image\n"
                                "page = Image.new('P', (31, 19))\npage.putpalette([%1])\n"
                                "page.putdata([0 if [%1][0] == 255 else 1] * (31 * 19))\n"
                                "page.save(sys.argv[1])\n"
                                "strokes = Image.new('RGB', (9, 5), (255, 255, 255))\n"
                                "for y in range(5):\n"
                                "    for x in (2, 3, 4):\n"
                                "        strokes.putpixel((x, y), (0, 0, 0))\n"
                                "strokes.save(sys.argv[2])\n").arg(QString::fromUtf8(order)),
              {QString::fromStdString(target), QString::fromStdString(source)});
    const Picture page = Read(target), copied = Read(source);
    ASSERT_EQ(page.width, 31);
    ASSERT_TRUE(std::all_of(page.rgb.begin(), page.rgb.end(), [](std::uint8_t v) { return v == 255; }))
        << "the page is not white";
    journey.Start({target, source});
    ASSERT_EQ(journey.ImageWindows().size(), 2u);
    CQRXImageWindow* page_window = nullptr;
    for (CQRXImageWindow* window : journey.ImageWindows())
      if (window->document().path_name == target) page_window = window;
    ASSERT_NE(page_window, nullptr);
    CQRXDoc& doc = page_window->document();
    ASSERT_EQ(doc.bits, 1u) << "the page did not open as a black-and-white picture";
    ASSERT_TRUE(QrxJourney::WaitFor([&] { return journey.ActiveImageWindow() && journey.ActiveImageWindow() != page_window; }));
    CQRXDoc& strokes = journey.ActiveImageWindow()->document();
    ASSERT_EQ(strokes.bits, 24u);
    journey.Choose(QString::fromUtf8("編集(&E)/選択範囲(&S)/すべてを選択(&A)"));
    ASSERT_TRUE(QrxJourney::WaitFor([&] { return !IsEmptyRect(strokes.selection_rect); }));
    journey.Choose(QString::fromUtf8("編集(&E)/ｺﾋﾟｰ(&C)"));
    ASSERT_TRUE(QrxJourney::WaitFor([&] {
      const QMimeData* data = QGuiApplication::clipboard()->mimeData();
      return data && data->hasFormat(QStringLiteral("image/bmp"));
    }));
    QTest::mouseClick(page_window->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    ASSERT_TRUE(QrxJourney::WaitFor([&] { return journey.ActiveImageWindow() == page_window; }));
    journey.Choose(QString::fromUtf8("編集(&E)/貼り付け(&P)/新しい選択範囲(&S)"));
    ASSERT_TRUE(QrxJourney::WaitFor([&] { return doc.floating && NoDialogShows(); }));
    journey.Choose(QString::fromUtf8("編集(&E)/選択範囲(&S)/ﾌﾛｰﾄ解除(&D)"));
    ASSERT_TRUE(QrxJourney::WaitFor([&] { return !doc.floating; }));
    journey.Press(QKeySequence(Qt::CTRL | Qt::Key_S));
    ASSERT_TRUE(QrxJourney::WaitFor([&] { return NoDialogShows() && !doc.IsModified() && !doc.IsBusy(); }));

    const Picture saved = Read(target);
    ASSERT_EQ(saved.width, 31);
    ASSERT_EQ(saved.height, 19);
    int black = 0, white = 0, left = 31, right = -1, top = 19, bottom = -1;
    for (int y = 0; y < 19; ++y)
      for (int x = 0; x < 31; ++x) {
        const std::uint8_t* p = &saved.rgb[(static_cast<std::size_t>(y) * 31 + x) * 3];
        if (p[0] == 0 && p[1] == 0 && p[2] == 0) {
          ++black;
          left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
        } else if (p[0] == 255 && p[1] == 255 && p[2] == 255) {
          ++white;
        }
      }
    EXPECT_EQ(black, 15) << "the strokes are not the black ones";
    EXPECT_EQ(white, 31 * 19 - 15);
    EXPECT_EQ(right - left, 2);
    EXPECT_EQ(bottom - top, 4);
    EXPECT_EQ(Differences(Held(strokes), copied), "") << "the copy changed the picture it was taken from";
    EXPECT_FALSE(strokes.IsModified());
  }
}

}  // namespace
}  // namespace drop_paste
}  // namespace imageeditor
