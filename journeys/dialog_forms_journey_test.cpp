// What dialogs show as a user works them, through the real window: the
// symbol dialog's simple form, the dimension dialog's kind picture after a
// pick in its picker, the material dialog's preview after switching
// materials, where typing lands as the layer dialog opens, the scale and
// paper dialog's layout group, the leader text page's colour box, and the
// file dialogs' dates.
#include <gtest/gtest.h>

#include <QtGui/QImage>
#include <QtGui/QPixmap>
#include <QtGui/QScreen>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTabWidget>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>

#include "journeys/independent_drawing.h"
#include "journeys/journey_harness.h"
#include "journeys/journey_steps.h"
#include "render/files/render_file.h"
#include "render/preview/qt/image_preview_widget.h"
#include "ui/qt/dialog_widget.h"
#include "ui/qt/picture_button_widget.h"
#include "ui/qt/small_controls.h"

namespace {

// The texts of the labels, check boxes and group titles a user sees in the
// dialog, as PlainText gives them.
QStringList VisibleTexts(QWidget* dialog) {
  QStringList texts;
  for (QWidget* widget : dialog->findChildren<QWidget*>()) {
    if (!widget->isVisibleTo(dialog)) continue;
    QString text;
    if (auto* label = qobject_cast<QLabel*>(widget)) text = label->text();
    else if (auto* box = qobject_cast<QCheckBox*>(widget)) text = box->text();
    else if (auto* group = qobject_cast<QGroupBox*>(widget)) text = group->title();
    if (!text.isEmpty()) texts << journeys::PlainText(text);
  }
  return texts;
}

// --- SINSERT's simple form.

constexpr int kSymbolDetailButton = 1026, kSymbolRotate = 109, kSymbolScale = 157;

// The simple form shows one rotation and one factor with their boxes and
// none of the detailed part's per-axis lines; the detailed form shows them;
// back in the simple form the window is as short as it opened, its buttons
// right below the factor's row.
TEST(DialogFormsJourney, SymbolDialogSimpleFormShowsOneRotationAndOneFactor) {
  journeys::Journey journey;
  journey.Start(journey.WriteDrawing("PLAN.MPX"));
  QStringList simple, detailed, simple_again;
  int simple_height = 0, detailed_height = 0, simple_again_height = 0, gap_below_scale = -1;
  bool rotate_field_shown = false, scale_field_shown = false;
  journey.AnswerNextDialog([&](QWidget* dialog) {
    journey.Settle();
    simple = VisibleTexts(dialog);
    simple_height = dialog->height();
    QWidget* rotate = journeys::DialogControl(journey, kSymbolRotate);
    QWidget* scale = journeys::DialogControl(journey, kSymbolScale);
    rotate_field_shown = rotate && rotate->isEnabled();
    scale_field_shown = scale && scale->isEnabled();
    journeys::ClickControl(journey, kSymbolDetailButton);
    journey.WaitUntil([&] { return dialog->height() > simple_height; }, 3000);
    detailed = VisibleTexts(dialog);
    detailed_height = dialog->height();
    journeys::ClickControl(journey, kSymbolDetailButton);
    journey.WaitUntil([&] { return dialog->height() < detailed_height; }, 3000);
    journey.Settle();
    simple_again = VisibleTexts(dialog);
    simple_again_height = dialog->height();
    QWidget* ok = nullptr;
    for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
      if (journeys::PlainText(button->text()) == QStringLiteral("OK")) ok = button;
    if (ok && scale)
      gap_below_scale = ok->mapTo(dialog, QPoint(0, 0)).y() - scale->mapTo(dialog, QPoint(0, scale->height())).y();
    journey.ClickDialogButton(QStringLiteral("キャンセル"));
  });
  journey.TypeLine(QStringLiteral("SINSERT"));
  ASSERT_TRUE(journey.answers_used()) << "SINSERT showed no dialog";
  EXPECT_TRUE(journeys::CommandEnds(journey));

  EXPECT_TRUE(rotate_field_shown && scale_field_shown) << "the simple form's rotation or factor box is not there";
  const QString rotation = journeys::PlainText(QStringLiteral("回転(&R)："));
  const QString factor = journeys::PlainText(QStringLiteral("拡大(&S)："));
  EXPECT_EQ(simple.count(rotation), 1) << simple.join(" | ").toStdString();
  EXPECT_EQ(simple.count(factor), 1) << simple.join(" | ").toStdString();
  for (const char* axis : {"X:", "Y:", "Z:"})
    EXPECT_FALSE(simple.contains(QString::fromLatin1(axis))) << "the simple form shows the detailed line " << axis;
  for (const char* axis : {"X:", "Y:", "Z:"})
    EXPECT_EQ(detailed.count(QString::fromLatin1(axis)), 2) << "the detailed form lacks its lines "
                                                           << detailed.join(" | ").toStdString();
  EXPECT_GT(detailed_height, simple_height) << "the detailed form is no taller";
  EXPECT_EQ(simple_again, simple);
  EXPECT_EQ(simple_again_height, simple_height) << "the window is not shortened back to the simple form";
  EXPECT_GE(gap_below_scale, 0);
  EXPECT_LT(gap_below_scale, 60) << "the buttons sit " << gap_below_scale << " pixels below the factor's row";
}

// --- DIM's kind picture.

constexpr int kDimKindButton = 1039, kDimChooseKind = 1072;

QImage Picture(QWidget* widget) { return widget->grab().toImage().convertToFormat(QImage::Format_RGB32); }

// What the window shows of the widget now, as its screen holds it: a
// widget whose change was never painted shows its old face here.
QImage Shown(QWidget* widget) {
  QWidget* window = widget->window();
  const QPoint at = widget->mapTo(window, QPoint(0, 0));
  return window->screen()
      ->grabWindow(window->winId(), at.x(), at.y(), widget->width(), widget->height())
      .toImage()
      .convertToFormat(QImage::Format_RGB32);
}

// Picks the kind `index` in the picker that the click on 選択 opens; gives
// the face the picker showed for it.
QImage PickKind(journeys::Journey& journey, int index) {
  QImage face;
  journeys::AnswerModalWithin([&face, index](QWidget* picker) {
    const QList<ui::CanvasButton*> buttons = picker->findChildren<ui::CanvasButton*>();
    ASSERT_GT(buttons.size(), index) << "the picker shows " << buttons.size() << " pictures";
    face = Picture(buttons[index]);
    QTest::mouseClick(buttons[index], Qt::LeftButton, Qt::NoModifier, buttons[index]->rect().center());
  });
  journeys::ClickControl(journey, kDimChooseKind);
  journey.WaitUntil([&] { return !face.isNull() && journey.ActiveDialogTitle() != QStringLiteral("形状の選択"); },
                    5000);
  return face;
}

// Each pick in 形状の選択 shows the picked kind's picture on the page's
// kind button at once, the second as the first.
TEST(DialogFormsJourney, DimensionKindPictureFollowsEveryPick) {
  journeys::Journey journey;
  journey.Start(journey.WriteDrawing("PLAN.MPX"));
  QImage first_face, first_drawn, first_shown, second_face, second_drawn, second_shown;
  journey.AnswerNextDialog([&](QWidget*) {
    journey.Settle();
    QWidget* kind = journeys::DialogControl(journey, kDimKindButton);
    ASSERT_NE(kind, nullptr) << "the dialog shows no kind picture";
    // What the button draws when asked, and what the window shows of it.
    const auto settled = [&](QImage* drawn, QImage* shown) {
      journey.WaitUntil([&] { return Shown(kind) == Picture(kind); }, 3000);
      *drawn = Picture(kind);
      *shown = Shown(kind);
    };
    first_face = PickKind(journey, 3);
    settled(&first_drawn, &first_shown);
    second_face = PickKind(journey, 1);
    settled(&second_drawn, &second_shown);
    journey.ClickDialogButton(QStringLiteral("キャンセル"));
  });
  journey.TypeLine(QStringLiteral("DIM"));
  ASSERT_TRUE(journey.answers_used()) << "DIM showed no dialog";
  EXPECT_TRUE(journeys::CommandEnds(journey));
  ASSERT_FALSE(first_face.isNull());
  ASSERT_FALSE(second_face.isNull());
  ASSERT_NE(first_face, second_face) << "the picker shows one picture for two kinds";
  EXPECT_EQ(first_drawn, first_face) << "the kind button does not take the first kind picked";
  EXPECT_EQ(second_drawn, second_face) << "the kind button does not take the second kind picked";
  EXPECT_TRUE(first_shown == first_drawn) << "the window still shows the kind before the first pick";
  EXPECT_TRUE(second_shown == second_drawn) << "the window still shows the kind before the second pick";
}

// --- The material dialog's preview.

constexpr int kMaterialNumber = 1709, kDiffuseRed = 1711, kDiffuseGreen = 1712, kDiffuseBlue = 1688;

// The colour in the middle of the preview, where the ball faces the eye.
QColor BallMiddle(QWidget* preview) {
  const QImage picture = Picture(preview);
  return picture.pixelColor(picture.width() / 2, picture.height() / 2);
}

// Two materials given a red and a blue; switching between them by typing
// their numbers shows each one's colour on the preview's ball at once.
TEST(DialogFormsJourney, MaterialPreviewFollowsTheMaterialSwitchedTo) {
  journeys::Journey journey(std::chrono::seconds(60));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.SetSetting("3D", "nUse3d", 2u);
  journey.Start(journey.WriteDrawing("PLAN.MPX", [](document::COrvaneDoc& doc) {
    geometry::PrimitiveRecord line = journeys::LineRecord(doc, 3000, 20000, 30000, 20000);
    doc.AddPrimitive(1, &line);
  }));
  journey.Menu({QStringLiteral("レンダリング"), QStringLiteral("材質"), QStringLiteral("プロパティ")});
  journey.Click({15000, 20000});
  ASSERT_TRUE(journey.WaitUntil([&] { return journey.ActiveDialogTitle() == QStringLiteral("材質のプロパティ"); }))
      << "no material dialog after the pick: " << journey.ActiveDialogTitle().toStdString();
  auto* preview = journey.ActiveDialog()->findChild<render::preview::ImagePreviewWidget*>();
  ASSERT_NE(preview, nullptr);
  const auto number = [&](const char* n) {
    journeys::TypeOver(journeys::DialogControl(journey, kMaterialNumber), QString::fromLatin1(n));
    journey.Settle();
  };
  const auto colour = [&](const char* r, const char* g, const char* b) {
    journeys::TypeOver(journeys::DialogControl(journey, kDiffuseRed), QString::fromLatin1(r));
    journeys::TypeOver(journeys::DialogControl(journey, kDiffuseGreen), QString::fromLatin1(g));
    journeys::TypeOver(journeys::DialogControl(journey, kDiffuseBlue), QString::fromLatin1(b));
    journey.Settle();
  };
  const auto reddish = [](QColor c) { return c.red() > 2 * c.blue() + 40 && c.red() > 2 * c.green() + 40; };
  const auto bluish = [](QColor c) { return c.blue() > 2 * c.red() + 40 && c.blue() > 2 * c.green() + 40; };
  number("2");
  colour("255", "0", "0");
  ASSERT_TRUE(journey.WaitUntil([&] { return reddish(BallMiddle(preview)); }, 3000))
      << "material 2 edited red shows " << BallMiddle(preview).name().toStdString();
  number("3");
  colour("0", "0", "255");
  ASSERT_TRUE(journey.WaitUntil([&] { return bluish(BallMiddle(preview)); }, 3000));

  number("2");
  EXPECT_TRUE(journey.WaitUntil([&] { return reddish(BallMiddle(preview)); }, 3000))
      << "back on material 2 the ball shows " << BallMiddle(preview).name().toStdString();
  number("3");
  EXPECT_TRUE(journey.WaitUntil([&] { return bluish(BallMiddle(preview)); }, 3000))
      << "back on material 3 the ball shows " << BallMiddle(preview).name().toStdString();

  journey.ClickDialogButton(QStringLiteral("OK"));
  EXPECT_TRUE(journey.WaitUntil([&] { return journey.ActiveDialog() == nullptr; }));
  journey.RightClick(journey.ViewPoint(0.9, 0.9));
  EXPECT_TRUE(journeys::CommandEnds(journey));
  journey.Save();
  auto lights = std::make_unique<render::LightRecord[]>(render::kLightTableSlots);
  auto materials = std::make_unique<render::MaterialRecord[]>(render::kMaterialTableSlots);
  const render::RenderFileReadResult read =
      render::ReadRenderFile({lights.get(), materials.get(), nullptr, nullptr}, journey.DrawingPath());
  ASSERT_TRUE(read.opened) << "no render file beside " << journey.DrawingPath();
  EXPECT_EQ(materials[2].Diffuse.R, 255);
  EXPECT_EQ(materials[2].Diffuse.B, 0);
  EXPECT_EQ(materials[3].Diffuse.R, 0);
  EXPECT_EQ(materials[3].Diffuse.B, 255);
}

// --- LAYER.

// A name typed right after the layer dialog opens goes into its name box,
// for the current layer; OK gives it to the drawing.
TEST(DialogFormsJourney, LayerDialogOpensWithTheFocusInItsNameBox) {
  journeys::Journey journey;
  journey.Start(journey.WriteDrawing("PLAN.MPX"));
  journey.TypeLine(QStringLiteral("LAYER"));
  ASSERT_TRUE(journeys::DialogShown(journey) != nullptr) << "LAYER shows no dialog";
  journey.Type(QStringLiteral("WALLS"));
  journey.ClickDialogButton(QStringLiteral("OK"));
  EXPECT_TRUE(journeys::DialogsClosed(journey));
  journey.Save();
  const journeys::IndependentDrawing saved = journeys::ReadIndependently(journey.DrawingPath());
  ASSERT_TRUE(saved.read) << saved.error;
  const auto name = saved.layer_names.find(1);
  ASSERT_NE(name, saved.layer_names.end()) << "the saved drawing names no layer 1";
  EXPECT_EQ(name->second, "WALLS") << "the name typed went elsewhere";
}

// --- DSCALE.

constexpr int kOrientationIcon = 165, kPortrait = 126, kLandscape = 125;

bool Plain(const QImage& picture) {
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      if (picture.pixel(x, y) != picture.pixel(0, 0)) return false;
  return true;
}

// The scale and paper dialog groups the paper under "レイアウトの設定" with
// its size and orientation labels, every text whole; the orientation
// picture changes with the orientation chosen.
TEST(DialogFormsJourney, ScaleDialogShowsTheLayoutGroupAndOrientationPicture) {
  journeys::Journey journey;
  journey.Start(journey.WriteDrawing("PLAN.MPX"));
  journey.TypeLine(QStringLiteral("DSCALE"));
  ASSERT_TRUE(journeys::DialogTitled(journey, QStringLiteral("縮尺・用紙の設定")))
      << "DSCALE shows \"" << journey.ActiveDialogTitle().toStdString() << "\"";
  QWidget* dialog = journey.ActiveDialog();
  journey.Settle();
  const QStringList texts = VisibleTexts(dialog);
  for (const char* text : {"レイアウトの設定", "用紙の大きさ：", "用紙の方向："})
    EXPECT_TRUE(texts.contains(journeys::PlainText(QString::fromUtf8(text)))) << "no \"" << text << "\" in " << texts.join(" | ").toStdString();
  if (auto* widget = qobject_cast<ui::DialogWidget*>(dialog))
    EXPECT_TRUE(widget->ClippedTexts().isEmpty()) << "cut texts: " << widget->ClippedTexts().join(" | ").toStdString();
  journeys::ExpectDialogOnTheScreen(dialog);

  QWidget* icon = journeys::DialogControl(journey, kOrientationIcon);
  ASSERT_NE(icon, nullptr) << "no orientation picture for the drawing's paper";
  journeys::ClickControl(journey, kLandscape);
  journey.Settle();
  const QImage landscape = Picture(icon);
  journeys::ClickControl(journey, kPortrait);
  journey.WaitUntil([&] { return Picture(icon) != landscape; }, 3000);
  const QImage portrait = Picture(icon);
  EXPECT_FALSE(Plain(landscape)) << "the landscape picture is blank";
  EXPECT_FALSE(Plain(portrait)) << "the portrait picture is blank";
  EXPECT_NE(landscape, portrait) << "the picture does not follow the orientation";
  journey.ClickDialogButton(QStringLiteral("キャンセル"));
  EXPECT_TRUE(journeys::CommandEnds(journey));
}

// --- LEADER's text page.

constexpr int kLeaderTextColour = 175;

// On the text page, opened by its tab after the dialog came up, the colour
// box draws the swatch of the colour it names, as the line page's does; the
// page shows no line-type label, a text having no line type.
TEST(DialogFormsJourney, LeaderTextPageColourBoxShowsItsSwatch) {
  journeys::Journey journey;
  journey.Start(journey.WriteDrawing("PLAN.MPX"));
  QStringList texts;
  QString shown_name;
  QColor swatch;
  bool drawn_box = false, swatch_painted = false;
  journey.AnswerNextDialog([&](QWidget* dialog) {
    auto* tabs = dialog->findChild<QTabWidget*>();
    ASSERT_NE(tabs, nullptr) << "the leader dialog has no pages";
    int text_tab = -1;
    for (int i = 0; i < tabs->count(); ++i)
      if (journeys::PlainText(tabs->tabText(i)) == QStringLiteral("文字")) text_tab = i;
    ASSERT_GE(text_tab, 0) << "no page 文字";
    QTabBar* bar = tabs->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(text_tab).center());
    journey.WaitUntil([&] { return tabs->currentIndex() == text_tab; }, 3000);
    journey.Settle();
    texts = VisibleTexts(tabs->currentWidget());
    auto* box = qobject_cast<ui::AttributeCombo*>(journeys::DialogControl(journey, kLeaderTextColour));
    drawn_box = box != nullptr;
    if (box) {
      const QImage picture = Picture(box);
      shown_name = box->currentText();
      const int index = box->currentIndex();
      if (index >= 0 && index < static_cast<int>(box->values.size())) {
        const unsigned value = box->values[static_cast<std::size_t>(index)];
        swatch = QColor(value & 0xff, (value >> 8) & 0xff, (value >> 16) & 0xff);
        for (int y = 0; y < picture.height() && !swatch_painted; ++y)
          for (int x = 0; x < picture.width() && !swatch_painted; ++x)
            swatch_painted = picture.pixelColor(x, y) == swatch;
      }
    }
    journey.ClickDialogButton(QStringLiteral("キャンセル"));
  });
  journey.TypeLine(QStringLiteral("LEADER"));
  ASSERT_TRUE(journey.answers_used()) << "LEADER showed no dialog";
  EXPECT_TRUE(journeys::CommandEnds(journey));
  EXPECT_TRUE(drawn_box) << "the text page's colour box is a plain list box";
  EXPECT_TRUE(swatch.isValid()) << "the colour box \"" << shown_name.toStdString() << "\" has no colours";
  EXPECT_TRUE(swatch_painted) << "the colour box \"" << shown_name.toStdString() << "\" draws no swatch of "
                              << swatch.name().toStdString();
  EXPECT_FALSE(texts.contains(journeys::PlainText(QStringLiteral("線種：")))) << texts.join(" | ").toStdString();
  EXPECT_TRUE(texts.contains(journeys::PlainText(QStringLiteral("ｶﾗｰ：")))) << texts.join(" | ").toStdString();
}

