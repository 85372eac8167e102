// The file browser window: a folder tree beside a view of the chosen
// folder's drawings as a painted grid of thumbnails or as a report list,
// with menu 369 and a status bar. Up to 100 windows are open at once, each
// in a slot of BrowserWindows.
#pragma once

#include <QtGui/QImage>
#include <QtWidgets/QWidget>

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "fileio/browser/browser_layout.h"
#include "fileio/browser/browser_list.h"
#include "fileio/browser/thumbnail_build.h"

class QLabel;
class QLineEdit;
class QMenuBar;
class QScrollArea;
class QSplitter;
class QStatusBar;
class QTreeView;
class QTreeWidget;

namespace platform {
class Profile;
}

namespace fileio::browser {

// What a browser window needs of the program.
class BrowserProgram {
 public:
  virtual ~BrowserProgram() = default;
  virtual ThumbnailSource& thumbnails() = 0;
  // The application's open-document operation (archives included).
  virtual void OpenDocumentFile(const std::filesystem::path& path) = 0;
  // Adds the drawing as an overlay of the active drawing; false when there
  // is none or it cannot be added.
  virtual bool AddOverlay(const std::filesystem::path& path) { return false; }
  // "General"/"bMakeThumbNailSaveAs".
  virtual bool WriteCaches() { return true; }
  // Yes/No questions; the default answers Yes.
  virtual bool Ask(const std::string& utf8) { return true; }
  // The save dialog of the list export; false on Cancel.
  virtual bool ChooseCsvFile(std::filesystem::path* path) { return false; }
  // A comment edited in place (CP932); false when it was not stored.
  virtual bool SetFileComment(const std::filesystem::path& path, const std::string& comment) {
    return false;
  }
};

// Commands of menu 369.
enum BrowserCommand : int {
  kBrowseClose = 39004, kBrowseReload = 39001, kBrowseExportCsv = 39003,
  kBrowseOpen = 33315, kBrowseOpenAll = 33316, kBrowseAddOverlay = 33358,
  kBrowseReport = 39011, kBrowseThumbnails = 39012, kBrowseNumbers = 33317,
  kBrowseComments = 33318, kBrowseTypes = 33360,
  kBrowseSortName = 39021, kBrowseSortComment = 39022, kBrowseSortDate = 39023,
  kBrowseSortSize = 39024,
  kBrowseLarge = 39031, kBrowseMedium = 39032, kBrowseSmall = 39033,
};
inline constexpr char kBrowserCaption[] = "ﾌｧｲﾙ一覧";
inline constexpr char kRebuildQuestion[] = "全てのサムネイルの作成を行います";
inline constexpr char kOpenAllQuestion[] = "このﾃﾞｨﾚｸﾄﾘの全てのﾌｧｲﾙを開きます";
inline constexpr char kResizeQuestion[] = "サムネイルの作成を行います";

class BrowserGrid;
class FolderTreeModel;

class BrowserWindow : public QWidget {
  Q_OBJECT

 public:
  BrowserWindow(int slot, BrowserProgram* program, platform::Profile* profile);
  ~BrowserWindow() override;

  int slot() const { return slot_; }
  // Lists and shows the folder (the tree's choice); with `rebuild` every
  // drawing is drawn afresh.
  void LoadFolder(const std::filesystem::path& folder, bool rebuild);
  // BrowserFileAction: 2 asks the window to close, 1 consumed, 0 otherwise.
  int Action(int id);

  const std::filesystem::path& folder() const { return folder_; }
  const std::vector<BrowserCacheEntry>& entries() const { return entries_; }
  const std::vector<int>& order() const { return order_; }
  const std::vector<QPixmap>& pictures() const { return pictures_; }
  const BrowserViewSettings& settings() const { return settings_; }
  int current() const { return current_; }
  void SetCurrent(int entry);
  // The entry at display position p: a double click on it opens it.
  void OpenEntry(int entry);
  QWidget* grid() const;
  QTreeWidget* report() const { return report_; }
  QTreeView* tree() const { return tree_; }
  QScrollArea* scroll_area() const { return scroll_; }
  // In-place comment editing: starts on the comment line of an entry (true
  // when it did), ends storing a changed text through the program.
  bool BeginCommentEdit(int entry);
  void EndCommentEdit();
  QLineEdit* comment_editor() const { return editor_; }
  // The comment line shown for an entry (CP932).
  const std::string& CommentLabel(int entry) const { return labels_[entry]; }
  QStatusBar* status_bar() const { return status_; }

 signals:
  void closed(int slot);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void BuildMenu(QMenuBar* bar);
  void ShowKind();
  void FillReport();
  void SortGrid(int key);
  // Orders the report's rows by CompareReportRows with `key`.
  void SortReport(int key);
  std::vector<ReportRow> ReportRows() const;
  void AddReportItem(const ReportRow& row);
  void ExportCsv();
  void SaveSettings();

  int slot_;
  BrowserProgram* program_;
  platform::Profile* profile_;
  BrowserViewSettings settings_;
  SortState sort_;
  bool rebuild_ = false;
  int current_ = -1;
  std::filesystem::path folder_;
  std::vector<BrowserCacheEntry> entries_;
  std::vector<int> order_;
  std::vector<QPixmap> pictures_;
  std::vector<std::string> labels_;
  int editing_ = -1;
  QLineEdit* editor_ = nullptr;

  QSplitter* splitter_ = nullptr;
  QTreeView* tree_ = nullptr;
  FolderTreeModel* folders_ = nullptr;
  QScrollArea* scroll_ = nullptr;
  BrowserGrid* grid_ = nullptr;
  QTreeWidget* report_ = nullptr;
  QStatusBar* status_ = nullptr;
};

// The 100 browser slots of the application.
class BrowserWindows {
 public:
  static constexpr int kSlots = 100;
  BrowserWindows(BrowserProgram* program, platform::Profile* profile)
      : program_(program), profile_(profile) {}
  ~BrowserWindows();
  // BROWSE: a window in the first free slot (null when all are taken),
  // titled "ﾌｧｲﾙ一覧 n" and cascaded by (slot mod 10) × 10 pixels.
  BrowserWindow* Open();
  BrowserWindow* At(int slot) const { return windows_[slot]; }
  int count() const;
  // The application's shutdown.
  void DestroyAll();

 private:
  BrowserProgram* program_;
  platform::Profile* profile_;
  std::array<BrowserWindow*, kSlots> windows_{};
};

// A thumbnail picture as the cache stores it (PNG), and back (a null image
// when the bytes do not decode).
std::string ThumbnailPng(const QImage& image);
QImage ThumbnailFromPng(const std::string& png);

// The caption of slot n: "ﾌｧｲﾙ一覧", a blank and n + 1.
std::string BrowserCaption(int slot);

}  // namespace fileio::browser
