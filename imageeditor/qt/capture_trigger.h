// What starts a screen capture armed for a hot key or a right click: the key
// (F1-F12 with Ctrl, Alt or Shift) or the right mouse button is grabbed on
// the X server's root window, so it reaches the program wherever the pointer
// and the focus are; the first press fires once and releases the grab.
// Without an X server (Wayland, offscreen) arming fails and the caller says
// so.
#pragma once

#include <QtCore/QAbstractNativeEventFilter>
#include <QtCore/QObject>

namespace imageeditor {

class CaptureTrigger : public QObject, public QAbstractNativeEventFilter {
  Q_OBJECT

 public:
  explicit CaptureTrigger(QObject* parent = nullptr);
  ~CaptureTrigger() override;

  // `key` 0-11 for F1-F12. False when the grab is not possible here (no X
  // server, or another program holds the key).
  bool ArmHotKey(int key, bool ctrl, bool alt, bool shift);
  bool ArmRightClick();
  // Releases an armed grab without firing.
  void Disarm();
  bool armed() const { return kind_ != Kind::kNone; }

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;

 signals:
  void triggered();

 private:
  enum class Kind { kNone, kKey, kButton };
  void Fire();

  Kind kind_ = Kind::kNone;
  unsigned keycode_ = 0;
  unsigned modifiers_ = 0;
};

}  // namespace imageeditor