// --- The file dialogs' dates.

// The text a view's delegate draws in a cell.
struct DrawnText : QStyledItemDelegate {
  using QStyledItemDelegate::initStyleOption;
};
QString TextDrawnIn(QAbstractItemView* view, const QModelIndex& index) {
  auto* delegate = qobject_cast<QStyledItemDelegate*>(view->itemDelegateForIndex(index));
  if (!delegate) return index.data().toString();
  QStyleOptionViewItem option;
  option.initFrom(view->viewport());
  const auto init = &DrawnText::initStyleOption;
  (delegate->*init)(&option, index);
  return option.text;
}

// The open dialog's detail view writes a file's date as the rest of the
// dialog is written, in Japanese: the year, month and day with "/", then
// the hour and minute, whatever the system's locale.
TEST(DialogFormsJourney, OpenDialogWritesFileDatesInJapanese) {
  journeys::Journey journey;
  journey.SetSetting("General", "FilePath", journey.folder().string());
  const std::filesystem::path plan = journey.WriteDrawing("PLAN.MPX");
  // A date of its own, in the afternoon, that no format can take for today.
  std::tm stamp{};
  stamp.tm_year = 2021 - 1900;
  stamp.tm_mon = 2;
  stamp.tm_mday = 7;
  stamp.tm_hour = 15;
  stamp.tm_min = 4;
  stamp.tm_sec = 30;
  stamp.tm_isdst = -1;
  const std::time_t when = std::mktime(&stamp);
  const auto file_time =
      std::filesystem::file_time_type::clock::from_sys(std::chrono::system_clock::from_time_t(when));
  std::filesystem::last_write_time(journey.WriteDrawing("OLD.MPZ"), file_time);
  journey.Start(plan);

  QString date;
  journey.AnswerNextDialog([&](QWidget* widget) {
    auto* detail = widget->findChild<QAbstractButton*>(QStringLiteral("detailModeButton"));
    ASSERT_NE(detail, nullptr) << "the file dialog has no detail view button";
    QTest::mouseClick(detail, Qt::LeftButton, Qt::NoModifier, detail->rect().center());
    auto* tree = widget->findChild<QAbstractItemView*>(QStringLiteral("treeView"));
    ASSERT_NE(tree, nullptr);
    journey.WaitUntil(
        [&] {
          if (!tree->isVisible() || !tree->model()) return false;
          for (int row = 0; row < tree->model()->rowCount(tree->rootIndex()); ++row) {
            const QModelIndex name = tree->model()->index(row, 0, tree->rootIndex());
            if (name.data().toString() == QStringLiteral("OLD.MPZ")) date = TextDrawnIn(tree, name.siblingAtColumn(3));
          }
          return !date.isEmpty();
        },
        5000);
    QTest::keyClick(widget, Qt::Key_Escape);
  });
  journey.Menu({QStringLiteral("ファイル"), QStringLiteral("開く")});
  ASSERT_TRUE(journey.answers_used()) << "the open dialog did not show";
  EXPECT_EQ(date, QStringLiteral("2021/03/07 15:04")) << "the dialog writes the date " << date.toStdString();
}

}  // namespace
