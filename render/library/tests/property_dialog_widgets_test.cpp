// The light and material property dialogs offscreen: the icon lists show
// the tables, a drag from one item onto another moves or copies the record,
// and the previews and swatches follow the pages.
#include "render/library/qt/property_dialog_widgets.h"

#include <gtest/gtest.h>

#include <QtCore/QMimeData>
#include <QtGui/QDropEvent>
#include <QtWidgets/QApplication>

#include "render/library/qt/record_drag_data.h"
#include "render/library/qt/record_list_views.h"
#include "render/lights/light_property.h"
#include "render/lights/qt/light_editor_widgets.h"
#include "render/materials/material_property.h"
#include "render/preview/qt/image_preview_widget.h"
#include "render/preview/tests/editor_test_support.h"
#include "ui/qt/dialog_widget.h"
#include "ui/qt/small_controls.h"

namespace render::library {
namespace {

using PropertyWindows = render::testing::EditorTest;

// A drag of `data` over item `target` of the view and the drop there, as
// the window system delivers them; the effect the view answered.
DropEffect DragAndDrop(RecordIconView& view, const QMimeData& data, int target, bool ctrl) {
  // The list tall and at its top: the targets lie away from the edges where
  // a drag scrolls.
  view.setMinimumHeight(300);
  view.window()->resize(view.window()->width(), view.window()->height() + 400);
  // The new height has to be laid out before the target's rectangle is read, or the drop point
  // would come from the old geometry.
  QApplication::processEvents();
  view.scrollToTop();
  // The target is a zero-based row: row 6 is light 7 in the light list but material 6 in the
  // material list.
  const QPoint at = view.visualRect(view.model()->index(target, 0)).center();
  const Qt::KeyboardModifiers keys = ctrl ? Qt::ControlModifier : Qt::NoModifier;
  // Both actions are on offer, so the choice between them is left to the view, which has the Ctrl
  // state to go by.
  const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
  QDragEnterEvent enter(at, actions, &data, Qt::LeftButton, keys);
  // Item views take drag events on their viewport. sendEvent returns after the event is handled,
  // so the answer is ready once the drop has been sent.
  QApplication::sendEvent(view.viewport(), &enter);
  QDragMoveEvent move(at, actions, &data, Qt::LeftButton, keys);
  QApplication::sendEvent(view.viewport(), &move);
  QDropEvent drop(QPointF(at), actions, &data, Qt::LeftButton, keys);
  QApplication::sendEvent(view.viewport(), &drop);
  return view.last_drop_effect();
}

// Both halves of a drag are played here: the events drive the target side, and DragEnded, called
// by hand because no real drag runs, finishes the source side.
TEST_F(PropertyWindows, TheLightDialogAndADragBetweenTwoLights) {
  InstallPropertyDialogWidgets();
  lights::CLightPropertyDlg dialog;
  for (int n = 1; n <= 200; ++n) InitLight(&dialog.lights[n]);
  SetFieldText(dialog.lights[3].Name, "desk");
  dialog.lights[3].Kind = 4;
  dialog.lights[3].Intensity = 2;
  // This is a record number, while the view counts from 0, hence selected item 2 further down.
  dialog.currentLight = 3;
  dialog.Open();
  ui::DialogWidget window(dialog);
  window.resize(640, 520);
  window.show();
  QApplication::processEvents();

  auto* view = window.findChild<RecordIconView*>();
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(view->model()->rowCount(), 200);
  EXPECT_EQ(view->model()->data(view->model()->index(2, 0)).toString().toStdString(), "3 : desk");
  EXPECT_FALSE(view->model()->data(view->model()->index(2, 0), Qt::DecorationRole).value<QIcon>().isNull());
  EXPECT_TRUE(view->model()->data(view->model()->index(0, 0), Qt::DecorationRole).value<QIcon>().isNull())
      << "kind 0 has no icon";
  EXPECT_EQ(view->SelectedItem(), 2);
  EXPECT_NE(window.findChild<lights::LightPreviewWidget*>(), nullptr);
  auto* swatch = window.findChild<ui::ColorSwatch*>();
  ASSERT_NE(swatch, nullptr);
  // Typing on the page has to reach the swatch by itself; nothing here asks for a refresh.
  dialog.page1().UserSetText(lights::kLightGreen, "40");
  EXPECT_EQ(ui::GreenOf(swatch->color_a), 40);

  // Light 3 onto light 7 without Ctrl: moved.
  std::unique_ptr<QMimeData> data(MakeRecordTextData(dialog.list().BuildText(2)));
  const DropEffect effect = DragAndDrop(*view, *data, 6, false);
  ASSERT_EQ(effect, DropEffect::kMove);
  EXPECT_EQ(view->SelectedItem(), 6);
  // With kMove the source goes back to its defaults: light 3 ends as kind 0 and its label loses
  // the name. The third argument is the item dropped on, which lets the list tell a real move from
  // one that ended on its own item.
  dialog.list().DragEnded(2, effect, view->SelectedItem());
  EXPECT_EQ(FieldText(dialog.lights[7].Name), "desk");
  EXPECT_EQ(dialog.lights[7].Kind, 4);
  EXPECT_EQ(dialog.lights[3].Kind, 0);
  EXPECT_EQ(view->model()->data(view->model()->index(2, 0)).toString().toStdString(), "3 :");
  EXPECT_EQ(dialog.currentLight, 7) << "the dropped-on light is current";

  // With Ctrl: copied.
  data.reset(MakeRecordTextData(dialog.list().BuildText(6)));
  // Item 6 is light 7 and item 9 is light 10. After a copy both must have kind 4.
  EXPECT_EQ(DragAndDrop(*view, *data, 9, true), DropEffect::kCopy);
  dialog.list().DragEnded(6, DropEffect::kCopy, view->SelectedItem());
  EXPECT_EQ(dialog.lights[10].Kind, 4);
  EXPECT_EQ(dialog.lights[7].Kind, 4);
  // The window is detached while the dialog it was built on still exists.
  window.Detach();
}

// In this list the item number equals the material number, because slot 0, the base material, has
// an item of its own. Light items are one lower than their records.
TEST_F(PropertyWindows, TheMaterialDialogRefusesDropsOnTheBaseMaterial) {
  InstallPropertyDialogWidgets();
  materials::CMaterialPropertyDlg dialog;
  InitBaseMaterial(&dialog.materials[0]);
  for (int n = 1; n < kMaterialTableSlots; ++n) InitMaterial(&dialog.materials[n]);
  // The first number is the colour's kind, followed by red, green and blue, so the icon below is
  // expected in 200, 10, 10.
  dialog.materials[5].Diffuse = {2, 200, 10, 10};
  SetFieldText(dialog.materials[5].Name, "red");
  dialog.currentMaterial = 5;
  dialog.Open();
  ui::DialogWidget window(dialog);
  window.resize(700, 600);
  window.show();
  QApplication::processEvents();

  auto* view = window.findChild<RecordIconView*>();
  ASSERT_NE(view, nullptr);
  // The base material and materials 1 to 200.
  ASSERT_EQ(view->model()->rowCount(), 201);
  EXPECT_EQ(view->model()->data(view->model()->index(0, 0)).toString().toStdString(), "0");
  EXPECT_EQ(view->model()->data(view->model()->index(5, 0)).toString().toStdString(), "5 : red");
  // Asking for the decoration is what gets the icon made, so the value itself is dropped and
  // IconMade is checked afterwards.
  view->model()->data(view->model()->index(5, 0), Qt::DecorationRole);
  EXPECT_TRUE(dialog.list().IconMade(5));
  EXPECT_EQ(dialog.list().Icon(5).At(10, 10), ui::MakeRgb(200, 10, 10));
  EXPECT_GE(window.findChildren<preview::ImagePreviewWidget*>().size(), 5);
  const auto swatches = window.findChildren<ui::ColorSwatch*>();
  EXPECT_GE(swatches.size(), 3);

  std::unique_ptr<QMimeData> data(MakeRecordTextData(dialog.list().BuildText(5)));
  EXPECT_EQ(DragAndDrop(*view, *data, 0, false), DropEffect::kNone) << "the base material takes no drop";
  // The dragged text carries red 200, so a 0 here shows that the refused drop wrote nothing.
  EXPECT_EQ(dialog.materials[0].Diffuse.R, 0);
  const DropEffect effect = DragAndDrop(*view, *data, 8, false);
  ASSERT_EQ(effect, DropEffect::kMove);
  // The same text dropped on item 8 is accepted, and the move then empties material 5 and makes
  // material 8 current.
  dialog.list().DragEnded(5, effect, view->SelectedItem());
  EXPECT_EQ(dialog.materials[8].Diffuse.R, 200);
  EXPECT_EQ(FieldText(dialog.materials[5].Name), "");
  EXPECT_EQ(view->model()->data(view->model()->index(5, 0)).toString().toStdString(), "5 :");
  EXPECT_EQ(dialog.currentMaterial, 8);
  window.Detach();
}

// The windows open with the saved size at the cursor, and a move or resize
// is what the dialog writes when it goes.
TEST_F(PropertyWindows, TheDialogsOpenWithTheirSavedSize) {
  InstallPropertyDialogWidgets();
  // Larger than the laid-out window, which cannot shrink below it.
  profile.WriteInt("MaterialProperty", "cx", 1000);
  profile.WriteInt("MaterialProperty", "cy", 950);
  // The saved size must be in the profile before the dialog opens, since the window is placed from
  // it.
  materials::CMaterialPropertyDlg dialog;
  InitBaseMaterial(&dialog.materials[0]);
  dialog.Open();
  ui::DialogWidget window(dialog);
  // Placing comes before show, so that the window appears at its saved size at once.
  ui::PlaceDialogWindow(&window);
  window.show();
  QApplication::processEvents();
  EXPECT_EQ(window.size(), QSize(1000, 950));
  window.setGeometry(50, 60, 1020, 960);
  QApplication::processEvents();
  // The rectangle holds edges, not a size: left 50 and width 1020 give right 1070, top 60 and
  // height 960 give bottom 1020.
  EXPECT_EQ(dialog.window_place.rect, (ui::Rect{50, 60, 1070, 1020}));
  dialog.window_place.Write("MaterialProperty");
  // The profile gets the width, not the right edge: 1070 - 50 = 1020.
  EXPECT_EQ(profile.GetInt("MaterialProperty", "cx", 0), 1020);
  EXPECT_EQ(profile.GetInt("MaterialProperty", "y", 0), 60);
  window.Detach();

  lights::CLightPropertyDlg light_dialog;
  light_dialog.Open();
  EXPECT_EQ(light_dialog.window_place.width, 0) << "nothing saved: the laid-out size";
  ui::DialogWidget light_window(light_dialog);
  ui::PlaceDialogWindow(&light_window);
  // Taken before the window is shown, to prove that showing it does not change the size the layout
  // chose.
  const QSize laid_out = light_window.size();
  light_window.show();
  QApplication::processEvents();
  EXPECT_EQ(light_window.size(), laid_out);
  // Even without a saved place the dialog learns the window's real size, so there is something to
  // write when it goes.
  EXPECT_EQ(light_dialog.window_place.rect.width(), laid_out.width());
  light_window.Detach();
}

}  // namespace
}  // namespace render::library
