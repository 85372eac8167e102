// The option dialogs of COUNT (194, "文字の集計": what is counted) and SUM
// (30727, "文字の合計・平均": sum, average or simple calculation, and the
// number format of the result).
#pragma once

#include <string>

#include "text/style_record.h"
#include "ui/command_dialog.h"

namespace commands::text {

class CTextCountDlg : public ui::CCommandDialog {
 public:
  static constexpr int kTemplateId = 194;
  static constexpr int kSearchText = 1037, kWholeMatch = 1039, kEnumerate = 1044,
                       kBlockNames = 1076, kAlsoInPackages = 1077, kFileNames = 1078,
                       kFromDrawing = 3;
  static const ui::DialogTemplate& Template();

  CTextCountDlg();

  std::string SearchText;  // UTF-8
  int Enumerate = 0, WholeMatch = 0, BlockNames = 0, AlsoInPackages = 0, FileNames = 0;
  // 1 when the dialog closed to pick the search string from the drawing.
  int PickRequest = 0;

 protected:
  void OnInitDialog() override;
  bool ExchangeData(bool save) override;
  void OnControlChanged(int id) override;
  void OnCommand(int id) override;

 private:
  // Enumerating needs no search string; block names and texts inside
  // packages exclude each other.
  void EnableOptions();
};

class CTextSumDlg : public ui::CCommandDialog {
 public:
  static constexpr int kTemplateId = 30727;
  static constexpr int kSumTypes[3] = {1078, 1079, 1080};
  static constexpr int kAlsoInPackages = 1077, kNumberFormat = 1058;
  static const ui::DialogTemplate& Template();

  CTextSumDlg();

  int SumType = -1;  // 0 sum, 1 average, 2 simple calculation
  int AlsoInPackages = 0;
  ::text::TextStyle Style{};  // carries the number format of the result

 protected:
  bool ExchangeData(bool save) override;
  void OnControlChanged(int id) override;
  void OnCommand(int id) override;
};

}  // namespace commands::text
