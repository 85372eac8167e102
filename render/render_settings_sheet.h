// "レンダリングの設定" (30906): the modeless rendering settings sheet of the
// RSET command, with the pages "レンダリング関連" (521) and "ファイル関連"
// (30922). OK writes the keys of render_settings.h back and registers or
// removes the file types; Cancel writes nothing but the spin steps, which
// every closing of the pages keeps.
#pragma once

#include <initializer_list>
#include <memory>
#include <optional>
#include <string>

#include "ui/command_dialog.h"
#include "ui/dialog_template.h"

namespace render {

enum RenderSettingsTemplateId : int {
  kRenderSettingsPage = 521,
  kRenderSettingsSheet = 30906,
  kRenderFilesPage = 30922,
};

inline constexpr int kSheetTabs = 1111;

// Controls of the rendering page.
namespace settings_control {
inline constexpr int kScreenCheck = 1671;
inline constexpr int kScreenWidth = 1008;
inline constexpr int kScreenHeight = 1009;
inline constexpr int kReflexive = 1015;
inline constexpr int kAntiNone = 1016, kAntiRays = 1017, kAntiMix = 1018;
inline constexpr int kAntiWidth = 1019;
inline constexpr int kAntiHeight = 1020;
inline constexpr int kHalftone = 1023, kOctree = 1024;
inline constexpr int kPriorityNormal = 1744, kPriorityAbove = 1745, kPriorityHighest = 1746;
inline constexpr int kRehearsal4 = 1747, kRehearsal16 = 1748, kRehearsalN = 1749;
inline constexpr int kTime = 1750;
inline constexpr int kMemoryLarge = 1752, kMemoryMiddle = 1753, kMemorySmall = 1754;
inline constexpr int kDrawBack = 1766;
inline constexpr int kPlay = 1772;
inline constexpr int kNoSound = 1773, kWavSound = 1775;
inline constexpr int kBrowseWav = 1776;
inline constexpr int kWavPath = 1470;
inline constexpr int kRehearsal = 1933;
// The "A" (evaluate) button of each numeric edit, and the "=" buttons that
// copy the paired value (width from height, height from width).
inline constexpr int kEvaluateFirst = 2101;  // + index in kNumericEdits
inline constexpr int kCopyScreenWidth = 2111, kCopyScreenHeight = 2112;
inline constexpr int kCopyAntiWidth = 2113, kCopyAntiHeight = 2114;
}  // namespace settings_control

// Controls of the files page.
namespace files_control {
inline constexpr int kNoVersionWarning = 1778;
inline constexpr int kMaterialRoot = 1470;
inline constexpr int kLightRoot = 1471;
inline constexpr int kBrowseMaterial = 1751;
inline constexpr int kBrowseLight = 1755;
inline constexpr int kAssociationGroup = 1757;
inline constexpr int kRenderFiles = 1756;
inline constexpr int kMaterialFiles = 1760;
inline constexpr int kLightFiles = 1761;
}  // namespace files_control

const ui::DialogTemplate& RenderSettingsSheetTemplate();
const ui::DialogTemplate& RenderSettingsPageTemplate();
const ui::DialogTemplate& RenderFilesPageTemplate();

// The choosers and the sound the pages use, scripted in tests.
class RenderSettingsServices {
 public:
  virtual ~RenderSettingsServices() = default;
  // The folder picker; nothing on Cancel.
  virtual std::optional<std::string> PickFolder(const std::string& start) { return std::nullopt; }
  // The WAV file dialog (filter 48241, pattern 48242) starting in `folder`.
  virtual std::optional<std::string> ChooseWavFile(const std::string& folder) {
    return std::nullopt;
  }
  // The program whose file types the files page registers.
  virtual std::string ProgramPath() { return {}; }
};
void SetRenderSettingsServices(RenderSettingsServices* services);  // null: none
RenderSettingsServices& CurrentRenderSettingsServices();

class CRenderSettingsPage : public ui::DialogModel {
 public:
  CRenderSettingsPage();
  // Writes the page's keys (after the sheet checked every value).
  void Store();
  // The spin steps of the six numeric edits, written when the page closes.
  void StoreSpinSteps();

 protected:
  void OnInitDialog() override;
  bool ExchangeData(bool save) override;
  void OnCommand(int id) override;
  void OnControlChanged(int id) override;

 private:
  void ApplyEnablingRules();
  void SelectRadio(int id);
  int CheckedIndex(std::initializer_list<int> ids) const;
  int values_[6] = {};  // the six numeric edits once exchanged
  bool filling_ = false;
};

class CRenderFilesPage : public ui::DialogModel {
 public:
  CRenderFilesPage();
  void Store();
  // The file types, in the order render files, material and light
  // libraries: registered when ticked (asking 48225-48227 before taking a
  // type from another program), removed when not.
  void StoreFileTypes();

 protected:
  void OnInitDialog() override;
  void OnCommand(int id) override;
};

// The sheet as the RSET command's modeless option dialog: its OK (or a
// click in a drawing) checks the values through data exchange, then the
// command applies them; closing either way closes the pages.
class CRaytraceSetDlg : public ui::CCommandDialog {
 public:
  CRaytraceSetDlg();
  ~CRaytraceSetDlg() override;
  CRenderSettingsPage& settings_page() { return *settings_page_; }
  CRenderFilesPage& files_page() { return *files_page_; }
  // The page shown when the sheet opens next: the last one chosen.
  int last_tab() const { return last_tab_; }
  ui::DialogModel* TabPageModel(int tab_id, int index) override;

  // Writes both pages' settings and the file types (after OK was accepted).
  void Apply();
  // The pages are closed: their spin steps are written.
  void ClosePages();

 protected:
  void OnInitDialog() override;
  void OnControlChanged(int id) override;
  bool ExchangeData(bool save) override;

 private:
  std::unique_ptr<CRenderSettingsPage> settings_page_;
  std::unique_ptr<CRenderFilesPage> files_page_;
  int last_tab_ = 0;
};

}  // namespace render
