// The option dialog of REPLACE (411, "文字の検索･置換"): the search and
// replacement strings with their histories, the options, the range
// searched, what is done with each found text and the zoom factor.
#pragma once

#include <string>
#include <vector>

#include "ui/canvas.h"
#include "ui/command_dialog.h"

namespace commands::text {

// A list of strings kept in "Text" as "<number key>" and "<string key>%d"
// (CP932 texts, kept as settings texts; most recent first, at most
// kMaxEntries).
class StringHistory {
 public:
  static constexpr int kMaxEntries = 64;
  StringHistory(const char* number_key, const char* string_key)
      : number_key_(number_key), string_key_(string_key) {}

  // Entries 0 up to the count (at most kMaxEntries), stopping at the first
  // empty one; an entry equal to one before it, letters folded, is skipped.
  void Load();
  // The string moved to the top (an equal entry, letters folded, removed
  // first); an empty string adds nothing. The list keeps kMaxEntries.
  void Push(const std::string& cp932);
  void Save() const;
  const std::vector<std::string>& entries() const { return entries_; }

 private:
  const char* number_key_;
  const char* string_key_;
  std::vector<std::string> entries_;
};

class CTextReplaceDlg : public ui::CCommandDialog {
 public:
  static constexpr int kTemplateId = 411;
  static constexpr int kSwapLabel = 2020, kSearchText = 1042, kPickSearch = 203,
                       kReplaceText = 1046, kPickReplace = 204, kEntireCompare = 1043,
                       kJumpView = 1064, kFitFactor = 1309;
  static constexpr int kTargets[3] = {1044, 1049, 1045};
  static constexpr int kTypes[3] = {1440, 1047, 1048};
  static const ui::DialogTemplate& Template();

  CTextReplaceDlg();

  std::string SearchText, ReplaceText;  // UTF-8
  int EntireCompare = 0, JumpView = 1, Target = 0, Type = 0;
  double FitFactor = 2.0;
  // 0, or the pick button the dialog closed with (kPickSearch, kPickReplace).
  int PickRequest = 0;
  // Where the dialog opens; kept by the command within one run.
  ui::Rect Position;

 protected:
  void OnInitDialog() override;
  bool ExchangeData(bool save) override;
  void OnControlChanged(int id) override;
  void OnCommand(int id) override;
  void OnOK() override;

 private:
  // The fields' strings put at the top of the histories, which are written
  // with the spin step.
  void StoreHistories();

  StringHistory searches_{"FindListNumber", "FindListString%d"};
  StringHistory replacements_{"ReplaceListNumber", "ReplaceListString%d"};
};

}  // namespace commands::text
