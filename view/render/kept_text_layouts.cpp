/*
 * Keeps text layouts from one paint to the next, to be read without a lock. Of picks the store:
 * the document's own if stamp, record array, count and both scales match, else a fresh one. A
 * painter takes a look's number from LookNumber and passes it to Keep of the same store, which
 * claims the entry of the text's group of four records, fills a slot and publishes its number
 * there. A mutex guards the list of looks; the entries and the slot counter are atomics.
 */
#include "view/render/kept_text_layouts.h"

#include <new>

#include "document/orvane_doc.h"
#include "platform/fresh_memory.h"

namespace view {

// The + 1 covers a partial last group and keeps the mappings from being empty: 10 records give 3
// groups, 0 records give 1. group_count_ is declared before both arrays, so it is set when they
// are sized.
KeptTextLayouts::KeptTextLayouts(std::uint64_t stamp, const void* records, int used,
                                 double drawing_scale, double half_width_ratio)
    : stamp_(stamp),
      records_(records),
      used_(used < 0 ? 0 : used),
      drawing_scale_(drawing_scale),
      half_width_ratio_(half_width_ratio),
      group_count_(used_ / kRecordsPerSlot + 1),
      slot_of_group_(static_cast<std::atomic<std::uint32_t>*>(MapZeroed(
                         static_cast<std::size_t>(group_count_) * sizeof(std::atomic<std::uint32_t>))),
                     MappedBlock{static_cast<std::size_t>(group_count_) * sizeof(std::atomic<std::uint32_t>)}),
      slots_(static_cast<Slot*>(MapZeroed(static_cast<std::size_t>(group_count_) * sizeof(Slot))),
             MappedBlock{static_cast<std::size_t>(group_count_) * sizeof(Slot)}),
      looks_(new Look[kMostLooks]) {
  static_assert(kNoSlot == 0, "a fresh mapping's zeros name no slot");
  static_assert(std::atomic<std::uint32_t>::is_always_lock_free &&
                    sizeof(std::atomic<std::uint32_t>) == sizeof(std::uint32_t),
                "the index's entries are plain words in the mapping");
}

void* KeptTextLayouts::MapZeroed(std::size_t bytes) {
  void* block = platform::MapBlock(bytes);
  if (block == nullptr) throw std::bad_alloc();
  return block;
}

void KeptTextLayouts::MappedBlock::operator()(void* block) const noexcept {
  platform::UnmapBlock(block, bytes);
}

KeptTextLayouts::~KeptTextLayouts() = default;

bool KeptTextLayouts::HoldsFor(const document::COrvaneDoc& doc) const {
  return doc.records_stamp() == stamp_ && doc.records() == records_ && doc.used_count() == used_;
}

std::shared_ptr<KeptTextLayouts> KeptTextLayouts::Of(const document::COrvaneDoc& doc,
                                                     double drawing_scale,
                                                     double half_width_ratio) {
  // The cast is unchecked: whatever is set as the document's paint_keep has to be a
  // KeptTextLayouts.
  std::shared_ptr<KeptTextLayouts> kept =
      std::static_pointer_cast<KeptTextLayouts>(doc.paint_keep());
  // Tables compared by their bits: a scale that is not a number keeps
  // nothing anyway.
  if (kept && kept->HoldsFor(doc) && kept->drawing_scale_ == drawing_scale &&
      kept->half_width_ratio_ == half_width_ratio)
    return kept;
  kept = std::make_shared<KeptTextLayouts>(doc.records_stamp(), doc.records(), doc.used_count(),
                                           drawing_scale, half_width_ratio);
  doc.set_paint_keep(kept);
  return kept;
}

bool KeptTextLayouts::Keep(int index, const double box[4], double ox, double oy,
                           std::uint64_t double_byte, int look, int cells) {
  if (index < 0 || index >= used_ || look < 0 || look >= kMostLooks || cells < 0 ||
      cells > kMostCells)
    return false;
  std::atomic<std::uint32_t>& entry = slot_of_group_[index / kRecordsPerSlot];
  std::uint32_t none = kNoSlot;
  // Only one thread turns kNoSlot into kSlotFilling; the others return false. No step after this
  // can fail, so a claimed entry does get published.
  if (!entry.compare_exchange_strong(none, kSlotFilling, std::memory_order_acquire)) return false;
  // A slot for each group at most.
  const std::uint32_t slot = slots_taken_.fetch_add(1, std::memory_order_relaxed);
  Slot& s = slots_[slot];
  for (int i = 0; i < 4; ++i) s.box[i] = box[i];
  s.ox = ox;
  s.oy = oy;
  s.double_byte = double_byte;
  s.look = static_cast<std::uint16_t>(look);
  s.cells = static_cast<std::uint8_t>(cells);
  // Slot 0 is stored as 1, since 0 means none. The release pairs with the acquire in Find, so this
  // store must stay after the field writes.
  entry.store(slot + 1, std::memory_order_release);
  return true;
}

int KeptTextLayouts::LookNumber(const Look& look) {
  std::lock_guard<std::mutex> lock(looks_mutex_);
  for (int i = 0; i < look_count_; ++i) {
    const Look& o = looks_[i];
    // Only the inputs are compared; the diagonals and extents must follow from them, because a
    // match keeps those of the first look.
    if (o.angle == look.angle && o.slant == look.slant && o.vertical == look.vertical &&
        o.width == look.width && o.half_width == look.half_width && o.height == look.height &&
        o.spacing == look.spacing && o.line_step == look.line_step)
      return i;
  }
  if (look_count_ == kMostLooks) return -1;
  // The array has its full size from the start, so adding a look never moves those that look()
  // reads without the lock.
  looks_[look_count_] = look;
  return look_count_++;
}

std::size_t KeptTextLayouts::bytes() const {
  return sizeof(*this) + static_cast<std::size_t>(group_count_) * sizeof(std::atomic<std::uint32_t>) +
         static_cast<std::size_t>(slots_taken_.load(std::memory_order_relaxed)) * sizeof(Slot) +
         kMostLooks * sizeof(Look);
}

}  // namespace view
