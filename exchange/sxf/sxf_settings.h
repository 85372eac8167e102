// The settings of SXF reading and writing, kept in the sections "SXFRead"
// and "SXFWrite" of the program's settings, and the two option dialogs shown
// before a file is read (514 "SXF読み込み") or written (516 "SXF書き込み").
// The dialogs are models on the dialog kit: the program shows them through
// its modal runner, tests drive them headless.
#pragma once

#include <filesystem>
#include <string>

#include "ui/dialog_model.h"
#include "ui/dialog_template.h"

namespace platform {
class Profile;
}

namespace exchange::sxf {

struct SxfReadSettings {
  int nReadLevel = 2;
  int nReadMode = 0;
  double Tolerance1R = 0.000001;
  double Tolerance2R = 0.000001;
  double Tolerance3R = 0;
  int nFigureConv = 1;  // partial drawings: 0 kept as symbol files, 1 exploded
  int bExplodeOneFigure = 0;
  bool operator==(const SxfReadSettings&) const = default;
};

struct SxfWriteSettings {
  int nWriteLevel = 2;
  int nWriteMode = 1;
  double Tolerance1W = 0.000001;
  double Tolerance2W = 0.000001;
  double Tolerance3W = 0;
  int nSymbolConv = 1;  // symbols: 0 partial drawings, 1 elements on the sheet
  int bOverlayConv = 0;
  // Not a key of the section: the program's default point style (General,
  // nPrintPointType), which a point of style 0 is drawn and written with.
  int default_point_style = 1;
  bool operator==(const SxfWriteSettings&) const = default;
};

struct SxfSettings {
  SxfReadSettings read;
  SxfWriteSettings write;
};

// Both sections, every key, with the defaults for missing keys.
void LoadSxfSettings(const platform::Profile& profile, SxfSettings* settings);
void SaveSxfSettings(platform::Profile& profile, const SxfSettings& settings);

enum SxfDialogControl : int {
  kSxfReadDialog = 514,
  kSxfWriteDialog = 516,
  kSxfLengthTolerance = 1470,
  kSxfAngleTolerance = 1471,
  kSxfReadAsSymbol = 3013,
  kSxfReadExplode = 3015,
  kSxfReadExplodeOne = 1671,
  kSxfWriteAsPartial = 3014,
  kSxfWriteAsElements = 3016,
  kSxfWriteOverlays = 3017,
};

const ui::DialogTemplate& SxfReadDialogTemplate();
const ui::DialogTemplate& SxfWriteDialogTemplate();

// A tolerance as the dialogs show it: trailing zeros and a bare point gone.
std::string SxfToleranceText(double value);

class CSxfReadDlg : public ui::DialogModel {
 public:
  // `settings` gets the edited values on OK only.
  CSxfReadDlg(SxfReadSettings* settings, const std::filesystem::path& file);
  const SxfReadSettings& working() const { return working_; }

 protected:
  void OnInitDialog() override;
  bool ExchangeData(bool save) override;
  void OnControlChanged(int id) override;
  void OnOK() override;

 private:
  void UpdateEnabling();
  SxfReadSettings* target_;
  SxfReadSettings working_;
};

class CSxfWriteDlg : public ui::DialogModel {
 public:
  // A drawing at another scale than 1 is always written as elements.
  CSxfWriteDlg(SxfWriteSettings* settings, const std::filesystem::path& file, double drawing_scale);
  const SxfWriteSettings& working() const { return working_; }

 protected:
  void OnInitDialog() override;
  bool ExchangeData(bool save) override;
  void OnControlChanged(int id) override;
  void OnOK() override;

 private:
  SxfWriteSettings* target_;
  SxfWriteSettings working_;
  bool scaled_;
};

// The option dialogs as the converter asks for them; true for OK.
class SxfDialogs {
 public:
  virtual ~SxfDialogs() = default;
  virtual bool ShowReadDialog(SxfReadSettings* settings, const std::filesystem::path& file) = 0;
  virtual bool ShowWriteDialog(SxfWriteSettings* settings, const std::filesystem::path& file,
                               double drawing_scale) = 0;
};

// The dialogs through the program's modal runner.
class SxfModalDialogs : public SxfDialogs {
 public:
  bool ShowReadDialog(SxfReadSettings* settings, const std::filesystem::path& file) override;
  bool ShowWriteDialog(SxfWriteSettings* settings, const std::filesystem::path& file,
                       double drawing_scale) override;
};

}  // namespace exchange::sxf
