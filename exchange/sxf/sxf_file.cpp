/*
 * Carries a drawing to and from a file as one session that is closed, reading or writing. An open
 * for reading parses the whole file into document_, and cursors then hand out tables, assemblies
 * and the features of the assembly last chosen. An open for writing only notes the header; the
 * plain form is then spelt through a writer as calls arrive, while the AP202 form gathers in
 * document_ until Close writes it. Calls that fail return a negative number and queue a message
 * for PopMessage.
 */
#include "exchange/sxf/sxf_file.h"

#include <cctype>
#include <ctime>
#include <memory>
#include <utility>

#include "exchange/sxf/ap202_format.h"
#include "fileio/file_formats.h"
#include "platform/atomic_file.h"
#include "platform/background_release.h"
#include "platform/mapped_file.h"

namespace exchange::sxf {
namespace {

// UTC with no zone suffix; gmtime_r fills the caller's own tm, so no shared buffer is involved.
std::string NowStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%S", &utc);
  return buffer;
}

// All are negative, so a caller can tell them from the positive codes of tables and assemblies and
// from 0.
constexpr int kErrorNotOpen = -1;
constexpr int kErrorOpen = -2;
constexpr int kErrorKind = -3;
constexpr int kErrorRefused = -4;
constexpr int kErrorWrite = -5;

// Whatever an open does, a feed whose first assembly did not end in it lets
// its taker go (nothing more comes: the form hands none over, or the open
// failed or ended before).
struct FeedEnd {
  SfcFeatureFeed* feed;
  ~FeedEnd() {
    if (feed && !feed->ended()) feed->TakeBack();
  }
};

}  // namespace

// Looks for P21 anywhere in the last extension, in either case: "a.p21" is AP202, "a.p21.sfc" is
// plain, and so is a name with no extension. The cast to unsigned char keeps toupper defined for
// bytes above 127.
SxfVariant SxfVariantFor(const std::filesystem::path& path) {
  std::string extension = path.extension().string();
  for (char& c : extension) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return extension.find("P21") != std::string::npos ? SxfVariant::kAp202 : SxfVariant::kPlain;
}

// Leaves state_ alone; the caller sets it once the new session stands. Messages of the last
// session, those of a failed Close included, can be fetched until this runs. current_ points into
// document_, so the two are cleared together.
void SxfFile::Reset() {
  path_.clear();
  parameters_ = {};
  variant_ = SxfVariant::kPlain;
  document_ = {};
  codes_ = {};
  table_cursor_ = {};
  assembly_cursor_ = {};
  current_ = nullptr;
  feature_cursor_ = 0;
  open_assembly_.reset();
  open_code_ = 0;
  stream_.reset();
  target_.Discard();
  write_error_.clear();
  messages_.clear();
  refused_ = 0;
}

// Hands the number back so that a caller can refuse and return in one statement. refused_ counts
// on even after PopMessage has taken the message out.
int SxfFile::Refuse(int number, std::string text) {
  ++refused_;
  messages_.emplace_back(number, std::move(text));
  return number;
}

int SxfFile::Open(const std::filesystem::path& path, int read_write, const SxfOpenParameters& parameters,
                  SfcFeatureFeed* feed) {
  const FeedEnd feed_end{feed};
  // Tested before Reset, so a second open leaves the running session and its data as they were.
  if (state_ != State::kClosed) return Refuse(kErrorOpen, "ファイルはもう開いています");
  if (read_write == kSxfWrite) {
    Reset();
    parameters_ = parameters;
    variant_ = SxfVariantFor(path);
    path_ = path;
    state_ = State::kWriting;
    // The header has to be complete before the first call of Stream(), which builds the writer
    // from it.
    document_.header.file_name = path.filename().string();
    document_.header.time_stamp = NowStamp();
    document_.header.author = parameters.strings[0];
    document_.header.organization = parameters.strings[1];
    document_.header.translator = parameters.strings[2];
    document_.header.level = parameters.level;
    return 0;
  }
  if (read_write != kSxfRead) return Refuse(kErrorOpen, "開き方が読み込みでも書き込みでもありません");
  // The SFC form of a large file is read ahead in parts on several threads.
  const SxfVariant variant = SxfVariantFor(path);
  auto file = std::make_unique<platform::MappedFile>();
  if (!file->Load(path, variant == SxfVariant::kAp202 ? platform::MappedFile::Pages::kAtOnce
                                                       : platform::MappedFile::Pages::kAsRead))
    return Refuse(kErrorOpen, "ファイルを読めません: " + path.string());
  // The view points into the mapping, so the file is released only after the parse has returned.
  const int result = ParseBytes(file->view(), parameters, variant, feed);
  // Nothing read holds on to the file's bytes; unmapping a large file the
  // reading threads went through takes a while, and the drawing waits for
  // none of it.
  platform::ReleaseLater(std::move(file));
  return result;
}

