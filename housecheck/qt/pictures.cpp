/*
 * Paints small schematic pictures with QPainter in a logical box 160 units wide and 120 high, so
 * one set of coordinates serves widgets of several sizes. Picture::paintEvent draws the white
 * ground and the border in real pixels, scales the painter to the box and hands it to DrawPicture,
 * which picks the drawing by kind. Related kinds share a helper and differ only in its arguments.
 * Pen, brush and font stay as the last call left them, so a helper sets what it needs before it
 * draws, and later shapes cover earlier ones.
 */
#include "housecheck/qt/pictures.h"

#include <QtCore/QLineF>
#include <QtCore/QRectF>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>
#include <QtGui/QPainterPath>
#include <QtGui/QPolygonF>

#include <cmath>
#include <initializer_list>

#include "housecheck/qt/score_text.h"

namespace housecheck {
namespace {

// Doubles, so that width() / kWidth in paintEvent is a floating-point division: a picture 128
// pixels wide gets a scale of 0.8, where integers would give 0.
constexpr double kWidth = 160.0;
constexpr double kHeight = 120.0;

const QColor kInk(40, 40, 40);
const QColor kConcrete(200, 200, 200);
const QColor kSoil(214, 190, 150);
const QColor kWood(222, 184, 135);
const QColor kDarkWood(160, 110, 60);
const QColor kRoof(150, 70, 60);
const QColor kWall(245, 240, 225);
const QColor kGlass(170, 210, 240);
const QColor kRebar(180, 40, 40);
const QColor kAdded(255, 220, 150);

// QPen bevels its joins by default; the mitre join gives rectangles and roofs sharp corners. The
// width is in logical units and grows with the picture.
QPen Pen(const QColor& color, double width, Qt::PenStyle style = Qt::SolidLine) {
  QPen pen(color, width, style);
  pen.setJoinStyle(Qt::MiterJoin);
  return pen;
}

// Leaves the painter with the new font size and a pen one unit wide in `color`. A shape drawn
// after a text takes that pen as its outline unless setPen is called first; the calendar's rings,
// for one, get the red of the day.
void Text(QPainter& p, const QRectF& box, const QString& text, double size,
          const QColor& color = kInk, int flags = Qt::AlignCenter) {
  // A painter opened on a widget starts with the widget's font, so the family is kept and only the
  // size changes. The size is in logical units: 10 becomes 17.5 pixels in a picture 280 pixels
  // wide.
  QFont font = p.font();
  font.setPixelSize(static_cast<int>(size));
  p.setFont(font);
  p.setPen(color);
  p.drawText(box, flags, text);
}

// Fills from `y` down to the bottom edge, so it has to come first in a drawing: shapes painted
// below `y` earlier would vanish under the soil.
void Ground(QPainter& p, double y) {
  p.fillRect(QRectF(0, y, kWidth, kHeight - y), kSoil);
  p.setPen(Pen(kDarkWood, 1.2));
  p.drawLine(QPointF(0, y), QPointF(kWidth, y));
  p.setPen(Pen(QColor(170, 140, 100), 1.0));
  // The shift by yy modulo 7 staggers the rows. For y = 66 they lie at 72, 82, 92, 102 and 112 and
  // move right by 2, 5, 1, 4 and 0 units.
  for (double x = 6; x < kWidth; x += 14)
    for (double yy = y + 6; yy < kHeight; yy += 10) p.drawPoint(QPointF(x + std::fmod(yy, 7.0), yy));
}

// A cross-section of a strip footing with the sill and the foot of a post.
void StripFooting(QPainter& p, bool rebar, bool cracked) {
  Ground(p, 66);
  p.setPen(Pen(kInk, 1.2));
  p.setBrush(kConcrete);
  // An inverted T, traced clockwise from the top left: the stem spans x 68 to 92, the foot x 46 to
  // 114. The bars and cracks below are placed by these edges, so a change here has to be carried
  // over to them.
  QPolygonF section;
  section << QPointF(68, 36) << QPointF(92, 36) << QPointF(92, 94) << QPointF(114, 94)
          << QPointF(114, 108) << QPointF(46, 108) << QPointF(46, 94) << QPointF(68, 94);
  p.drawPolygon(section);
  p.setBrush(kDarkWood);
  p.drawRect(QRectF(62, 26, 36, 10));  // sill
  p.setBrush(kWood);
  p.drawRect(QRectF(70, 0, 20, 26));  // post
  if (rebar) {
    p.setPen(Pen(kRebar, 1.6));
    // The bars stay inside the concrete: the upright ones 6 units from the sides of the stem, the
    // level one 5 units from the ends and the bottom of the foot.
    p.drawLine(QPointF(74, 40), QPointF(74, 103));
    p.drawLine(QPointF(86, 40), QPointF(86, 103));
    p.drawLine(QPointF(51, 103), QPointF(109, 103));
    p.setBrush(kRebar);
    for (double x : {56.0, 68.0, 80.0, 92.0, 104.0}) p.drawEllipse(QPointF(x, 99), 1.8, 1.8);
    p.drawEllipse(QPointF(80, 42), 1.8, 1.8);
  }
  if (cracked) {
    p.setPen(Pen(Qt::black, 1.6));
    p.setBrush(Qt::NoBrush);
    QPolygonF crack;
    // Starts on the right side of the stem, at x = 92; the second crack starts on its left side,
    // at x = 68.
    crack << QPointF(92, 44) << QPointF(84, 52) << QPointF(87, 58) << QPointF(78, 66)
          << QPointF(82, 72) << QPointF(74, 82);
    p.drawPolyline(crack);
    QPolygonF crack2;
    crack2 << QPointF(68, 50) << QPointF(73, 55) << QPointF(70, 60);
    p.drawPolyline(crack2);
  }
  Text(p, QRectF(100, 20, 60, 14), QStringLiteral("土台"), 10);
  Text(p, QRectF(112, 80, 48, 14), QStringLiteral("基礎"), 10);
}

// Posts standing on loose stones.
void StoneFooting(QPainter& p) {
  Ground(p, 76);
  p.setPen(Pen(kInk, 1.2));
  p.setBrush(kDarkWood);
  p.drawRect(QRectF(10, 26, 140, 10));  // floor beam
  p.setBrush(kWood);
  for (double x : {34.0, 114.0}) {
    p.drawRect(QRectF(x, 36, 12, 32));  // short post
    p.setBrush(QColor(150, 150, 150));
    // Drawn after the post, which reaches down to y = 68: the stone begins at 64 and hides the
    // foot of the post, so that the post seems to stand on it.
    p.drawEllipse(QRectF(x - 10, 64, 32, 18));  // stone
    // Hands the wood colour back to the loop; without it the second post would come out grey.
    p.setBrush(kWood);
  }
  Text(p, QRectF(50, 60, 60, 14), QStringLiteral("玉石・束石"), 10);
  Text(p, QRectF(40, 4, 80, 14), QStringLiteral("石の上に柱"), 10);
}

// Plan outline of a house, optionally with a wing added on one side.
void Plan(QPainter& p, bool extended) {
  p.setPen(Pen(kInk, 2.0));
  p.setBrush(kWall);
  p.drawRect(QRectF(24, 30, 72, 60));
  if (extended) {
    p.setBrush(kAdded);
    // Shares the edge x = 96 with the house and ends level with it at y = 90, so the outline
    // becomes an L.
    p.drawRect(QRectF(96, 52, 42, 38));
    Text(p, QRectF(96, 60, 42, 20), QStringLiteral("増築"), 11);
  }
  Text(p, QRectF(0, 4, kWidth, 16), QStringLiteral("上から見る"), 10);
}

// A gabled house seen from the side; optionally with a second storey added
// over part of it.
void Elevation(QPainter& p, bool extended) {
  p.fillRect(QRectF(0, 102, kWidth, 18), kSoil);
  p.setPen(Pen(kInk, 1.4));
  p.setBrush(kWall);
  p.drawRect(QRectF(20, 72, 120, 30));
  p.setBrush(kRoof);
  QPolygonF roof;
  roof << QPointF(12, 74) << QPointF(148, 74) << QPointF(130, 58) << QPointF(30, 58);
  p.drawPolygon(roof);
  if (extended) {
    p.setBrush(kAdded);
    // Reaches down to y = 60, past the ridge of the lower roof at 58, and follows that roof in the
    // drawing order so that it stands in front of it.
    p.drawRect(QRectF(84, 30, 50, 30));
    p.setBrush(kRoof);
    QPolygonF top;
    top << QPointF(78, 32) << QPointF(140, 32) << QPointF(124, 18) << QPointF(94, 18);
    p.drawPolygon(top);
    Text(p, QRectF(84, 36, 50, 20), QStringLiteral("増築"), 11);
  }
  p.setBrush(kGlass);
  p.drawRect(QRectF(34, 80, 20, 14));
  p.drawRect(QRectF(104, 80, 20, 14));
  Text(p, QRectF(0, 4, 70, 16), QStringLiteral("横から見る"), 10);
}

// Plan of the outer walls. Each side is drawn from its list of solid-wall
// fractions; the rest of the side is window or opening.
struct WallRun {
  // Positions along a side as fractions of its length: 0 is the first corner given to WallSide, 1
  // the second.
  double from;
  double to;
};

// The thin line runs the full length and the thick walls then cover it, so what stays visible is
// opening. An empty list leaves the whole side open. On the north side, from x = 30 to 130, the
// run {0, 0.3} becomes a wall from 30 to 60.
void WallSide(QPainter& p, QPointF a, QPointF b, std::initializer_list<WallRun> walls) {
  p.setPen(Pen(kGlass.darker(130), 1.0));
  p.drawLine(a, b);
  // The pen's default square cap adds 2.5 units at both ends, so two walls that meet in a corner
  // close it without a notch.
  p.setPen(Pen(kInk, 5.0, Qt::SolidLine));
  for (const WallRun& run : walls) p.drawLine(a + (b - a) * run.from, a + (b - a) * run.to);
}

// North and south runs are measured from the left, east and west runs from the top, that is from
// the north. On the east side {0, 0.7} thus leaves the southern 30 percent open.
void OuterWalls(QPainter& p, std::initializer_list<WallRun> north, std::initializer_list<WallRun> south,
                std::initializer_list<WallRun> east, std::initializer_list<WallRun> west) {
  const QRectF r(30, 24, 100, 74);
  p.fillRect(r, kWall);
  WallSide(p, r.topLeft(), r.topRight(), north);
  WallSide(p, r.bottomLeft(), r.bottomRight(), south);
  WallSide(p, r.topRight(), r.bottomRight(), east);
  WallSide(p, r.topLeft(), r.bottomLeft(), west);
  Text(p, QRectF(0, 4, kWidth, 14), QStringLiteral("北"), 11);
  Text(p, QRectF(0, 102, kWidth, 14), QStringLiteral("南"), 11);
}

// A plan with interior walls; `amount` 0 few, 1 somewhat many, 2 many.
void InteriorWalls(QPainter& p, int amount) {
  const QRectF r(20, 16, 120, 88);
  p.fillRect(r, kWall);
  p.setPen(Pen(kInk, 4.0));
  p.setBrush(Qt::NoBrush);
  p.drawRect(r);
  p.setPen(Pen(kInk, 3.0));
  // The steps add up: a plan with more walls keeps those of the smaller amounts and adds its own.
  if (amount >= 0) p.drawLine(QPointF(80, 16), QPointF(80, 50));
  if (amount >= 1) {
    p.drawLine(QPointF(20, 60), QPointF(80, 60));
    p.drawLine(QPointF(110, 60), QPointF(140, 60));
  }
  if (amount >= 2) {
    p.drawLine(QPointF(50, 60), QPointF(50, 104));
    p.drawLine(QPointF(80, 60), QPointF(80, 104));
    p.drawLine(QPointF(110, 16), QPointF(110, 60));
    p.drawLine(QPointF(80, 40), QPointF(110, 40));
  }
  // Windows in the outer walls.
  p.setPen(Pen(kGlass, 4.0));
  // Fewer inner walls go with more windows. The loop draws windows + 1 of them: four for amount 0,
  // at x = 28, 52, 76 and 100, but two for amount 2, at x = 28 and 76.
  const int windows = 3 - amount;
  for (int i = 0; i < windows + 1; ++i) {
    const double x = 28 + i * (96.0 / (windows + 1));
    // Lies on the lower outer wall and is as wide as its line, so the glass replaces the full
    // thickness of the wall.
    p.drawLine(QPointF(x, 104), QPointF(x + 16, 104));
  }
}

// Three mats fill the room without a gap: two upright ones side by side on the upper two thirds
// and one across the lower third. A room of 60 by 72 gives mats of 30 by 48 and 60 by 24.
void Tatami(QPainter& p, const QRectF& room) {
  p.setPen(Pen(QColor(120, 140, 60), 1.0));
  p.setBrush(QColor(210, 220, 150));
  const double w = room.width() / 2;
  const double h = room.height() / 3;
  p.drawRect(QRectF(room.left(), room.top(), w, h * 2));
  p.drawRect(QRectF(room.left() + w, room.top(), w, h * 2));
  p.drawRect(QRectF(room.left(), room.top() + h * 2, w * 2, h));
}

void House(QPainter& p) {
  p.fillRect(QRectF(0, 104, kWidth, 16), kSoil);
  p.setPen(Pen(kInk, 1.4));
  p.setBrush(kWall);
  p.drawRect(QRectF(36, 50, 88, 54));
  p.setBrush(kRoof);
  QPolygonF roof;
  roof << QPointF(24, 52) << QPointF(80, 14) << QPointF(136, 52);
  p.drawPolygon(roof);
  p.setBrush(kGlass);
  p.drawRect(QRectF(46, 60, 22, 16));
  p.drawRect(QRectF(92, 60, 22, 16));
  p.setBrush(kDarkWood);
  p.drawRect(QRectF(70, 80, 18, 24));
  p.setBrush(QColor(120, 120, 120));
  // Comes last so that it covers the lower edges of the wall and the door, which end at y = 104.
  p.drawRect(QRectF(32, 100, 96, 5));
}

// A dial split into the four bands with the needle in the band of `band`.
void Gauge(QPainter& p, int band) {
  const QPointF centre(80, 88);
  const double radius = 62;
  // In band order, worst first, which is left to right on the dial.
  const QColor colors[] = {QColor(220, 50, 40), QColor(240, 140, 40), QColor(240, 210, 60),
                           QColor(70, 170, 80)};
  // The band edges, written as the result label writes a score there.
  const double edges[] = {0.7, 1.0, 1.5};
  const QRectF box(centre.x() - radius, centre.y() - radius, radius * 2, radius * 2);
  p.setPen(Pen(kInk, 1.0));
  for (int i = 0; i < 4; ++i) {
    p.setBrush(colors[i]);
    // Qt counts pie angles in sixteenths of a degree, anticlockwise from three o'clock, so the
    // negative span runs clockwise: band 1 goes from 135 to 90 degrees. The bands get equal angles
    // although their score ranges differ in width.
    p.drawPie(box, (180 - i * 45) * 16, -45 * 16);
  }
  p.setBrush(Qt::white);
  // Covers the middle of the pies, which leaves a ring; the needle is drawn later and passes over
  // it.
  p.drawEllipse(centre, radius * 0.42, radius * 0.42);
  for (int i = 0; i < 3; ++i) {
    // The edge after band i lies at 135, 90 or 45 degrees. The sine is subtracted because y grows
    // downwards on a painter. For i = 1 the label is centred on (80, 18), 8 units outside the
    // ring.
    const double angle = (180.0 - (i + 1) * 45.0) * M_PI / 180.0;
    const QPointF at(centre.x() + std::cos(angle) * (radius + 8),
                     centre.y() - std::sin(angle) * (radius + 8));
    Text(p, QRectF(at.x() - 14, at.y() - 7, 28, 14), ScoreText(edges[i]), 9);
  }
  // The extra 22.5 degrees, half a band, put the needle in the middle of its sector: band 0 gives
  // 157.5 degrees, band 3 gives 22.5. It shows the band, not the exact score.
  const double needle = (180.0 - (band * 45.0 + 22.5)) * M_PI / 180.0;
  p.setPen(Pen(Qt::black, 3.0));
  p.drawLine(centre, QPointF(centre.x() + std::cos(needle) * radius * 0.9,
                             centre.y() - std::sin(needle) * radius * 0.9));
  p.setBrush(Qt::black);
  p.drawEllipse(centre, 4, 4);
  Text(p, QRectF(60, 94, 40, 16), QStringLiteral("評点"), 10);
}

void Sign(QPainter& p, int band) {
  p.setRenderHint(QPainter::Antialiasing);
  switch (band) {
    case 0: {  // a house leaning over, cracked
      p.fillRect(QRectF(0, 100, kWidth, 20), kSoil);
      // The tilt is for the house alone; restore() brings back the upright axes for the ring and
      // the exclamation mark. The origin first moves to the middle of the base on the ground line,
      // so the house turns about its foot. A negative angle turns anticlockwise, so it leans to
      // the left.
      p.save();
      p.translate(80, 100);
      p.rotate(-14);
      p.setPen(Pen(kInk, 1.4));
      p.setBrush(kWall);
      p.drawRect(QRectF(-40, -50, 80, 50));
      p.setBrush(kRoof);
      QPolygonF roof;
      roof << QPointF(-50, -48) << QPointF(0, -84) << QPointF(50, -48);
      p.drawPolygon(roof);
      p.setPen(Pen(Qt::black, 2.0));
      p.drawPolyline(QPolygonF({QPointF(-10, -50), QPointF(-2, -36), QPointF(-12, -24),
                                QPointF(-4, -10), QPointF(-10, 0)}));
      p.restore();
      p.setPen(Pen(QColor(220, 30, 30), 6.0));
      p.setBrush(Qt::NoBrush);
      p.drawEllipse(QPointF(132, 28), 18, 18);
      Text(p, QRectF(114, 10, 36, 36), QStringLiteral("!"), 26, QColor(220, 30, 30));
      break;
    }
    case 1: {  // warning triangle
      QPolygonF triangle;
      triangle << QPointF(80, 10) << QPointF(140, 108) << QPointF(20, 108);
      p.setPen(Pen(kInk, 2.0));
      p.setBrush(QColor(250, 170, 40));
      p.drawPolygon(triangle);
      Text(p, QRectF(50, 40, 60, 64), QStringLiteral("!"), 54, Qt::black);
      break;
    }
    case 2: {  // a magnifying glass over a question mark
      p.setPen(Pen(kInk, 6.0));
      p.setBrush(QColor(255, 250, 200));
      p.drawEllipse(QPointF(70, 52), 34, 34);
      p.setPen(Pen(kDarkWood, 10.0));
      p.drawLine(QPointF(96, 78), QPointF(130, 110));
      // The box is the square around the lens, which centres the question mark in the glass.
      Text(p, QRectF(36, 18, 68, 68), QStringLiteral("?"), 48, QColor(200, 130, 0));
      break;
    }
    default: {  // a tick in a green circle
      p.setPen(Pen(QColor(40, 140, 60), 6.0));
      p.setBrush(QColor(220, 245, 220));
      p.drawEllipse(QPointF(80, 60), 46, 46);
      QPen tick = Pen(QColor(40, 140, 60), 10.0);
      // Pen() sets a mitre join, so the rounded ends and bend of the tick have to be asked for
      // here.
      tick.setCapStyle(Qt::RoundCap);
      tick.setJoinStyle(Qt::RoundJoin);
      p.setPen(tick);
      p.drawPolyline(QPolygonF({QPointF(56, 60), QPointF(74, 80), QPointF(106, 40)}));
      break;
    }
  }
}

}  // namespace

void DrawPicture(QPainter& p, PictureKind kind) {
  p.setRenderHint(QPainter::Antialiasing);
  // Names each PictureKind and has no default, so the compiler can warn when a kind is added
  // without a drawing.
  switch (kind) {
    case PictureKind::kFoundationReinforced: StripFooting(p, true, false); break;
    case PictureKind::kFoundationPlain: StripFooting(p, false, false); break;
    case PictureKind::kFoundationCracked: StripFooting(p, false, true); break;
    case PictureKind::kFoundationOther: StoneFooting(p); break;
    case PictureKind::kPlanBefore: Plan(p, false); break;
    case PictureKind::kPlanExtendedSideways: Plan(p, true); break;
    case PictureKind::kElevationBefore: Elevation(p, false); break;
    case PictureKind::kElevationExtendedUpwards: Elevation(p, true); break;
    case PictureKind::kWallsAtCorners:
      OuterWalls(p, {{0, 0.3}, {0.7, 1}}, {{0, 0.25}, {0.75, 1}}, {{0, 0.35}, {0.65, 1}},
                 {{0, 0.35}, {0.65, 1}});
      break;
    case PictureKind::kWallsUnbalanced:
      // The north side is solid, while the south side keeps only a tenth of its length at either
      // end.
      OuterWalls(p, {{0, 1}}, {{0, 0.1}, {0.9, 1}}, {{0, 0.7}}, {{0, 0.7}});
      break;
    case PictureKind::kWallsMissingSide:
      // The empty list is the south side, where only the thin opening line is drawn; the red note
      // sits just above it.
      OuterWalls(p, {{0, 1}}, {}, {{0, 1}}, {{0, 1}});
      Text(p, QRectF(30, 84, 100, 14), QStringLiteral("壁なし"), 10, QColor(200, 30, 30));
      break;
    case PictureKind::kBraceFrame: {
      p.setPen(Pen(kInk, 1.2));
      p.setBrush(kWood);
      p.drawRect(QRectF(14, 14, 132, 10));    // beam
      p.drawRect(QRectF(14, 96, 132, 10));    // sill
      p.drawRect(QRectF(22, 24, 10, 72));     // posts
      p.drawRect(QRectF(128, 24, 10, 72));
      p.setPen(Pen(kDarkWood, 6.0));
      p.drawLine(QPointF(34, 94), QPointF(126, 26));
      p.setPen(Pen(kInk, 1.0));
      Text(p, QRectF(58, 62, 60, 14), QStringLiteral("すじかい"), 11, QColor(150, 60, 20));
      Text(p, QRectF(34, 26, 30, 14), QStringLiteral("柱"), 10);
      Text(p, QRectF(50, 106, 60, 14), QStringLiteral("土台"), 10);
      Text(p, QRectF(50, 0, 60, 14), QStringLiteral("梁"), 10);
      break;
    }
    case PictureKind::kWallsMany: InteriorWalls(p, 2); break;
    case PictureKind::kWallsSomewhatMany: InteriorWalls(p, 1); break;
    case PictureKind::kWallsFew: InteriorWalls(p, 0); break;
    case PictureKind::kTatamiRooms: {
      Tatami(p, QRectF(16, 20, 60, 72));
      Tatami(p, QRectF(84, 20, 60, 72));
      p.setPen(Pen(kInk, 4.0));
      p.setBrush(Qt::NoBrush);
      p.drawRect(QRectF(14, 18, 132, 76));
      p.setPen(Pen(kDarkWood, 3.0, Qt::DashLine));
      p.drawLine(QPointF(80, 18), QPointF(80, 94));
      Text(p, QRectF(50, 98, 60, 16), QStringLiteral("ふすま"), 11);
      break;
    }
    case PictureKind::kDecayedSill: {
      Ground(p, 96);
      p.setPen(Pen(kInk, 1.2));
      p.setBrush(QColor(150, 150, 150));
      p.drawRect(QRectF(10, 80, 140, 18));  // foundation
      p.setBrush(kWood);
      p.drawRect(QRectF(10, 68, 140, 12));  // sill
      p.drawRect(QRectF(66, 4, 20, 64));    // post
      // No outline and an alpha of 200 make the patches look like stains through which the wood
      // still shows a little.
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(90, 60, 30, 200));
      p.drawEllipse(QRectF(64, 50, 18, 22));
      p.drawEllipse(QRectF(30, 68, 24, 10));
      p.drawEllipse(QRectF(96, 69, 30, 9));
      Text(p, QRectF(90, 36, 60, 16), QStringLiteral("腐れ"), 12, QColor(150, 40, 20));
      break;
    }
    case PictureKind::kTermites: {
      p.setPen(Pen(kInk, 1.2));
      p.setBrush(kWood);
      p.drawRect(QRectF(8, 24, 144, 44));
      p.setPen(Pen(QColor(110, 70, 30), 3.0));
      // drawPath fills a path as well as stroking it, and closes open curves for the fill; without
      // a brush only the lines appear.
      p.setBrush(Qt::NoBrush);
      QPainterPath tunnels;
      tunnels.moveTo(12, 40);
      tunnels.cubicTo(40, 30, 60, 56, 90, 44);
      tunnels.cubicTo(110, 36, 130, 58, 148, 50);
      // Begins a separate tunnel; without it the next curve would continue from the end of the
      // first one.
      tunnels.moveTo(30, 60);
      tunnels.cubicTo(50, 50, 70, 66, 100, 58);
      p.drawPath(tunnels);
      p.setPen(Pen(kInk, 1.0));
      p.setBrush(QColor(250, 240, 210));
      for (const QPointF& at : {QPointF(36, 90), QPointF(80, 96), QPointF(120, 88)}) {
        p.drawEllipse(at, 4, 3);
        p.drawEllipse(at + QPointF(7, 0), 4, 3);
        p.drawEllipse(at + QPointF(15, 0), 6, 3.5);
      }
      Text(p, QRectF(0, 102, kWidth, 16), QStringLiteral("シロアリ"), 11);
      break;
    }
    case PictureKind::kCalendar1981: {
      p.setPen(Pen(kInk, 1.2));
      p.setBrush(Qt::white);
      p.drawRect(QRectF(36, 14, 88, 96));
      p.fillRect(QRectF(37, 15, 87, 22), QColor(200, 60, 50));
      Text(p, QRectF(36, 14, 88, 22), QStringLiteral("昭和56年"), 13, Qt::white);
      Text(p, QRectF(36, 40, 88, 30), QStringLiteral("6月"), 20);
      Text(p, QRectF(36, 68, 88, 40), QStringLiteral("1日"), 28, QColor(200, 60, 50));
      p.setBrush(QColor(90, 90, 90));
      p.drawEllipse(QPointF(58, 14), 3, 3);
      p.drawEllipse(QPointF(102, 14), 3, 3);
      break;
    }
    case PictureKind::kOtherStructures: {
      p.fillRect(QRectF(0, 104, kWidth, 16), kSoil);
      p.setPen(Pen(kInk, 1.2));
      p.setBrush(QColor(215, 215, 220));
      p.drawRect(QRectF(14, 26, 56, 78));  // concrete block of flats
      p.setBrush(kGlass);
      // The steps keep the windows inside the block: the last one ends at x = 64 and y = 96, the
      // block at 70 and 104.
      for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 3; ++col)
          p.drawRect(QRectF(20 + col * 17, 32 + row * 18, 10, 10));
      p.setPen(Pen(QColor(90, 100, 120), 3.0));  // steel frame
      for (double x : {88.0, 116.0, 144.0}) p.drawLine(QPointF(x, 104), QPointF(x, 40));
      for (double y : {40.0, 72.0}) p.drawLine(QPointF(88, y), QPointF(144, y));
      p.setPen(Pen(QColor(90, 100, 120), 1.5));
      p.drawLine(QPointF(88, 104), QPointF(116, 72));
      p.drawLine(QPointF(116, 72), QPointF(144, 104));
      Text(p, QRectF(0, 4, kWidth, 16), QStringLiteral("鉄骨造・RC造など"), 10);
      break;
    }
    case PictureKind::kConsultExpert: {
      p.setPen(Pen(kInk, 1.4));
      p.setBrush(QColor(250, 220, 190));
      p.drawEllipse(QPointF(40, 44), 12, 12);
      p.drawEllipse(QPointF(116, 44), 12, 12);
      p.setBrush(QColor(80, 110, 170));
      p.drawRoundedRect(QRectF(24, 58, 32, 44), 8, 8);
      p.setBrush(QColor(90, 150, 90));
      p.drawRoundedRect(QRectF(100, 58, 32, 44), 8, 8);
      p.setBrush(Qt::white);
      p.drawRect(QRectF(62, 66, 34, 24));  // plan on the table
      p.setPen(Pen(QColor(60, 90, 160), 1.0));
      p.drawRect(QRectF(68, 70, 22, 16));
      p.drawLine(QPointF(79, 70), QPointF(79, 86));
      p.setPen(Pen(kInk, 1.2));
      p.setBrush(Qt::white);
      p.drawRoundedRect(QRectF(50, 6, 60, 22), 8, 8);
      Text(p, QRectF(50, 6, 60, 22), QStringLiteral("相談"), 13);
      p.fillRect(QRectF(0, 102, kWidth, 18), QColor(230, 230, 230));
      break;
    }
    case PictureKind::kHouse: House(p); break;
    case PictureKind::kGaugeVeryDangerous: Gauge(p, 0); break;
    case PictureKind::kGaugeDangerous: Gauge(p, 1); break;
    case PictureKind::kGaugeUneasy: Gauge(p, 2); break;
    case PictureKind::kGaugeSafe: Gauge(p, 3); break;
    case PictureKind::kSignVeryDangerous: Sign(p, 0); break;
    case PictureKind::kSignDangerous: Sign(p, 1); break;
    case PictureKind::kSignUneasy: Sign(p, 2); break;
    case PictureKind::kSignSafe: Sign(p, 3); break;
  }
}

// The fixed size is what layouts go by, as the widget has no size hint of its own. A size should
// keep the 4:3 shape of the logical box, as 128 x 96 and 280 x 210 do, because paintEvent scales
// the two axes separately and would distort the drawing otherwise.
Picture::Picture(PictureKind kind, QSize size, QWidget* parent) : QWidget(parent), kind_(kind) {
  setFixedSize(size);
}

void Picture::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  painter.setPen(QColor(120, 120, 120));
  // Drawn before scale(), so the border is one pixel wide whatever the size. drawRect puts its
  // right and bottom lines one pixel beyond the given rectangle, hence the -1 that keeps them
  // inside the widget.
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
  painter.scale(width() / kWidth, height() / kHeight);
  DrawPicture(painter, kind_);
}

}  // namespace housecheck
