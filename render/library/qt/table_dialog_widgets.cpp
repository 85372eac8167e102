/*
 * Builds the Qt widgets for the grid and preview controls of the two table dialogs.
 * InstallTableDialogWidgets registers one factory per dialog; a factory looks at the control's id
 * and returns the grid with its menu bar, a preview, or null for a control it does not serve. The
 * wiring goes both ways: the services and TableHost let the grid reach system dialogs and the
 * dialog's buttons, while menu commands go to the dialog and then bring the grid on screen up to
 * date. Qt parents own the widgets; dialog and grid window are borrowed.
 */
#include "render/library/qt/table_dialog_widgets.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QVBoxLayout>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "grid/qt/grid_window_widget.h"
#include "grid/window/paged_grid.h"
#include "render/library/qt/table_wizards.h"
#include "render/library/qt/window_place_keeper.h"
#include "render/lights/light_table.h"
#include "render/lights/qt/light_editor_widgets.h"
#include "render/materials/material_table.h"
#include "render/preview/qt/image_preview_widget.h"
#include "render/preview/qt/picture_file_dialog.h"
#include "ui/qt/color_dialogs.h"
#include "ui/qt/dialog_widget.h"

namespace render::library {
namespace {

// The grid's end commands press the dialog's OK or Cancel once the command
// that asked is over; the grid takes the focus of the dialog.
class TableHost : public QObject, public grid::GridHostDialog {
 public:
  TableHost(ui::DialogModel& dialog, grid::CPagedGridWnd& window, grid::GridWindowWidget* grid)
      : QObject(grid), dialog_(&dialog), window_(&window), grid_(grid) {
    window_->SetOwnerDialog(this);
    // The dialog and its grid may go before the window on screen does.
    connect(grid, &grid::GridWindowWidget::gridWindowGone, this, [this] {
      window_ = nullptr;
      dialog_ = nullptr;
    });
  }
  ~TableHost() override {
    // The grid window may outlive the host, so it must not keep a pointer to it. After
    // gridWindowGone window_ is null and is left alone.
    if (window_) window_->SetOwnerDialog(nullptr);
  }
  void PostEnd(int result) override {
    // The press waits for the event loop, since it may close the dialog while the grid is still
    // running its command. By then host or dialog may be gone, so both are checked. Result 1
    // presses button 1, any other value button 2.
    QPointer<TableHost> self(this);
    QTimer::singleShot(0, grid_, [self, result] {
      if (self && self->dialog_) self->dialog_->PressButton(result == 1 ? 1 : 2);
    });
  }
  void FocusGrid() override { grid_->setFocus(); }

