#include "fileio/document_file.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <iterator>
#include <memory>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "fileio/native_header.h"
#include "fileio/new_drawing.h"
#include "fileio/old_native_formats.h"
#include "fileio/page_placement.h"
#include "geometry/record_walk.h"
#include "platform/cp932.h"
#include "platform/cpu_count.h"

namespace fileio {
namespace {

using document::COrvaneDoc;
using geometry::PrimitiveRecord;

constexpr int kStateFlag = 0, kStateBytes = 8, kStateName = 1032;

void CopyTables(const COrvaneDoc& doc, NativeDrawing* d) {
  std::memcpy(d->layers.data(), doc.layer_table(), 256 * kTableEntrySize);
  std::memcpy(d->colors.data(), doc.color_table(), 256 * kTableEntrySize);
  std::memcpy(d->line_types.data(), doc.ltype_table(), 256 * kTableEntrySize);
  std::memcpy(d->widths.data(), doc.width_table(), 256 * kTableEntrySize);
}

}  // namespace

DrawingFileState::DrawingFileState() : view_states(kViewStates * kViewStateSize, 0) {}
DrawingFileState::~DrawingFileState() { ReleaseAutoSaveName(*this); }

std::string ShownName(const DrawingFileState& state) {
  return state.path.empty() ? state.title : state.path.filename().string();
}

std::string CommentOf(const DrawingFileState& state) {
  return FixedText(state.settings.comment.data(), state.settings.comment.size());
}

void SetCommentOf(DrawingFileState* state, std::string_view cp932) {
  auto& field = state->settings.comment;
  SetFixedText(field.data(), field.size(), std::string(platform::TruncateCp932(cp932, field.size() - 1)));
}

NativeDrawing CaptureDrawing(COrvaneDoc& doc, const DrawingFileState& state) {
  NativeDrawing d;
  d.settings = state.settings;
  CopyPageIntoSettings(doc.page_settings(), &d.settings);
  // The drawing's extents as the document keeps them (minimum first), in
  // the header's order (maximum first).
  const double* e = doc.extents();
  const double header_order[6] = {e[3], e[4], e[5], e[0], e[1], e[2]};
  std::copy(std::begin(header_order), std::end(header_order), d.settings.extents);
  d.settings.render_value = doc.material_by_layer();
  const document::CurrentAttributes& current = doc.current_attributes();
  d.settings.current.layer_word =
      static_cast<std::uint16_t>(current.layer | (current.svalue << 12));
  d.settings.current.color = current.color;
  d.settings.current.line_type = current.ltype;
  d.settings.current.width = current.width;
  d.settings.current.group = current.group;
  d.settings.current.material = current.material;

  // The live records lead the array; the record after them goes too.
  // The records are written straight from the document's array.
  const int n = std::max(0, doc.live_count());
  d.record_count = n;
  if (doc.capacity() >= n + 1) {
    d.borrowed_records = reinterpret_cast<const unsigned char*>(doc.records());
  } else {
    d.records.assign((static_cast<std::size_t>(n) + 1) * kRecordSize, 0);
    if (doc.capacity() > 0)
      std::memcpy(d.records.data(), doc.records(), static_cast<std::size_t>(doc.capacity()) * kRecordSize);
    d.records[static_cast<std::size_t>(n) * kRecordSize] = kEndMarkType;
  }

  if (doc.layer_table()) CopyTables(doc, &d);
  d.view_states = state.view_states;
  std::memcpy(d.text_styles.data(), state.text_style_slot0.data(), kTextStyleSize);
  for (int slot = 1; slot < kTextStyleSlots; ++slot) {
    document::TextStyle style;
    if (doc.CopyTextStyle(slot, &style) == slot)
      std::memcpy(d.text_styles.data() + slot * kTextStyleSize, style.bytes, kTextStyleSize);
  }
  for (int i = 0; i < kNamedLayerStates; ++i) {
    const std::uint8_t* entry = doc.reserved_entry(i);
    if (!entry) continue;
    NamedLayerState& s = d.layer_states[static_cast<std::size_t>(i)];
    std::memcpy(&s.in_use, entry + kStateFlag, 4);
    std::memcpy(&s.reserved, entry + 4, 4);
    std::memcpy(s.states.data(), entry + kStateBytes, s.states.size());
    std::memcpy(s.name.data(), entry + kStateName, s.name.size());
  }
  document::BlockTable& blocks = doc.block_table();
  for (int i = 0; i < blocks.count(); ++i) {
    BlockDefinitionData block;
    std::memcpy(block.definition.data(), blocks.entry(i)->bytes, kBlockDefinitionSize);
    const geometry::RecordBuffer* records = blocks.records(i);
    const int count = block.RecordCount();
    if (records && count >= 0 && records->capacity() >= count + 1)
      block.records.assign(reinterpret_cast<const unsigned char*>(records->data()),
                           reinterpret_cast<const unsigned char*>(records->data() + count + 1));
    d.blocks.push_back(std::move(block));
  }
  return d;
}

bool InstallTables(const NativeDrawing& d, COrvaneDoc* doc) {
  const auto needed_blocks = static_cast<int>(d.blocks.size());
  document::BlockTable& blocks = doc->block_table();
  if (blocks.capacity() <= needed_blocks + 10 && !blocks.Resize(needed_blocks + 50)) return false;
  std::memcpy(doc->layer_table(), d.layers.data(), 256 * kTableEntrySize);
  std::memcpy(doc->color_table(), d.colors.data(), 256 * kTableEntrySize);
  std::memcpy(doc->ltype_table(), d.line_types.data(), 256 * kTableEntrySize);
  std::memcpy(doc->width_table(), d.widths.data(), 256 * kTableEntrySize);
  for (int slot = 1; slot < kTextStyleSlots; ++slot)
    std::memcpy(doc->GetTextStyle(slot)->bytes, d.text_styles.data() + slot * kTextStyleSize,
                kTextStyleSize);
  for (int i = 0; i < blocks.count(); ++i) blocks.records(i)->Release();
  for (int i = 0; i < needed_blocks; ++i) {
    const BlockDefinitionData& block = d.blocks[static_cast<std::size_t>(i)];
    std::memcpy(blocks.entry(i)->bytes, block.definition.data(), kBlockDefinitionSize);
    geometry::RecordBuffer* records = blocks.records(i);
    const int count = block.RecordCount();
    // Room for the block's records, its end marker and one more.
    if (!block.records.empty() && records->Reallocate(count + 2)) {
      std::memcpy(records->data(), block.records.data(), block.records.size());
      records->set_count(count);
    } else {
      std::memset(blocks.entry(i)->bytes + 36, 0, 4);
    }
  }
  blocks.set_count(needed_blocks);
  return true;
}

namespace {

// Copies records into a drawing's array in runs, each run tallied right
// after it is copied, in the order the runs are taken: the run the reader
// takes next is copied by whichever thread gets to it first, the reader or a
// helper that runs ahead of it (for a large drawing only), so that the
// reader never waits for a helper the system holds back except for the one
// run that helper has begun. Helpers may copy runs out of order; the reader
// takes each run's tally in order.
class RunCopier {
 public:
  static constexpr int kRun = 4096;
  // The copying and tallying take about twice what the checks take.
  static constexpr int kHelpers = 2;

