// The picture commands: IINSERT and SAVEIMAGE.
#pragma once

namespace commands::picture {

void RegisterPictureCommands();

}  // namespace commands::picture
