#include "ui/dialog_filling.h"

namespace ui {

namespace {
// Dialogs live on the thread of their windows.
thread_local int g_filling_depth = 0;
}  // namespace

DialogFilling::DialogFilling() { ++g_filling_depth; }
DialogFilling::~DialogFilling() { --g_filling_depth; }
bool DialogFilling::active() { return g_filling_depth > 0; }

}  // namespace ui
