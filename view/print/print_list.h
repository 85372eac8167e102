// Printing several drawings in one go: every open drawing once, or the
// drawings named in a list file (a text list, one path per line, or a jump
// list of three lines per entry), with a log of what happened to each.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace view::print {

enum class ListKind { kText, kJump, kAsk };

// By the file's extension: "JLK" a jump list, "TXT" a text list, anything
// else must be asked about (message 40549) before it is read as text.
ListKind ListKindOfPath(std::string_view path);

// The paths of a list file's bytes (lines end in CR LF or LF). A text list
// ends at an empty line; a jump list at an entry whose first or second line
// is empty or missing, its path being the first line followed by the second.
std::vector<std::string> ReadPrintList(std::string_view bytes, ListKind kind);

// What printing a list needs of the application; tests drive it headless.
class PrintListHost {
 public:
  virtual ~PrintListHost() = default;
  virtual std::string FullPath(const std::string& path) = 0;
  virtual bool FileExists(const std::string& path) = 0;
  virtual bool IsOpen(const std::string& path) = 0;
  // Opens (or finds) the drawing; false when it cannot be opened.
  virtual bool Open(const std::string& path) = 0;
  // Prints it without a dialog through its first drawing view; false when
  // it has no drawing view.
  virtual bool PrintDirect(const std::string& path) = 0;
  // Closes a drawing opened only to be printed, discarding it.
  virtual void Close(const std::string& path) = 0;
  // The progress window: the whole log text and the stop button.
  virtual void SetLog(const std::string& text) = 0;
  virtual bool StopRequested() = 0;
};

// Log texts of each entry (UTF-8).
inline constexpr char kLogNotFound[] = "\r\nﾌｧｲﾙが見つかりませんでした。\r\n";
inline constexpr char kLogCannotOpen[] = "\r\nﾌｧｲﾙが開けませんでした。\r\n";
inline constexpr char kLogPrinting[] = " 印刷中...\r\n";
inline constexpr char kLogPrinted[] = " 印刷終了\r\n";
inline constexpr char kLogNoWindow[] = "\r\nｳｨﾝﾄﾞｳが取得できませんでした。\r\n";

// Prints every path in turn, stopping after the entry during which the
// stop button was pressed; the number of drawings printed.
int PrintFromList(const std::vector<std::string>& paths, PrintListHost& host);

}  // namespace view::print
