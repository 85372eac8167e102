// One SXF file open for reading or writing, with the calls the SXF converter
// makes: open, close, tables, assemblies and features one at a time, and the
// message of the last refused call.
//
// Reading parses the whole file at open (the converter walks the kinds in
// more than one order). Writing the SFC form turns each entry into text as
// it comes (tables first, then each assembly's features, the assembly
// closing when the next one or the close comes) and passes the text on to a
// temporary file beside the target, moved over it by a complete close, so a
// failed save leaves the old file. The AP202 form is held until close.
// The variant follows the extension: when the upper-cased extension
// contains "P21" the file is the AP202 form (ap202_format.h), every other
// extension is the SFC form (sfc_format.h).
#pragma once

#include <algorithm>
#include <array>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "exchange/sxf/sfc_format.h"
#include "exchange/sxf/sxf_structures.h"
#include "platform/atomic_file.h"

namespace exchange::sxf {

enum class SxfVariant { kPlain, kAp202 };
SxfVariant SxfVariantFor(const std::filesystem::path& path);

enum SxfOpenMode : int { kSxfRead = 0, kSxfWrite = 1 };

struct SxfOpenParameters {
  std::array<double, 3> tolerances{0.01, 0.01, 0.0};
  int level = 2;
  int mode = 1;                      // 1 plain, 2 AP202
  std::array<std::string, 4> strings;  // writing: user name, company, translator, unused
};

class SxfFile {
 public:
  SxfFile() = default;
  SxfFile(const SxfFile&) = delete;
  SxfFile& operator=(const SxfFile&) = delete;

  // 0 when open, below 0 when not (PopMessage says why). Reading the SFC
  // form with `feed` hands the first assembly's features over as they are
  // read (sfc_format.h); the AP202 form hands over none.
  int Open(const std::filesystem::path& path, int read_write, const SxfOpenParameters& parameters,
           SfcFeatureFeed* feed = nullptr);
  // Reading: opens bytes already in memory (the fuzz target and tests), in
  // the AP202 form when parameters.mode is 2.
  int OpenBytes(std::string_view bytes, const SxfOpenParameters& parameters = {}, SfcFeatureFeed* feed = nullptr);
  // Writing: writes the file. 0 when it is complete, below 0 otherwise.
  int Close();
  // Writing: the file's text as Close would write it (tests), while none of
  // it has gone to the file yet.
  bool WrittenBytes(std::string* bytes, std::string* error) const;

  // Reading. Each call gives the next entry of a kind: above 0 its code,
  // with *end set when it was the last; 0 with *end set when there is none.
  // After the end a kind starts again from its first entry.
  int ReadTable(int kind, SxfTableEntry* entry, bool* end);
  int ReadAssemblyName(int kind, SxfAssembly* assembly, bool* end);
  // The next feature of the assembly read last, lent (it stays valid until
  // the file is closed); *name is its feature name (name may be null: a
  // large drawing's import reads the kind from the feature itself).
  int ReadNextFeature(std::string* name, const SxfFeature** feature, bool* end);
  // Steps over the next `count` features of the assembly read last (those
  // a caller has already taken from the feed).
  void SkipFeatures(std::size_t count) {
    if (current_) feature_cursor_ = std::min(current_->features.size(), feature_cursor_ + count);
  }
  // Reading: the count of features of the assembly read last.
  std::size_t feature_count() const { return current_ ? current_->features.size() : 0; }
  // Release what a read lent.
  void DeleteFeature(const SxfFeature** feature) { *feature = nullptr; }
  void DeleteAssembly(SxfAssembly* assembly) { *assembly = SxfAssembly{}; }

  // Writing: the code given (above 0), below 0 when refused. Features go to
  // the assembly written last. In the SFC form tables come before the
  // first assembly (the text holds them first).
  int WriteTable(const SxfTableEntry& entry);
  int WriteAssemblyName(const SxfAssembly& assembly);
  int WriteNextFeature(SxfFeature feature);
  // Writing the AP202 form: room for this many more features in the open
  // assembly (a hint that spares a large drawing the growing of its list).
  void ReserveFeatures(std::size_t count);

  // The message of the oldest refused call not yet popped; false when none.
  bool PopMessage(std::string* text, int* number);
  // How many calls were refused since open (writes the converter reports).
  int refused_count() const { return refused_; }
  // Instances the parser skipped (reading).
  const std::vector<std::string>& skipped() const { return document_.skipped; }
  const SfcDocument& document() const { return document_; }
  const SxfOpenParameters& parameters() const { return parameters_; }
  // Writing: the time stamp written in the header (now, unless set before
  // the first write).
  void set_time_stamp(std::string stamp) { document_.header.time_stamp = std::move(stamp); }

 private:
  int Refuse(int number, std::string text);
  int ParseBytes(std::string_view bytes, const SxfOpenParameters& parameters, SxfVariant variant,
                 SfcFeatureFeed* feed = nullptr);
  void Reset();
  bool Streaming() const { return state_ == State::kWriting && variant_ == SxfVariant::kPlain; }
  SfcWriter& Stream();
  bool StreamFailed() const { return Streaming() && stream_ && stream_->failed(); }

  enum class State { kClosed, kReading, kWriting } state_ = State::kClosed;
  std::filesystem::path path_;
  SxfVariant variant_ = SxfVariant::kPlain;
  SxfOpenParameters parameters_;
  SfcDocument document_;
  SfcCodeBook codes_;
  std::array<std::size_t, 8> table_cursor_{};
  std::array<std::size_t, 4> assembly_cursor_{};
  const SfcAssembly* current_ = nullptr;  // reading: assembly whose features are read
  std::size_t feature_cursor_ = 0;
  // Writing: the assembly whose features are being written.
  std::optional<SxfAssembly> open_assembly_;
  int open_code_ = 0;
  // Writing the SFC form: the text as it is made, and the file it goes to
  // (opened with the first piece).
  std::unique_ptr<SfcWriter> stream_;
  platform::AtomicFileWriter target_;
  std::string write_error_;
  std::deque<std::pair<int, std::string>> messages_;
  int refused_ = 0;
};

}  // namespace exchange::sxf
