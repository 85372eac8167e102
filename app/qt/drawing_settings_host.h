// What the drawing settings sheet needs of the program: the file-side
// settings of each open drawing (comment, paper-frame colour and switch,
// path), the application's frame-colour choice, and the colour and file
// dialogs.
#pragma once

#include "document/dialogs/drawing_settings.h"

class CMainFrame;
class COrvaneApp;

class MainFrameDrawingSettingsHost : public document::DrawingSettingsHost {
 public:
  MainFrameDrawingSettingsHost(CMainFrame* frame, COrvaneApp* app) : frame_(frame), app_(app) {}

  bool ChooseDrawingFile(const std::string& filter, const std::string& folder,
                         std::string* path) override;
  bool ReadDrawingProperties(const std::string& path,
                             document::PropertySetItemArray* items) override;
  document::DrawingFileSettings FileSettings(const document::COrvaneDoc& doc) override;
  void SetFileSettings(document::COrvaneDoc& doc,
                       const document::DrawingFileSettings& settings) override;
  int UseDrawingFrameColor() override;
  void SetUseDrawingFrameColor(int use) override;
  bool ChooseColor(int current, int* chosen) override;

 private:
  CMainFrame* frame_;
  COrvaneApp* app_;
};

// Installs the host and the sheet's windows for the program's frame.
void InstallDrawingSettings(CMainFrame* frame, COrvaneApp* app);
void RemoveDrawingSettings();
