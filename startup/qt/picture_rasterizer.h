// The picture commands' side in the program: drawings painted into
// pictures with the drawing views' own painters and transforms, and the
// drawings' paths.
#pragma once

// Installs the painting of drawings into pictures for the picture commands
// (the drawing views' own painters and transforms) and the drawings' paths.
void InstallPictureRasterizer();
