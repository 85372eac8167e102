// The state of the Caps Lock and Num Lock keys, for the status bar.
#pragma once

struct LockKeyState {
  bool known = false;  // false where the window system does not tell
  bool caps = false;
  bool num = false;
};

// Asks the X server's keyboard indicators; on other window systems (and
// offscreen) the state is unknown.
LockKeyState CurrentLockKeys();
