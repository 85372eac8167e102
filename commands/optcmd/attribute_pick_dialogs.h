// The four small pick lists a running plug-in shows for a layer, a colour,
// a line type or a line width of its drawing: captioned lists filled from
// the drawing's tables, placed where the plug-in asks, the drawing's
// current value preselected. One click or Enter chooses; Escape or the
// close box answers -1.
#pragma once

#include <cstdint>

#include "ui/canvas.h"
#include "ui/dialog_model.h"

namespace document {
class COrvaneDoc;
}

namespace command::optcmd {

enum class AttributePick { kLayer, kColour, kLineType, kWidth };

class AttributePickDialog : public ui::DialogModel {
 public:
  // Template ids and list ids of the four lists.
  static constexpr int kLayerTemplate = 133, kColourTemplate = 134, kLineTypeTemplate = 109,
                       kWidthTemplate = 30764;
  static constexpr int kLayerList = 102, kColourList = 101, kLineTypeList = 103, kWidthList = 1302;

  // `extended` (colours only): a "none" entry first and a "Custom" entry
  // last, answered as 0 and 253.
  AttributePickDialog(AttributePick kind, const document::COrvaneDoc& document, int x, int y,
                      bool extended = false, std::uint32_t custom_colour = 0);

  int list_id() const;
  // What the colour and line-type lists draw beside each label: the colour
  // reference of the entry at `position` (none for "none" and for other
  // lists), and the line type's pattern kind (byte 0 of its entry: 0 solid,
  // 1-4 the dashed kinds; -1 for other lists).
  bool SwatchColour(int position, std::uint32_t* colour) const;
  int PatternKind(int position) const;
  // The chosen number, or -1.
  int answer() const { return answer_; }
  std::uint32_t custom_colour() const { return custom_colour_; }

 protected:
  void OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

 private:
  AttributePick kind_;
  const document::COrvaneDoc& document_;
  bool extended_;
  std::uint32_t custom_colour_;
  ui::Rect place_;
  int answer_ = -1;
};

// Runs the pick list modally and gives its answer (-1 when cancelled).
int RunAttributePick(AttributePickDialog& dialog);

}  // namespace command::optcmd