// With no path to judge by, the mode decides: 2 is AP202, any other value the plain form.
int SxfFile::OpenBytes(std::string_view bytes, const SxfOpenParameters& parameters, SfcFeatureFeed* feed) {
  const FeedEnd feed_end{feed};
  return ParseBytes(bytes, parameters, parameters.mode == 2 ? SxfVariant::kAp202 : SxfVariant::kPlain, feed);
}

// Only the plain parser is given the feed. A failed parse leaves the session closed with an empty
// document, so another open may follow without a Close.
int SxfFile::ParseBytes(std::string_view bytes, const SxfOpenParameters& parameters, SxfVariant variant,
                        SfcFeatureFeed* feed) {
  if (state_ != State::kClosed) return Refuse(kErrorOpen, "ファイルはもう開いています");
  Reset();
  parameters_ = parameters;
  variant_ = variant;
  std::string error;
  const bool parsed = variant == SxfVariant::kAp202 ? ParseAp202(bytes, &document_, &error)
                                                    : ParseSfc(bytes, &document_, &error, feed);
  if (!parsed) {
    document_ = {};
    return Refuse(kErrorOpen, error);
  }
  state_ = State::kReading;
  return 0;
}

// Made on first use, and the target is opened only when the writer passes on its first piece. The
// sink keeps the address of this object, which must therefore stay in place while stream_ lives.
// The reason for a failed open or write goes to write_error_, which callers report ahead of the
// writer's own.
SfcWriter& SxfFile::Stream() {
  if (!stream_) {
    stream_ = std::make_unique<SfcWriter>(document_.header, [this](std::string_view piece) {
      if (!target_.is_open() && !target_.Open(path_, &write_error_)) return false;
      if (target_.Write(piece)) return true;
      write_error_ = "ファイルに書き込めません: " + path_.string();
      return false;
    });
  }
  return *stream_;
}

// Gives the text a Close would write now, without ending the session. In the plain form this works
// only until the first piece has gone to the target, because the text held here would then lack
// its beginning.
bool SxfFile::WrittenBytes(std::string* bytes, std::string* error) const {
  if (variant_ == SxfVariant::kAp202) return WriteAp202(document_, bytes, error);
  if (stream_ && stream_->passed_on() > 0) {
    if (error) *error = "書き込みはもうファイルに出ています";
    return false;
  }
  // The rest as Close would end it, made on a copy of the text so far.
  SfcWriter rest = stream_ ? *stream_ : SfcWriter(document_.header, {});
  std::string all, why;
  // The copied writer still carries the sink to the real target; it is replaced before anything
  // more is spelt.
  rest.set_sink([&all](std::string_view piece) {
    all.append(piece);
    return true;
  });
  if (open_assembly_ && !rest.Assembly(*open_assembly_, &why)) {
    if (error) *error = why;
    return false;
  }
  if (!rest.Finish(error)) return false;
  *bytes = std::move(all);
  return true;
}

int SxfFile::Close() {
  if (state_ == State::kClosed) return Refuse(kErrorNotOpen, "ファイルが開いていません");
  const State was = state_;
  // Set before anything can fail, so a failed save also ends the session and the object can be
  // opened again.
  state_ = State::kClosed;
  current_ = nullptr;
  if (was == State::kReading) {
    // The features of a large drawing are many small objects: they are let
    // go of while the person already works with what was read.
    platform::ReleaseLater(std::move(document_));
    document_ = {};
    return 0;
  }
  std::string error;
  if (variant_ == SxfVariant::kPlain) {
    SfcWriter& stream = Stream();
    // The last assembly has no successor to close it, so it is written here, ahead of the end of
    // the file. With nothing written at all, Stream() makes the writer now and Finish still runs.
    const bool written = (!open_assembly_ || stream.Assembly(*open_assembly_, &error)) && stream.Finish(&error);
    open_assembly_.reset();
    if (!written || !target_.Commit(&error)) {
      target_.Discard();
      return Refuse(kErrorWrite, write_error_.empty() ? error : write_error_);
    }
    return 0;
  }
  // Written beside the target and moved over it: a failed save leaves the
  // old file.
  platform::AtomicFileWriter writer;
  if (!writer.Open(path_, &error)) return Refuse(kErrorWrite, error);
  const SfcSink sink = [&](std::string_view piece) { return writer.Write(piece); };
  const bool written =
      variant_ == SxfVariant::kAp202 ? WriteAp202(document_, sink, &error) : WriteSfc(document_, sink, &error);
  if (!written) {
    writer.Discard();
    return Refuse(kErrorWrite, error);
  }
  if (!writer.Commit(&error)) return Refuse(kErrorWrite, error);
  return 0;
}

