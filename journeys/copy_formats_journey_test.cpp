// What Ctrl+C and Ctrl+X leave on the clipboard for other programs: beside
// the program's own formats, a PNG of the copied region as the view shows
// it, and the selected texts as plain text in reading order (a tab between
// texts on one line, CR LF between lines), none when no text is selected.
// The drawing a cut left is saved with Ctrl+S and read back by the
// independent reader.
#include <gtest/gtest.h>

#include <QtCore/QMimeData>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>

#include <algorithm>
#include <set>

#include "journeys/independent_drawing.h"
#include "journeys/journey_harness.h"
#include "platform/cp932.h"

namespace {

using journeys::Journey;

constexpr double kLineY = 20000, kUpperY = 24000, kLowerY = 22000;
constexpr double kCircleX = 40000, kCircleY = 22000, kRadius = 3000;

const QMimeData* Offered() { return QGuiApplication::clipboard()->mimeData(); }

// The colours of a picture, at most `enough` of them.
std::set<QRgb> ColoursOf(const QImage& image, std::size_t enough = 8) {
  std::set<QRgb> colours;
  for (int y = 0; y < image.height() && colours.size() < enough; ++y)
    for (int x = 0; x < image.width() && colours.size() < enough; ++x) colours.insert(image.pixel(x, y));
  return colours;
}

// The PNG on the clipboard, read back by Qt's own reader.
QImage OfferedPicture() {
  const QMimeData* data = Offered();
  if (!data || !data->hasFormat(QStringLiteral("image/png"))) return {};
  return QImage::fromData(data->data(QStringLiteral("image/png")), "PNG");
}

void StartOnLineAndTexts(Journey& journey) {
  journey.SetSetting("General", "IdleSel", 1u);
  journey.SetSetting("General", "SnapMode", 0u);
  journey.Start(journey.WriteDrawing("COPY.MPX", [](document::COrvaneDoc& doc) {
    doc.AddLine(10000, kLineY, 30000, kLineY, 0, 0);
    doc.AddText("B", 20000, kUpperY, 0);
    doc.AddText("A", 12000, kUpperY, 0);
    doc.AddText(platform::Utf8ToCp932("平面図"), 12000, kLowerY, 0);
    doc.AddCircle(kCircleX, kCircleY, kRadius, 0, 0);
  }));
}

TEST(CopyFormatsJourney, CopyOffersThePictureAndTheTextsBesideTheOwnFormats) {
  Journey journey(std::chrono::seconds(90));
  StartOnLineAndTexts(journey);
  QGuiApplication::clipboard()->clear();
  // A window around the line and the three texts, then Ctrl+C and the base
  // point at the line's left end.
  journey.Drag({8000, kLineY - 2000}, {34000, kUpperY + 4000});
  journey.Key(Qt::Key_C, Qt::ControlModifier);
  ASSERT_TRUE(journey.WaitUntil([&] { return journey.prompt().contains(QStringLiteral("コピーする基点を指示")); }))
      << "prompt: " << journey.prompt().toStdString();
  journey.Click({10000, kLineY});
  ASSERT_TRUE(journey.WaitUntil([&] { return journey.running_command().isEmpty(); }));

  const QMimeData* data = Offered();
  ASSERT_NE(data, nullptr);
  EXPECT_TRUE(data->hasFormat(QStringLiteral("application/x-qt-windows-mime;value=\"VELMOR-MPZ\"")))
      << data->formats().join(", ").toStdString();
  // The texts as a user reads them: the upper line left to right, then the
  // lower one.
  EXPECT_EQ(data->text(), QStringLiteral("A\tB\r\n平面図"));
  // The region's picture holds the drawn figures over the background.
  const QImage picture = OfferedPicture();
  ASSERT_FALSE(picture.isNull()) << "no PNG among " << data->formats().join(", ").toStdString();
  EXPECT_GT(picture.width(), 20);
  EXPECT_GT(picture.height(), 5);
  EXPECT_GE(ColoursOf(picture).size(), 2u) << "the picture shows only its background";
}

TEST(CopyFormatsJourney, CutOfACircleOffersItsPictureAndNoText) {
  Journey journey(std::chrono::seconds(90));
  StartOnLineAndTexts(journey);
  QGuiApplication::clipboard()->setText(QStringLiteral("held before"));
  journey.Click({kCircleX + kRadius, kCircleY});
  journey.Key(Qt::Key_X, Qt::ControlModifier);
  ASSERT_TRUE(journey.WaitUntil([&] { return journey.prompt().contains(QStringLiteral("コピーする基点を指示")); }))
      << "prompt: " << journey.prompt().toStdString();
  journey.Click({kCircleX, kCircleY});
  ASSERT_TRUE(journey.WaitUntil([&] { return journey.running_command().isEmpty(); }));
  const QMimeData* data = Offered();
  ASSERT_NE(data, nullptr);
  // A selection without texts offers no text: not even the one held before.
  EXPECT_FALSE(data->hasText()) << data->text().toStdString();
  EXPECT_GE(ColoursOf(OfferedPicture()).size(), 2u) << data->formats().join(", ").toStdString();

  journey.Save();
  const journeys::IndependentDrawing saved = journeys::ReadIndependently(journey.DrawingPath());
  ASSERT_TRUE(saved.read) << saved.error;
  EXPECT_FALSE(saved.HoldsCircle({kCircleX, kCircleY}, kRadius)) << saved.Describe();
  EXPECT_TRUE(saved.HoldsLine({10000, kLineY}, {30000, kLineY})) << saved.Describe();
  std::vector<std::string> texts;
  for (const journeys::SavedText& text : saved.texts) texts.push_back(text.string);
  std::sort(texts.begin(), texts.end());
  EXPECT_EQ(texts, (std::vector<std::string>{"A", "B", "平面図"}));
}

}  // namespace
