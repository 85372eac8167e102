/*
 * Converts a list of image files from one folder to another format in a second folder, and offers
 * helpers to list a folder and to save the log. Each file passes through decoding, the overwrite
 * question, preparation for the target format and encoding; a failure at one step ends that file
 * and the loop moves on. Progress goes to the BatchLog and, when given, to the progress pane.
 */
#include "imageeditor/batch_conversion.h"

#include <fnmatch.h>

#include <algorithm>
#include <cstdio>
#include <system_error>

#include "imageeditor/formats/dib_ops.h"
#include "platform/atomic_file.h"
#include "platform/user_services.h"

namespace imageeditor {

namespace {

std::string WithoutTrailingSeparator(std::string folder) {
  // Removes one separator at most and keeps a lone "/", which Join treats separately so that the
  // path does not begin with "//".
  if (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
  return folder;
}

std::string Join(const std::string& folder, const std::string& name) {
  if (folder == "/") return "/" + name;
  return folder + "/" + name;
}

std::string Format(const char* pattern, int a, int b) {
  char buffer[256];
  std::snprintf(buffer, sizeof buffer, pattern, a, b);
  return buffer;
}

}  // namespace

int RunBatchConversion(const BatchRequest& request, BatchLog& log, const BatchServices& services) {
  using namespace batch_text;
  const FormatRegistry& registry = services.registry ? *services.registry : FormatRegistry::BuiltIn();
  // Settings are required and dereferenced unchecked, while registry and progress may be null.
  platform::Profile& settings = *services.settings;
  const std::string input = WithoutTrailingSeparator(request.input_folder);
  const std::string output = WithoutTrailingSeparator(request.output_folder);
  const int total = static_cast<int>(request.names.size());
  int processed = 0, converted = 0;
  bool aborted = false;
  auto report = [&](Status status) {
    if (!request.suppress_messages) ReportError(status);
  };
  for (const std::string& name : request.names) {
    if (log.AbortRequested()) {
      aborted = true;
      break;
    }
    // An empty name marks the end of the list: later names are not processed, and the run does not
    // count as aborted.
    if (name.empty()) break;
    const std::string input_path = Join(input, name);
    std::string output_path = Join(output, name);
    // The extension is set before the existence check below, so that the check sees the name that
    // will be written.
    SetSaveExtension(output_path, request.output_type, false);
    ++processed;
    log.SetTitle(Format("一括変換の状況 ( %i / %i ﾌｧｲﾙ)", processed, total));
    log.AddLogLine(kReading + input_path);
    if (services.progress) services.progress->ShowProgressPane(kReading + input_path);

    OpenedImage opened;
    Status status = DecodeImageFile(registry, settings, services.raw_prompt, input_path,
                                    request.open_type_index, &opened);
    // Cancelling one file does not set aborted; only log.AbortRequested() stops the whole run.
    if (StatusCodeOf(status) == kCancelled) {
      log.AddLogLine(kEscape);
    } else if (!Failed(status)) {
      log.AddLogLine(kDone);
    } else {
      report(status);
      log.AddLogLine(StatusCodeOf(status) == imageeditor::kUnknownFormat ? kUnknown : kError);
    }
    // The image is tested as well as the status, because the steps below need one.
    if (!opened.image || Failed(status)) continue;
    if (log.AbortRequested()) {
      aborted = true;
      break;
    }
    std::error_code ignored;
    // With an error code the call does not throw; a path that cannot be examined counts as not
    // existing.
    if (std::filesystem::exists(output_path, ignored)) {
      bool overwrite = true;
      // With messages suppressed nobody is asked and an existing file is overwritten.
      if (!request.suppress_messages) {
        const std::string question =
            "ﾌｧｲﾙ名 \"" + output_path + "\" はすでに使用されています。 このﾌｧｲﾙを上書きしますか?";
        overwrite = platform::UserServices().MessageBox(
                        question, "", platform::kMbYesNo | platform::kMbIconQuestion) == platform::kIdYes;
      }
      if (!overwrite) {
        log.AddLogLine(kNotOverwritten);
        continue;
      }
      log.AddLogLine(kOverwritten);
    }
    bool grey = IsDIBGreyScaled(opened.image);
    HDIB converted_image;
    const Prepared prepared = PrepareDIBForFormat(request.output_type, request.sub_type, false, opened.image,
                                                  grey, services.prepare, &converted_image);
    if (prepared == Prepared::kRefused) {
      log.AddLogLine(kConversionFailed);
      continue;
    }
    // Last chance to stop before the output is written; a request made during encoding takes
    // effect at the next file.
    if (log.AbortRequested()) {
      aborted = true;
      break;
    }
    if (prepared == Prepared::kConverted) {
      opened.image = std::move(converted_image);
      // The converted image replaces the decoded one, so the grey flag must be worked out again
      // for the encoder.
      grey = IsDIBGreyScaled(opened.image);
    }
    log.AddLogLine(kSaving + output_path);
    if (services.progress) services.progress->ShowProgressPane(kSaving + output_path);
    // The transparent index read from the file is handed on as it is
    // (0xFFFF: none).
    std::uint16_t index = opened.transparent_index < 0 ? 0xFFFF : static_cast<std::uint16_t>(opened.transparent_index);
    EncodeRequest encode;
    encode.path = output_path;
    // The request only points at the image and alpha of this pass, so both must stay alive until
    // EncodeImageFile returns.
    encode.image = &opened.image;
    encode.alpha = opened.alpha ? &opened.alpha : nullptr;
    encode.save_format = request.output_type;
    encode.sub_type = request.sub_type;
    encode.grey = grey;
    status = EncodeImageFile(encode, settings, &index, services.progress);
    if (StatusCodeOf(status) == kCancelled) {
      log.AddLogLine(kEscape);
    } else if (!Failed(status)) {
      log.AddLogLine(kDone);
      ++converted;
    } else {
      report(status);
      log.AddLogLine(kError);
    }
  }
  if (aborted) log.AddLogLine(kAborted);
  // Written after an abort too, so the log ends with the count of files saved so far.
  log.AddLogLine(kFinished);
  const std::string count_line = std::to_string(converted) + " " + kConvertedSuffix;
  log.AddLogLine(count_line);
  log.SetTitle(count_line);
  log.Finish();
  if (services.progress) services.progress->ShowDocumentPanes();
  return converted;
}

std::vector<std::string> ListBatchFolder(const std::filesystem::path& folder, const std::string& pattern) {
  std::vector<std::string> names;
  // For fnmatch "*.*" demands a dot, which would leave out a name such as README.
  const std::string match = pattern.empty() || pattern == "*.*" ? "*" : pattern;
  std::error_code error;
  // If the folder cannot be opened, the iterator starts at its end and the list is empty.
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    if (name.empty() || name[0] == '.') continue;  // hidden
    std::error_code ignored;
    if (!entry.is_regular_file(ignored)) continue;
    if (fnmatch(match.c_str(), name.c_str(), FNM_CASEFOLD) != 0) continue;
    names.push_back(name);
  }
  // Directory order is unspecified; sorting by bytes makes it repeatable, with "B" before "a".
  std::sort(names.begin(), names.end());
  return names;
}

Status SaveBatchLog(const std::filesystem::path& path, const std::vector<std::string>& lines) {
  std::string text;
  // Every line gets its ending, the last included: "a" and "b" give "a\r\nb\r\n", and no lines
  // give an empty file.
  for (const std::string& line : lines) text += line + "\r\n";
  return platform::WriteFileAtomically(path, text) ? kOk : kCannotCreate;
}

}  // namespace imageeditor
