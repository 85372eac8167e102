// A journey through the real QRX main window: the program started as qrx's
// main() starts it (the same split of the command line and the same start,
// on a settings file of the journey's own), then driven only with input
// events: menus opened by a click on their title in the menu bar and items
// clicked, keys into the focused widget, clicks on dialog buttons. A
// watchdog fails the journey when it runs past its time and names the
// dialog nobody answered, closing it so the journey ends.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QtCore/QString>
#include <QtCore/QTemporaryDir>
#include <QtGui/QKeySequence>

#include "imageeditor/dib.h"
#include "imageeditor/program/qrx_start.h"
#include "platform/qt/qt_user_services.h"
#include "platform/user_services.h"

class CQRXMainFrame;
class CQRXImageWindow;
class QAction;
class QTimer;
class QWidget;

namespace imageeditor {

class QrxJourney {
 public:
  explicit QrxJourney(int seconds);
  ~QrxJourney();

  // Starts the program with the command line `arguments` (after the
  // program's name) as main() starts it, shows its window and waits until
  // it is the active one.
  void Start(const std::vector<std::string>& arguments);
  CQRXMainFrame& frame() { return *frame_; }
  // After the main window has closed (ﾌｧｲﾙ(&F)/終了(&X)), ends the program
  // as main() does once its event loop returns: the program writes its
  // settings file, which the journey can then read or hand to the next
  // start. The journey's folder stays until the journey ends.
  void EndProgram();
  // The settings file the program reads at its start and writes at its end.
  static std::string SettingsFile();
  const std::string& folder() const { return folder_; }

  // Chooses the item of a menu path such as "ﾌｧｲﾙ(&F)/上書き保存(&S)" (the
  // texts without their shortcuts) with the mouse: a click on the menu's
  // title in the menu bar, on each submenu's item, then on the item. Fails
  // when an item is missing or greyed.
  void Choose(const QString& path);
  // A key with modifiers into the widget that has the focus.
  void Press(const QKeySequence& key);

  // Runs `script` on the next modal dialog once it shows (within 10 s).
  void OnNextDialog(std::function<void(QWidget& dialog)> script);
  // Runs `script` on the next window `is_it` picks once it shows (a
  // modeless window such as a progress window), within `ms`.
  static void OnWindow(std::function<bool(QWidget&)> is_it, std::function<void(QWidget& window)> script,
                       int ms = 30000);
  // Clicks the button whose text is `text` (mnemonics ignored) in `dialog`.
  static void ClickButton(QWidget& dialog, const QString& text);
  // Waits, handling events, until `done` holds; false after `ms`. The way
  // a journey waits for what the program does later, never a fixed time.
  static bool WaitFor(const std::function<bool()>& done, int ms = 15000);

  // The image windows in the order they opened.
  std::vector<CQRXImageWindow*> ImageWindows();
  CQRXImageWindow* ActiveImageWindow();

  // The pixels of a file as an independent reader sees them: 24-bit RGB rows
  // from the top. Fails the journey when the reader is missing.
  static bool ReadWithPillow(const std::string& path, int* width, int* height,
                             std::vector<std::uint8_t>* rgb);
  // The picture of an image as the same rows.
  static std::vector<std::uint8_t> RgbRows(const HDIB& image);
  // Writes a 24-bit PNG with Pillow.
  static bool WritePngWithPillow(const std::string& path, int width, int height);

 private:
  void Watch();

  QTemporaryDir dir_;
  std::string folder_;
  platform::QtUserServices services_{QrxProgramInfo().title};
  std::unique_ptr<platform::ScopedUserServices> installed_;
  QrxProgram program_;
  std::unique_ptr<QWidget> window_;
  CQRXMainFrame* frame_ = nullptr;
  QTimer* watchdog_ = nullptr;
  bool expired_ = false;
};

}  // namespace imageeditor