  // Whether helpers copy the records of a drawing of `n`.
  static bool Helped(int n) { return n / kRun + 1 >= kHelpedRuns; }

  // Copies records [0, n] of `source` into `target`, tallying [0, n).
  RunCopier(const PrimitiveRecord* source, PrimitiveRecord* target, int n)
      : source_(source), target_(target), n_(n), runs_(n / kRun + 1),
        tallies_(static_cast<std::size_t>(runs_)), done_(new std::atomic<bool>[runs_]) {
    for (int run = 0; run < runs_; ++run) done_[run].store(false, std::memory_order_relaxed);
    if (!Helped(n)) return;
    const int helpers = std::min(kHelpers, platform::UsableProcessors() - 1);
    try {
      for (int h = 0; h < helpers; ++h) {
        helpers_.emplace_back([this] {
          for (int run = next_.fetch_add(1); run < runs_; run = next_.fetch_add(1)) Copy(run);
        });
      }
    } catch (const std::system_error&) {
      // Fewer helpers, or none: this thread copies the runs nobody takes.
    }
  }
  ~RunCopier() { Finish(); }
  RunCopier(const RunCopier&) = delete;
  RunCopier& operator=(const RunCopier&) = delete;

  int runs() const { return runs_; }

  // Run `run` copied, and its tally; runs are taken in order.
  const KindsTally& Take(int run) {
    int expected = run;
    if (next_.load() <= run && next_.compare_exchange_strong(expected, run + 1)) {
      Copy(run);
    } else {
      for (int spins = 0; !done_[run].load(std::memory_order_acquire); ++spins) {
        if (spins < 1000) Pause();
        else std::this_thread::yield();
      }
    }
    return tallies_[static_cast<std::size_t>(run)];
  }
  void Finish() {
    next_.store(runs_);
    for (std::thread& helper : helpers_) helper.join();
    helpers_.clear();
  }

