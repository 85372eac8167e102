// A Qt dialog built at run time from a DialogModel's template: labels beside
// their fields, groups as group boxes, OK (1) and Cancel (2) at the bottom,
// mnemonics from "(&X)", the default button on Enter and Escape as id 2.
// The widgets mirror the model both ways.
#pragma once

#include <QtCore/QPointer>
#include <QtWidgets/QDialog>

#include <functional>
#include <map>

#include "ui/dialog_model.h"

class QAbstractButton;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace ui {

class DialogWidget : public QDialog {
  Q_OBJECT

 public:
  // Builds a widget for a control the template declares as a Picture (the
  // colour grids, swatches, ...); return null to get a plain frame.
  using PictureFactory = std::function<QWidget*(const ControlDecl&, DialogModel&, QWidget* parent)>;
  static void SetPictureFactory(int template_id, PictureFactory factory);

  explicit DialogWidget(DialogModel& model, QWidget* parent = nullptr);
  ~DialogWidget() override;

  DialogModel& model() { return model_; }
  // The widget of a control id, or null.
  QWidget* ControlWidget(int id) const;
  // Widgets whose text does not fit their current size (labels, buttons,
  // check boxes, group titles); empty when nothing is clipped.
  QStringList ClippedTexts() const;

  void reject() override;  // Escape and the close box: id 2

 protected:
  // Focus-notify buttons tell the model when they get the focus; Enter in
  // an editable list presses the default button.
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Enter in a page of a sheet goes on to the sheet.
  void keyPressEvent(QKeyEvent* event) override;
  // A dialog that grows as rows appear, or that the window manager frames
  // or places, stays inside its screen's work area with its frame.
  void resizeEvent(QResizeEvent* event) override;
  // The control the model asked the focus for while it opened takes it.
  void showEvent(QShowEvent* event) override;
  void moveEvent(QMoveEvent* event) override;

 public:
  // Stops mirroring the model (before the model or the widget goes away).
  void Detach();

 private:
  void Build();
  void KeepOnScreen();
  // The room a page of a sheet of the template's height has (any width).
  QSize PageRoom(const QTabWidget* tabs, int line_height) const;
  void Sync(int id);
  void SyncAll();
  void Press(int id);
  // The edits report being left to the model once for each time they are
  // entered or typed into: when the focus goes, or before a button press
  // finds them not left yet.
  void WatchLeaving(QLineEdit* edit, int id, bool input_method);
  void OweLeaving(QLineEdit* edit);
  void LeaveTypingEdits();
  // The edit follows its model's answer about the input method.
  void ApplyInputMethod(QLineEdit* edit, int id);
  // Once the controls hidden now are gone from the layout, the window
  // gives up the height they took.
  void FitHeightLater();

  DialogModel& model_;
  std::map<int, QWidget*> widgets_;
  bool syncing_ = false;
  bool finishing_ = false;
  bool detached_ = false;
  bool fit_pending_ = false;
  bool shown_once_ = false;
  // The edit entered or typed into and not left yet, and the edit a button
  // press reported left while it kept the focus.
  QPointer<QLineEdit> leave_owed_;
  QPointer<QLineEdit> left_early_;
};

// Installs the Qt runner for modal dialogs and the view of modeless ones.
void InstallQtDialogs();
// Places a dialog window: on its model's kept rectangle when that is not
// empty, else at the mouse cursor as place_at_cursor asks (nothing for -1).
void PlaceDialogWindow(DialogWidget* widget);
// Moves any window to the mouse cursor on an anchor place (0 top-left …
// 8 bottom-right), kept inside the screen's work area.
void PlaceWidgetAtCursor(QWidget* widget, int anchor);

}  // namespace ui
