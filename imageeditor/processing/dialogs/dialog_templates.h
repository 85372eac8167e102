// The templates of the image menu's dialogs, declared as data in QRX's own
// table (their ids overlap the drawing program's, so they never go into the
// kit's shared table).
#pragma once

#include <string>
#include <vector>

#include "ui/dialog_template.h"

namespace imageeditor {

enum ProcessingTemplate : int {
  kResizeTemplate = 120,
  kAddBorderTemplate = 122,
  kRotateTemplate = 123,
  kCustomFilterTemplate = 124,
  kAddNoiseTemplate = 125,
  kWindTemplate = 127,
  kCanvasSizeTemplate = 146,
  kMosaicTemplate = 148,
  kWarpTemplate = 149,
  kPerspectiveTemplate = 151,
  kUnsharpMaskTemplate = 152,
  kCustomFilterPropertiesTemplate = 153,
  kSkewTemplate = 154,
  kDeformBrowserTemplate = 155,
  kFilterBrowserTemplate = 156,
  kDropShadowTemplate = 199,
  kMotionBlurTemplate = 202,
  kArithmeticTemplate = 209,
  kCombineChannelsTemplate = 210,
  kChiselTemplate = 219,
  kCutoutTemplate = 30757,
  kButtonizeTemplate = 30758,
};

const std::vector<const ui::DialogTemplate*>& ProcessingDialogTemplates();
// A template of the table; an empty one for an unknown id.
const ui::DialogTemplate& ProcessingTemplateOf(int template_id);

// The image editor's numbered texts of these dialogs and commands (status
// texts, captions, list entries, messages); empty for an unknown id.
std::string ProcessingString(int id);

}  // namespace imageeditor
