// 寸法属性変更 beyond the link by hand, in one program start on three lines
// and two texts, read back independently after each stage:
// - 自動設定: a pick of a line finds the nearest text, a pick of a text the
//   line under the pick; one confirming click links them, the text showing
//   the line's length in the dialog's format; a line with no text near
//   enough beeps and links nothing.
// - 個別表示: a line with no link is refused with its message; a linked
//   line or text shows its partner highlighted until the confirming click
//   (the right button steps back); nothing in the drawing changes.
// - 全体表示: every linked figure shows highlighted, the unlinked one not.
// - 図面から: a picked value text gives the dialog its number format, which
//   変更 then writes into the other linked text.
#include <gtest/gtest.h>

#include <QtCore/QString>
#include <QtGui/QImage>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMessageBox>

#include <algorithm>
#include <functional>
#include <string>

#include "journeys/independent_drawing.h"
#include "journeys/journey_harness.h"
#include "journeys/journey_steps.h"

namespace {

using journeys::Answer;
using journeys::At;
using journeys::IndependentDrawing;
using journeys::Journey;
using journeys::MenuItem;
using journeys::Nowhere;
using journeys::Prompt;
using journeys::Right;
using journeys::Running;

constexpr const char* kFirstPick = "寸法属性を設定する線または文字を指示";
constexpr const char* kLinkConfirm = "寸法属性を設定してよろしいですか？";
constexpr const char* kShowOnePick = "寸法属性を持つプリミティブを指示";
constexpr const char* kConfirm = "よろしいですか？";

// Line A of 10000 with text A above its middle, line B of 5000 with text
// B above its start, line C of 10000 with no text within its length.
struct Figure {
  double x1, y1, x2, y2;
};
constexpr Figure kLineA{10000, 10000, 20000, 10000}, kLineB{10000, 30000, 15000, 30000},
    kLineC{30000, 20000, 40000, 20000};
constexpr double kTextAX = 14000, kTextAY = 11000, kTextBX = 11500, kTextBY = 30600;

const journeys::SavedLine* LineOf(const IndependentDrawing& saved, const Figure& f) {
  for (const journeys::SavedLine& l : saved.lines)
    if ((l.x1 == f.x1 && l.y1 == f.y1 && l.x2 == f.x2 && l.y2 == f.y2) ||
        (l.x1 == f.x2 && l.y1 == f.y2 && l.x2 == f.x1 && l.y2 == f.y1))
      return &l;
  ADD_FAILURE() << "the line from (" << f.x1 << ", " << f.y1 << ") is gone:\n" << saved.Describe();
  return nullptr;
}

const journeys::SavedText* TextAt(const IndependentDrawing& saved, double x, double y) {
  for (const journeys::SavedText& t : saved.texts)
    if (t.x == x && t.y == y) return &t;
  ADD_FAILURE() << "no text at (" << x << ", " << y << "):\n" << saved.Describe();
  return nullptr;
}

IndependentDrawing SavedNow(Journey& journey) {
  EXPECT_TRUE(journeys::CommandEnds(journey, 5000))
      << journey.running_command().toStdString() << " still runs; prompt \"" << journey.prompt().toStdString() << "\"";
  EXPECT_TRUE(journey.answers_used()) << "a dialog to answer did not come up";
  EXPECT_TRUE(journeys::DialogsClosed(journey, 5000)) << journey.ActiveDialogTitle().toStdString();
  journey.Save();
  IndependentDrawing saved = journeys::ReadIndependently(journey.DrawingPath());
  EXPECT_TRUE(saved.read) << saved.error;
  return saved;
}

// The picture of the view about a figure: the pixels of the drawing
// rectangle, a little enlarged.
QImage Around(Journey& journey, double x1, double y1, double x2, double y2) {
  journey.Settle();
  int ax, ay, bx, by;
  journey.ViewPixel({std::min(x1, x2), std::max(y1, y2)}, &ax, &ay);
  journey.ViewPixel({std::max(x1, x2), std::min(y1, y2)}, &bx, &by);
  return journey.ViewPicture().copy(QRect(QPoint(ax - 4, ay - 4), QPoint(bx + 4, by + 4)));
}
QImage AroundLine(Journey& journey, const Figure& f) { return Around(journey, f.x1, f.y1, f.x2, f.y2); }
// A value text's box: it runs to the right of and above its insertion point.
QImage AroundText(Journey& journey, double x, double y) { return Around(journey, x, y, x + 2500, y + 600); }

// The four pictures a highlight may change.
struct Pictures {
  QImage line_a, text_a, line_b, line_c;
  static Pictures Of(Journey& journey) {
    return {AroundLine(journey, kLineA), AroundText(journey, kTextAX, kTextAY), AroundLine(journey, kLineB),
            AroundLine(journey, kLineC)};
  }
};

// The option dialog the next step opens answered: the type's radio
// button, then `then`.
journeys::Step AnswerDialog(int type_button, const std::function<void()>& then) {
  return journeys::AnswerBy([type_button, then](Journey& journey, QWidget*) {
    if (type_button) journeys::ClickControl(journey, type_button);
    then();
  });
}

QString EditText(Journey& journey, int id) {
  QWidget* control = journeys::DialogControl(journey, id);
  auto* edit = qobject_cast<QLineEdit*>(control);
  if (!edit && control) edit = control->findChild<QLineEdit*>();
  return edit ? edit->text() : QStringLiteral("(no edit %1)").arg(id);
}

bool BoxChecked(Journey& journey, int id) {
  QWidget* box = journeys::DialogControl(journey, id);
  EXPECT_NE(box, nullptr) << "no box " << id;
  return box && box->property("checked").toBool();
}

constexpr int kAutomatic = 1038, kChange = 1043, kDecimals = 1000, kComma = 1030, kZero = 1540, kMarume = 1024;

}  // namespace

