// The desktop side of JUMP: the desktop's opener, programs started without
// a shell, and the voice files played through Qt Multimedia.
#pragma once

// Installs the services for the running program.
void InstallQtJumpServices();
