// After a file dialog the application may switch the input method off
// ("General"/"bAutoIMEOff", on by default), so that the keys typed next reach
// the prompt line and the commands as plain characters. The frame installs
// how the input method is switched off; without one nothing happens.
#pragma once

#include <functional>

void SetInputMethodCloser(std::function<void()> closer);

// Switches the input method off when the application's setting asks for it.
void CloseInputMethodAfterDialog();
