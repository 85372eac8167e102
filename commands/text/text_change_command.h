// TMODIFY (32806): changes chosen properties of texts already drawn: the
// selected texts and numeric texts and the value texts of selected
// dimensions and leaders. Its option dialog (CTextAtrDlg) says which
// properties change; every text is rebuilt as a new primitive with only
// those replaced, all changes of one pass in one undo step. Then the next
// selection is asked for, or with "General"/"KeepSel" the command ends.
#pragma once

#include <memory>

#include "command/command.h"
#include "commands/text/text_change_dialog.h"
#include "text/style_record.h"

class AppStyleDialogHost;

namespace commands::text {

// Copies the look of `source` into `destination` (name, sizes, face and
// options, range and fit) and leaves its numeric settings; the font kind
// follows the face (0 for the vector font).
void CopyTextStyleLook(::text::TextStyle* destination, const ::text::TextStyle& source);

class CTextAtr : public command::CCommand {
 public:
  static constexpr int kCommandId = 32806;

  CTextAtr();
  ~CTextAtr() override;
  const char* GetRuntimeClass() const override { return "CTextAtr"; }

  int Start(command::CommandView* view, command::COrvaneDoc* document, int mode) override;
  int End() override;
  int ShowOptionDialog() override;
  int OptionDialogClosed(int result) override;
  void OnInputDone(int result, command::CommandView* view) override;
  int OnSelectionDone(int result, command::CommandView* view) override;

  // The values of the last selected text into the members; the number of
  // selected texts seen.
  int LoadFromSelection();
  // Changes every selected text, dimension text and leader text.
  void ApplyToSelection();
  // Rebuild a dimension or leader with its value text changed; the index of
  // the new dimension or leader, or -1.
  int ChangeDimensionText(document::COrvaneDoc& doc, int index);
  int ChangeLeaderText(document::COrvaneDoc& doc, int index);

  CTextAtrDlg* dialog() const { return dialog_.get(); }

  // The values (the members of the same names).
  int StyleIndex = -1;
  ::text::TextStyle Style{};
  double Rotation = 0.0;
  int Origin = 0;
  int KeepPosition = 0;
  double BoxHeight = 0.0, BoxWidth = 0.0;
  int PickRequest = 0;
  TextChangeFlags Flags;

 private:
  // The look flags (style, sizes, font, options) applied to `t`; `index`
  // the registered style's.
  void ChangeLook(::text::TextStyle* t, int* index) const;
  // Rebuilds the text at `index`; true when it was changed.
  bool ChangeText(int index, bool* step_opened);
  bool ChangeOwner(int index, bool* step_opened);
  // The dimension or leader (`owner_type`) at `index` again, its value
  // text restyled by the look flags.
  int RestyleOwnerText(document::COrvaneDoc& doc, int index, int owner_type) const;
  double PaperScale() const;
  double UnitFactor() const;

  std::unique_ptr<AppStyleDialogHost> host_;
  std::unique_ptr<CTextAtrDlg> dialog_;
  command::CommandView* view_ = nullptr;
  document::COrvaneDoc* doc_ = nullptr;
};

// Puts TMODIFY into the application's command table.
void RegisterTextChangeCommand();

}  // namespace commands::text