 private:
  ui::DialogModel* dialog_;
  grid::CPagedGridWnd* window_;
  QWidget* grid_;
};

// Menu 473 over the grid: each menu is built afresh from the grid's state
// when it opens; a chosen command goes to the dialog, and the grid on screen
// then follows the page the command may have chosen (a page of its own
// layout, which the widget measures when it takes it up).
QMenuBar* MakeEditorMenuBar(CRecordGridWnd& grid, ui::DialogModel& dialog, grid::GridWindowWidget* widget,
                            QWidget* parent) {
  auto* bar = new QMenuBar(parent);
  QPointer<grid::GridWindowWidget> shown(widget);
  // The titles are read once, the items on each opening, and index ties the two: EditorMenus() has
  // to return the same menus in the same order every time.
  const std::vector<EditorMenu> menus = grid.EditorMenus();
  for (std::size_t index = 0; index < menus.size(); ++index) {
    QMenu* menu = bar->addMenu(QString::fromStdString(menus[index].title));
    QObject::connect(menu, &QMenu::aboutToShow, menu, [menu, index, &grid, &dialog, shown] {
      menu->clear();
      const std::vector<EditorMenu> now = grid.EditorMenus();
      for (const grid::GridMenuItem& item : now[index].items) {
        if (item.id == 0) {
          menu->addSeparator();
          continue;
        }
        QAction* action = menu->addAction(QString::fromStdString(item.text));
        action->setEnabled(item.enabled);
        const int id = item.id;
        QObject::connect(action, &QAction::triggered, menu, [&dialog, id, shown] {
          dialog.PressButton(id);
          // The command may have closed the dialog, and the widget with it.
          if (!shown) return;
          shown->FollowCurrentSheet();
          shown->update();
        });
      }
    });
  }
  return bar;
}

QWidget* MakeGridWidget(CRecordGridWnd& grid, ui::DialogModel& dialog, QWidget* parent) {
  auto* box = new QWidget(parent);
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  auto* widget = new grid::GridWindowWidget(box);
  // As the layout's menu bar it stays above the grid and inside the box, so the factory can hand
  // back a single widget.
  layout->setMenuBar(MakeEditorMenuBar(grid, dialog, widget, box));
  widget->setMinimumSize(480, 240);
  widget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  widget->SetGridWindow(&grid);
  grid.Remeasure();
  widget->InstallGridAccelerators();
  // The grid widget owns the host as its QObject parent and deletes it.
  new TableHost(dialog, grid, widget);
  layout->addWidget(widget);
  return box;
}

// Puts an update of widget in front of whatever *slot already calls. The old function is copied
// into the new one, so earlier listeners keep running; the guard skips the update once the widget
// is deleted.
void ChainRepaint(std::function<void()>* slot, QWidget* widget) {
  QPointer<QWidget> guard(widget);
  std::function<void()> before = *slot;
  *slot = [guard, before] {
    if (guard) guard->update();
    if (before) before();
  };
}

QWidget* MakeLightTableWidget(const ui::ControlDecl& control, ui::DialogModel& model, QWidget* parent) {
  auto* dialog = dynamic_cast<lights::CLightDlg*>(&model);
  if (!dialog || !dialog->grid()) return nullptr;
  if (control.id == lights::kLightTableGrid) {
    lights::LightGridServices& services = dialog->grid()->services;
    services.choose_color = [](ui::Rgb start) { return ui::ChooseSystemColor(start); };
    // RunLightWizard blocks until the window closes, so finished() is asked after the user is done
    // with it.
    services.run_wizard = [](lights::LightWizard& wizard, lights::LightPreview& preview) {
      RunLightWizard(wizard, preview);
      return wizard.finished();
    };
    QWidget* widget = MakeGridWidget(*dialog->grid(), *dialog, parent);
    KeepWindowPlace(widget, &dialog->window_place);
    return widget;
  }
  if (control.id == lights::kLightTablePreview) {
    auto* widget = new lights::LightPreviewWidget(dialog->preview(), parent);
    widget->setFixedSize(140, 140);
    ChainRepaint(&dialog->repaint_preview, widget);
    return widget;
  }
  return nullptr;
}

QWidget* MakeMaterialTableWidget(const ui::ControlDecl& control, ui::DialogModel& model, QWidget* parent) {
  auto* dialog = dynamic_cast<materials::CMaterialDlg*>(&model);
  if (!dialog || !dialog->grid()) return nullptr;
  if (control.id == materials::kMaterialTableGrid) {
    materials::MaterialGridServices& services = dialog->grid()->services;
    services.choose_color = [](ui::Rgb start) { return ui::ChooseSystemColor(start); };
    services.choose_picture = [](const std::string& initial) {
      // Opens in the folder of the present picture: "tex/wood.bmp" gives "tex", and an empty path
      // or a bare file name gives an empty folder.
      return preview::OpenPictureFile(std::filesystem::path(initial).parent_path());
    };
    services.run_wizard = RunMaterialWizard;
    QWidget* widget = MakeGridWidget(*dialog->grid(), *dialog, parent);
    KeepWindowPlace(widget, &dialog->window_place);
    // Back from a wizard's measure: the wizard opens again once the editor
    // is on screen.
    if (dialog->wizard.restartCode != 0) {
      materials::CMaterialGridWnd* grid = dialog->grid();
      // The timer fires after this factory has returned to the event loop, and with widget as its
      // context it is dropped if the widget is deleted first.
      QTimer::singleShot(0, widget, [grid] { grid->ResumeWizard(); });
    }
    return widget;
  }
  if (control.id == materials::kMaterialTablePreview) {
    auto* widget = new preview::ImagePreviewWidget(dialog->preview(), parent);
    widget->setFixedSize(140, 140);
    ChainRepaint(&dialog->repaint_preview, widget);
    return widget;
  }
  return nullptr;
}

}  // namespace

void InstallTableDialogWidgets() {
  ui::DialogWidget::SetPictureFactory(lights::kLightTableDialog, MakeLightTableWidget);
  ui::DialogWidget::SetPictureFactory(materials::kMaterialTableDialog, MakeMaterialTableWidget);
}

}  // namespace render::library
