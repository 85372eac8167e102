#include <gtest/gtest.h>

#include <QtGui/QImage>
#include <map>
#include <set>

#include "app/qt/tool_bars.h"
#include "app/qt/tool_pictures.h"
#include "app/toolbars.h"

namespace {

constexpr app::IconSet kSets[] = {app::IconSet::SmallPlain, app::IconSet::SmallAlpha,
                                  app::IconSet::MediumPlain, app::IconSet::MediumAlpha};

// Pixels that are neither transparent nor the backing colour of a badge:
// what the eye sees of a picture.
int InkPixels(const QImage& image) {
  int ink = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (c.alpha() > 64 && c != QColor(Qt::white)) ++ink;
    }
  }
  return ink;
}

std::vector<int> DefaultBarIds() {
  app::ToolBarSet set;
  std::vector<int> ids;
  std::set<int> seen;
  for (int bar = 0; bar < 12; ++bar) {
    for (int j = 0; j < set.bar(bar).count; ++j) {
      const int id = set.bar(bar).ids[j];
      if (id != 0 && id != app::kComboPlaceId && seen.insert(id).second) ids.push_back(id);
    }
  }
  return ids;
}

TEST(ToolPictures, EveryDefaultButtonIsDrawnInEverySetAndSize) {
  const QImage fallback16 = FallbackPicture(16).toImage();
  std::vector<int> ids = DefaultBarIds();
  ids.push_back(app::kPlaceholderId);
  for (int id : ids) {
    EXPECT_TRUE(HasOwnButtonPicture(id)) << id;
    for (app::IconSet set : kSets) {
      for (int size : {16, 24, 32}) {
        const QImage image = ButtonPixmap(id, size, {}, set).toImage();
        ASSERT_EQ(image.size(), QSize(size, size)) << id;
        // A picture, not a speck: at least 4 % of the area is drawn.
        EXPECT_GE(InkPixels(image) * 256 / (size * size), 10) << id << " at " << size;
      }
    }
    EXPECT_NE(ButtonPixmap(id, 16, {}).toImage(), fallback16) << id;
  }
}

TEST(ToolPictures, DefaultButtonsAreTellableApart) {
  // Two commands of the default bars with one picture would leave the
  // user guessing; the same command on two bars is one picture.
  std::map<QByteArray, int> seen;
  for (int id : DefaultBarIds()) {
    const QImage image = ButtonPixmap(id, 16, {}, app::IconSet::SmallPlain).toImage();
    const QByteArray bytes(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes());
    auto [it, fresh] = seen.emplace(bytes, id);
    EXPECT_TRUE(fresh) << id << " looks like " << it->second;
  }
}

TEST(ToolPictures, CommandsWithoutPictureShowNameElseFallback) {
  // GOTO1 has no picture of its own but a short name.
  EXPECT_FALSE(HasOwnButtonPicture(32935));
  EXPECT_EQ(ButtonPixmap(32935, 24, {}).toImage(), ShortNamePicture("GOTO1", 24).toImage());
  // An id the program does not know shows the fallback picture.
  for (int id : {123456, -5, 0}) {
    EXPECT_EQ(ButtonPixmap(id, 16, {}).toImage(), FallbackPicture(16).toImage()) << id;
  }
  // Our pictures are found by image number too: image 13 is the free snap.
  EXPECT_EQ(OwnImagePicture(13, 16, app::IconSet::SmallPlain).toImage(),
            OwnCommandPicture(32853, 16, app::IconSet::SmallPlain).toImage());
  EXPECT_TRUE(OwnImagePicture(-1, 16, app::IconSet::SmallPlain).isNull());
  EXPECT_TRUE(OwnImagePicture(app::kBuiltinImageCount, 16, app::IconSet::SmallPlain).isNull());
}

TEST(ToolPictures, PlainAndAlphaSetsDiffer) {
  const QImage plain = OwnCommandPicture(32859, 24, app::IconSet::MediumPlain).toImage();
  const QImage alpha = OwnCommandPicture(32859, 24, app::IconSet::MediumAlpha).toImage();
  EXPECT_NE(plain, alpha);
  // The plain set has hard edges: every pixel is either clear or opaque.
  for (int y = 0; y < plain.height(); ++y) {
    for (int x = 0; x < plain.width(); ++x) {
      const int a = plain.pixelColor(x, y).alpha();
      EXPECT_TRUE(a == 0 || a == 255) << x << "," << y << " alpha " << a;
    }
  }
}

