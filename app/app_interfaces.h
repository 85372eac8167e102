// What the application core needs of the windows, documents and system
// around it. The window side implements these; tests fake them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "view/color_pens.h"
#include "app/text_style.h"

// The nine current attributes of a drawing that bUseSameActiveDoc carries
// from one drawing to the next (layer, colour, line type, width, group and
// the others); the last is a byte.
constexpr int kRememberedAttributeCount = 9;

// A drawing document as the application core sees it.
class AppDocument {
 public:
  virtual ~AppDocument() = default;

  virtual int CurrentAttribute(int which) const = 0;
  virtual void SetCurrentAttribute(int which, int value) = 0;

  // The drawing's own text-style table, slots 1 to 31.
  virtual int AddTextStyle(const TextStyle& style) = 0;        // slot, or negative
  virtual int FindTextStyle(std::string_view cp932_name) const = 0;  // slot or -1
  virtual TextStyle* TextStyleSlot(int slot) = 0;              // null for a bad slot
  // Sets the style index of every text that used the style to "no style".
  virtual int DetachTextStyle(std::string_view cp932_name) = 0;
  // Re-applies the style's values to every text that uses it.
  virtual int ApplyTextStyle(const TextStyle& style) = 0;
};

// A drawing view.
class AppView {
 public:
  virtual ~AppView() = default;
  virtual AppDocument* document() const = 0;
};

// A modeless window that is hidden while a drawing view repaints.
class FloatingWindow {
 public:
  virtual ~FloatingWindow() = default;
  virtual std::uintptr_t handle() const = 0;
  virtual bool IsValid() const = 0;
  virtual bool IsVisible() const = 0;
  virtual void ShowWithoutActivating(bool show) = 0;
  virtual std::uint32_t user_data() const = 0;
  virtual void set_user_data(std::uint32_t value) = 0;
};

struct ScreenMetrics {
  int width = 1024;
  int height = 768;
  int bits_per_pixel = 24;
};

struct ScreenRect {
  int left = 0, top = 0, right = 0, bottom = 0;
};

// The printer selection: the Win32 device-mode and device-names layouts.
struct PrinterBlocks {
  std::vector<std::uint8_t> dev_mode;
  std::vector<std::uint8_t> dev_names;
};

// The system around the application object. Every member has a harmless
// answer, so tests override only what they look at.
class AppHost {
 public:
  virtual ~AppHost() = default;

  virtual ColorValue SystemWindowColor() const { return Rgb(255, 255, 255); }
  virtual ScreenMetrics Screen() const { return {}; }
  virtual ScreenRect WorkArea() const { return {0, 0, 1024, 768}; }
  // Where the program file lives ("/usr/bin/orvane").
  virtual std::string ProgramFilePath() const { return {}; }
  virtual std::string ProgramVersion() const { return {}; }
  // The per-user temporary folder; empty lets the core make its own.
  virtual std::string TemporaryFolder() const { return {}; }
  // Whether a bare drive ("D:") is a fixed or network drive.
  virtual bool IsFixedOrNetworkDrive(std::string_view drive) const { return true; }

  virtual void RegisterClipboardFormat(std::string_view mime_type) {}
  // Builds the command table; false stops the start-up.
  virtual bool CreateCommands() { return true; }
  virtual void DestroyCommands() {}
  virtual void BuildFontList() {}
  virtual void FreeFontList() {}
  virtual void RestartModeInput() {}
  virtual void DestroyBrowserWindows() {}
  virtual void EmptyLinkedFileCaches() {}
  virtual void RepaintMainFrame() {}
  // The running command follows the active view and document (null: none).
  virtual void RebindCurrentCommand(AppView* view, AppDocument* document) {}
  virtual AppDocument* ActiveChildDocument() const { return nullptr; }
  // Every open drawing of the drawing template.
  virtual std::vector<AppDocument*> OpenDocuments() const { return {}; }
  virtual std::optional<PrinterBlocks> DefaultPrinter() const { return std::nullopt; }
};
