// The two dialogs of the image menu that choose open documents as sources:
// image arithmetic (33314) and combining three grey channels (33316).
#pragma once

#include <vector>

#include "imageeditor/qrx_app_state.h"
#include "ui/dialog_model.h"

namespace imageeditor {

class CArithmeticDlg : public ui::DialogModel {
 public:
  enum : int { kFirst = 1164, kSecond = 1165, kOutputSize = 1174, kAllChannels = 1003,
               kDivisor = 1070, kBias = 1005, kClipping = 1006 };
  explicit CArithmeticDlg(std::vector<CQRXDoc*> documents);
  ArithmeticChoice choice;  // the seven settings in; the sources after OK

 protected:
  void OnInitDialog() override;
  bool ExchangeData(bool save) override;
  void OnControlChanged(int id) override;
  void OnOK() override;

 private:
  void ShowOutputSize();
  void EnableChannels();
  std::vector<CQRXDoc*> documents_;
};

class CCombineChannelsDlg : public ui::DialogModel {
 public:
  enum : int { kRed = 1164, kGreen = 1165, kBlue = 1166, kSync = 1003 };
  // `documents`: every open image document; the 8-bit grey ones qualify.
  explicit CCombineChannelsDlg(const std::vector<CQRXDoc*>& documents);
  int sync = 0;
  CQRXDoc* red = nullptr;
  CQRXDoc* green = nullptr;
  CQRXDoc* blue = nullptr;

  // Green and blue follow red by title: "赤name" picks "緑name" and "青name"
  // (the last listed match wins).
  void SyncChannelSources();

 protected:
  void OnInitDialog() override;
  bool ExchangeData(bool save) override;
  void OnControlChanged(int id) override;
  void OnOK() override;

 private:
  std::vector<CQRXDoc*> candidates_;
};

// Fills the documents' service table with the arithmetic engine and the two
// dialogs, so 33314 and 33316 open their results as new documents.
void InstallImageMenuServices(QrxAppState& app);

}  // namespace imageeditor
