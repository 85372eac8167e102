/*
 * Draws each button picture with QPainter calls on a grid of 16 by 16 units. Drawings() holds a
 * table from a tool or command id to a lambda, and ButtonPicture() looks the id up, scales a
 * painter from the grid to the wanted size, runs the lambda and wraps the pixmap in an icon. The
 * small helpers at the top paint the shapes that several pictures share. Painter state carries
 * over from one call to the next within a picture, so a helper's last pen and brush stay in force,
 * and later shapes cover earlier ones.
 */
#include "imageeditor/qt/qrx_pictures.h"

#include <functional>
#include <map>

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QPixmap>

namespace imageeditor {

namespace {

// The drawing lambdas use these colours without capturing them, which works because they live at
// namespace scope.
const QColor kInk(45, 45, 45);
const QColor kPaper(255, 255, 255);
const QColor kBlue(25, 95, 205);
const QColor kLightBlue(185, 212, 245);
const QColor kRed(210, 40, 40);
const QColor kGreen(30, 145, 60);
const QColor kYellow(240, 195, 40);
const QColor kBrown(150, 95, 45);
const QColor kGrey(135, 135, 135);
const QColor kPink(240, 160, 180);

using Drawing = std::function<void(QPainter&)>;

// With round caps a drawPoint() comes out as a round dot as wide as the pen; the airbrush spray
// and the dots of the "i" pictures rely on this.
QPen Pen(const QColor& colour, double width = 1.0, Qt::PenStyle style = Qt::SolidLine) {
  QPen pen(colour, width, style);
  pen.setCapStyle(Qt::RoundCap);
  pen.setJoinStyle(Qt::RoundJoin);
  return pen;
}

void Page(QPainter& p, double x = 3.5, double y = 1.5) {
  QPainterPath page;
  page.moveTo(x, y);
  page.lineTo(x + 6, y);
  page.lineTo(x + 9, y + 3);
  page.lineTo(x + 9, y + 13);
  page.lineTo(x, y + 13);
  page.closeSubpath();
  p.setPen(Pen(kInk));
  p.setBrush(kPaper);
  p.drawPath(page);
  // The fold is an open polyline, which is never filled, so the paper brush does not matter here.
  p.drawPolyline(QPolygonF({QPointF(x + 6, y), QPointF(x + 6, y + 3), QPointF(x + 9, y + 3)}));
}

// Leaves an ink pen and a light blue brush behind; a caller that adds to the screen has to set its
// own pen.
void Screen(QPainter& p) {
  p.setPen(Pen(kInk));
  p.setBrush(kLightBlue);
  p.drawRect(QRectF(1.5, 2.5, 13, 9));
  p.drawLine(QPointF(5.5, 14.5), QPointF(10.5, 14.5));
  p.drawLine(QPointF(8, 11.5), QPointF(8, 14.5));
}

void Clipboard(QPainter& p) {
  p.setPen(Pen(kInk));
  p.setBrush(kBrown);
  p.drawRoundedRect(QRectF(2.5, 2.5, 11, 12.5), 1, 1);
  p.setBrush(kPaper);
  p.drawRect(QRectF(4.5, 4.5, 7, 9));
  p.setBrush(kGrey);
  p.drawRect(QRectF(5.5, 1.5, 5, 2.5));
}

// The brush is cleared so that what lies underneath shows through. After Clipboard(), which leaves
// a grey brush, the box would otherwise be filled grey.
void DashedRect(QPainter& p, const QRectF& r) {
  p.setPen(Pen(kInk, 1, Qt::DashLine));
  p.setBrush(Qt::NoBrush);
  p.drawRect(r);
}

// The handle goes first so that the bristles cover its lower end. Pen and brush are both set here,
// so a caller's dashed pen does not reach these strokes.
void Brush(QPainter& p, const QColor& tip) {
  p.setPen(Pen(kBrown, 2.2));
  p.drawLine(QPointF(14, 2), QPointF(8, 8));
  p.setPen(Pen(kInk));
  p.setBrush(tip);
  QPainterPath bristles;
  bristles.moveTo(8.5, 6.5);
  bristles.lineTo(10, 8);
  bristles.cubicTo(8, 12, 5, 14, 1.5, 14.5);
  bristles.cubicTo(3, 11, 5, 8.5, 8.5, 6.5);
  p.drawPath(bristles);
}

// The map is built at the first call and lives until the program ends, so references and iterators
// into it stay valid. An id without an entry, such as 10006, simply has no picture.
const std::map<int, Drawing>& Drawings() {
  static const std::map<int, Drawing> drawings = {
      // --- The tool palette.
      {10001, [](QPainter& p) {  // zoom: a magnifier
         p.setPen(Pen(kInk, 1.2));
         p.setBrush(kPaper);
         // The rim crosses the diagonal at about 9.7, 9.7 (6.5 + 4.5 x 0.707), so the handle
         // starting at 10, 10 touches it.
         p.drawEllipse(QPointF(6.5, 6.5), 4.5, 4.5);
         p.setPen(Pen(kBrown, 2.5));
         p.drawLine(QPointF(10, 10), QPointF(14.5, 14.5));
       }},
      {10002, [](QPainter& p) {  // pan: an open hand
         p.setPen(Pen(kInk));
         p.setBrush(QColor(250, 215, 180));
         QPainterPath hand;
         hand.addRoundedRect(QRectF(4, 7, 8.5, 7.5), 2.5, 2.5);
         // The middle finger is the longer one: at x 6.8 it starts at y 2 - 0.8 = 1.2, the other
         // two at 2.5. The equality test on doubles is exact because both sides are the same
         // literal.
         for (double x : {4.5, 6.8, 9.1})
           hand.addRoundedRect(QRectF(x, 2 + (x == 6.8 ? -0.8 : 0.5), 2.2, 7), 1.1, 1.1);
         hand.addRoundedRect(QRectF(11.2, 5, 2.2, 5.5), 1.1, 1.1);
         p.drawPath(hand.simplified());
       }},
      {10003, [](QPainter& p) { DashedRect(p, QRectF(2.5, 3.5, 11, 9)); }},  // select
      {10004, [](QPainter& p) {  // freehand: a lasso
         p.setPen(Pen(kInk, 1, Qt::DashLine));
         p.setBrush(Qt::NoBrush);
         QPainterPath lasso;
         lasso.moveTo(4, 11);
         lasso.cubicTo(0, 6, 5, 1.5, 9, 2.5);
         lasso.cubicTo(14, 3.5, 15, 9, 10, 11);
         lasso.cubicTo(8, 12, 6, 12, 4, 11);
         p.drawPath(lasso);
         // The rope's end is solid and starts at 4, 11, the point where the dashed loop both
         // begins and ends.
         p.setPen(Pen(kInk));
         p.drawLine(QPointF(4, 11), QPointF(5, 15));
       }},
      {10005, [](QPainter& p) {  // magic wand: a stick with a star
         p.setPen(Pen(kInk, 2));
         p.drawLine(QPointF(2, 14), QPointF(10, 6));
         p.setPen(Pen(kYellow, 1.2));
         // Four strokes cross at 12, 4 and make the star. Only the first element names the pair
         // type; the compiler takes the list's type from it, and the plain braces after it convert
         // to that type.
         for (const auto& [a, b] : {std::pair<QPointF, QPointF>{{12, 1}, {12, 7}},
                                    {{9, 4}, {15, 4}},
                                    {{10, 2}, {14, 6}},
                                    {{14, 2}, {10, 6}}})
           p.drawLine(a, b);
       }},
      {10007, [](QPainter& p) {  // colour picker: an eyedropper
         p.setPen(Pen(kInk, 1.6));
         p.drawLine(QPointF(2, 14), QPointF(9, 7));
         p.setPen(Pen(kInk));
         p.setBrush(kGrey);
         p.drawEllipse(QPointF(11.5, 4.5), 3, 3);
         // Painted last and wider than the glass (2 against 1.6), so the drop of colour covers the
         // ink at the tip.
         p.setPen(Pen(kBlue, 2));
         p.drawPoint(QPointF(2, 14));
       }},
      {10008, [](QPainter& p) { Brush(p, kBlue); }},  // paintbrush
      {10009, [](QPainter& p) {  // retouch: a fingertip over a smear
         p.setPen(Pen(kLightBlue, 3));
         p.drawLine(QPointF(2, 13), QPointF(9, 13));
         p.setPen(Pen(kInk));
         p.setBrush(QColor(250, 215, 180));
         p.drawRoundedRect(QRectF(8, 2, 4.5, 10), 2.2, 2.2);
       }},
      {10010, [](QPainter& p) {  // eraser: a tilted block
         p.setPen(Pen(kInk));
         p.setBrush(kPink);
         p.drawPolygon(QPolygonF({QPointF(2, 11), QPointF(9, 4), QPointF(14, 9), QPointF(7, 16)}));
         // The white end shares the corners 2, 11 and 7, 16 with the block and reaches 2.5 units
         // up both long sides, so its edge runs parallel to the block's end.
         p.setBrush(kPaper);
         p.drawPolygon(QPolygonF({QPointF(2, 11), QPointF(4.5, 8.5), QPointF(9.5, 13.5), QPointF(7, 16)}));
       }},
      {10011, [](QPainter& p) {  // airbrush: a can and its spray
         p.setPen(Pen(kInk));
         p.setBrush(kGrey);
         p.drawRoundedRect(QRectF(8.5, 5.5, 5, 9), 1, 1);
         p.drawRect(QRectF(9.5, 3.5, 3, 2));
         p.setPen(Pen(kBlue, 1.2));
         // Each dot is a single point that the round cap widens to 1.2 units; all of them lie left
         // of the can, which starts at 8.5.
         for (const QPointF& dot : {QPointF(6, 4), QPointF(4, 3), QPointF(5, 6), QPointF(2, 5),
                                    QPointF(3, 8), QPointF(6, 8), QPointF(1.5, 2)})
           p.drawPoint(dot);
       }},
      {10012, [](QPainter& p) {  // fill: a tipped bucket
         p.setPen(Pen(kInk));
         p.setBrush(kPaper);
         p.drawPolygon(QPolygonF({QPointF(3, 7), QPointF(8, 2), QPointF(14, 8), QPointF(9, 13)}));
         p.setBrush(kBlue);
         // The pen turns blue as well, or the drop would get an ink outline like the bucket.
         p.setPen(Pen(kBlue));
         p.drawEllipse(QPointF(3, 12), 1.6, 2.5);
       }},
      {10013, [](QPainter& p) {  // text: a letter A
         p.setPen(Pen(kInk, 1.6));
         p.drawPolyline(QPolygonF({QPointF(2.5, 14), QPointF(8, 2), QPointF(13.5, 14)}));
         // At y 9.5 the legs stand at about 4.6 and 11.4, so the bar from 4.8 to 11.2 ends just
         // inside them.
         p.drawLine(QPointF(4.8, 9.5), QPointF(11.2, 9.5));
       }},
      {10014, [](QPainter& p) {  // line
         p.setPen(Pen(kInk, 1.5));
         p.drawLine(QPointF(2, 14), QPointF(14, 2));
       }},
      {10015, [](QPainter& p) {  // shapes: a rectangle and an ellipse
         p.setPen(Pen(kInk));
         p.setBrush(kLightBlue);
         p.drawRect(QRectF(1.5, 1.5, 8, 7));
         p.setBrush(kYellow);
         p.drawEllipse(QRectF(6.5, 7.5, 8, 7));
       }},
      {10016, [](QPainter& p) {  // clone brush: a brush over a copied circle
         // The dashed circle has to come before Brush(), which replaces both the pen and the
         // brush.
         p.setPen(Pen(kGreen, 1, Qt::DashLine));
         p.setBrush(Qt::NoBrush);
         p.drawEllipse(QPointF(11.5, 11.5), 3, 3);
         Brush(p, kGreen);
       }},
      {10017, [](QPainter& p) {  // colour eraser: an eraser on a colour
         p.setPen(Pen(kInk));
         p.setBrush(kRed);
         p.drawRect(QRectF(1.5, 10.5, 6, 4));
         p.setBrush(kPink);
         p.drawPolygon(QPolygonF({QPointF(5, 9), QPointF(10, 4), QPointF(14.5, 8.5), QPointF(9.5, 13.5)}));
       }},
      // --- The standard tool bar and its customise list.
      {57600, [](QPainter& p) { Page(p); }},  // new
      {57601, [](QPainter& p) {              // open: a folder
         p.setPen(Pen(kInk));
         p.setBrush(kYellow);
         p.drawPolygon(QPolygonF({QPointF(1.5, 4), QPointF(6, 4), QPointF(7.5, 5.5), QPointF(13.5, 5.5),
                                  QPointF(13.5, 13.5), QPointF(1.5, 13.5)}));
         // The lighter front leans out to 15.5 but shares the bottom edge from 1.5 to 13.5 with
         // the back, so it must be painted after it.
         p.setBrush(QColor(250, 225, 120));
         p.drawPolygon(QPolygonF({QPointF(3.5, 8), QPointF(15.5, 8), QPointF(13.5, 13.5), QPointF(1.5, 13.5)}));
       }},
      {57603, [](QPainter& p) {  // save: a disk
         p.setPen(Pen(kInk));
         p.setBrush(kBlue);
         p.drawRect(QRectF(2.5, 2.5, 11, 11));
         p.setBrush(kPaper);
         p.drawRect(QRectF(4.5, 2.5, 7, 4.5));
         p.setBrush(kGrey);
         p.drawRect(QRectF(5.5, 9.5, 5, 4));
       }},
      {57607, [](QPainter& p) {  // print: a printer
         p.setPen(Pen(kInk));
         p.setBrush(kPaper);
         p.drawRect(QRectF(4.5, 1.5, 7, 5));
         p.setBrush(kGrey);
         p.drawRoundedRect(QRectF(1.5, 6.5, 13, 6), 1, 1);
         // The printed sheet is painted over the body, overlapping it from 10.5 to 12.5, while the
         // blank sheet above ends at the body's top edge, 6.5.
         p.setBrush(kPaper);
         p.drawRect(QRectF(4.5, 10.5, 7, 4));
       }},
      {57643, [](QPainter& p) {  // undo: an arrow turning back
         p.setPen(Pen(kBlue, 1.8));
         // An open path is filled as if it were closed, so the arc is drawn without a brush; the
         // blue brush is set only for the arrowhead, which covers the arc's start at 4, 7.
         p.setBrush(Qt::NoBrush);
         QPainterPath arc;
         arc.moveTo(4, 7);
         arc.cubicTo(7, 3, 14, 4, 13, 10);
         arc.cubicTo(12.5, 12, 11, 13, 9, 13.5);
         p.drawPath(arc);
         p.setBrush(kBlue);
         p.drawPolygon(QPolygonF({QPointF(1.5, 4), QPointF(6, 3.5), QPointF(4, 8)}));
       }},
      {57635, [](QPainter& p) {  // cut: scissors
         p.setPen(Pen(kInk, 1.2));
         // The blades cross at x 8, a little below y 6, so each one leads to the ring on the
         // opposite side.
         p.drawLine(QPointF(5, 1.5), QPointF(10.5, 10));
         p.drawLine(QPointF(11, 1.5), QPointF(5.5, 10));
         p.setBrush(Qt::NoBrush);
         p.drawEllipse(QPointF(4.5, 12.5), 2.3, 2.3);
         p.drawEllipse(QPointF(11.5, 12.5), 2.3, 2.3);
       }},
      {57634, [](QPainter& p) {  // copy: two pages
         // The rear page comes first; the second, 4 to the right and 2 down, hides the overlap
         // because its paper is opaque.
         Page(p, 1.5, 0.5);
         Page(p, 5.5, 2.5);
       }},
      {33208, [](QPainter& p) {  // paste as new image: a clipboard and a page
         Clipboard(p);
         p.setPen(Pen(kGreen, 1.5));
         p.drawLine(QPointF(12, 10), QPointF(16, 10));
         p.drawLine(QPointF(14, 8), QPointF(14, 12));
       }},
      {32818, [](QPainter& p) {  // paste as a new selection
         Clipboard(p);
         DashedRect(p, QRectF(6, 6.5, 4.5, 5));
       }},
      {33260, [](QPainter& p) {  // paste with the background transparent
         Clipboard(p);
         // Without a pen the cells keep their exact size; outlines would eat into the gaps. The
         // cells with an even x + y are filled: two in rows 0 and 2 and one in rows 1 and 3, six
         // in all.
         p.setPen(Qt::NoPen);
         p.setBrush(kGrey);
         for (int y = 0; y < 4; ++y)
           for (int x = 0; x < 3; ++x)
             if ((x + y) % 2 == 0) p.drawRect(QRectF(4.5 + 2.3 * x, 5 + 2.2 * y, 2.3, 2.2));
       }},
      {33258, [](QPainter& p) { Screen(p); }},  // full-screen view
      {32816, [](QPainter& p) {                // full-screen edit
         Screen(p);
         p.setPen(Pen(kRed, 1.6));
         p.drawLine(QPointF(5, 9), QPointF(11, 4));
       }},
      {32771, [](QPainter& p) {  // actual size: 1:1
         QFont font = p.font();
         // A font size in pixels follows the painter's scale and not the screen's resolution: at
         // size 32 these letters are 20 pixels high.
         font.setPixelSize(10);
         font.setBold(true);
         p.setFont(font);
         p.setPen(kInk);
         p.drawText(QRectF(0, 0, 16, 16), Qt::AlignCenter, QStringLiteral("1:1"));
       }},
      {32940, [](QPainter& p) {  // tool palette: a block of buttons
         p.setPen(Pen(kInk));
         for (int y = 0; y < 3; ++y)
           for (int x = 0; x < 2; ++x) {
             // Squares of 4 on a pitch of 4.5 leave a gap of half a unit, which the outlines fill;
             // the odd and even sums alternate the two colours like a chessboard.
             p.setBrush((x + y) % 2 ? kLightBlue : kPaper);
             p.drawRect(QRectF(3.5 + 4.5 * x, 1.5 + 4.5 * y, 4, 4));
           }
       }},
      {32941, [](QPainter& p) {  // style bar: a bar with a slider
         p.setPen(Pen(kInk));
         p.setBrush(kLightBlue);
         p.drawRect(QRectF(0.5, 4.5, 15, 7));
         p.drawLine(QPointF(3, 8), QPointF(13, 8));
         p.setBrush(kGrey);
         p.drawRect(QRectF(8.5, 5.5, 2, 5));
       }},
      {32942, [](QPainter& p) {  // colour palette: colour squares
         const QColor colours[] = {kRed, kYellow, kGreen, kBlue};
         p.setPen(Pen(kInk));
         // i % 2 gives the column and i / 2 the row: i = 2 is column 0, row 1, so green goes to
         // 1.5, 8.5 at the lower left.
         for (int i = 0; i < 4; ++i) {
           p.setBrush(colours[i]);
           p.drawRect(QRectF(1.5 + 7 * (i % 2), 1.5 + 7 * (i / 2), 6, 6));
         }
       }},
      {32822, [](QPainter& p) {  // histogram: bars
         p.setPen(Pen(kInk));
         p.setBrush(kBlue);
         const double heights[] = {4, 9, 12, 7, 3};
         // The bars stand on a common base at 14.5, and as y grows downwards the top is the base
         // less the height: the bar of 12 starts at 2.5.
         for (int i = 0; i < 5; ++i) p.drawRect(QRectF(1.5 + 2.8 * i, 14.5 - heights[i], 2.2, heights[i]));
       }},
      {57669, [](QPainter& p) {  // context help: an arrow and a question mark
         p.setPen(Pen(kInk));
         p.setBrush(kPaper);
         p.drawPolygon(QPolygonF({QPointF(1.5, 1.5), QPointF(1.5, 11), QPointF(4, 8.5), QPointF(6, 12.5),
                                  QPointF(7.5, 11.8), QPointF(5.5, 7.8), QPointF(8.5, 7.8)}));
         QFont font = p.font();
         font.setPixelSize(11);
         font.setBold(true);
         p.setFont(font);
         p.setPen(kBlue);
         p.drawText(QRectF(8, 3, 8, 13), Qt::AlignCenter, QStringLiteral("?"));
       }},
      {32877, [](QPainter& p) {  // acquire: a scanner
         p.setPen(Pen(kInk));
         p.setBrush(kGrey);
         p.drawRect(QRectF(1.5, 7.5, 13, 5));
         p.setBrush(kLightBlue);
         p.drawPolygon(QPolygonF({QPointF(1.5, 7.5), QPointF(4, 3), QPointF(14.5, 3), QPointF(14.5, 7.5)}));
         p.setPen(Pen(kGreen, 1.2));
         p.drawLine(QPointF(3, 10), QPointF(13, 10));
       }},
      {57664, [](QPainter& p) {  // about: an i in a circle
         p.setPen(Pen(kBlue));
         p.setBrush(kLightBlue);
         p.drawEllipse(QPointF(8, 8), 6.5, 6.5);
         p.setPen(Pen(kBlue, 2));
         p.drawPoint(QPointF(8, 4.5));
         p.drawLine(QPointF(8, 7.5), QPointF(8, 12));
       }},
      {32839, [](QPainter& p) {  // brightness and contrast: a half-dark sun
         p.setPen(Pen(kInk));
         p.setBrush(kYellow);
         p.drawEllipse(QPointF(8, 8), 4, 4);
         p.setBrush(kInk);
         // Qt counts these angles in sixteenths of a degree, anticlockwise from three o'clock.
         // Starting at 90 degrees and spanning 180 darkens the left half of the same circle of
         // radius 4.
         p.drawChord(QRectF(4, 4, 8, 8), 90 * 16, 180 * 16);
         for (int i = 0; i < 8; ++i) {
           // Each ray is drawn along the x axis from 5.5 to 7.5 and turned about the centre.
           // Without save and restore the shifts and turns would add up, and the second ray would
           // already miss the centre.
           p.save();
           p.translate(8, 8);
           p.rotate(45 * i);
           p.drawLine(QPointF(5.5, 0), QPointF(7.5, 0));
           p.restore();
         }
       }},
      {32843, [](QPainter& p) {  // RGB: three circles
         p.setPen(Pen(kInk));
         // The circles are opaque, so where they overlap the later one wins: blue lies over green,
         // and green over red.
         p.setBrush(kRed);
         p.drawEllipse(QPointF(5.5, 5.5), 4, 4);
         p.setBrush(kGreen);
         p.drawEllipse(QPointF(10.5, 5.5), 4, 4);
         p.setBrush(kBlue);
         p.drawEllipse(QPointF(8, 10.5), 4, 4);
       }},
      {32844, [](QPainter& p) {  // gamma: a curve in a frame
         p.setPen(Pen(kInk));
         p.setBrush(kPaper);
         p.drawRect(QRectF(1.5, 1.5, 13, 13));
         QPainterPath curve;
         curve.moveTo(2, 14);
         curve.cubicTo(3, 5, 8, 2.5, 14, 2);
         p.setPen(Pen(kRed, 1.4));
         p.setBrush(Qt::NoBrush);
         p.drawPath(curve);
       }},
      {32808, [](QPainter& p) {  // browse: a grid of thumbnails
         p.setPen(Pen(kInk));
         for (int i = 0; i < 4; ++i) {
           // i % 3 is 0 for 0 and 3, so the two yellow thumbnails lie on the diagonal from upper
           // left to lower right.
           p.setBrush(i % 3 ? kLightBlue : kYellow);
           p.drawRect(QRectF(1.5 + 7 * (i % 2), 1.5 + 7 * (i / 2), 6, 6));
         }
       }},
      {32810, [](QPainter& p) {  // batch conversion: pages and an arrow
         Page(p, 0.5, 0.5);
         Page(p, 3.5, 2.5);
         // The arrow comes after the pages because it starts on top of the front one; its three
         // strokes meet at 15, 12.
         p.setPen(Pen(kGreen, 1.8));
         p.drawLine(QPointF(8, 12), QPointF(15, 12));
         p.drawLine(QPointF(12.5, 9.5), QPointF(15, 12));
         p.drawLine(QPointF(12.5, 14.5), QPointF(15, 12));
       }},
      {33242, [](QPainter& p) {  // image information: a picture and an i
         p.setPen(Pen(kInk));
         p.setBrush(kLightBlue);
         p.drawRect(QRectF(1.5, 2.5, 13, 11));
         p.setPen(Pen(kBlue, 2));
         p.drawPoint(QPointF(8, 5));
         p.drawLine(QPointF(8, 7.5), QPointF(8, 11.5));
       }},
      {33204, [](QPainter& p) {  // clear the selection
         DashedRect(p, QRectF(1.5, 2.5, 11, 9));
         // The cross is centred on 11.75, 11.75, close to the lower right corner of the dashed box
         // at 12.5, 11.5.
         p.setPen(Pen(kRed, 1.6));
         p.drawLine(QPointF(9, 9), QPointF(14.5, 14.5));
         p.drawLine(QPointF(14.5, 9), QPointF(9, 14.5));
       }},
      {33203, [](QPainter& p) {  // capture: a camera
         p.setPen(Pen(kInk));
         p.setBrush(kGrey);
         p.drawRoundedRect(QRectF(1.5, 4.5, 13, 9), 1.5, 1.5);
         p.drawRect(QRectF(5.5, 2.5, 5, 2));
         p.setBrush(kLightBlue);
         p.drawEllipse(QPointF(8, 9), 3, 3);
       }},
  };
  return drawings;
}

}  // namespace

// An unknown id returns a null icon before anything is painted. The picture is drawn again at each
// call, as nothing is cached here. Both calls to Drawings() give the same map, which is what makes
// comparing the iterators valid.
QIcon ButtonPicture(int id, int size) {
  const auto found = Drawings().find(id);
  if (found == Drawings().end()) return {};
  QPixmap picture(size, size);
  // A new pixmap's contents are undefined, so it is cleared before the drawing, which leaves most
  // of the background untouched.
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  // Dividing by 16.0 keeps the fraction: size 24 gives 1.5, where whole numbers would give 1. Pen
  // widths grow with the rest.
  painter.scale(size / 16.0, size / 16.0);
  found->second(painter);
  // The painter has to let go of the pixmap before the icon takes its copy.
  painter.end();
  return QIcon(picture);
}

}  // namespace imageeditor
