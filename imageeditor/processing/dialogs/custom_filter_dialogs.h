// The custom filter dialogs of command 33008: the list of the user's
// filters with the channels to apply to (every edit, addition and deletion
// is written to "DEVUR.FLT" at once), and the properties of one filter.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "imageeditor/processing/filters/custom_filters.h"
#include "imageeditor/processing/image_job.h"
#include "ui/dialog_model.h"

namespace imageeditor {

class CCustomFilterPropertiesDlg : public ui::DialogModel {
 public:
  enum : int { kName = 101, kFirstCell = 111, kDivisor = 161, kBias = 162 };
  CCustomFilterPropertiesDlg();
  int mode = 1;  // 1 edit an existing filter, 0 define a new one
  std::string name, divisor_text, bias_text;
  std::string cells[49];
  // The record made by OK.
  CustomFilterRecord record;

  void FillFrom(const CustomFilterRecord& filter);

 protected:
  void OnInitDialog() override;
  bool ExchangeData(bool save) override;
  void OnOK() override;

 private:
  bool RefuseRange(int id, long low, long high);
};

class CCustomFilterDlg : public ui::DialogModel {
 public:
  enum : int { kList = 101, kGrey = 111, kChannels = 112, kRed = 113, kGreen = 114, kBlue = 115,
               kProperties = 121, kDelete = 122, kNew = 123 };
  CCustomFilterDlg();
  std::filesystem::path path;  // the filter file
  std::vector<CustomFilterRecord> list;
  std::uint32_t bits = 24;
  int red = 0, green = 0, blue = 0, grey_mode = 0;
  int selected_index = 0;
  int channel_flags = 0;

 protected:
  void OnInitDialog() override;
  void OnOK() override;
  void OnCommand(int id) override;
  void OnControlChanged(int id) override;

 private:
  void Refill(int select);
  void Properties();
  void New();
  void Delete();
};

// The asking of 33008: reads the filter file (a failure ends the command
// with its status before any dialog), runs the dialog and gives the chosen
// index and channel flags, and in *list (when given) the filters as the
// dialog closed, which the chosen index counts in; 100 when cancelled.
Status AskCustomFilter(ImageJobRecord& record, int* filter, int* flags,
                       std::vector<CustomFilterRecord>* list = nullptr);

}  // namespace imageeditor
