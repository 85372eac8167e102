// The SFC form of an SXF file: an ISO 10303-21 text whose data section holds
// every table entry, assembly and feature as a feature comment
//
//   /*SXF
//   #10 = line_feature('1','1','1','1','0.0','0.0','100.0','50.0')
//   SXF*/
//
// with one instance each. Arguments are quoted values in the order of the
// fields of sxf_structures.h; point and code lists are parenthesised lists.
// The features of an assembly stand before the assembly's own instance
// (sfig_org_feature, composite_curve_org_feature, drawing_sheet_feature),
// which closes them; a figure is placed (sfig_locate_feature) or a curve
// used by a fill only after it was closed, so references never form a cycle.
// (A tile fill's name picks a built-in tile shape and refers to nothing.)
//
// Reading checks every instance (its name, argument count and kinds, finite
// numbers, the references to figures and curves) and skips what does not fit
// with a note in SfcDocument::skipped; only a text that is no SFC file at all
// (wrong start, an unclosed comment or string, a missing data section) fails.
#pragma once

#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "exchange/sxf/sxf_structures.h"
#include "platform/fresh_memory.h"

namespace exchange::sxf {

struct SfcHeader {
  std::string file_name;
  std::string time_stamp;  // ISO 8601, as written
  std::string author;
  std::string organization;
  std::string translator;  // the program that wrote the file
  int level = 2;
  bool operator==(const SfcHeader&) const = default;
};

struct SfcTable {
  SxfTableEntry entry;
  int code = 0;  // the code features use for this entry
  bool operator==(const SfcTable&) const = default;
};

// A large drawing's features fill tens of megabytes: a large list is mapped
// on its own with large pages, and its pages come as they are filled, so
// room kept for more features than come costs address space only.
using SxfFeatureList = std::vector<SxfFeature, platform::FreshAllocator<SxfFeature>>;
// A feature takes the room of a text: the large kinds are boxed.
static_assert(sizeof(SxfFeature) <= 128);

struct SfcAssembly {
  SxfAssembly assembly;
  int code = 0;
  SxfFeatureList features;
  // How many of the features place a composite figure (SxfFigureLocate),
  // where the reader counted them as it read; unknown otherwise. Lets the
  // import find the placements without walking every feature once more.
  // Not part of what the assembly is: equality leaves it out.
  std::optional<std::size_t> figure_locates;
  bool operator==(const SfcAssembly& other) const {
    return assembly == other.assembly && code == other.code && features == other.features;
  }
};
// The document's list of assemblies grows by moving them: their features
// stay where they were read (SfcFeatureFeed hands them out by address).
static_assert(std::is_nothrow_move_constructible_v<SfcAssembly>);

struct SfcDocument {
  SfcHeader header;
  std::vector<SfcTable> tables;          // in file order
  std::vector<SfcAssembly> assemblies;   // in file order
  std::vector<std::string> skipped;      // one note (UTF-8) per skipped instance
  std::string schema;                    // read from the AP202 form: the schema it names (CP932)
};

// Hands out the codes of table entries and assemblies in the order they come,
// the same way for reading and writing: layers 1-256, predefined colours and
// line types the fixed code of their name, user colours 17-256, user line
// types 16-32, widths 1-16, fonts 1-1024, composite figures and curves from 1.
// Returns 0 (and says why) when the entry gets no code.
class SfcCodeBook {
 public:
  int TableCode(const SxfTableEntry& entry, std::string* why);
  int AssemblyCode(const SxfAssembly& assembly, std::string* why);
  bool HasFigure(std::string_view name) const;
  bool HasCurve(int code) const { return code >= 1 && code <= curves_; }
  // Checks the references a feature makes (figure names, curve codes).
  bool CheckReferences(const SxfFeature& feature, std::string* why) const;

 private:
  int layers_ = 0, user_colours_ = 0, user_line_types_ = 0, widths_ = 0, fonts_ = 0;
  int figures_ = 0, curves_ = 0, sheets_ = 0;
  std::vector<std::string> figure_names_;
};

// The fixed code (1-16) of a predefined colour name, 0 for another name.
int PredefinedColourCode(std::string_view name);
// The fixed code (1-15) of a predefined line type name, 0 for another name.
int PredefinedLineTypeCode(std::string_view name);
const char* PredefinedColourName(int code);    // null outside 1-16
const char* PredefinedLineTypeName(int code);  // null outside 1-15

// Hands the features of a file's first assembly, as they are read, to one
// other thread, which may work on them while the rest of the text is read.
// Features are handed over in file order once they stand in the assembly's
// list for good (checked, at their place for the rest of the document's
// life); the tables read before the first of them come with it. When the
// list would change under the taker (it grows, a table or a bad assembly
// instance comes, the text fails), the reading takes it back first.
class SfcFeatureFeed {
 public:
  enum class Taken { kMore, kEnded, kGone };