 private:
  static constexpr int kHelpedRuns = 16;

  static void Pause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
  }
  void Copy(int run) {
    const int first = run * kRun;
    const int count = std::min(kRun, n_ + 1 - first);
    std::memcpy(target_ + first, source_ + first, static_cast<std::size_t>(count) * kRecordSize);
    tallies_[static_cast<std::size_t>(run)].Add(target_ + first, std::min(count, n_ - first));
    done_[run].store(true, std::memory_order_release);
  }

  const PrimitiveRecord* source_;
  PrimitiveRecord* target_;
  int n_, runs_;
  std::vector<KindsTally> tallies_;
  std::unique_ptr<std::atomic<bool>[]> done_;
  std::atomic<int> next_{0};
  std::vector<std::thread> helpers_;
};

}  // namespace

bool InstallDrawing(const NativeDrawing& d, COrvaneDoc* doc, DrawingFileState* state,
                    HeldKinds* kinds, ChecksAhead* ahead, bool old_version) {
  const int n = d.record_count;
  // Room for as many records again for the edits to come; at most the
  // records about to be copied in are made present now.
  if (doc->capacity() < 2 * n || doc->capacity() < n + 1) {
    // Where helpers copy the records in, each faults in the pages it
    // fills, so that clearing them is shared out as the copying is.
    const int present = kinds != nullptr && RunCopier::Helped(n) ? 1 : n + 1;
    if (!doc->GrowPrimitiveArrayAhead(std::max(2 * n, n + 1), present)) return false;
  }
  if (!InstallTables(d, doc)) return false;
  const auto* source = reinterpret_cast<const PrimitiveRecord*>(d.RecordBytes());
  if (kinds == nullptr) {
    doc->SetRecords(0, n + 1, source);
  } else {
    // A run at a time, each tallied (and checked) while it is still in the
    // cache: a second pass over a large drawing would fetch it all from
    // memory again. A large drawing's runs are copied and tallied by a
    // helper as well, ahead of this thread's checks.
    RunCopier copier(source, doc->records(), n);
    KindsTally tally;
    ChecksAhead checked;
    bool checking = ahead != nullptr;
    // The checks of plain figures change no record count and make no text
    // or embedded item, so the walks of the steps between the reading and
    // the checks (the text styles' style numbers, the look for embedded
    // items, the clearing of undo levels) meet the same records either
    // way, and a figure those steps free goes in the compaction whether it
    // was checked or not. A drawing with texts or embedded items is still
    // checked after those steps, as ever: they change records of their own.
    const auto needs_steps_first = [](const HeldKinds& held) {
      return held.texts || held.rect_items;
    };
    for (int run = 0; run < copier.runs(); ++run) {
      const int i = run * RunCopier::kRun;
      const int count = std::min(RunCopier::kRun, n + 1 - i);
      tally.Add(copier.Take(run));
      if (!checking) continue;
      if (needs_steps_first(tally.Held())) {
        checking = false;
        continue;
      }
      bool handed_over = false;
      checked.to = doc->ValidatePlainHeads(checked.to, std::min(i + count, n), n, old_version,
                                           &checked.freed, &handed_over);
      if (handed_over) checking = false;
    }
    copier.Finish();
    *kinds = tally.Held();
    if (ahead != nullptr) {
      if (needs_steps_first(*kinds)) {
        // Back as read: those steps come first.
        const int checked_records = std::min(checked.to, n);
        if (checked_records > 0) doc->SetRecords(0, checked_records, source);
        checked = ChecksAhead{};
      }
      *ahead = checked;
    }
  }
  doc->set_used_count(n);
  doc->set_live_count(n);
  *doc->RecordAt(n) = geometry::EndMarkerRecord();
  std::memcpy(state->text_style_slot0.data(), d.text_styles.data(), kTextStyleSize);
  for (int i = 0; i < kNamedLayerStates; ++i) {
    std::uint8_t* entry = doc->reserved_entry(i);
    if (!entry) continue;
    const NamedLayerState& s = d.layer_states[static_cast<std::size_t>(i)];
    std::memcpy(entry + kStateFlag, &s.in_use, 4);
    std::memcpy(entry + 4, &s.reserved, 4);
    std::memcpy(entry + kStateBytes, s.states.data(), s.states.size());
    std::memcpy(entry + kStateName, s.name.data(), s.name.size());
  }
  state->settings = d.settings;
  state->view_states = d.view_states;
  doc->set_material_by_layer(d.settings.render_value);
  SetCurrentAttributes(d.settings.current, doc);
  // The paper frame is made in the current attributes just taken.
  TakePageFromSettings(state->settings, doc);
  return true;
}

