/*
 * Gives filters host memory and pixel helpers through static tables of C functions. Buffers and
 * handles are blocks registered in two sets under one mutex. A pointer coming back from a filter
 * is looked up there before it is followed, so a stale one is turned away without being read.
 * Blocks still registered are freed in bulk by FreePluginBuffers and DisposePluginHandles. The
 * interpolation entries only check and repack their arguments for the plug-in interpolation
 * functions, and the drawing routine touches neither set.
 */
#include "imageeditor/processing/plugins/plugin_suites.h"

#include <sys/sysinfo.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_set>

#include "imageeditor/processing/plugins/plugin_buffers.h"
#include "imageeditor/processing/plugins/plugin_host.h"

// The blocks behind the opaque buffer ids and handles.
struct QrxBufferBlock {
  std::uint8_t* data = nullptr;
  std::int32_t size = 0;
  int locks = 0;
};
struct QrxHandleBlock {
  std::uint8_t* data = nullptr;
  std::int32_t size = 0;
  int locks = 0;
};

namespace imageeditor {

namespace {

constexpr int16_t kMissingHandle = -109;
constexpr int16_t kBadMode = -30101;

// Which blocks are live: a filter's id or handle is used only when it is
// one the host gave out and has not freed.
std::mutex g_mutex;
// Created on first use. Callers hold g_mutex for the lookup and for whatever they then do with the
// block, so another thread cannot free it in between.
std::unordered_set<QrxBufferBlock*>& Buffers() {
  static std::unordered_set<QrxBufferBlock*> buffers;
  return buffers;
}
std::unordered_set<QrxHandleBlock*>& Handles() {
  static std::unordered_set<QrxHandleBlock*> handles;
  return handles;
}

template <typename Block>
Block* MakeBlock(std::int32_t size) {
  // Must come before the size is converted to size_t, where -1 would become a huge request.
  if (size < 0) return nullptr;
  auto* block = new (std::nothrow) Block;
  if (!block) return nullptr;
  // A size of 0 still gets one byte, because calloc(0) may return null and would pass for a
  // shortage of memory. The recorded size stays 0.
  block->data = static_cast<std::uint8_t*>(std::calloc(std::max<std::size_t>(size, 1), 1));
  if (!block->data) {
    delete block;
    return nullptr;
  }
  block->size = size;
  return block;
}

// Releases data and block without touching the sets. The caller erases the pointer or clears the
// set under the same lock, so that no later lookup finds freed memory.
template <typename Block>
void FreeBlock(Block* block) {
  std::free(block->data);
  delete block;
}

// The id is cleared before the other checks, so a failed call leaves null there rather than an old
// value. Registration comes last, once the block is complete.
int16_t BufferAllocate(int32_t size, QrxBufferID* id) {
  if (!id) return kPluginBadParameters;
  *id = nullptr;
  if (size < 0) return kPluginBadParameters;
  QrxBufferBlock* block = MakeBlock<QrxBufferBlock>(size);
  if (!block) return kPluginOutOfMemory;
  std::lock_guard<std::mutex> lock(g_mutex);
  Buffers().insert(block);
  *id = block;
  return 0;
}

// An unknown id gives null. The count goes up with each lock and BufferUnlock takes one off, never
// going below 0.
uint8_t* BufferLock(QrxBufferID id, uint8_t) {
  std::lock_guard<std::mutex> lock(g_mutex);
  if (!Buffers().count(id)) return nullptr;
  ++id->locks;
  return id->data;
}

void BufferUnlock(QrxBufferID id) {
  std::lock_guard<std::mutex> lock(g_mutex);
  if (Buffers().count(id) && id->locks > 0) --id->locks;
}

void BufferFree(QrxBufferID id) {
  std::lock_guard<std::mutex> lock(g_mutex);
  // erase returns 1 only for a live id, so a second free of the same id, or a null one, does
  // nothing.
  if (Buffers().erase(id)) FreeBlock(id);
}

int32_t BufferSpace() {
  struct sysinfo info {};
  if (::sysinfo(&info) != 0) return 0;
  // sysinfo counts in units of mem_unit bytes, so the sum is multiplied in 64 bits and then
  // capped: 8 GiB free is reported as 2147483647.
  const unsigned long long bytes =
      (static_cast<unsigned long long>(info.freeram) + info.freeswap) * info.mem_unit;
  return static_cast<int32_t>(std::min<unsigned long long>(bytes, INT32_MAX));
}

// There is no error code here: a negative size and a shortage of memory both come back as null.
QrxHandle HandleNew(int32_t size) {
  QrxHandleBlock* block = MakeBlock<QrxHandleBlock>(size);
  if (!block) return nullptr;
  std::lock_guard<std::mutex> lock(g_mutex);
  Handles().insert(block);
  return block;
}

void HandleDispose(QrxHandle handle) {
  std::lock_guard<std::mutex> lock(g_mutex);
  if (Handles().erase(handle)) FreeBlock(handle);
}

int32_t HandleGetSize(QrxHandle handle) {
  std::lock_guard<std::mutex> lock(g_mutex);
  return Handles().count(handle) ? handle->size : 0;
}

// The handle itself stays the same, but its data may move. A pointer from an earlier HandleLock
// must be fetched again after a successful resize.
int16_t HandleSetSize(QrxHandle handle, int32_t size) {
  std::lock_guard<std::mutex> lock(g_mutex);
  if (!Handles().count(handle)) return kMissingHandle;
  if (size < 0) return kPluginBadParameters;
  auto* data = static_cast<std::uint8_t*>(std::realloc(handle->data, std::max<std::size_t>(size, 1)));
  // When realloc fails the old memory is still valid and the handle still refers to it, so
  // contents and size are unchanged.
  if (!data) return kPluginOutOfMemory;
  // realloc leaves the added part undefined. Growing from 10 to 16 clears bytes 10 to 15, which
  // keeps the zero-filled promise; shrinking clears nothing.
  if (size > handle->size) std::memset(data + handle->size, 0, static_cast<std::size_t>(size - handle->size));
  handle->data = data;
  handle->size = size;
  return 0;
}

uint8_t* HandleLock(QrxHandle handle, uint8_t) {
  std::lock_guard<std::mutex> lock(g_mutex);
  if (!Handles().count(handle)) return nullptr;
  ++handle->locks;
  return handle->data;
}

void HandleUnlock(QrxHandle handle) {
  std::lock_guard<std::mutex> lock(g_mutex);
  // Drops the whole count in one call, unlike BufferUnlock.
  if (Handles().count(handle)) handle->locks = 0;
}

void HandleRecoverSpace(int32_t) {}

int16_t ResourceCount(uint32_t) { return 0; }
QrxHandle ResourceGet(uint32_t, int16_t) { return nullptr; }
void ResourceDelete(uint32_t, int16_t) {}
int16_t ResourceAdd(uint32_t, QrxHandle) { return 0; }

// Repacks the filter's structures field by field and copies no pixels, so the results point into
// the filter's own memory. Returns false, with the outputs untouched, if an argument is null.
bool ToPlanes(const QrxPlane* source, const QrxPlane* destination, const QrxRect* area,
              PluginPlane* from, PluginPlane* to, PluginArea* where) {
  if (!source || !destination || !area) return false;
  const auto plane = [](const QrxPlane& p) {
    return PluginPlane{static_cast<std::uint8_t*>(p.data), p.bounds.top, p.bounds.left,
                       p.bounds.bottom, p.bounds.right, p.row_bytes, p.column_bytes};
  };
  *from = plane(*source);
  *to = plane(*destination);
  *where = {area->top, area->left, area->bottom, area->right};
  return true;
}

// An empty or inverted area counts as 0 pixels, which keeps a negative side from turning into a
// huge size_t.
std::size_t Pixels(const QrxRect& area) {
  return area.bottom > area.top && area.right > area.left
             ? static_cast<std::size_t>(area.bottom - area.top) * (area.right - area.left)
             : 0;
}

int16_t Interpolate1D(QrxPlane* source, QrxPlane* destination, QrxRect* area, int32_t* coordinates,
                      int16_t method) {
  PluginPlane from, to;
  PluginArea where;
  if (!ToPlanes(source, destination, area, &from, &to, &where) || !coordinates)
    return kPluginBadParameters;
  return static_cast<int16_t>(
      PluginInterpolate1D(from, to, where, coordinates, Pixels(*area), method));
}

int16_t Interpolate2D(QrxPlane* source, QrxPlane* destination, QrxRect* area, int32_t* coordinates,
                      int16_t method) {
  PluginPlane from, to;
  PluginArea where;
  if (!ToPlanes(source, destination, area, &from, &to, &where) || !coordinates)
    return kPluginBadParameters;
  // Each pixel takes two coordinates, a row and a column: an area 10 wide and 4 high passes a
  // count of 80, where the 1D call passes 40.
  return static_cast<int16_t>(
      PluginInterpolate2D(from, to, where, coordinates, Pixels(*area) * 2, method));
}

}  // namespace

// The table is static, so the pointer a filter's record holds stays valid between calls. Its first
// two values are the version and the number of routines, and the routines must follow in the order
// of the struct.
const QrxBufferProcs& PluginBufferSuite() {
  static const QrxBufferProcs suite = {2, 5, BufferAllocate, BufferLock, BufferUnlock, BufferFree,
                                       BufferSpace};
  return suite;
}

const QrxHandleProcs& PluginHandleSuite() {
  static const QrxHandleProcs suite = {1,          7,          HandleNew,  HandleDispose,
                                       HandleGetSize, HandleSetSize, HandleLock, HandleUnlock,
                                       HandleRecoverSpace};
  return suite;
}

const QrxResourceProcs& PluginResourceSuite() {
  static const QrxResourceProcs suite = {3, 4, ResourceCount, ResourceGet, ResourceDelete,
                                         ResourceAdd};
  return suite;
}

const QrxImageServicesProcs& PluginImageServicesSuite() {
  static const QrxImageServicesProcs suite = {1, 2, Interpolate1D, Interpolate2D};
  return suite;
}

int16_t PluginDisplayPixels(const QrxPixelMap* source, const QrxRect* source_rect, int32_t row,
                            int32_t column, void* target) {
  // The order of the checks decides the answer: mode 8 with no target gives kBadMode, not
  // kPluginBadParameters.
  if (!source) return kMissingHandle;
  if (source->image_mode == 8 || source->image_mode == 9) return kBadMode;
  auto* out = static_cast<QrxDisplayTarget*>(target);
  if (!source_rect || !out || !out->pixels || out->width < 0 || out->height < 0 ||
      out->row_pixels < out->width)
    return kPluginBadParameters;
  const QrxRect& r = *source_rect;
  const QrxRect& b = source->bounds;
  const auto* base = static_cast<const std::uint8_t*>(source->base_address);
  for (int y = r.top; y < r.bottom; ++y) {
    const std::int64_t to_y = row + (y - r.top);
    if (to_y < 0 || to_y >= out->height) continue;
    for (int x = r.left; x < r.right; ++x) {
      const std::int64_t to_x = column + (x - r.left);
      if (to_x < 0 || to_x >= out->width) continue;
      std::uint32_t colour = 0;  // black: outside the map, or a mode not drawn
      if (base && y >= b.top && y < b.bottom && x >= b.left && x < b.right) {
        // The offset is taken from the map's bounds, not from the source rectangle. With b.left 10
        // and column_bytes 3, x = 12 reads from byte 6 of its row.
        const std::uint8_t* p = base + static_cast<std::ptrdiff_t>(y - b.top) * source->row_bytes +
                                static_cast<std::ptrdiff_t>(x - b.left) * source->column_bytes;
        if (source->image_mode == 3)
          colour = static_cast<std::uint32_t>(p[0]) << 16 | p[1] << 8 | p[2];
        else if (source->image_mode == 1)
          colour = static_cast<std::uint32_t>(p[0]) * 0x010101u;
      }
      // Rows are row_pixels apart, which may exceed the width: with 128, target row 2, column 3 is
      // index 259. Black is written too, so it replaces what the target held.
      out->pixels[to_y * out->row_pixels + to_x] = colour;
    }
  }
  return 0;
}

// Ignores lock counts, so pointers a filter still holds from BufferLock are dead afterwards. The
// set is cleared before the mutex is released.
void FreePluginBuffers() {
  std::lock_guard<std::mutex> lock(g_mutex);
  for (QrxBufferBlock* block : Buffers()) FreeBlock(block);
  Buffers().clear();
}

void DisposePluginHandles() {
  std::lock_guard<std::mutex> lock(g_mutex);
  for (QrxHandleBlock* block : Handles()) FreeBlock(block);
  Handles().clear();
}

std::size_t LivePluginBuffers() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return Buffers().size();
}

std::size_t LivePluginHandles() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return Handles().size();
}

}  // namespace imageeditor