TEST(ToolPictures, BarsDrawFromTheSetOfTheirIconSize) {
  // 1 takes the medium set, 2 the small set at 32 pixels; alpha as asked.
  struct Case {
    int icon_size;
    bool alpha;
    int pixels;
    app::IconSet set;
  };
  const Case cases[] = {
      {0, false, 16, app::IconSet::SmallPlain},  {0, true, 16, app::IconSet::SmallAlpha},
      {1, false, 24, app::IconSet::MediumPlain}, {1, true, 24, app::IconSet::MediumAlpha},
      {2, false, 32, app::IconSet::SmallPlain},  {2, true, 32, app::IconSet::SmallAlpha},
      {7, true, 16, app::IconSet::SmallAlpha},
  };
  app::ToolBarSet set;
  CCommandToolBar bar(&set, 1);  // the snap bar: the free snap first
  for (const Case& c : cases) {
    bar.Rebuild(c.icon_size, {}, c.alpha);
    const QImage shown = bar.ActionAt(0)->icon().pixmap(c.pixels, c.pixels).toImage();
    EXPECT_EQ(shown.convertToFormat(QImage::Format_ARGB32),
              OwnCommandPicture(32853, c.pixels, c.set).toImage().convertToFormat(QImage::Format_ARGB32))
        << c.icon_size << " " << c.alpha;
  }
}

TEST(ToolPictures, StripCells) {
  struct Case {
    int strip, cell;
    bool drawn;
  };
  const Case cases[] = {
      {kSnapModeStrip, 0, true},    {kSnapModeStrip, 12, true},   {kSnapModeStrip, 13, false},
      {kSnapModeStrip, 99, false},  {kSnapModeStrip, -1, false},  {kSelectTypeStrip, 0, true},
      {kSelectTypeStrip, 11, true}, {kSelectTypeStrip, 12, false}, {349, 0, false},
  };
  for (const Case& c : cases) {
    const QPixmap cell = StripPicture(c.strip, c.cell);
    EXPECT_EQ(!cell.isNull(), c.drawn) << c.strip << " cell " << c.cell;
    if (c.drawn) {
      EXPECT_EQ(cell.size(), QSize(16, 16));
    }
  }
  EXPECT_EQ(StripCellCount(kSnapModeStrip), 13);
  EXPECT_EQ(StripCellCount(kSelectTypeStrip), 12);
  // A cell shows the command that chooses that value: snap mode 12 is the
  // face centre, selection type 7 the colour selection.
  EXPECT_EQ(StripPicture(kSnapModeStrip, 12).toImage(),
            OwnCommandPicture(33271, 16, app::IconSet::SmallAlpha).toImage());
  EXPECT_EQ(StripPicture(kSelectTypeStrip, 7).toImage(),
            OwnCommandPicture(32870, 16, app::IconSet::SmallAlpha).toImage());
  // The whole strip holds the cells side by side.
  const QImage strip = StripPixmap(kSnapModeStrip).toImage();
  ASSERT_EQ(strip.size(), QSize(13 * 16, 16));
  EXPECT_EQ(strip.copy(12 * 16, 0, 16, 16), StripPicture(kSnapModeStrip, 12).toImage().convertToFormat(strip.format()));
  EXPECT_TRUE(StripPixmap(1).isNull());
  EXPECT_EQ(StripPicture(kSelectTypeStrip, 3, 32).size(), QSize(32, 32));
}

TEST(ToolPictures, LinePatterns) {
  // Black pixels along the middle row: all for the solid line, fewer for
  // each pattern, and no two patterns alike.
  std::map<int, int> black;
  std::set<QByteArray> rows;
  for (int picture : {137, 102, 103, 104, 105}) {
    const QImage image = LinePatternPicture(picture).toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(image.size(), QSize(48, 16)) << picture;
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::white));
    QByteArray row;
    for (int x = 0; x < 48; ++x) {
      const bool ink = image.pixelColor(x, 8) == QColor(Qt::black);
      black[picture] += ink;
      row.append(ink ? '1' : '0');
    }
    EXPECT_TRUE(rows.insert(row).second) << picture;
  }
  EXPECT_EQ(black[137], 48);
  for (int picture : {102, 103, 104, 105}) {
    EXPECT_GT(black[picture], 8) << picture;
    EXPECT_LT(black[picture], 48) << picture;
  }
  for (int picture : {0, 101, 106, 138}) EXPECT_TRUE(LinePatternPicture(picture).isNull()) << picture;
  // By a line type's pattern kind 0-4.
  EXPECT_EQ(LineTypePatternPicture(0).toImage(), LinePatternPicture(137).toImage());
  EXPECT_EQ(LineTypePatternPicture(4).toImage(), LinePatternPicture(105).toImage());
  for (int kind : {-1, 5, 255}) EXPECT_TRUE(LineTypePatternPicture(kind).isNull()) << kind;
}

}  // namespace
