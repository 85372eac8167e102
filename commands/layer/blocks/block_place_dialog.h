// 415 "ブロックの配置": the option dialog of the block insert. The user picks
// a block of the drawing (shown in the preview), sets rotation and scale,
// chooses between a reference and the block's own primitives with the
// attribute section of 361, registers drawing files as blocks, or picks a
// drawing file whose contents are placed directly.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "commands/layer/attribute_dialogs.h"
#include "commands/layer/blocks/block_placement.h"
#include "fileio/block_files.h"

namespace document {
class COrvaneDoc;
}

namespace commands::layer {

// What a block preview shows: a definition and the camera to see it with.
struct BlockPreviewState {
  const document::BlockDefinition* entry = nullptr;  // none: an empty frame
  const geometry::RecordBuffer* records = nullptr;
  int projection = 6;  // 0 plan camera, 6 the 3D camera
};

// The camera for a block: the 3D one for a 3D block while the view is not a
// plan view, else the plan one.
int PreviewProjectionFor(const document::BlockDefinition& entry, int view_projection);

// Block names (Shift-JIS) in the order of a sorted list box: ASCII letters
// without regard to case.
void SortBlockNames(std::vector<std::string>* names);
// The names of the drawing's blocks so sorted (none without a drawing).
std::vector<std::string> SortedBlockNames(const document::COrvaneDoc* doc);
// Names as a list shows them (UTF-8).
std::vector<std::string> Utf8Names(const std::vector<std::string>& cp932_names);
// Whether `name` begins with `start`, ASCII letters without regard to case
// (how a list box finds an entry by its beginning).
bool BlockNameBeginsWith(std::string_view name, std::string_view start);

class CBlockPlaceDlg : public CInsertFileAttribDlg {
 public:
  static constexpr int kTemplateId = 415;
  static constexpr int kList = 1038, kRotateOn = 1087, kRotate = 1085, kScaleOn = 1088,
                       kScale = 1086, kPlaceFile = 1445, kLoadFiles = 1446, kPreview = 1039,
                       kInsertLine = 1443;
  static constexpr int kMessageEdited = 45161, kMessageUnreadable = 45162;

  CBlockPlaceDlg();

  // Given before each showing; read after OK.
  std::string name;  // Shift-JIS
  document::COrvaneDoc* doc = nullptr;
  int view_projection = 0;
  BlockChoice choice;
  bool insert_line = false;
  // Set by "ﾌｧｲﾙから配置" with `file_block` filled (the command's).
  bool from_file = false;
  fileio::FileBlock* file_block = nullptr;

  const BlockPreviewState& preview() const { return preview_; }
  // The block names of the list, in its order (Shift-JIS).
  const std::vector<std::string>& names() const { return names_; }
  // Whether the attribute section is shown (with "InsertLine").
  bool attributes_shown() const { return attributes_shown_; }
  // Called when the preview changed (the window repaints).
  std::function<void()> on_preview_changed;

 protected:
  void OnInitDialog() override;
  bool ExchangeData(bool save) override;
  void OnCommand(int id) override;
  void OnControlChanged(int id) override;

 private:
  void FillList(bool select_first);
  void ShowSelected();
  void ShowAttributes(bool on);
  void PlaceFile();
  void LoadFiles();

  std::vector<std::string> names_;
  BlockPreviewState preview_;
  bool attributes_shown_ = false;
};

}  // namespace commands::layer