// Each kind has its own cursor, so kinds can be read in turns. With entries of kinds 1, 2, 1, the
// first call for kind 1 takes index 0 and moves the cursor to 2; the second takes index 2, sets
// *end and returns the cursor to 0, so a third starts over. Returns 0 with *end set when the kind
// has no entries.
int SxfFile::ReadTable(int kind, SxfTableEntry* entry, bool* end) {
  *end = true;
  if (state_ != State::kReading) return Refuse(kErrorNotOpen, "読み込みに開いていません");
  // The kind indexes table_cursor_, so it is checked before the cursor is touched.
  if (kind < 1 || kind > 7) return Refuse(kErrorKind, "表の種類が 1 から 7 の外です");
  std::size_t& cursor = table_cursor_[kind];
  const auto& tables = document_.tables;
  auto next_of_kind = [&](std::size_t from) {
    while (from < tables.size() && TableKindOf(tables[from].entry) != kind) ++from;
    return from;
  };
  cursor = next_of_kind(cursor);
  if (cursor >= tables.size()) {
    cursor = 0;
    return 0;
  }
  *entry = tables[cursor].entry;
  const int code = tables[cursor].code;
  // Searching ahead for the next entry lets *end come true together with the last one, not a call
  // later.
  cursor = next_of_kind(cursor + 1);
  *end = cursor >= tables.size();
  if (*end) cursor = 0;
  return code;
}

// Walks like ReadTable and also chooses the assembly whose features ReadNextFeature hands out.
int SxfFile::ReadAssemblyName(int kind, SxfAssembly* assembly, bool* end) {
  *end = true;
  // Cleared first, so after a refusal or an empty kind no features of the earlier assembly can be
  // read by mistake.
  current_ = nullptr;
  if (state_ != State::kReading) return Refuse(kErrorNotOpen, "読み込みに開いていません");
  if (kind < 1 || kind > 3) return Refuse(kErrorKind, "構造の種類が 1 から 3 の外です");
  std::size_t& cursor = assembly_cursor_[kind];
  const auto& list = document_.assemblies;
  auto next_of_kind = [&](std::size_t from) {
    while (from < list.size() && AssemblyKindOf(list[from].assembly) != kind) ++from;
    return from;
  };
  cursor = next_of_kind(cursor);
  if (cursor >= list.size()) {
    cursor = 0;
    return 0;
  }
  current_ = &list[cursor];
  feature_cursor_ = 0;
  *assembly = current_->assembly;
  cursor = next_of_kind(cursor + 1);
  *end = cursor >= list.size();
  if (*end) cursor = 0;
  return current_->code;
}

// Returns 1 with a feature and 0 when none is left, as for an empty assembly, where *feature stays
// untouched. The pointer leads into document_ and ends with the session. The cursor does not start
// over by itself; choosing an assembly again does that.
int SxfFile::ReadNextFeature(std::string* name, const SxfFeature** feature, bool* end) {
  *end = true;
  if (state_ != State::kReading) return Refuse(kErrorNotOpen, "読み込みに開いていません");
  if (!current_) return Refuse(kErrorKind, "構造を読む前に要素を読もうとしました");
  if (feature_cursor_ >= current_->features.size()) return 0;
  *feature = &current_->features[feature_cursor_++];
  if (name) *name = FeatureName(**feature);
  *end = feature_cursor_ >= current_->features.size();
  return 1;
}

int SxfFile::WriteTable(const SxfTableEntry& entry) {
  if (state_ != State::kWriting) return Refuse(kErrorNotOpen, "書き込みに開いていません");
  // The failure was reported when it happened, so later calls return the number without queueing
  // further messages.
  if (StreamFailed()) return kErrorWrite;
  std::string why;
  // Text already spelt cannot be reordered, so tables must come first. The gathered form keeps
  // tables and assemblies in separate lists and takes them in either order.
  if (Streaming() && open_assembly_) return Refuse(kErrorRefused, "表は構造より前に書きます");
  // Checked before a code is asked for, so an entry whose values do not fit takes none.
  if (!SfcValuesFit(entry, &why)) return Refuse(kErrorRefused, why);
  const int code = codes_.TableCode(entry, &why);
  if (code <= 0) return Refuse(kErrorRefused, why);
  if (Streaming()) {
    if (!Stream().Table(entry, &why)) return Refuse(kErrorWrite, write_error_.empty() ? why : write_error_);
  } else {
    document_.tables.push_back(SfcTable{entry, code});
  }
  return code;
}

