// The block list (30743 "ブロックリスト") and the block import (30800, with
// its rename dialog 30801). The list shows the drawing's blocks with a
// preview, their record count and extents; it deletes unused blocks, writes
// blocks to files, loads files as blocks, imports blocks from another
// drawing and hands the chosen block to its command for placing.
//
// The import works on two working lists, copies of the source drawing's
// and of this drawing's block tables; the drawing changes only when the
// dialog closes with "閉じる".
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "commands/layer/blocks/block_place_dialog.h"
#include "document/block_table.h"
#include "geometry/record_buffer.h"
#include "ui/command_dialog.h"

namespace command {
class CommandView;
}

namespace commands::layer {

// One entry of a working list: a definition with its own copy of the
// records (the record count and the end marker).
struct BlockWorkEntry {
  document::BlockDefinition entry{};
  geometry::RecordBuffer records;
};
using BlockWorkList = std::vector<BlockWorkEntry>;

// A copy of the entry with its records; false when memory runs out.
bool CopyBlockWorkEntry(const document::BlockDefinition& entry,
                        const geometry::RecordBuffer* records, BlockWorkEntry* copy);
// A copy of every entry of the table; false (and `list` empty) when memory
// runs out.
bool CopyBlockTable(const document::BlockTable& table, BlockWorkList* list);
// The index of the entry named `name` (as names are compared), or -1.
int FindWorkEntry(const BlockWorkList& list, std::string_view name);
// The table becomes the list (the records pass to the table); false, with
// the table as it was, when the table cannot be enlarged to the list's
// count plus 50 entries.
bool ReplaceBlockTable(document::BlockTable& table, BlockWorkList&& list);

// 30743 "ブロックリスト": a sorted list with multiple selection; the focus
// entry is the current block.
class CBlockListDlg : public ui::CCommandDialog {
 public:
  static constexpr int kTemplateId = 30743;
  static constexpr int kList = 1038, kLoad = 5, kWrite = 6, kImport = 7, kDelete = 3,
                       kPlace = 4, kPreview = 1039, kCount = 1134, kMinX = 1130, kMinY = 1131,
                       kMaxX = 1132, kMaxY = 1133;
  static constexpr int kMessageNotDeleted = 45200, kMessageSomeNotDeleted = 45201,
                       kMessageWriteFailed = 45202;

  CBlockListDlg();

  // Given before it opens: the current name (Shift-JIS; the focus entry's
  // after it closed), the drawing (none: an empty list) and its view.
  std::string name;
  document::COrvaneDoc* doc = nullptr;
  command::CommandView* view = nullptr;
  // Set by "配置" before the dialog closes with 1.
  bool place = false;

  // The names of the list in its order (Shift-JIS), the selected rows and
  // the focus row.
  const std::vector<std::string>& names() const { return names_; }
  const std::vector<int>& selected_rows() const { return rows_; }
  int focus_row() const { return Selection(kList); }
  // The user selected `rows` with `focus` as the focus entry.
  void UserSelectRows(std::vector<int> rows, int focus);
  BlockPreviewState preview() const { return preview_; }

  // The window mirrors the selected rows and repaints the preview.
  std::function<void()> on_rows_changed;
  std::function<void()> on_preview_changed;

 protected:
  void OnInitDialog() override;
  bool ExchangeData(bool save) override;
  void OnCommand(int id) override;
  void OnControlChanged(int id) override;

 private:
  void FillList();
  void SelectName();
  void SetRows(std::vector<int> rows, int focus);
  void UpdateSelection();
  void DeleteSelected();
  void WriteSelected();
  void LoadFiles();
  void Import();

  std::vector<std::string> names_;
  std::vector<int> rows_;
  BlockPreviewState preview_;
};

// 30801 "ﾌﾞﾛｯｸのｲﾝﾎﾟｰﾄ": the new name of a copied block.
class CBlockRenameDlg : public ui::CCommandDialog {
 public:
  static constexpr int kTemplateId = 30801;
  static constexpr int kName = 1036;

  CBlockRenameDlg();
  std::string name;  // Shift-JIS, in and out
  std::vector<std::string> names;  // the target list's names (Shift-JIS)

 protected:
  void OnInitDialog() override;
  bool ExchangeData(bool save) override;
};

// 30800 "ﾌﾞﾛｯｸのｲﾝﾎﾟｰﾄ".
class CBlockImportDlg : public ui::CCommandDialog {
 public:
  static constexpr int kTemplateId = 30800;
  static constexpr int kSourceList = 1526, kSourcePreview = 1524, kTargetList = 1527,
                       kTargetPreview = 1525, kCopy = 1519, kCopyAll = 1520, kOpen = 1522,
                       kPath = 1523;
  static constexpr int kMessageUnreadable = 45210, kMessageNoMemory = 45211,
                       kMessageSameName = 45212;

  CBlockImportDlg();

  document::COrvaneDoc* doc = nullptr;
  int view_projection = 0;

  const BlockWorkList& source() const { return source_; }
  const BlockWorkList& target() const { return target_; }
  const std::string& source_path() const { return source_path_; }
  // The names the two lists show, in their order (Shift-JIS).
  const std::vector<std::string>& source_names() const { return source_names_; }
  const std::vector<std::string>& target_names() const { return target_names_; }
  BlockPreviewState source_preview() const { return source_preview_; }
  BlockPreviewState target_preview() const { return target_preview_; }
  // Whether the working lists were made (45211 otherwise).
  bool lists_made() const { return lists_made_; }
  // The rename dialog run by a copy under a new name.
  CBlockRenameDlg& rename_dialog() { return rename_; }

  std::function<void()> on_preview_changed;

 protected:
  void OnInitDialog() override;
  void OnCommand(int id) override;
  void OnControlChanged(int id) override;
  void OnOK() override;
  void OnCancel() override;

 private:
  void OpenSource();
  void CopyOne();
  void CopyAll();
  void FillSource();
  void FillTarget(int select_index);
  void ShowSource();
  void ShowTarget();
  void Discard();

  BlockWorkList source_, target_;
  std::vector<std::string> source_names_, target_names_;
  std::string source_path_;
  BlockPreviewState source_preview_, target_preview_;
  bool lists_made_ = false;
  CBlockRenameDlg rename_;
};

}  // namespace commands::layer
