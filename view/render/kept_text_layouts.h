// The layouts of a drawing's texts in the vector font, kept with the drawing
// from paint to paint. Where a text's crosses lie in drawing units (the box
// of every end of every cross, the first cell's corner, the turn and sizes
// its cells step by) does not depend on the view: a drawing seen whole holds
// a million texts, and laying each out again for every paint cost more than
// painting it. The layouts hold as long as the records do (the drawing's
// records_stamp) and the tables they were laid out by (drawing scale,
// half-width ratio); a drawing changed in any other way gets a store of its
// own, and a store in use by a pass stays whole until the pass lets it go.
//
// Painters on several threads fill and read one store at once: each layout
// is published by itself, once, and read only once published.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <type_traits>

namespace document {
class COrvaneDoc;
}

namespace view {

class KeptTextLayouts {
 public:
  // The crosses of cells of one size, turn and slant: what the layouts of
  // many texts share. The diagonals run from the cell's corner, in drawing
  // units (see the text painter's crosses).
  struct Look {
    double angle = 0, slant = 0;
    bool vertical = false;
    double width = 0, half_width = 0, height = 0, spacing = 0, line_step = 0;
    double cs = 1, sn = 0;
    double full[2][4] = {}, half[2][4] = {};
    double x0 = 0, x1 = 0, y0 = 0, y1 = 0, reach = 0;
  };
  // One text of one line (not boxed, no line break, its string shown as
  // stored) of at most kMostCells cells: every end of every cross lies in
  // [box[0], box[1]] x [box[2], box[3]], rounding of the cells' places and
  // all; the cells' corners are (ox + u cs, oy + u sn), u stepping by each
  // cell's width and the spacing from 0; bit k of `double_byte` tells
  // whether cell k holds a double-byte character.
  struct Layout {
    double box[4];
    double ox, oy;
    std::uint64_t double_byte;
    std::uint16_t look;
    std::uint8_t cells;
  };
  static_assert(sizeof(Layout) == 64, "a layout a cache line");
  static_assert(std::is_trivially_default_constructible_v<Layout>,
                "the store's slots are not written before they are taken");
  static constexpr int kMostCells = 64;

  KeptTextLayouts(std::uint64_t stamp, const void* records, int used, double drawing_scale,
                  double half_width_ratio);
  ~KeptTextLayouts();
  KeptTextLayouts(const KeptTextLayouts&) = delete;
  KeptTextLayouts& operator=(const KeptTextLayouts&) = delete;

  // The store of `doc`'s texts laid out by these tables: the one kept with
  // the drawing while it still holds, else a new empty one put in its place.
  static std::shared_ptr<KeptTextLayouts> Of(const document::COrvaneDoc& doc, double drawing_scale,
                                             double half_width_ratio);
  // Whether the layouts still hold for `doc`'s records as they are now.
  bool HoldsFor(const document::COrvaneDoc& doc) const;

  // The index of `record` among the records laid out, or -1 when it is
  // none of them (a copy, another drawing's).
  int IndexOf(const void* record) const {
    const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(record);
    const std::uintptr_t base = reinterpret_cast<std::uintptr_t>(records_);
    if (at < base || (at - base) % kRecordBytes != 0) return -1;
    const std::uintptr_t index = (at - base) / kRecordBytes;
    return index < static_cast<std::uintptr_t>(used_) ? static_cast<int>(index) : -1;
  }
  // The layout of the text whose first record is `index`, or null when none
  // is kept (yet).
  const Layout* Find(int index) const {
    if (index < 0 || index >= used_) return nullptr;
    const std::uint32_t entry =
        slot_of_group_[index / kRecordsPerSlot].load(std::memory_order_acquire);
    if (entry == kNoSlot || entry == kSlotFilling) return nullptr;
    return &slots_[entry - 1];
  }
  // Keeps the layout of the text at `index` unless one is kept or being
  // kept already (by another thread); false when it could not be kept.
  bool Keep(int index, const double box[4], double ox, double oy, std::uint64_t double_byte,
            int look, int cells);
  // The number of `look`, added when new; -1 when no more looks fit.
  int LookNumber(const Look& look);
  const Look& look(std::uint32_t number) const { return looks_[number]; }

  // How many layouts are kept, and the memory held: the index, the layouts
  // kept so far and the looks.
  int kept() const { return static_cast<int>(slots_taken_.load(std::memory_order_relaxed)); }
  std::size_t bytes() const;

 private:
  static constexpr std::uintptr_t kRecordBytes = 64;
  using Slot = Layout;
  // A text spans at least four records, so the first records of two texts
  // are never in one group of four: a group names at most one slot.
  static constexpr int kRecordsPerSlot = 4;
  static constexpr int kMostLooks = 1024;  // numbered in 16 bits
  // A group's entry: no slot, its slot being filled, or its slot's number
  // and one. A slot is published by its group's entry once filled.
  static constexpr std::uint32_t kNoSlot = 0, kSlotFilling = 0xFFFFFFFFu;

  const std::uint64_t stamp_;
  const void* const records_;
  const int used_;
  const double drawing_scale_, half_width_ratio_;
  const int group_count_;
  // The slots are handed out in the order the texts are kept, which is
  // mostly the records' order: among other figures (a drawing of texts and
  // polylines) the layouts a walk reads lie side by side as they do in a
  // drawing of texts alone, and the walk reads the slots' numbers from an
  // array sixteen times smaller than the slots. The slots are left as the
  // system hands them out: only the pages of those taken are ever touched.
  // Both arrays are mapped on their own in large pages: a drawing seen whole
  // fills tens of megabytes of slots from every painter thread at once, and
  // faulting them in small page by small page made the threads queue on the
  // kernel's page-table lock. A fresh mapping reads zero, which is kNoSlot
  // in every entry, so the index costs no clearing pass either.
  struct MappedBlock {
    std::size_t bytes = 0;
    void operator()(void* block) const noexcept;
  };
  static void* MapZeroed(std::size_t bytes);
  std::unique_ptr<std::atomic<std::uint32_t>[], MappedBlock> slot_of_group_;
  std::unique_ptr<Slot[], MappedBlock> slots_;
  // Every slot taken is a layout kept: one counter on one cache line serves
  // both, so the painters contend on it once per text, not twice.
  std::atomic<std::uint32_t> slots_taken_{0};
  std::mutex looks_mutex_;
  std::unique_ptr<Look[]> looks_;
  int look_count_ = 0;  // under looks_mutex_
};

}  // namespace view
