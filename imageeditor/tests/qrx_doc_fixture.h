// A headless world for image documents: settings in memory, recorded
// messages, a scratch folder, and a host that records what the document asks
// of its windows and makes new documents from the pending image.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "imageeditor/engine_progress.h"
#include "imageeditor/qrx_doc.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"
#include "ui/command_dialog.h"
#include "ui/dialog_model.h"

namespace imageeditor::testing {

// A worker's progress that no one watches; it keeps the texts it was given.
class QuietProgress : public EngineProgress {
 public:
  void SetPercent(int) override {}
  void SetProgressText(const std::string& text) override { texts.push_back(text); }
  bool Cancelled() const override { return false; }
  std::vector<std::string> texts;
};

class RecordingHost : public CQRXDocHost {
 public:
  explicit RecordingHost(QrxAppState& app) : app_(app) {}

  void UpdateAllViews(const DibRect* hint) override { ++view_updates; }
  void RedrawImageRect(const DibRect* rect) override { ++redraws; }
  void SendNewFileCommand() override {
    // The new-file command: an untitled document that takes the pending image.
    auto doc = std::make_unique<CQRXDoc>(app_, this);
    doc->title = app_.titles.SetDefaultTitle();
    if (doc->CreateNewImage()) created.push_back(std::move(doc));
  }
  void CloseDocument() override { ++closed; }
  bool PromptSaveName(std::string* name, bool replace) override {
    suggested_names.push_back(*name);
    if (save_answer.empty()) return false;
    *name = save_answer;
    return true;
  }
  bool PromptFile(FilePrompt kind, const std::string& folder, std::string* path) override {
    prompted_folders.push_back(folder);
    if (file_answer.empty()) return false;
    *path = file_answer;
    return true;
  }
  Status MoveToTrash(const std::string& path) override {
    if (!trash) return CQRXDocHost::MoveToTrash(path);
    trashed.push_back(path);
    return kOk;
  }
  void AddToRecentFiles(const std::string& path) override { recent.push_back(path); }
  void RemoveFromRecentFiles(const std::string& path) override { removed_recent.push_back(path); }
  std::vector<CQRXDoc*> OpenDocuments() override { return open_documents; }

  int view_updates = 0, redraws = 0, closed = 0;
  std::vector<std::unique_ptr<CQRXDoc>> created;
  std::vector<std::string> suggested_names, prompted_folders, trashed, recent, removed_recent;
  std::string save_answer, file_answer;
  bool trash = false;
  std::vector<CQRXDoc*> open_documents;

 private:
  QrxAppState& app_;
};

class QrxDocTest : public ::testing::Test {
 protected:
  QrxDocTest() : profile_(store_, "Software\\TARQ\\Pixmere"), app_(profile_), host_(app_) {
    char pattern[] = "/tmp/qrx_doc_testXXXXXX";
    folder_ = mkdtemp(pattern);
    app_.undo_folder = folder_;
  }
  ~QrxDocTest() override {
    ui::SetModalRunner(nullptr);
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }

  // A document holding a new image of that size and depth, filled with a
  // pattern so that pieces can be told apart.
  std::unique_ptr<CQRXDoc> MakeDoc(std::uint32_t w, std::uint32_t h, std::uint32_t bits = 24,
                                   bool grey = false) {
    auto doc = std::make_unique<CQRXDoc>(app_, &host_);
    EXPECT_EQ(CreateDIB(&doc->image, w, h, bits, grey, 0, 0, 0), kOk);
    Pattern(doc->image);
    doc->UpdateImageState();
    return doc;
  }
  static void Pattern(HDIB& dib) {
    DibAccess a(dib);
    const std::size_t row_bytes = a.width() * a.bits() / 8;
    for (std::uint32_t y = 0; y < a.height(); ++y)
      for (std::size_t x = 0; x < row_bytes; ++x) a.row(y)[x] = static_cast<std::uint8_t>(x * 7 + y * 13);
  }
  static HDIB Mask(std::uint32_t w, std::uint32_t h, std::uint8_t value) {
    HDIB mask;
    CreateDIB(&mask, w, h, 8, true, value, value, value);
    return mask;
  }
  static int Pixel(const HDIB& dib, std::uint32_t x, std::uint32_t y) {
    DibAccess a(const_cast<HDIB&>(dib));
    return a.row(y)[x * (a.bits() / 8)];
  }
  // The next modal dialog runs through `script`, which returns its result.
  void ScriptDialog(std::function<int(ui::DialogModel&)> script) {
    ui::SetModalRunner([script](ui::DialogModel& dialog) {
      dialog.Open();
      return script(dialog);
    });
  }

  platform::SettingsStore store_;
  platform::Profile profile_;
  QrxAppState app_;
  RecordingHost host_;
  platform::RecordingUserServices messages_;
  platform::ScopedUserServices scoped_{&messages_};
  std::filesystem::path folder_;
};

}  // namespace imageeditor::testing
