// What the OVERLAY command needs of the program: the open-file dialog for
// a drawing to overlay, the application's caches of referenced drawings and
// their purge.
#pragma once

#include "document/dialogs/overlay_manage.h"

class CMainFrame;
class COrvaneApp;

class MainFrameOverlayHost : public document::OverlayManageHost {
 public:
  MainFrameOverlayHost(CMainFrame* frame, COrvaneApp* app) : frame_(frame), app_(app) {}
  bool ChooseOverlayFile(std::string* path) override;
  // Layers 1-255 of the overlaid drawing, with their names, to tick.
  bool PickLayers(document::COrvaneDoc* overlay, std::array<bool, 256>* shown) override;
  document::LinkedFileCaches* Caches() override;
  void PurgeUnusedOverlays() override;

 private:
  CMainFrame* frame_;
  COrvaneApp* app_;
};

void InstallOverlayManage(CMainFrame* frame, COrvaneApp* app);
void RemoveOverlayManage();
