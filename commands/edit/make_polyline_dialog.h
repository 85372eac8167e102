// The two option dialogs of MAKEPLINE: 30726 "ポリライン化" (the standard
// conversion: options, the search range and the compared attributes, shown
// short or in full) and 314 "ポリライン化（特殊変換）" (curves to polylines
// or splines). Each has a button that swaps to the other.
#pragma once

#include <string_view>
#include <vector>

#include "commands/draw/draw_kit.h"
#include "geometry/chain_sort.h"
#include "ui/command_dialog.h"

namespace commands::edit {

// The "PolyPack" settings.
struct PolyPackSettings {
  int Detail = 0;
  double Scope = 1.0;  // search range in entered units
  int Attribute = 0, Delete = 0, Close = 0;
  int Layer = 1, Color = 1, Ltype = 1, Width = 1, Group = 0, Height = 1, Thickness = 1;
  int Increment = 1;
  int Type = 0;     // special conversion: 0 curve to polyline, 1 quadratic, 2 cubic spline
  int Divide = 10;  // division count of the special conversion's splines
  int IncrementD = 1;

  std::vector<draw::SettingBinding> Bindings();
  // Stored values out of range: switches other than 0 and 1, a range that
  // is no number or negative, a type outside 0-2, a count outside 1-255
  // (the count is kept in one byte of the curve), steps below 1.
  void Clamp();
  geometry::ChainFilterSwitches Compared() const;
};

// What closed a dialog with OK besides OK itself.
enum class PolyPackClose { kOk, kPickRange, kSwap };

class CPolypackDlg : public ui::CCommandDialog {
 public:
  static constexpr int kTemplateId = 30726;
  static constexpr int kAttribute = 1020, kDelete = 1061, kClose = 1062, kCompareGroup = 1601,
                       kScope = 1064, kScopeSpin = 1022, kEval = 1257, kPickRange = 1264,
                       kDefaults = 1076, kLayer = 1068, kColor = 134, kLtype = 1070,
                       kWidth = 188, kGroup = 1042, kHeight = 187, kThickness = 1075,
                       kSpecial = 1103, kDetail = 1067;
  static constexpr int kMessageRange = 46264;
  static const ui::DialogTemplate& Template();
  CPolypackDlg();

  PolyPackSettings values;
  PolyPackClose how = PolyPackClose::kOk;

 protected:
  void OnInitDialog() override;
  bool ExchangeData(bool save) override;
  void OnCommand(int id) override;
  void OnOK() override;

 private:
  void ApplyDetail();
  void ExchangeSwitches(bool save);
};

class CPolypackSpecialDlg : public ui::CCommandDialog {
 public:
  static constexpr int kTemplateId = 314;
  static constexpr int kToPolyline = 1085, kToQuadratic = 1086, kToCubic = 1087, kDivide = 1018,
                       kDivideSpin = 1021, kStandard = 1103;
  static constexpr int kMessageCount = 46284;
  static const ui::DialogTemplate& Template();
  CPolypackSpecialDlg();

  PolyPackSettings values;
  PolyPackClose how = PolyPackClose::kOk;

 protected:
  void OnInitDialog() override;
  bool ExchangeData(bool save) override;
  void OnCommand(int id) override;
  void OnControlChanged(int id) override;
  void OnOK() override;

 private:
  void EnableDivide();
  int CheckedType() const;
};

}  // namespace commands::edit
