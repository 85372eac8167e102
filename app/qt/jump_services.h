// The desktop side of JUMP: the desktop's opener, programs started without
// a shell, the Escape key that stops a reading aloud, the file dialogs, and
// the jump list's clicks (lock mark, double click).
#pragma once

// Installs the services for the running program.
void InstallQtJumpServices();