  // The reading.
  void Begin(const std::vector<SfcTable>& tables, const SxfFeature* first, std::size_t expected);
  void Publish(std::size_t count);
  // The list closed as its assembly's, with `count` features.
  void End(std::size_t count);
  // Returns once the taker has let go of the features (also those of an
  // ended list: the reading failed after it); nothing is handed over after.
  void TakeBack();
  bool open() const { return state_.load(std::memory_order_relaxed) == kOpen; }
  bool begun() const { return state_.load(std::memory_order_relaxed) != kIdle; }
  bool ended() const { return state_.load(std::memory_order_relaxed) == kEnded; }

  // The taking. Waits until there are features past the first `taken` or
  // the list ended; kMore or kEnded with the features [0, *count) at *data
  // (held until Release), kGone when they were taken back or never came.
  Taken Take(std::size_t taken, const SxfFeature** data, std::size_t* count);
  void Release() { taking_.store(false, std::memory_order_seq_cst); }
  // Set by Begin, before the first feature is handed over.
  const std::vector<SfcTable>& tables() const { return tables_; }
  std::size_t expected() const { return expected_; }

 private:
  enum State : int { kIdle, kOpen, kEnded, kGone };
  static constexpr std::size_t kBatch = 256;
  void Signal();
  std::atomic<int> state_{kIdle};
  std::atomic<unsigned> signal_{0};  // counts the changes the taker waits for
  std::atomic<std::size_t> published_{0};
  std::atomic<bool> taking_{false};
  std::size_t notified_ = 0;
  const SxfFeature* data_ = nullptr;
  std::vector<SfcTable> tables_;
  std::size_t expected_ = 0;
};

// Parses a whole SFC file. False with *error (UTF-8) when the bytes are no
// SFC file; single bad instances are skipped, not fatal. With `feed` the
// first assembly's features are handed over as they are read.
bool ParseSfc(std::string_view bytes, SfcDocument* document, std::string* error, SfcFeatureFeed* feed = nullptr);

using SfcSink = std::function<bool(std::string_view piece)>;

// Writes SFC text entry by entry in the order of the file: the tables, then
// each assembly's features followed by the assembly itself. The text goes to
// the sink in pieces of about a megabyte as it grows, so a large drawing is
// never held whole, neither as text nor as features.
class SfcWriter {
 public:
  // Starts the text with the header.
  SfcWriter(const SfcHeader& header, SfcSink sink);
  // Each appends one instance; false with *why when its values do not fit
  // the form (nothing of it is written) or the sink failed (failed()).
  bool Table(const SxfTableEntry& entry, std::string* why);
  bool Feature(const SxfFeature& feature, std::string* why);
  bool Assembly(const SxfAssembly& assembly, std::string* why);
  // Ends the text and passes on the rest; false when the sink failed.
  bool Finish(std::string* error);

  bool failed() const { return failed_; }
  // Bytes handed to the sink so far.
  std::size_t passed_on() const { return passed_on_; }
  void set_sink(SfcSink sink) { sink_ = std::move(sink); }

 private:
  static constexpr std::size_t kPiece = std::size_t{1} << 20;
  bool PassOn(std::string* why);

  SfcSink sink_;
  std::string out_;
  int number_ = 10;
  bool failed_ = false;
  std::size_t passed_on_ = 0;
};

// Writes the document as SFC text. Codes are not written (their order makes
// them); a value the form cannot hold (a non-finite number) fails with
// *error and writes nothing.
bool WriteSfc(const SfcDocument& document, std::string* bytes, std::string* error);
// The same text handed to `sink` piece by piece (false from the sink stops
// the writing and fails it).
bool WriteSfc(const SfcDocument& document, const SfcSink& sink, std::string* error);

// Whether the form can hold the values (finite numbers, list lengths); false
// with *why when not. Checks without writing.
bool SfcValuesFit(const SxfFeature& feature, std::string* why);
bool SfcValuesFit(const SxfTableEntry& entry, std::string* why);

// Spells a finite value at `at` (room for 32 characters) as std::to_chars
// does without a format: the shortest decimal that reads back as the value,
// in the shorter of the fixed and the exponent form (fixed on a tie).
// Returns the end.
char* SfcShortestReal(char* at, double value);

// The instance name of a feature kind ("line_feature" for "LINE").
const char* SfcInstanceName(const SxfFeature& feature);

}  // namespace exchange::sxf
