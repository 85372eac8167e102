// Dialog 402 "平行複写" (and 30886 "平行複写(3D)"): the options of PARALLEL
// and PARALLEL3D (the edit method, one
// distance or a distance list, the copy count, and the option checks shown
// in its detailed layout). The settings are those of section "Duplicate".
#pragma once

#include <string>
#include <vector>

#include "commands/draw/draw_kit.h"
#include "ui/command_dialog.h"

namespace commands::edit {

inline constexpr int kMaxCopyCount = 64000;

struct DuplicateSettings {
  int Type = 0;  // 0 copy, 1 move, 2 two points
  int Detail = 0, Plan = 0;
  double Single = 1000.0, IncrementS = 1.0;
  std::string Plural = "1000,2000";
  int CopyNum = 1, IncrementC = 1;
  int Baseline = 0, Attribute = 0, Attribute2 = 0, Simple = 0, Block = 0;
  // The numbers and switches; "Plural" is a text and kept apart.
  std::vector<draw::SettingBinding> Bindings();
  // Stored values out of range: a method outside 0-2 counts as copy, the
  // copy count is brought into 1-64000, spin steps that are not positive
  // become 1, a distance that is no finite number becomes 1000.
  void Clamp();
  void Load();
  void Save();
};

class CDuplicateDlg : public ui::CCommandDialog {
 public:
  // Dialog 402; the 3D twin (template 30886) is the same dialog on its own
  // template and caption.
  static constexpr int kTemplateId = 402, kTemplate3DId = 30886;
  static constexpr int kCopy = 1012, kMove = 1011, kTwoPoints = 147, kPlanToggle = 3,
                       kSingle = 1023, kSign = 1254, kSingleEval = 1266, kTakeDistance = 111,
                       kPlural = 1024, kCountOne = 1517, kCount = 116, kCountEval = 1256,
                       kSeparator = 1601, kBaseline = 1019, kAttribute = 1020,
                       kAttribute2 = 1026, kSimple = 1084, kBlock = 1510, kDetail = 1067;
  static constexpr int kMessageNumber = 46167, kMessageCount = 46168,
                       kMessageCharacters = 46169, kCaptionSingle = 46170,
                       kCaptionPlural = 46171, kDetailClosed = 52150, kDetailOpen = 52151;
  static const ui::DialogTemplate& Template(int id = kTemplateId);

  explicit CDuplicateDlg(int template_id = kTemplateId);
  DuplicateSettings values;
  // Set by "図面": the distance is taken from the drawing.
  int take_distance = 0;
  // The input method is closed while the list field has the focus and
  // "General"/"Auto FEP Activate" is on; it opens again when the field
  // loses the focus, if it was open before.
  bool input_method_open() const { return input_method_open_; }
  void SetInputMethodOpen(bool open) { input_method_open_ = open; }
  bool InputMethodAllowed(int id) const override {
    return id != kPlural || input_method_open_;
  }

 protected:
  void OnInitDialog() override;
  bool ExchangeData(bool save) override;
  void OnCommand(int id) override;
  void OnControlChanged(int id) override;
  void OnFocusControl(int id) override;
  void OnLeaveControl(int id) override;
  void OnOK() override;

 private:
  int Method() const;
  void ApplyDetail();
  void ShowOptionChecks(bool show);
  void ShowDistanceControls();
  void UpdateControls();
  void OnElementLine();
  bool input_method_open_ = true;
  bool input_method_taken_ = false;
  bool input_method_was_open_ = true;
};

}  // namespace commands::edit
