// Batch conversion: many image files opened, converted to what an output
// format can hold and saved under their names with the format's extension
// in an output folder, every step logged. The run works without a window:
// the progress window and the dialog plug in through BatchLog and the
// results of the dialog.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "imageeditor/open_image.h"
#include "imageeditor/save_image.h"
#include "platform/settings_store.h"

namespace imageeditor {

// The progress window's side of a run.
class BatchLog {
 public:
  virtual ~BatchLog() = default;
  virtual void AddLogLine(const std::string& text) = 0;
  virtual void SetTitle(const std::string& text) = 0;
  // True once the user pressed "中止(&A)"; a window lets pending clicks
  // through here.
  virtual bool AbortRequested() = 0;
  // The run has ended: "OK" and saving the log become possible.
  virtual void Finish() = 0;
};

struct BatchRequest {
  std::string input_folder;        // with or without a trailing separator
  std::string output_folder;       // likewise
  std::vector<std::string> names;  // file names inside the input folder, in order
  int output_type = 1;             // save format 1 to 28
  int sub_type = 0;
  int open_type_index = 0;         // open dialog entry number (0: by extension and content)
  bool suppress_messages = false;
};

struct BatchServices {
  const FormatRegistry* registry = nullptr;  // none: the built-in one
  platform::Profile* settings = nullptr;     // required
  RawOptionsPrompt* raw_prompt = nullptr;
  PrepareContext prepare;
  ProgressSink* progress = nullptr;
};

// Runs the conversion and returns the number of files converted.
int RunBatchConversion(const BatchRequest& request, BatchLog& log, const BatchServices& services);

// The names "すべて選択(&A)" lists: every visible file of the folder that is
// no folder and matches the pattern (case-insensitive; "*.*" is every file),
// sorted by name.
std::vector<std::string> ListBatchFolder(const std::filesystem::path& folder, const std::string& pattern);

// Writes the log lines, each ended by CR LF; 200 when the file cannot be
// written.
Status SaveBatchLog(const std::filesystem::path& path, const std::vector<std::string>& lines);

// The log texts of a run.
namespace batch_text {
inline constexpr char kReading[] = "読み込んでいます - ";
inline constexpr char kSaving[] = "保存しています - ";
inline constexpr char kDone[] = "..OK.";
inline constexpr char kEscape[] = "[ESC] が押されました。 ﾌｧｲﾙは処理されません。";
inline constexpr char kUnknown[] = "不明のﾌｫｰﾏｯﾄです。 ﾌｧｲﾙは処理されません。";
inline constexpr char kError[] = "ｴﾗｰが発生しました。 ﾌｧｲﾙは変換されません。";
inline constexpr char kNotOverwritten[] = "出力ﾌｧｲﾙが存在します。 ﾌｧｲﾙは上書きされません。";
inline constexpr char kOverwritten[] = "出力ﾌｧｲﾙが存在します。 ﾌｧｲﾙは上書きされます。";
inline constexpr char kConversionFailed[] = "ｻｲｽﾞ / BPP の変換を完了することができませんでした。";
inline constexpr char kAborted[] = "ﾕｰｻﾞｰによるｱﾎﾞｰﾄ。 処理は中止されました。";
inline constexpr char kFinished[] = "一括変換が完了しました。";
inline constexpr char kConvertedSuffix[] = " ﾌｧｲﾙの変換が完了しました。";
}  // namespace batch_text

}  // namespace imageeditor
