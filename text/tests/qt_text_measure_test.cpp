/*
 * Measures text with whatever scalable family the machine offers, and so compares widths with one
 * another instead of with fixed numbers.
 */
#include <gtest/gtest.h>

#include <QtCore/QStringList>
#include <QtGui/QFontDatabase>

#include "text/qt/qt_font_list.h"
#include "text/qt/qt_text_measure.h"

namespace text {
namespace {

TEST(QtTextMeasurer, MeasuresLinesInLogicalUnitsOfTheHeight) {
  BuildFontList();
  QtTextMeasurer measurer;
  EXPECT_FALSE(measurer.IsFaceInstalled("No Such Face 4711"));
  EXPECT_FALSE(measurer.IsFaceInstalled(""));
  QStringList families;
  for (const QString& family : QFontDatabase::families())
    if (QFontDatabase::isScalable(family)) families << family;
  if (!families.isEmpty()) {
    EXPECT_TRUE(measurer.IsFaceInstalled(families.first().toStdString()));
  }

  FontRequest font;
  // Without a scalable family the face stays empty, and the widths below must still be positive.
  font.face = families.isEmpty() ? std::string() : families.first().toStdString();
  const double one = measurer.LineWidth(font, "a");
  const double three = measurer.LineWidth(font, "aaa");
  EXPECT_GT(one, 0.0);
  // A tenth of one character of slack leaves room for rounding in the font's metrics.
  EXPECT_NEAR(three, 3 * one, one * 0.1);
  double w = 0.0;
  EXPECT_TRUE(measurer.CharAbcWidth(font, "a", &w));
  EXPECT_NEAR(w, one, 1e-9);
  font.height = 1000;
  // Holds as long as the default height of a request is well below 1000.
  EXPECT_GT(measurer.LineWidth(font, "aaa"), three * 1.5);
}

}  // namespace
}  // namespace text
