// The file dialogs of the image view's selection and mask-channel commands:
// our own (non-native) dialogs, so the mask channel's dialogs can carry their
// help strip below the standard controls.
#pragma once

#include <string>

#include "imageeditor/qrx_doc.h"

class QFileDialog;

namespace imageeditor {

// The help strip's templates: loading (30762) and saving (30761) a mask
// channel; their help button opens topic 0x20000 + the template.
inline constexpr int kLoadMaskTemplate = 30762;
inline constexpr int kSaveMaskTemplate = 30761;

// Sets `dialog` up for `kind`: open or save, the file types, the default
// extension, the starting folder (when it exists) and, for the mask channel,
// the help strip with its button 57670.
void SetUpFilePromptDialog(QFileDialog& dialog, FilePrompt kind, const std::string& folder);

}  // namespace imageeditor