// Opens an assembly and returns its code; when streaming, its own text waits until the next
// assembly or Close. If the code is refused, the assembly before stays open and goes on taking
// features.
int SxfFile::WriteAssemblyName(const SxfAssembly& assembly) {
  if (state_ != State::kWriting) return Refuse(kErrorNotOpen, "書き込みに開いていません");
  if (StreamFailed()) return kErrorWrite;
  std::string why;
  const int code = codes_.AssemblyCode(assembly, &why);
  if (code <= 0) return Refuse(kErrorRefused, why);
  if (Streaming()) {
    // The assembly before closes behind its features.
    if (open_assembly_ && !Stream().Assembly(*open_assembly_, &why))
      return Refuse(kErrorWrite, write_error_.empty() ? why : write_error_);
  } else {
    document_.assemblies.push_back(SfcAssembly{assembly, code, {}});
  }
  open_assembly_ = assembly;
  open_code_ = code;
  return code;
}

// Returns the code of the open assembly, not one of the feature's own. The checks run before the
// feature is stored, and a refusal leaves the assembly open for the next one.
int SxfFile::WriteNextFeature(SxfFeature feature) {
  if (state_ != State::kWriting) return Refuse(kErrorNotOpen, "書き込みに開いていません");
  // The file failed once and said so: the rest goes nowhere.
  if (StreamFailed()) return kErrorWrite;
  auto refuse = [&](const std::string& why) { return Refuse(kErrorRefused, std::string(FeatureName(feature)) + ": " + why); };
  if (!open_assembly_) return refuse("構造の前の要素です");
  std::string why;
  // A feature may refer only to figures and curves closed before the open
  // assembly, which is how the file orders them.
  if (!codes_.CheckReferences(feature, &why)) return refuse(why);
  const auto* figure = std::get_if<SxfCompositeFigure>(&*open_assembly_);
  const auto* locate = std::get_if<SxfFigureLocate>(&feature);
  if (figure && locate && locate->name == figure->name) return refuse("複合図形が自分自身を配置しています");
  if (std::holds_alternative<SxfCompositeCurve>(*open_assembly_) &&
      (std::holds_alternative<SxfFillColour>(feature) || std::holds_alternative<SxfFillHatching>(feature) ||
       SxfHolds<SxfFillTiles>(feature)))
    return refuse("複合曲線の中に塗りつぶしは置けません");
  // The AP202 form is stricter here: beyond the fills refused above, it takes curve members only.
  if (variant_ == SxfVariant::kAp202 && std::holds_alternative<SxfCompositeCurve>(*open_assembly_) &&
      !Ap202CurveMember(feature))
    return refuse("複合曲線には曲線の要素だけが入ります");
  if (Streaming()) {
    // Checked as it is spelt: a feature that does not fit leaves no text.
    if (!Stream().Feature(feature, &why))
      return stream_->failed() ? Refuse(kErrorWrite, write_error_.empty() ? why : write_error_) : refuse(why);
    return open_code_;
  }
  if (!SfcValuesFit(feature, &why)) return refuse(why);
  // The last assembly in the list is the open one, since WriteAssemblyName appends there whenever
  // it is not streaming. The move comes last because a refusal still needs the feature for its
  // name.
  document_.assemblies.back().features.push_back(std::move(feature));
  return open_code_;
}

// Only a hint, silently ignored when streaming or before the first assembly. The count is of
// features still to come: with 3 held and 5 announced, room is made for 8.
void SxfFile::ReserveFeatures(std::size_t count) {
  if (state_ == State::kWriting && !Streaming() && !document_.assemblies.empty()) {
    SxfFeatureList& features = document_.assemblies.back().features;
    features.reserve(features.size() + count);
  }
}

// Oldest message first; with none waiting, both outputs stay untouched.
bool SxfFile::PopMessage(std::string* text, int* number) {
  if (messages_.empty()) return false;
  *number = messages_.front().first;
  *text = std::move(messages_.front().second);
  messages_.pop_front();
  return true;
}

}  // namespace exchange::sxf
