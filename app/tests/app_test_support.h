// Fakes of the windows, documents and system around the application core,
// and a fixture with a fresh application on an in-memory settings store.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/orvane_app.h"
#include "platform/settings_store.h"
#include "text/font_list.h"

// Answers from public fields that a test sets beforehand, and logs the hooks so that a test can
// check which ran and in what order.
class FakeHost : public AppHost {
 public:
  ColorValue window_color = Rgb(255, 255, 255);
  ScreenMetrics screen{1024, 768, 24};
  ScreenRect work_area{0, 0, 1280, 994};
  std::string temporary_folder = "/tmp/";
  std::string program_file = "/opt/orvane/bin/orvane";
  // Set to false to make CreateCommands report failure; the call is logged either way.
  bool create_commands_result = true;
  std::vector<std::string> calls;  // the hooks in the order they ran
  // Registered formats are collected here and do not appear in `calls`.
  std::vector<std::string> clipboard;
  std::vector<AppDocument*> documents;
  // Independent of `documents`: a test that needs the active drawing among the open ones must set
  // both.
  AppDocument* child_document = nullptr;
  std::optional<PrinterBlocks> default_printer;

  ColorValue SystemWindowColor() const override { return window_color; }
  ScreenMetrics Screen() const override { return screen; }
  ScreenRect WorkArea() const override { return work_area; }
  std::string ProgramFilePath() const override { return program_file; }
  std::string TemporaryFolder() const override { return temporary_folder; }
  void RegisterClipboardFormat(std::string_view mime) override { clipboard.emplace_back(mime); }
  bool CreateCommands() override {
    calls.push_back("CreateCommands");
    return create_commands_result;
  }
  void DestroyCommands() override { calls.push_back("DestroyCommands"); }
  void BuildFontList() override { calls.push_back("BuildFontList"); }
  void RestartModeInput() override { calls.push_back("RestartModeInput"); }
  void EmptyLinkedFileCaches() override { calls.push_back("EmptyLinkedFileCaches"); }
  void RepaintMainFrame() override { calls.push_back("RepaintMainFrame"); }
  AppDocument* ActiveChildDocument() const override { return child_document; }
  std::vector<AppDocument*> OpenDocuments() const override { return documents; }
  std::optional<PrinterBlocks> DefaultPrinter() const override { return default_printer; }
};

// A drawing with current attributes and the 31 style slots.
class FakeDocument : public AppDocument {
 public:
  // Indexed directly by the attribute number with no range check, so callers must stay below
  // kRememberedAttributeCount.
  std::array<int, kRememberedAttributeCount> attributes{};
  // One element more than there are styles, so that a slot number is also its index; element 0 is
  // never handed out.
  std::array<TextStyle, 32> slots{};
  // Names only, in call order. Detaching or applying a style does not change the slots.
  std::vector<std::string> detached, applied;

  int CurrentAttribute(int which) const override { return attributes[which]; }
  void SetCurrentAttribute(int which, int value) override { attributes[which] = value; }
  int AddTextStyle(const TextStyle& style) override;
  int FindTextStyle(std::string_view name) const override;
  // Slots 1 to 31 give a pointer into the table that the caller may write through; 0 and 32 give
  // null.
  TextStyle* TextStyleSlot(int slot) override {
    return slot >= 1 && slot <= 31 ? &slots[slot] : nullptr;
  }
  // Reports 0 whatever the name, even one that no slot holds.
  int DetachTextStyle(std::string_view name) override {
    detached.emplace_back(name);
    return 0;
  }
  int ApplyTextStyle(const TextStyle& style) override {
    applied.push_back(style.name());
    return 0;
  }
};

class FakeView : public AppView {
 public:
  explicit FakeView(AppDocument* document) : document_(document) {}
  AppDocument* document() const override { return document_; }

 private:
  AppDocument* document_;
};

// A window reduced to its state. The handle is fixed at construction, visibility follows the show
// calls, and a test can clear `valid` to imitate a window that has been destroyed.
class FakeWindow : public FloatingWindow {
 public:
  FakeWindow(std::uintptr_t handle, bool visible) : handle_(handle), visible_(visible) {}
  std::uintptr_t handle() const override { return handle_; }
  bool IsValid() const override { return valid; }
  bool IsVisible() const override { return visible_; }
  void ShowWithoutActivating(bool show) override { visible_ = show; }
  std::uint32_t user_data() const override { return data; }
  void set_user_data(std::uint32_t value) override { data = value; }
  bool valid = true;
  std::uint32_t data = 0x100;  // bits the owner keeps

 private:
  std::uintptr_t handle_;
  bool visible_;
};


// Starts from the default style; the name is converted from UTF-8 to CP932, while the face is
// passed on as given.
TextStyle NamedStyle(std::string_view utf8_name, std::string_view face = "VEL-MOR");

// Each test gets its own store, host and application, so settings written by one test are not seen
// by the next.
class AppTest : public ::testing::Test {
 protected:
  AppTest();
  ~AppTest() override;
  // A fresh application on the same store (a second start).
  std::unique_ptr<COrvaneApp> MakeApp();
  std::string Section(std::string_view section) const;  // full key path

  // The order of these members matters. The profile is built from the store, and the application
  // points at the host and the profile, so all of them must exist before it and outlive it.
  platform::SettingsStore store;
  platform::Profile profile{store, std::string(kAppRegistryPath)};
  FakeHost host;
  // Set up before the constructor body creates the application.
  text::ScopedFontList fonts{{{"MS Gothic"}, {"Noto Sans CJK JP"}}};
  std::unique_ptr<COrvaneApp> app;
};