void SetCurrentAttributes(const CurrentAttributes& c, COrvaneDoc* doc) {
  document::CurrentAttributes& current = doc->current_attributes();
  current.layer = c.layer_word & geometry::kLayerMask;
  current.svalue = static_cast<std::uint8_t>(c.layer_word >> 12);
  current.color = c.color;
  current.ltype = c.line_type;
  current.width = c.width;
  current.group = c.group;
}

int BuildFileHeader(COrvaneDoc& doc, const DrawingFileState& state, const MainViewValues* main_view,
                    const AppHeaderValues& app) {
  NativeFileHeader header;
  fileio::BuildFileHeader(CaptureDrawing(doc, state), main_view, app, &header);
  StoreHeaderBlock(header, &doc);
  return 1;
}

int ApplyFileHeader(COrvaneDoc* doc, DrawingFileState* state, MainViewValues* main_view) {
  if (!doc->header_block()) return 1;
  NativeFileHeader header;
  std::memcpy(header.data(), doc->header_block(), header.size());
  fileio::ApplyFileHeader(header, &state->settings, main_view);
  SetCurrentAttributes(state->settings.current, doc);
  TakePageFromSettings(state->settings, doc);
  return 1;
}

void StoreHeaderBlock(const NativeFileHeader& header, COrvaneDoc* doc) {
  if (doc->header_block()) std::memcpy(doc->header_block(), header.data(), header.size());
}

int GetOleItemFlags(const COrvaneDoc& doc, const DrawingFileState& state) {
  int flags = 0;
  for (geometry::PrimitiveSpan p : geometry::WalkPrimitives(doc.records(), doc.used_count())) {
    const PrimitiveRecord& r = doc.records()[p.index];
    if (r.type() == geometry::OBJ_RECTITEM && geometry::IsLive(r)) {
      flags |= 1;
      break;
    }
  }
  if (state.objects.HasLinkedObject()) flags |= 2;
  return flags;
}

}  // namespace fileio
