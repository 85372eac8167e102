// The file browser in the drawing program: the BROWSE command opens a
// browser window in the first free of the 100 slots; the windows describe
// and draw drawings through the program's documents and views.
#pragma once

#include <QtGui/QImage>

#include <memory>

#include "fileio/browser/qt/browser_window.h"

class CMainFrame;
class COrvaneApp;

namespace document {
class COrvaneDoc;
}
namespace fileio {
struct DrawingFileState;
}

class FileBrowserHost : public fileio::browser::BrowserProgram,
                        public fileio::browser::ThumbnailSource {
 public:
  FileBrowserHost(CMainFrame* frame, COrvaneApp* app);
  ~FileBrowserHost() override;

  fileio::browser::BrowserWindows& windows() { return windows_; }

  // BrowserProgram
  fileio::browser::ThumbnailSource& thumbnails() override { return *this; }
  void OpenDocumentFile(const std::filesystem::path& path) override;
  bool AddOverlay(const std::filesystem::path& path) override;
  bool WriteCaches() override;
  bool Ask(const std::string& utf8) override;
  bool ChooseCsvFile(std::filesystem::path* path) override;
  // Refused comments (vanished files, foreign types) sound the error beep.
  bool SetFileComment(const std::filesystem::path& path, const std::string& comment) override;

  // ThumbnailSource
  bool IsOpen(const std::filesystem::path& path) override;
  bool Describe(const std::filesystem::path& path, int image_width, int image_height,
                fileio::browser::DrawingFacts* facts, std::string* png) override;
  bool Decodes(const std::string& png, int image_width, int image_height) override;

 private:
  CMainFrame* frame_;
  COrvaneApp* app_;
  fileio::browser::BrowserWindows windows_;
};

// A drawing's thumbnail: "BackColor", the drawing fitted to its extents ×
// 1.1 with polyline boxes off, the paper frame on top and a black outline.
// The drawing's own views are left as they are.
QImage RenderDrawingThumbnail(COrvaneApp& app, const document::COrvaneDoc& doc,
                              const fileio::DrawingFileState* state, int width, int height);

// Registers BROWSE and makes the host; RemoveFileBrowser closes every
// browser window (the application's shutdown).
void InstallFileBrowser(CMainFrame* frame, COrvaneApp* app);
void RemoveFileBrowser();
FileBrowserHost* GetFileBrowserHost();