TEST(DimensionLinkModesJourney, AutomaticLinkShowingAndTheFormatFromTheDrawing) {
  Journey journey(std::chrono::seconds(180));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.SetSetting("AtrDim", "Type", 0u);
  journey.Start(journey.WriteDrawing("DIMMODES.MPX", [](document::COrvaneDoc& doc) {
    for (const Figure& f : {kLineA, kLineB, kLineC}) {
      geometry::PrimitiveRecord r = journeys::LineRecord(doc, f.x1, f.y1, f.x2, f.y2);
      doc.AddPrimitive(1, &r);
    }
    doc.AddText("abc", kTextAX, kTextAY, 0);
    doc.AddText("xyz", kTextBX, kTextBY, 0);
  }));
  const double on_a = (kLineA.x1 + kLineA.x2) / 2, on_c = (kLineC.x1 + kLineC.x2) / 2;
  const double on_text_b_x = kTextBX + 100, on_text_b_y = kTextBY + 100;
  const double on_text_a_x = kTextAX + 100, on_text_a_y = kTextAY + 100;

  {
    SCOPED_TRACE("全体表示 with nothing linked");
    // Its message, then the dialog again.
    QString told;
    const auto whole_view = AnswerDialog(0, [&] {
      journeys::AnswerMessageBoxWithin(&told);
      journey.ClickDialogButton(QStringLiteral("全体表示"));
    });
    const auto automatic = AnswerDialog(kAutomatic, [&] { journey.ClickDialogButton(QStringLiteral("OK")); });
    journeys::RunSteps(journey, {whole_view, automatic, MenuItem("属性/寸法属性変更")});
    ASSERT_TRUE(journey.answers_used()) << "the dialog did not come back after 全体表示";
    EXPECT_EQ(told, QStringLiteral("寸法属性の設定されたデータがみつかりません。"));
  }
  {
    SCOPED_TRACE("自動設定");
    journeys::RunSteps(journey, {Prompt(kFirstPick),
                                 // The line: its nearest text.
                                 At(on_a, kLineA.y1), Prompt(kLinkConfirm), Nowhere(), Prompt(kFirstPick)});
    // Back to the dialog for two decimals without grouping, then the text
    // of line B: the line under the pick.
    const auto two_decimals = AnswerDialog(0, [&] {
      journeys::TypeOverControl(journey, kDecimals, "2");
      for (int box : {kComma, kZero, kMarume})
        if (BoxChecked(journey, box)) journeys::ClickControl(journey, box);
      journey.ClickDialogButton(QStringLiteral("OK"));
    });
    journeys::RunSteps(journey, {two_decimals, Right(), Prompt(kFirstPick), At(on_text_b_x, on_text_b_y),
                                 Prompt(kLinkConfirm), Nowhere(), Prompt(kFirstPick)});
    // Line C has no text within its length: a beep, and the pick is asked
    // again.
    const int beeps = journey.beeps();
    journeys::RunSteps(journey, {At(on_c, kLineC.y1), Prompt(kFirstPick)});
    EXPECT_EQ(journey.beeps(), beeps + 1) << "line C without a text near does not beep";
    journeys::RunSteps(journey, {Running(), Answer("キャンセル"), Right()});

    const IndependentDrawing saved = SavedNow(journey);
    const journeys::SavedLine *a = LineOf(saved, kLineA), *b = LineOf(saved, kLineB), *c = LineOf(saved, kLineC);
    const journeys::SavedText *ta = TextAt(saved, kTextAX, kTextAY), *tb = TextAt(saved, kTextBX, kTextBY);
    ASSERT_TRUE(a && b && c && ta && tb);
    EXPECT_TRUE(ta->numeric && tb->numeric) << saved.Describe();
    EXPECT_NE(a->link, 0);
    EXPECT_EQ(ta->link, a->link) << "the line's text is not linked to it";
    EXPECT_NE(b->link, 0);
    EXPECT_EQ(tb->link, b->link) << "the picked text is not linked to the line under it";
    EXPECT_NE(a->link, b->link);
    EXPECT_EQ(c->link, 0) << "the line without a text got a link";
    EXPECT_EQ(tb->string, "5000.00") << "the text of line B does not show its length in the format chosen";
  }

  const Pictures plain = Pictures::Of(journey);
  {
    SCOPED_TRACE("個別表示");
    QString told;
    const auto one_view = AnswerDialog(0, [&] { journey.ClickDialogButton(QStringLiteral("個別表示")); });
    // Escape at the pick goes back to the dialog, which starts it again.
    journeys::RunSteps(journey, {one_view, MenuItem("属性/寸法属性変更"), Prompt(kShowOnePick), one_view,
                                 journeys::Esc(), Prompt(kShowOnePick)});
    ASSERT_TRUE(journey.answers_used()) << "Escape at the pick did not bring the dialog back";
    // The unlinked line: its message, and the pick again.
    journey.AnswerNextDialog([&](QWidget* box) {
      if (auto* message = qobject_cast<QMessageBox*>(box)) told = message->text();
      journey.ClickDialogButton(QStringLiteral("OK"));
    });
    journeys::RunSteps(journey, {At(on_c, kLineC.y1), Prompt(kShowOnePick)});
    EXPECT_TRUE(journey.answers_used()) << "the unlinked line gave no message";
    EXPECT_EQ(told, QStringLiteral("このデータに寸法属性は設定されていません。"));
    // Line A: its text shows highlighted, line B and C as they were.
    journeys::RunSteps(journey, {At(on_a, kLineA.y1), Prompt(kConfirm)});
    const Pictures shown = Pictures::Of(journey);
    EXPECT_NE(shown.text_a, plain.text_a) << "the partner text is not highlighted";
    EXPECT_EQ(shown.line_b, plain.line_b) << "line B changed";
    EXPECT_EQ(shown.line_c, plain.line_c) << "line C changed";
    // The right button steps back, the highlight gone; text A finds line A.
    journeys::RunSteps(journey, {Right(), Prompt(kShowOnePick)});
    EXPECT_EQ(Pictures::Of(journey).text_a, plain.text_a) << "the right button left the highlight";
    journeys::RunSteps(journey, {At(on_text_a_x, on_text_a_y), Prompt(kConfirm)});
    EXPECT_NE(Pictures::Of(journey).line_a, plain.line_a) << "the partner line is not highlighted";
    // The confirming click: back to the dialog, whose 全体表示 comes next.
    journeys::RunSteps(journey, {AnswerDialog(0, [&] { journey.ClickDialogButton(QStringLiteral("全体表示")); }),
                                 Nowhere(), Prompt(kConfirm)});
  }
  {
    SCOPED_TRACE("全体表示");
    const Pictures shown = Pictures::Of(journey);
    EXPECT_NE(shown.line_a, plain.line_a) << "linked line A is not highlighted";
    EXPECT_NE(shown.text_a, plain.text_a) << "linked text A is not highlighted";
    EXPECT_NE(shown.line_b, plain.line_b) << "linked line B is not highlighted";
    EXPECT_EQ(shown.line_c, plain.line_c) << "the unlinked line is highlighted";
    // The right button keeps the question; the left click goes back to
    // the dialog, the highlight gone.
    journeys::RunSteps(journey, {Right(), Prompt(kConfirm)});
    // The dialog set to another format first, which the text picked then
    // replaces.
    const auto from_the_drawing = AnswerDialog(0, [&] {
      journeys::TypeOverControl(journey, kDecimals, "0");
      if (!BoxChecked(journey, kComma)) journeys::ClickControl(journey, kComma);
      journey.ClickDialogButton(QStringLiteral("図面から"));
    });
    journeys::RunSteps(journey, {from_the_drawing, Nowhere(), Prompt("寸法属性を参照する文字を指示")});
    const Pictures after = Pictures::Of(journey);
    EXPECT_EQ(after.line_a, plain.line_a) << "the highlight stays";
    EXPECT_EQ(after.line_b, plain.line_b) << "the highlight stays";
  }
  {
    SCOPED_TRACE("図面から");
    bool format_shown = false;
    const auto change_with_its_format = AnswerDialog(0, [&] {
      EXPECT_EQ(EditText(journey, kDecimals), QStringLiteral("2")) << "the text's decimals are not taken";
      EXPECT_FALSE(BoxChecked(journey, kComma)) << "the text's grouping is not taken";
      format_shown = true;
      // The format shown is the one 変更 writes.
      journeys::ClickControl(journey, kChange);
      journey.ClickDialogButton(QStringLiteral("OK"));
    });
    journeys::RunSteps(journey, {At(on_text_b_x, on_text_b_y), Prompt("この文字でよろしいですか？"),
                                 change_with_its_format, Nowhere()});
    ASSERT_TRUE(journey.answers_used()) << "図面から did not go back to the dialog";
    EXPECT_TRUE(format_shown);
    journeys::RunSteps(journey, {At(on_text_a_x, on_text_a_y), Prompt("寸法属性を変更してよろしいですか？"), Nowhere(),
                                 Running(), Answer("キャンセル"), Right()});
    const IndependentDrawing saved = SavedNow(journey);
    const journeys::SavedText* ta = TextAt(saved, kTextAX, kTextAY);
    ASSERT_NE(ta, nullptr);
    EXPECT_EQ(ta->string, "10000.00") << "変更 did not write the format taken from the drawing";
  }
}
