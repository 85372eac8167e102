#include "view/paint_pass.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "document/attribute_tables.h"
#include "document/orvane_doc.h"
#include "geometry/bounds.h"
#include "geometry/record_walk.h"
#include "geometry/records_ahead.h"
#include "platform/cpu_count.h"
#include "view/band_canvas.h"

namespace view {

namespace {

constexpr int kRopMerge = 15, kRopXor = 7;

std::uint8_t LayerFlags(const document::COrvaneDoc& doc, int layer) {
  const document::AttributeEntry* table = doc.layer_table();
  if (table == nullptr || layer < 0 || layer >= document::kAttributeTableSize) return 0;
  return table[layer].bytes[document::layer_entry::kFlags];
}
bool Hidden(const document::COrvaneDoc& doc, int layer) {
  return LayerFlags(doc, layer) & document::layer_entry::kHidden;
}
bool Locked(const document::COrvaneDoc& doc, int layer) {
  return LayerFlags(doc, layer) & document::layer_entry::kLocked;
}

// A primitive whose record count runs past what can be read is damaged:
// it is left out rather than drawn from part of its records.
bool Complete(const geometry::PrimitiveRecord& r, int count) {
  return r.type() >= geometry::kFirstSystemType || r.nrec() <= count;
}

bool HasFill(const geometry::PrimitiveRecord* r, int count) {
  switch (r->type()) {
    case geometry::OBJ_CIRCLE: case geometry::OBJ_ELLIPSE:
      return count >= 2 && r[1].bytes[48] != 0;
    case geometry::OBJ_POLYLINE: case geometry::OBJ_3DPOLY:
      return r->bytes[18] != 0;
    default: return false;
  }
}

// Bands are at least this many rows high; at most this many threads.
constexpr int kMinBandRows = 16, kMaxThreads = 64;
// Bands per thread. More bands would let a thread the system holds back
// hold back less of the picture, but the records that reach two bands are
// painted twice; on a busy machine one band per thread did best.
constexpr int kBandsPerThread = 1;
// The calling thread gathers the records while the helpers paint them, and
// paints the bands no helper has taken once it has gathered them. Gathering
// a record costs about a tenth of painting it, so from this many threads on
// a round ends sooner when the calling thread starts with no band of its
// own (it would begin that band only after gathering); below, a band fewer
// costs more than the wait.
constexpr int kLeastThreadsForGatherer = 5;
// Records gathered before the bands paint them: few enough that a stop
// request ends the pass within about a frame, and enough that the rounds'
// ends, where every band waits for the slowest one, stay few: on a busy
// machine a band held back holds back the whole round.
constexpr std::size_t kGatherLimit = 262144;
// The bands see the gathered records in steps of this many.
constexpr std::size_t kPublishEvery = 256;
using geometry::RecordsAhead;

// The kinds the painter draws by itself in a plan view, touching no state
// shared with other painters.
bool PaintedByItself(int type) {
  switch (type) {
    case geometry::OBJ_POINT: case geometry::OBJ_LINE: case geometry::OBJ_CIRCLE:
    case geometry::OBJ_ARC: case geometry::OBJ_TEXT: case geometry::OBJ_NUMTEXT:
    case geometry::OBJ_ELLIPSE: case geometry::OBJ_EARC: case geometry::OBJ_POLYLINE:
      return true;
    default: return false;
  }
}

// Pixel rows [top, bottom) a primitive may change.
struct RowSpan {
  int top, bottom;
};
constexpr RowSpan kAllRows{INT_MIN, INT_MAX};

}  // namespace

// What widens a primitive's rows beyond its box in a pass. `wide`: strokes
// may take their true widths; `marker`: the size of point markers in
// pixels; `vertex_marks`: the half size of polyline vertex marks in pixels;
// `text_frames`: long texts show as their frames (a rubber band's raster
// operation), whose rows are not measured here.
struct RowMargins {
  bool wide = false;
  int marker = 0, vertex_marks = 0;
  bool text_frames = false;
  // Line types may be drawn as dashes placed by the painter.
  bool patterns = false;
};

namespace {

// The rows a primitive of the pass may change: its box in the view widened
// by its pen, its point marker or vertex marks and rounding; all rows for
// the kinds whose box is not known here. A band skips a primitive only
// when none of its rows are the band's: painting it there would change
// nothing, and the painter selects its pens and brushes for each primitive
// anew.
RowSpan RowsOf(const PrimitivePainter& painter, const geometry::PrimitiveRecord* r, int count,
               int mode, const RowMargins& m) {
  const ViewTransform& t = painter.transform();
  if (t.DrafterRotates()) return kAllRows;
  double x0, y0, z0, x1, y1, z1;
  geometry::InitBounds(x0, y0, z0, x1, y1, z1);
  int extra = 0;
  // Rows past the pixel rows of the box that rounding and the strokes'
  // ends may reach.
  double slack = 4.0;
  // The pass draws with the table's one-pixel pens unless strokes take
  // their true widths.
  double pen = m.wide ? std::max(painter.TrueWidthPixels(r, PlainArgs(mode)), 1) : 1;
  switch (r->type()) {
    case geometry::OBJ_POINT:
      geometry::CalcPointRecordBounds(r, x0, y0, z0, x1, y1, z1);
      extra = m.marker;
      break;
    case geometry::OBJ_LINE: geometry::CalcLineRecordBounds(r, x0, y0, z0, x1, y1, z1); break;
    case geometry::OBJ_CIRCLE:
      geometry::CalcCircleRecordBounds(r, count, x0, y0, z0, x1, y1, z1);
      break;
    case geometry::OBJ_ARC: {
      // An arc whose start equals its end is painted as the whole circle,
      // and the arc's own box names the quarters it passes only for
      // angles from 0 to 360: otherwise the whole circle's rows.
      if (count < 2) return kAllRows;
      namespace c = geometry::fields::circle;
      const double s = geometry::Get(r, c::sdeg), e = geometry::Get(r, c::edeg);
      if (s != e && s >= 0 && s <= 360 && e >= 0 && e <= 360)
        geometry::CalcArcRecordBounds(r, count, x0, y0, z0, x1, y1, z1);
      else
        geometry::CalcCircleRecordBounds(r, count, x0, y0, z0, x1, y1, z1);
      break;
    }
    case geometry::OBJ_ELLIPSE: case geometry::OBJ_EARC: {
      // Every point of the outline, of an arc of it and of its fill lies
      // within the larger radius of the centre, whatever the turn.
      if (count < 2) return kAllRows;
      namespace e = geometry::fields::ellipse;
      const double cy = geometry::Get(r, e::y);
      const double reach =
          std::max(std::fabs(geometry::Get(r, e::xr)), std::fabs(geometry::Get(r, e::yr)));
      y0 = cy - reach;
      y1 = cy + reach;
      break;
    }
    case geometry::OBJ_TEXT: case geometry::OBJ_NUMTEXT: {
      if (m.text_frames && count > 4) return kAllRows;
      RowSpan rows;
      if (!painter.TextRows(r, count, PlainArgs(mode), &rows.top, &rows.bottom)) return kAllRows;
      return rows;
    }
    case geometry::OBJ_POLYLINE: {
      // The members' ends, an arc member's whole circle (which holds its
      // fill's outline too), each member in its own pen, and the vertex
      // marks. A member of another kind is drawn by its own painter.
      const int n = std::min<int>(std::max<int>(r->nrec(), 1), count);
      namespace l = geometry::fields::line;
      namespace c = geometry::fields::circle;
      namespace p = geometry::fields::polyline;
      bool only_lines = true;
      for (int i = 1; i < n;) {
        const geometry::PrimitiveRecord* member = r + i;
        only_lines &= member->type() == geometry::OBJ_LINE;
        if (member->type() == geometry::OBJ_LINE) {
          for (double y : {geometry::Get(member, l::y1), geometry::Get(member, l::y2)}) {
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
          }
        } else if (member->type() == geometry::OBJ_ARC && i + 1 < n) {
          const double cy = geometry::Get(member, c::y);
          const double rad = std::fabs(geometry::Get(member, c::r));
          y0 = std::min(y0, cy - rad);
          y1 = std::max(y1, cy + rad);
        } else {
          return kAllRows;
        }
        if (!std::isfinite(y0) || !std::isfinite(y1)) return kAllRows;
        if (m.wide)
          pen = std::max<double>(pen, painter.TrueWidthPixels(member, PlainArgs(mode)));
        i += std::max<int>(member->nrec(), 1);
      }
      extra = m.vertex_marks;
      // In one-pixel pens, the members light only the rows from one end's
      // pixel to the other's, and the marks only theirs: each end's pixel
      // row (the view's top and the distance from it each cut to a whole
      // pixel) lies less than two rows from where the box puts it, so one
      // row past the pen's own holds them. Seen whole, a polyline's
      // vertices lie within a few rows, and a band edge through a dense
      // drawing would otherwise make both bands paint every polyline
      // within six rows of it. Arcs and fills keep the wider margin.
      const bool fill = (geometry::Get(r, p::polyflag) & 1) != 0 && geometry::Get(r, p::fillcolor) != 0;
      if (!m.wide && only_lines && !fill) slack = 1.0;
      break;
    }
    default: return kAllRows;
  }
  if (!(y0 <= y1)) return kAllRows;  // nothing known, or not numbers
  const double a = (t.m_WinYMax - y0) * t.m_ScaleY + t.m_ScrTop;
  const double b = (t.m_WinYMax - y1) * t.m_ScaleY + t.m_ScrTop;
  const double margin = pen + extra + slack;
  const double top = std::floor(std::min(a, b) - margin);
  const double bottom = std::ceil(std::max(a, b) + margin);
  if (!(top >= INT_MIN / 2 && bottom <= INT_MAX / 2)) return kAllRows;
  return {static_cast<int>(top), static_cast<int>(bottom) + 1};
}

// What widens the primitives' rows in a pass of `painter` on `canvas`:
// point markers and stroke widths as the painter sizes them for the pass
// (draw modes of the records' own attributes on the screen).
RowMargins MarginsOfPass(const PrimitivePainter& painter, const PaintSettings& s,
                         const Canvas& canvas) {
  const bool fixed_points = painter.device_line_work && s.bPointSizeFix;
  const double marker =
      fixed_points ? s.PointDrawLength
                   : s.PrintPointSize / painter.tables().drawing_scale *
                         painter.transform().m_ScaleX * 0.5;
  RowMargins margins;
  margins.wide = s.bDrawPrintLineWidth == 1 || painter.device_line_work == 0;
  margins.marker =
      std::isfinite(marker) ? static_cast<int>(std::clamp(marker, 0.0, 16000.0)) + 2 : 16002;
  margins.vertex_marks = s.PolylineBoxDraw == 1 ? std::clamp(s.PolylineBoxSize, 0, 16000) : 0;
  if (s.PolylineBoxSize > 16000) margins.vertex_marks = INT_MAX / 4;
  margins.text_frames = canvas.rop() == kRopXor;
  margins.patterns = s.bDrawPrintLineType == 1;
  return margins;
}

// The pixels a primitive of the pass may change, for the kinds whose
// pixels are known closely enough to tell which of them lie beneath what
// later figures lit: texts drawn as crosses from their kept layouts, and
// polylines of lines alone, unfilled, in one-pixel pens. False for any
// other primitive.
bool PixelBoxOf(const PrimitivePainter& painter, const geometry::PrimitiveRecord* r, int count,
                int mode, const RowMargins& m, PixelRect* box) {
  switch (r->type()) {
    case geometry::OBJ_TEXT: case geometry::OBJ_NUMTEXT:
      return painter.KeptTextPixelBox(r, count, PlainArgs(mode), box);
    case geometry::OBJ_POLYLINE: {
      namespace l = geometry::fields::line;
      namespace p = geometry::fields::polyline;
      const ViewTransform& t = painter.transform();
      if (m.wide || t.DrafterRotates() || (geometry::Get(r, p::polyflag) & 1) != 0) return false;
      const int n = std::min<int>(std::max<int>(r->nrec(), 1), count);
      double x0 = HUGE_VAL, x1 = -HUGE_VAL, y0 = HUGE_VAL, y1 = -HUGE_VAL;
      // Every coordinate a number: min and max pass over those that are not.
      double sum = 0;
      for (int i = 1; i < n;) {
        const geometry::PrimitiveRecord* member = r + i;
        if (member->type() != geometry::OBJ_LINE) return false;
        const double ends[4] = {geometry::Get(member, l::x1), geometry::Get(member, l::y1),
                                geometry::Get(member, l::x2), geometry::Get(member, l::y2)};
        for (int e = 0; e < 4; e += 2) {
          const double x = ends[e], y = ends[e + 1];
          x0 = std::min(x0, x);
          x1 = std::max(x1, x);
          y0 = std::min(y0, y);
          y1 = std::max(y1, y);
          sum += x + y;
        }
        i += std::max<int>(member->nrec(), 1);
      }
      if (!std::isfinite(sum)) return false;
      // An end's pixel is its offset from the view's corner cut to a whole
      // pixel (WorldToScreen, where every value is near), which never
      // decreases as the offset grows: the strokes from one end's pixel to
      // another's and the marks about them reach no farther than the marks'
      // reach beyond the pixels of the ends' least and greatest values. A
      // stroke cut at the view's edge, or dashes the painter places, may
      // round to a pixel more.
      if (!(x0 <= x1) || !(y0 <= y1)) return false;  // no ends
      constexpr double kNear = 1 << 28;
      const double v[4] = {(x0 - t.m_WinXMin) * t.m_ScaleX, (t.m_WinYMax - y1) * t.m_ScaleY,
                           (x1 - t.m_WinXMin) * t.m_ScaleX, (t.m_WinYMax - y0) * t.m_ScaleY};
      bool near = std::fabs(t.m_ScrLeft) < kNear && std::fabs(t.m_ScrTop) < kNear &&
                  m.vertex_marks < kNear;
      for (double value : v) near &= std::fabs(value) < kNear;
      if (!near) return false;
      const int left = static_cast<int>(t.m_ScrLeft), top = static_cast<int>(t.m_ScrTop);
      const bool uncut = x0 >= t.m_ClipXMin && x1 <= t.m_ClipXMax && y0 >= t.m_ClipYMin &&
                         y1 <= t.m_ClipYMax;
      const int reach = m.vertex_marks + (uncut && !m.patterns ? 0 : 1);
      *box = {static_cast<int>(v[0]) + left - reach, static_cast<int>(v[1]) + top - reach,
              static_cast<int>(v[2]) + left + reach + 1,
              static_cast<int>(v[3]) + top + reach + 1};
      return true;
    }
    default: return false;
  }
}

}  // namespace

// The threads of banded passes and their scratch memory, kept from pass to
// pass: starting threads and faulting in fresh pages for every frame cost a
// good part of what the bands gain. Threads take the next band nobody has
// taken yet, so that a thread the system holds back delays only the band it
// has; the calling thread is one of them and a round never waits for a
// thread that has not started. In each round every band paints the same
// records in the same order, and the round ends when every band is done.
// A band is painted in shares of its records in turn; a share taken while
// those before it are still being painted goes into a layer of the
// thread's, laid onto the band once they are there, so that the threads of
// bands with nothing to paint help the crowded ones. The rows each record reaches are measured once,
// in pieces of a block, by the bands that need them: the bands come to a
// block together as the gatherer hands it out, and each takes the pieces
// nobody has taken.
//
// No thread waits on another one mid-band except for the records still
// being gathered, and that wait sleeps: on a busy machine a thread that
// spins or yields hands its processor to other programs for a whole time
// slice, and a thread the system holds back while it measures would hold
// back every band that needs its piece. A band that finds a piece of its
// block still being measured once it has measured all it could take waits
// for it only about as long as a piece takes, and then measures it for
// itself.
class BandCrew {
 public:
  struct Band {
    std::unique_ptr<Canvas> canvas;
    std::unique_ptr<PrimitivePainter> painter;
    int top, bottom;  // its rows
  };
  // What one thread of a round paints shares of a band into while the
  // figures before them are still being painted: layers, each laid onto
  // the band once every figure before its own has been painted, and a
  // painter of their own. Without layers, each band is painted whole by
  // one thread.
  struct Slot {
    std::unique_ptr<PrimitivePainter> painter;
    std::unique_ptr<BandLayer> layers[2];
    bool busy[2] = {false, false};  // laid not yet
  };

  BandCrew()
      : spans_(kGatherLimit), pieces_(new std::atomic<std::uint64_t>[kGatherLimit / kPiece + 1]) {
    for (std::size_t i = 0; i <= kGatherLimit / kPiece; ++i) pieces_[i] = 0;
    items_buffer_.reserve(kGatherLimit);
  }
  ~BandCrew() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      quit_ = true;
    }
    start_.notify_all();
    for (std::thread& t : threads_) t.join();
  }

  // The crew the passes share, free when `lease` owns its lock.
  static BandCrew& Shared(std::unique_lock<std::mutex>& lease) {
    static std::mutex lease_mutex;
    static BandCrew crew;
    lease = std::unique_lock<std::mutex>(lease_mutex, std::try_to_lock);
    return crew;
  }

  // Starts a round: the helpers paint `items` in `bands` while the calling
  // thread goes on gathering them; they read only the items published
  // (Publish) so far. `items` must not move: its capacity holds
  // kGatherLimit. `margins` as for RowsOf.
  void Begin(std::vector<Band>& bands, std::vector<Slot>& slots, int helpers,
             const RowMargins& margins, const geometry::PrimitiveRecord* records,
             const std::vector<PassItem>& items) {
    while (static_cast<int>(threads_.size()) < helpers) {
      const int id = static_cast<int>(threads_.size());
      std::uint64_t seen;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        seen = round_;
      }
      threads_.emplace_back([this, id, seen] { Work(id, seen); });
    }
    if (own_spans_.size() < (static_cast<std::size_t>(helpers) + 1) * kBlock)
      own_spans_.resize((static_cast<std::size_t>(helpers) + 1) * kBlock);
    const bool layered =
        !slots.empty() && slots[0].layers[0] != nullptr && LastRoundCrowded(bands.size());
    std::uint64_t round;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // The band of each row: the bands lie one under the other from row 0
      // to the last row.
      band_rows_ = bands.empty() ? 0 : bands.back().bottom;
      band_of_row_.resize(static_cast<std::size_t>(band_rows_));
      for (std::size_t b = 0; b < bands.size(); ++b)
        for (int y = bands[b].top; y < bands[b].bottom; ++y)
          band_of_row_[static_cast<std::size_t>(y)] = static_cast<std::uint8_t>(b);
      bands_ = &bands;
      slots_ = &slots;
      share_items_ = layered ? kShare : kGatherLimit;
      shares_ = kGatherLimit / share_items_;
      order_.assign(bands.size(), Order{});
      layers_spoiled_ = false;
      for (Order& o : order_) o.layer.assign(shares_, Order::kNotDone);
      band_total_.store(bands.size() * shares_);
      helpers_ = helpers;
      margins_ = margins;
      records_ = records;
      items_ = items.data();
      published_.store(0);
      bands_done_ = 0;
      round = ++round_;
      next_band_.store(round << 32);
    }
    start_.notify_all();
  }
  // The first `count` items of the round may be painted.
  void Publish(std::size_t count) { SetPublished(static_cast<std::uint32_t>(count)); }
  // Ends the round's gathering at `count` items, paints the bands nobody
  // has taken and waits for all of them.
  void Finish(std::size_t count) {
    SetPublished(static_cast<std::uint32_t>(count) | kAllGathered);
    const std::uint64_t round = next_band_.load() >> 32;
    TakeBands(round, static_cast<std::size_t>(helpers_));
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [&] { return bands_done_ == band_total_.load(); });
    // Closed: a thread that wakes late finds no band of this round.
    next_band_.store(round << 32 | kClosed);
  }

  // A buffer of kGatherLimit items kept from pass to pass.
  std::vector<PassItem>& items_buffer() { return items_buffer_; }

 private:
  static constexpr std::size_t kBlock = 1024;
  // Items of a band's share of a round, painted by one thread, when bands
  // may take layers: enough that laying a layer, which reads every pixel of the
  // band's rows, costs little beside painting them.
  static constexpr std::size_t kShare = 16 * kBlock;
  static_assert(kGatherLimit % kShare == 0 && kShare % kBlock == 0);
  // Items measured at a time: a block holds enough pieces for every band
  // that comes to it at once to take one.
  static constexpr std::size_t kPiece = 64;
  static_assert(kBlock % kPiece == 0);
  // Checks, in all, of the pieces of a block others are measuring before a
  // band measures them for itself: longer than a piece of texts takes.
  static constexpr int kPieceSpins = 2000;
  static constexpr std::uint64_t kClosed = 0xFFFFFFFFu;
  // In `published_`: the gathering of the round has ended.
  static constexpr std::uint32_t kAllGathered = 0x80000000u;
  static_assert(kGatherLimit < kAllGathered);
  // Checks of the published count before a waiting band sleeps: the
  // gatherer publishes every few microseconds.
  static constexpr int kSpins = 1000;
  // Primitives whose records a band fetches ahead of painting them.
  static constexpr std::size_t kFetchAhead = 4;
  // Items whose entries a band fetches further ahead still: the gathering
  // thread wrote them, and finding where a record lies must not wait for
  // them to come from its caches.
  static constexpr std::size_t kItemsAhead = 16;

  static void Relax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
  }

  void SetPublished(std::uint32_t state) {
    // Both sequentially consistent, as the waiter's count and check: either
    // the waiter sees the new state or this sees the waiter.
    published_.store(state);
    if (publish_waiters_.load() != 0) {
      std::lock_guard<std::mutex> lock(publish_mutex_);
      published_changed_.notify_all();
    }
  }
  // The published state once at least `want` items are published or the
  // gathering has ended.
  std::uint32_t WaitPublished(std::size_t want) {
    auto ready = [want](std::uint32_t state) {
      return (state & kAllGathered) || (state & ~kAllGathered) >= want;
    };
    std::uint32_t state = published_.load(std::memory_order_acquire);
    for (int i = 0; i < kSpins && !ready(state); ++i) {
      Relax();
      state = published_.load(std::memory_order_acquire);
    }
    if (ready(state)) return state;
    std::unique_lock<std::mutex> lock(publish_mutex_);
    publish_waiters_.fetch_add(1);
    published_changed_.wait(lock, [&] {
      state = published_.load();
      return ready(state);
    });
    publish_waiters_.fetch_sub(1);
    return state;
  }

  // Paints shares of bands of `round` as thread `slot` until none is left:
  // the first share of every band, then the second of every band, and so
  // on. A share is taken only while the round's counter still reads the
  // round, so its data are still there.
  void TakeBands(std::uint64_t round, std::size_t slot) {
    while (true) {
      std::uint64_t next = next_band_.load();
      std::size_t task;
      do {
        if ((next >> 32) != round || (next & kClosed) >= band_total_.load()) return;
        task = next & kClosed;
      } while (!next_band_.compare_exchange_weak(next, next + 1));
      const std::size_t bands = bands_->size();
      PaintShare(task % bands, task / bands, round, slot);
      std::lock_guard<std::mutex> lock(mutex_);
      if (++bands_done_ == band_total_.load()) done_.notify_one();
    }
  }
  // The bands an item's rows reach: those from `first` to `last`, none
  // when `first` is past `last`. Two bytes an item, so that every band
  // reads few lines of what another thread measured.
  struct BandSpan {
    std::uint8_t first, last;
  };
  static_assert(kMaxThreads * kBandsPerThread <= 256);
  BandSpan SpanOf(const RowSpan& r) const {
    // A band reaches the rows [top, bottom) when r.bottom > top and
    // r.top < bottom: the bands from the one holding r.top (or the first)
    // to the one holding r.bottom - 1 (or the last).
    if (r.top >= band_rows_ || r.bottom <= 0 || r.top >= r.bottom) return {1, 0};
    const std::uint8_t first = r.top <= 0 ? 0 : band_of_row_[static_cast<std::size_t>(r.top)];
    const std::uint8_t last = r.bottom >= band_rows_
                                  ? band_of_row_[static_cast<std::size_t>(band_rows_ - 1)]
                                  : band_of_row_[static_cast<std::size_t>(r.bottom - 1)];
    return {first, last};
  }
  void Measure(const PrimitivePainter& painter, std::size_t from, std::size_t to,
               BandSpan* out) const {
    const PassItem* items = items_;
    for (std::size_t k = from; k < to; ++k)
      out[k - from] = SpanOf(RowsOf(painter, records_ + items[k].index, items[k].count,
                                    items[k].mode, margins_));
  }
  // The bands of the items of block `block`, whose items are all published
  // (`size` of them in the round so far). Measures the pieces of the block
  // nobody has taken, and the ones others still measure after a short wait
  // into the band's own spans.
  const BandSpan* BlockSpans(std::size_t band, std::size_t slot, std::size_t block,
                             std::size_t size, std::uint64_t round) {
    const std::uint64_t measuring = round << 2 | 1, measured = round << 2 | 2;
    const PrimitivePainter& painter = *(*bands_)[band].painter;
    const std::size_t begin = block * kBlock, end = std::min(size, begin + kBlock);
    const std::size_t first = begin / kPiece, pieces = (end - begin + kPiece - 1) / kPiece;
    auto piece_end = [&](std::size_t p) { return std::min(end, (p + 1) * kPiece); };
    // Bands that come to the block together start at pieces of their own.
    for (std::size_t k = 0; k < pieces; ++k) {
      const std::size_t p = first + (band + k) % pieces;
      std::uint64_t state = pieces_[p].load(std::memory_order_acquire);
      if (state == measured || state == measuring ||
          !pieces_[p].compare_exchange_strong(state, measuring))
        continue;
      Measure(painter, p * kPiece, piece_end(p), &spans_[p * kPiece]);
      pieces_[p].store(measured, std::memory_order_release);
    }
    bool all_measured = true;
    int spins = kPieceSpins;
    for (std::size_t p = first; p < first + pieces; ++p) {
      while (pieces_[p].load(std::memory_order_acquire) != measured && spins > 0) {
        Relax();
        --spins;
      }
      all_measured &= pieces_[p].load(std::memory_order_acquire) == measured;
    }
    if (all_measured) return &spans_[begin];
    BandSpan* own = &own_spans_[slot * kBlock];
    for (std::size_t p = first; p < first + pieces; ++p) {
      if (pieces_[p].load(std::memory_order_acquire) == measured)
        std::copy(&spans_[p * kPiece], &spans_[piece_end(p)], own + (p * kPiece - begin));
      else
        Measure(painter, p * kPiece, piece_end(p), own + (p * kPiece - begin));
    }
    return own;
  }
  // The items from `start` to `end` whose spans (from `spans`, the span
  // of `start` first) reach band `band`, in order, into `out`; their count.
  // Most items reach another band: sixteen spans are looked at a time.
  static std::size_t ItemsReaching(const BandSpan* spans, std::size_t start, std::size_t end,
                                   std::size_t band, std::uint32_t* out) {
    std::size_t count = 0, k = start;
#if defined(__SSE2__)
    static_assert(sizeof(BandSpan) == 2);
    const __m128i b = _mm_set1_epi8(static_cast<char>(band));
    const auto* bytes = reinterpret_cast<const __m128i*>(spans);
    for (; k + 16 <= end; k += 16, bytes += 2) {
      const __m128i low = _mm_loadu_si128(bytes), high = _mm_loadu_si128(bytes + 1);
      // In each span's even byte: first <= band; in its odd byte: band <= last.
      const auto reach = [&b](__m128i v) -> unsigned {
        const unsigned from = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_max_epu8(v, b), b)));
        const unsigned to = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(v, b), b)));
        return from & (to >> 1) & 0x5555u;
      };
      // Bit 2j for the j-th of the sixteen.
      unsigned hits = reach(low) | reach(high) << 16;
      while (hits != 0) {
        out[count++] = static_cast<std::uint32_t>(k + (__builtin_ctz(hits) >> 1));
        hits &= hits - 1;
      }
    }
    spans += k - start;
#endif
    for (; k < end; ++k, ++spans) {
      out[count] = static_cast<std::uint32_t>(k);
      count += spans->first <= band && band <= spans->last;
    }
    return count;
  }
  // Paints share `share` of band `index`: straight onto the band when every
  // share before it is there, else into a layer of thread `slot`.
  void PaintShare(std::size_t index, std::size_t share, std::uint64_t round, std::size_t slot) {
    Band& band = (*bands_)[index];
    // Without layers every band is one share, painted on the band.
    Slot* own = slots_->empty() ? nullptr : &(*slots_)[slot];
    Order& order = order_[index];
    const std::size_t begin = share * share_items_, end = begin + share_items_;
    Canvas* canvas = nullptr;
    PrimitivePainter* painter = nullptr;
    int layer = Order::kOnBand;
    // Chosen at the first item that reaches the band: most shares of a
    // drawing in a few rows reach no item in most bands.
    auto choose = [&] {
      std::unique_lock<std::mutex> lock(order_mutex_);
      const bool layers = own != nullptr && !layers_spoiled_;
      order_changed_.wait(lock, [&] {
        return order.laid == share ||
               (layers && !layers_spoiled_ && (!own->busy[0] || !own->busy[1]));
      });
      if (order.laid == share) {
        canvas = band.canvas.get();
        painter = band.painter.get();
        return;
      }
      layer = own->busy[0] ? 1 : 0;
      own->busy[layer] = true;
      lock.unlock();
      canvas = &own->layers[layer]->Begin(band.top, band.bottom);
      painter = own->painter.get();
      painter->BeginPass(canvas);
    };
    PaintItems(index, slot, begin, end, round, [&]() -> std::pair<Canvas*, PrimitivePainter*> {
      if (canvas == nullptr) choose();
      return {canvas, painter};
    });
    // Nothing stays queued: the target is read and drawn on between rounds.
    if (canvas != nullptr && layer == Order::kOnBand) canvas->Flush();
    std::lock_guard<std::mutex> lock(order_mutex_);
    order.layer[share] = canvas == nullptr ? Order::kOnBand : layer;
    order.slot_of[share] = slot;
    // Every share done in order from the first not yet laid is laid now.
    while (order.laid < shares_ && order.layer[order.laid] != Order::kNotDone) {
      const std::size_t at = order.laid;
      const int k = order.layer[at];
      if (k != Order::kOnBand) {
        Slot& holder = (*slots_)[order.slot_of[at]];
        if (holder.layers[k]->LayOntoTarget()) {
          // The band goes on in the state its last figure left.
          band.canvas->SetPen(holder.layers[k]->canvas().pen());
          band.canvas->SetBrush(holder.layers[k]->canvas().brush());
        } else {
          // Drawn in a way a layer cannot hold apart: painted on the band
          // in its place, where every share before it now lies. The figures
          // of the round are likely to draw so again: the shares not yet
          // begun are painted on their bands in order.
          layers_spoiled_ = true;
          const std::size_t from = at * share_items_;
          PaintItems(index, slot, from, from + share_items_, round,
                     [&]() -> std::pair<Canvas*, PrimitivePainter*> {
                       return {band.canvas.get(), band.painter.get()};
                     });
          band.canvas->Flush();
        }
        holder.busy[k] = false;
      }
      ++order.laid;
    }
    order_changed_.notify_all();
  }
  // Paints the items from `begin` to `end` of the round that reach band
  // `index` on what `target()` gives once the first of them is met.
  template <typename Target>
  void PaintItems(std::size_t index, std::size_t slot, std::size_t begin, std::size_t end,
                  std::uint64_t round, Target target) {
    const PassItem* items = items_;
    for (std::size_t start = begin; start < end; start += kBlock) {
      // Items still being gathered are waited for block by block.
      const std::uint32_t state = WaitPublished(start + kBlock);
      const std::size_t size = state & ~kAllGathered;
      if (start >= size) break;
      const BandSpan* spans = BlockSpans(index, slot, start / kBlock, size, round);
      const std::size_t stop = std::min(size, start + kBlock);
      // The block's items that reach the band, whose records are then
      // fetched a few primitives ahead: a band reads records scattered over
      // the drawing, where the one-thread walk reads them in a stream.
      std::uint32_t mine[kBlock];
      const std::size_t count = ItemsReaching(spans, start, stop, index, mine);
      if (count == 0) continue;
      band_items_[index].fetch_add(count, std::memory_order_relaxed);
      const auto [canvas, painter] = target();
      for (std::size_t j = 0; j < count; ++j) {
        if (j + kItemsAhead < count) __builtin_prefetch(items + mine[j + kItemsAhead]);
        if (j + kFetchAhead < count) {
          const geometry::PrimitiveRecord* ahead = records_ + items[mine[j + kFetchAhead]].index;
          __builtin_prefetch(ahead);
          __builtin_prefetch(ahead + 1);
        }
        const PassItem& item = items[mine[j]];
        painter->DrawPrimitive(*canvas, records_ + item.index, item.count, PlainArgs(item.mode));
      }
    }
  }
  // Whether one band of the last round (of `bands` bands) painted more
  // than twice the figures of the bands' mean, and the counts start again.
  // Laying layers costs reading the band's rows each time: it pays only
  // where a drawing lies in a few rows and the other bands have nothing to
  // paint. Spread over the view, each band keeps one thread, as a share
  // painted into a layer would only be laid again. A view seen again
  // crowds the bands it crowded; the first round takes no layers.
  bool LastRoundCrowded(std::size_t bands) {
    std::size_t total = 0, most = 0;
    for (std::atomic<std::size_t>& n : band_items_) {
      const std::size_t items = n.exchange(0, std::memory_order_relaxed);
      total += items;
      most = std::max(most, items);
    }
    const bool crowded = last_bands_ > 1 && most * last_bands_ > 2 * total;
    last_bands_ = bands;
    return crowded;
  }
  // Helper `id` joins the rounds that ask for it.
  void Work(int id, std::uint64_t seen) {
    while (true) {
      {
        std::unique_lock<std::mutex> lock(mutex_);
        start_.wait(lock, [&] { return quit_ || (round_ != seen && id < helpers_); });
        if (quit_) return;
        seen = round_;
      }
      TakeBands(seen, static_cast<std::size_t>(id));
    }
  }

  // The bands each item reaches, and per piece of items the round and
  // whether it is being measured (1) or measured (2).
  std::vector<BandSpan> spans_;
  std::unique_ptr<std::atomic<std::uint64_t>[]> pieces_;
  // Each band's spans of a block measured for itself.
  std::vector<BandSpan> own_spans_;
  // The round's bands by row, and the rows they cover.
  std::vector<std::uint8_t> band_of_row_;
  int band_rows_ = 0;
  std::vector<PassItem> items_buffer_;
  // The round in the high half, the next band to take in the low half.
  std::atomic<std::uint64_t> next_band_{0};
  std::atomic<std::size_t> band_total_{0};
  std::vector<std::thread> threads_;
  std::mutex mutex_;
  std::condition_variable start_, done_;
  // Per band, how its shares stand: each share not done, done on the band,
  // or done in layer 0 or 1 of the thread that painted it, and how many
  // from the first are laid on the band.
  static constexpr std::size_t kMostShares = kGatherLimit / kShare;
  struct Order {
    static constexpr int kNotDone = -2, kOnBand = -1;
    std::vector<int> layer;
    std::size_t slot_of[kMostShares] = {};
    std::size_t laid = 0;
  };
  std::vector<Order> order_;
  // The figures each band painted in the round, and how many bands it had.
  std::atomic<std::size_t> band_items_[kMaxThreads * kBandsPerThread] = {};
  std::size_t last_bands_ = 0;
  // A share of the round drew what its layer could not hold apart.
  bool layers_spoiled_ = false;
  std::mutex order_mutex_;
  std::condition_variable order_changed_;
  // The round's data, written under the mutex before the round starts.
  std::vector<Band>* bands_ = nullptr;
  std::vector<Slot>* slots_ = nullptr;
  std::size_t share_items_ = kGatherLimit, shares_ = 1;
  int helpers_ = 0;
  RowMargins margins_;
  const geometry::PrimitiveRecord* records_ = nullptr;
  const PassItem* items_ = nullptr;
  // Items of the round that may be read, with kAllGathered once all are
  // there; bands waiting for more sleep on `published_changed_`.
  std::atomic<std::uint32_t> published_{0};
  std::atomic<int> publish_waiters_{0};
  std::mutex publish_mutex_;
  std::condition_variable published_changed_;
  std::uint64_t round_ = 0;
  std::size_t bands_done_ = 0;
  bool quit_ = false;
};

// The bands of one pass, painted by the shared crew, or by a crew of their
// own when another pass (on another thread) holds the shared one.
class BandWorkers {
 public:
  using Band = BandCrew::Band;
  using Slot = BandCrew::Slot;

  // `helpers` threads besides the calling one; `margins` as for RowsOf;
  // `slots` one for each thread, helpers first, or none.
  BandWorkers(std::vector<Band> bands, std::vector<Slot> slots, int helpers,
              const RowMargins& margins)
      : bands_(std::move(bands)), slots_(std::move(slots)), helpers_(helpers), margins_(margins) {
    crew_ = &BandCrew::Shared(lease_);
    if (!lease_.owns_lock()) {
      own_crew_ = std::make_unique<BandCrew>();
      crew_ = own_crew_.get();
    }
  }

  // A round of at most kGatherLimit items, painted while they are
  // gathered: as for BandCrew.
  void Begin(const geometry::PrimitiveRecord* records, const std::vector<PassItem>& items) {
    crew_->Begin(bands_, slots_, helpers_, margins_, records, items);
  }
  void Publish(std::size_t count) { crew_->Publish(count); }
  void Finish(std::size_t count) { crew_->Finish(count); }

  const Canvas& canvas() const { return *bands_[0].canvas; }
  std::vector<PassItem>& items_buffer() { return crew_->items_buffer(); }

 private:
  std::vector<Band> bands_;
  std::vector<Slot> slots_;
  const int helpers_;
  const RowMargins margins_;
  std::unique_lock<std::mutex> lease_;
  std::unique_ptr<BandCrew> own_crew_;
  BandCrew* crew_ = nullptr;
};

namespace {
bool LiveFillAt(const geometry::PrimitiveRecord* records, int used, int i) {
  const geometry::PrimitiveRecord& r = records[i];
  if (!geometry::IsLive(r)) return false;
  switch (r.type()) {
    // Pictures and embedded items are counted with the fills: a drawing
    // holding them is painted layer by layer as a filled one is.
    case geometry::OBJ_IMAGE: case geometry::OBJ_RECTITEM: return true;
    // The drawing a reference names may hold fills: the look ends there
    // for the pass to count them.
    case geometry::OBJ_SYMBOL: case geometry::OBJ_OVERLAY: return true;
    case geometry::OBJ_PACKAGE: {
      // A filled figure grouped into a package is filled when the pass
      // fills: its members, nested packages' too, keep the fills on. The
      // walk itself steps over the package whole, as the pass draws it.
      const int end = std::min(i + geometry::RecordStep(r), used);
      for (int k = i + 1; k < end; k += geometry::RecordStep(records[k])) {
        if (records[k].type() == geometry::EMARK) break;
        if (LiveFillAt(records, end, k)) return true;
      }
      return false;
    }
    default: return HasFill(&r, std::min(geometry::RecordStep(r), used - i));
  }
}

// What the walk of one piece of the records met, walking from the piece's
// first record as if a primitive began there.
struct PieceLook {
  enum Kind { kPassed, kFill, kEnd, kLeft };
  Kind kind = kLeft;
  // The first index beyond the piece (kPassed), the filled primitive
  // (kFill), the end marker (kEnd) or the first index not looked at (kLeft).
  int at = 0;
};

// Records a piece's walk takes between looks at whether another piece has
// already decided the answer.
constexpr int kLookPoll = 4096;

PieceLook LookAtPiece(const geometry::PrimitiveRecord* records, int used, int begin, int end,
                      int piece, const std::atomic<int>& decided_before) {
  int i = begin;
  int poll = kLookPoll;
  RecordsAhead ahead(records, used);
  while (i < end) {
    ahead.At(i);
    if (--poll == 0) {
      poll = kLookPoll;
      // A fill or end marker in an earlier piece decides the answer before
      // this piece counts.
      if (decided_before.load(std::memory_order_relaxed) < piece) return {PieceLook::kLeft, i};
    }
    const geometry::PrimitiveRecord& r = records[i];
    if (r.type() == geometry::EMARK) return {PieceLook::kEnd, i};
    if (LiveFillAt(records, used, i)) return {PieceLook::kFill, i};
    i = geometry::NextRecordIndex(i, r);
  }
  return {PieceLook::kPassed, i};
}
}  // namespace

int FirstFilledPrimitive(const geometry::PrimitiveRecord* records, int used, int workers,
                         int min_piece) {
  if (records == nullptr || used <= 0) return -1;
  const int pieces =
      std::clamp(used / std::max(min_piece, 1), 1, std::clamp(workers, 1, kMaxThreads));
  std::vector<int> starts(static_cast<std::size_t>(pieces) + 1);
  for (int k = 0; k <= pieces; ++k)
    starts[static_cast<std::size_t>(k)] =
        static_cast<int>(static_cast<long long>(used) * k / pieces);
  // A piece begins where the walk steps in only when no primitive of the
  // piece before runs over its first record, which the pieces cannot know
  // ahead: each walks from its first record, and the walk from the start
  // below takes over each piece's answer from where the two walks meet.
  std::vector<PieceLook> looks(static_cast<std::size_t>(pieces));
  std::atomic<int> decided_before{pieces};
  auto look = [&](int k) {
    const PieceLook found =
        LookAtPiece(records, used, starts[static_cast<std::size_t>(k)],
                    starts[static_cast<std::size_t>(k) + 1], k, decided_before);
    if (found.kind == PieceLook::kFill || found.kind == PieceLook::kEnd) {
      // The earliest such piece is the one the pieces after it wait on.
      int seen = decided_before.load();
      while (k < seen && !decided_before.compare_exchange_weak(seen, k)) {
      }
    }
    looks[static_cast<std::size_t>(k)] = found;
  };
  {
    std::vector<std::thread> helpers;
    helpers.reserve(static_cast<std::size_t>(pieces) - 1);
    for (int k = 1; k < pieces; ++k) {
      try {
        helpers.emplace_back(look, k);
      } catch (const std::system_error&) {
        look(k);  // no thread to be had: the piece is looked at here
      }
    }
    look(0);
    for (std::thread& t : helpers) t.join();
  }

  int at = 0;  // where the walk from the start goes on
  for (int k = 0; k < pieces; ++k) {
    const int begin = starts[static_cast<std::size_t>(k)];
    const int end = starts[static_cast<std::size_t>(k) + 1];
    if (at >= end) continue;
    const PieceLook& p = looks[static_cast<std::size_t>(k)];
    // `at` follows the walk from the start, `own` the piece's walk; the
    // one behind steps until they meet or leave what the piece looked at.
    int own = begin;
    bool met = false;
    while (at < end) {
      if (at == own) {
        met = true;
        break;
      }
      if (at < own) {
        const geometry::PrimitiveRecord& r = records[at];
        if (r.type() == geometry::EMARK) return -1;
        if (LiveFillAt(records, used, at)) return at;
        at = geometry::NextRecordIndex(at, r);
      } else {
        if (own >= p.at) break;
        own = geometry::NextRecordIndex(own, records[own]);
      }
    }
    if (met) {
      // From here both walks are one: the piece's answer holds.
      switch (p.kind) {
        case PieceLook::kFill: return p.at;
        case PieceLook::kEnd: return -1;
        case PieceLook::kPassed: at = p.at; continue;
        case PieceLook::kLeft: at = p.at; break;
      }
    }
    while (at < end) {
      const geometry::PrimitiveRecord& r = records[at];
      if (r.type() == geometry::EMARK) return -1;
      if (LiveFillAt(records, used, at)) return at;
      at = geometry::NextRecordIndex(at, r);
    }
  }
  return -1;
}

bool AnyFilledPrimitive(const geometry::PrimitiveRecord* records, int used, int workers,
                        int min_piece) {
  return FirstFilledPrimitive(records, used, workers, min_piece) >= 0;
}

PaintPass::PaintPass(PrimitivePainter& painter, const document::COrvaneDoc& doc, Canvas& canvas,
                     int start)
    : painter_(painter),
      doc_(doc),
      canvas_(canvas),
      s_(painter.settings()),
      painter_settings_(&painter.settings()),
      start_(start) {
  index_ = std::max(start, 0);
  painter_.set_settings(s_);
}

PaintPass::~PaintPass() {
  if (started_ && state_ == State::kRunning) {
    EndBands();
    EndBeneath();
    state_ = State::kStopped;
    Finish();
  }
  ReleaseSettings();
}

void PaintPass::ReleaseSettings() {
  if (painter_settings_ == nullptr) return;
  painter_.KeepTextLayoutsOf(nullptr);
  painter_.set_settings(*painter_settings_);
  painter_settings_ = nullptr;
}

bool PaintPass::Poll(CancelSource* cancel, int records) {
  counter_ += records;
  if (counter_ <= s_.nESCCheck) return false;
  counter_ = 0;
  return cancel != nullptr && cancel->StopRequested();
}

bool PaintPass::DrawOne(int index, int count) {
  const geometry::PrimitiveRecord& r = doc_.records()[index];
  if (!geometry::IsLive(r) || !Complete(r, count)) return false;
  const bool printer = printer_;
  if (!printer && s_.HighLight && (r.flag() & geometry::kFlagSelected)) return false;
  const KindFlags& k = painter_.kinds;
  const bool solid = IsSolidPrimitive(&r), flat = IsFlatPrimitive(&r);
  if (solid && !(k.view3d || (layer_order_ && s_.Mode3D == 1))) return false;
  if (flat && !k.view2d) return false;
  int mode = kModeNormal;
  if (!printer) {
    if ((FlagsOfLayer(r.layer()) & document::layer_entry::kLocked) || (flat && k.edit2d == 0) ||
        (solid && k.edit3d == 0))
      mode = kModeLocked;
  }
  if (bands_ && !PaintedByItself(r.type())) {
    // A kind drawn through other parts: the rest of the pass stays on this
    // thread, after the bands have painted everything before it.
    EndBands();
    // The canvas holds the bands' last pen, not the one this painter
    // selected last.
    painter_.BeginPass(&canvas_);
  }
  if (bands_) {
    if (gathered_.empty()) bands_->Begin(doc_.records(), gathered_);
    gathered_.push_back({index, count, mode});
    if (gathered_.size() % kPublishEvery == 0) bands_->Publish(gathered_.size());
    if (gathered_.size() >= kGatherLimit) PaintGathered();
  } else if (beneath_ && PaintedByItself(r.type())) {
    GatherBeneath(index, count, mode);
  } else {
    // What was gathered lies beneath this one.
    if (beneath_ && !gathered_.empty()) PaintGatheredBeneath();
    painter_.DrawPrimitive(canvas_, &r, count, PlainArgs(mode));
  }
  return true;
}

namespace {
// Gathered records painted from the last back, kept from pass to pass on
// each thread: no pass gathers into fresh memory.
struct BeneathBuffers {
  std::vector<PassItem> items;
  std::vector<PixelRect> boxes;
  std::vector<std::uint8_t> boxed;
};
thread_local BeneathBuffers beneath_buffers;
// Fewer gathered records than this are painted in order: the layer's rows
// cost more to lay than so few figures could save.
constexpr std::size_t kLeastBeneath = 1024;
// The first records of a pass whose pixels tell whether its figures lie
// many to a pixel.
constexpr std::size_t kBeneathSample = 4096;
}  // namespace

void PaintPass::StartBeneath() {
  // As for the bands: each figure selects its own pens and brushes, and
  // touches no state other figures read.
  const ViewTransform& t = painter_.transform();
  if (canvas_.IsPrinter() || canvas_.rop() != 13 || !canvas_.IsRaster() ||
      t.m_nProjection != kPlan2D || t.DrafterRotates() || doc_.records() == nullptr)
    return;
  if (!painter_.OwnsShapeRenderers() || painter_.make_curve_polyline || s_.bDrawPrintLineColor)
    return;
  auto* split = dynamic_cast<BandSplitCanvas*>(&canvas_);
  if (split == nullptr) return;
  beneath_ = split->MakeLayer();
  if (!beneath_) return;
  // A text's pixels are known by its pen, made now rather than by the
  // first figure of its colour.
  painter_.MakeTablePens(canvas_);
  beneath_margins_ = std::make_unique<RowMargins>(MarginsOfPass(painter_, s_, canvas_));
  gathered_.clear();
  gathered_.swap(beneath_buffers.items);
  boxes_.swap(beneath_buffers.boxes);
  boxed_.swap(beneath_buffers.boxed);
  boxes_.clear();
  boxed_.clear();
}

void PaintPass::EndBeneath() {
  if (!beneath_) return;
  PaintGatheredBeneath();
  if (!beneath_) return;  // ended there
  beneath_.reset();
  gathered_.clear();
  gathered_.swap(beneath_buffers.items);
  boxes_.swap(beneath_buffers.boxes);
  boxed_.swap(beneath_buffers.boxed);
}

void PaintPass::GatherBeneath(int index, int count, int mode) {
  // Measured while the records are at hand: read again from the last
  // back, a large drawing's would come from memory one by one.
  PixelRect box;
  const bool boxed =
      PixelBoxOf(painter_, doc_.records() + index, count, mode, *beneath_margins_, &box);
  gathered_.push_back({index, count, mode});
  boxes_.push_back(box);
  boxed_.push_back(boxed);
  if (boxed) {
    ++known_;
    reach_.left = std::min(reach_.left, box.left);
    reach_.top = std::min(reach_.top, box.top);
    reach_.right = std::max(reach_.right, box.right);
    reach_.bottom = std::max(reach_.bottom, box.bottom);
  }
  if (gathered_.size() == kBeneathSample && !Crowded()) {
    // The figures lie apart: the pass goes on in order.
    PaintGatheredBeneath();
    EndBeneath();
    return;
  }
  if (gathered_.size() >= kGatherLimit) PaintGatheredBeneath();
}

bool PaintPass::Crowded() const {
  // Painted from the last back, a figure is passed over only where later
  // ones lit every pixel it could change: that pays where figures lie many
  // to a pixel, and costs their measuring elsewhere. Most figures' pixels
  // are to be known, and more of them than the pixels they reach.
  const std::size_t n = gathered_.size();
  if (n < kLeastBeneath || known_ * 2 < n) return false;
  const long long area = static_cast<long long>(reach_.right - reach_.left) *
                         static_cast<long long>(reach_.bottom - reach_.top);
  return area < static_cast<long long>(known_);
}

void PaintPass::PaintGatheredBeneath() {
  const std::size_t n = gathered_.size();
  if (n == 0) return;
  const geometry::PrimitiveRecord* records = doc_.records();
  auto draw = [&](Canvas& c, std::size_t k) {
    const PassItem& item = gathered_[k];
    painter_.DrawPrimitive(c, records + item.index, item.count, PlainArgs(item.mode));
  };
  auto done = [&] {
    gathered_.clear();
    boxes_.clear();
    boxed_.clear();
    known_ = 0;
    reach_ = {INT_MAX, INT_MAX, INT_MIN, INT_MIN};
  };
  auto in_order = [&] {
    for (std::size_t k = 0; k < n; ++k) draw(canvas_, k);
    done();
  };
  if (!Crowded()) return in_order();
  // The layer's rows: those a figure may change.
  const PixelRect clip = canvas_.ClipBox();
  int first = clip.top, last = clip.bottom;
  if (known_ == n) {
    first = std::clamp(reach_.top, clip.top, clip.bottom);
    last = std::clamp(reach_.bottom, clip.top, clip.bottom);
  }
  if (first >= last) return in_order();
  Canvas& layer = beneath_->BeginBeneath(first, last);
  painter_.BeginPass(&layer);
  // The canvas goes on in the state the last figure left, the first
  // painted here.
  PenDescription pen = canvas_.pen();
  BrushDescription brush = canvas_.brush();
  bool painted = false;
  for (std::size_t k = n; k-- > 0;) {
    if (boxed_[k] && beneath_->AllLit(boxes_[k])) continue;
    draw(layer, k);
    if (!painted) {
      pen = layer.pen();
      brush = layer.brush();
      painted = true;
    }
    // The rest would be painted for nothing.
    if (beneath_->Spoiled()) break;
  }
  // What the canvas queued lies beneath the layer.
  canvas_.Flush();
  const bool laid = beneath_->LayOntoTarget();
  painter_.BeginPass(&canvas_);
  if (!laid) {
    // The drawing is likely to draw so again: the pass goes on in order.
    in_order();
    EndBeneath();
    return;
  }
  canvas_.SetPen(pen);
  canvas_.SetBrush(brush);
  done();
}

void PaintPass::StartBands() {
  if (threads == 1 || canvas_.IsPrinter()) return;
  auto* split = dynamic_cast<BandSplitCanvas*>(&canvas_);
  if (split == nullptr || painter_.transform().m_nProjection != kPlan2D) return;
  // Hooks set by other parts may share state between painters; a print
  // colour on the screen makes brushes the corner marks make otherwise.
  if (!painter_.OwnsShapeRenderers() || painter_.make_curve_polyline || s_.bDrawPrintLineColor)
    return;
  const int rows = split->band_rows();
  const int cores = platform::UsableProcessors();
  const int workers = std::min(threads > 0 ? threads : cores, kMaxThreads);
  const bool gatherer = workers >= kLeastThreadsForGatherer;
  const int n = std::min((gatherer ? workers - 1 : workers) * kBandsPerThread,
                         rows / kMinBandRows);
  if (workers < 2 || n < 2 || doc_.records() == nullptr) return;
  // The pens are made now, so the band painters only read their copy of
  // the table.
  painter_.MakeTablePens(canvas_);
  band_pens_ = std::make_unique<ColorPenTable>(painter_.pens());
  canvas_.Flush();
  std::vector<BandWorkers::Band> bands;
  for (int i = 0; i < n; ++i) {
    const int top = rows * i / n, bottom = rows * (i + 1) / n;
    std::unique_ptr<Canvas> band = split->MakeBand(top, bottom);
    if (!band) return;
    std::unique_ptr<PrimitivePainter> painter = painter_.MakeBandPainter(s_, *band_pens_, *band);
    bands.push_back({std::move(band), std::move(painter), top, bottom});
  }
  const RowMargins margins = MarginsOfPass(painter_, s_, canvas_);
  band_count_ = n;
  const int helpers = gatherer ? n : n - 1;
  // A drawing that lies in a few rows crowds a few bands while the others
  // have nothing to paint: their threads then paint pieces of the crowded
  // bands into layers, laid onto the band in order. Only copies can be so
  // laid (the canvas gives none for other raster operations): without
  // them each band is painted whole by one thread.
  std::vector<BandWorkers::Slot> slots(static_cast<std::size_t>(helpers) + 1);
  for (BandWorkers::Slot& slot : slots) {
    for (std::unique_ptr<BandLayer>& layer : slot.layers) layer = split->MakeLayer();
    if (!slot.layers[0] || !slot.layers[1]) {
      slots.clear();
      break;
    }
    slot.painter = painter_.MakeBandPainter(s_, *band_pens_, slot.layers[0]->Begin(0, rows));
  }
  bands_ = std::make_unique<BandWorkers>(std::move(bands), std::move(slots), helpers, margins);
  // The crew's buffer, so that no pass gathers into fresh memory.
  gathered_.clear();
  gathered_.swap(bands_->items_buffer());
  gathered_.reserve(kGatherLimit);  // the bands read it while it grows
}

void PaintPass::PaintGathered() {
  if (beneath_) PaintGatheredBeneath();
  if (!bands_ || gathered_.empty()) return;
  bands_->Finish(gathered_.size());
  gathered_.clear();
}

void PaintPass::EndBands() {
  if (!bands_) return;
  PaintGathered();
  // The canvas goes on in the state the records left it in.
  canvas_.SetPen(bands_->canvas().pen());
  canvas_.SetBrush(bands_->canvas().brush());
  gathered_.clear();
  gathered_.swap(bands_->items_buffer());
  bands_.reset();
}

PaintPass::State PaintPass::Run(CancelSource* cancel, int budget) {
  if (state_ != State::kRunning) return state_;
  const bool printer = canvas_.IsPrinter();
  const ViewTransform& t = painter_.transform();
  if (!started_) {
    started_ = true;
    saved_pen_ = canvas_.pen();
    saved_brush_ = canvas_.brush();
    saved_rop_ = canvas_.rop();
    canvas_.SetPen({true, 0, 0, 0});
    canvas_.SetBrush({});
    painter_.BeginPass(&canvas_);
    if (draw_under) draw_under(canvas_);
    if (t.m_nProjection != kPlan2D) {
      const Display3DHooks& d = display3d;
      const std::function<bool(Canvas&, CancelSource*)>* renderer =
          d.zbuffer ? &d.render_zbuffer : d.hidden_line ? &d.render_hidden_line
                                        : d.opengl ? &d.render_opengl : nullptr;
      if (renderer) {
        if (*renderer) (*renderer)(canvas_, cancel);
        state_ = State::kDone;
        if (draw_over) draw_over(canvas_);
        painter_.EndPass(canvas_);
        canvas_.SetPen(saved_pen_);
        canvas_.SetBrush(saved_brush_);
        ReleaseSettings();
        return state_;
      }
    }
    if (s_.bDrawOR && !painter_.container_draw && !printer) canvas_.SetRop(kRopMerge);
    saved_fill_ = painter_.pass_fill_poly;
    saved_fill_pr_ = painter_.pass_fill_poly_pr;
    if (t.m_nProjection != kPlan2D) {
      painter_.pass_fill_poly = painter_.pass_fill_poly_pr = 0;
    } else {
      const int target_fill = printer ? s_.bFillPolyPr : s_.bFillPoly;
      if (target_fill && s_.bDrawLayerOrder == 0) {
        // Looking at every record of a large drawing takes a good part of a
        // frame: the answer is kept until the records change.
        bool no_fills = doc_.KnownToHoldNoFilledFigures();
        if (!no_fills) {
          const int first = FirstFilledPrimitive(
              doc_.records(), doc_.used_count(), threads > 0 ? threads : platform::UsableProcessors());
          const int type = first >= 0 ? doc_.records()[first].type() : 0;
          if (first < 0) {
            doc_.NoteNoFilledFigures();
            no_fills = true;
          } else if (type == geometry::OBJ_SYMBOL || type == geometry::OBJ_OVERLAY) {
            // The drawings of the references count with the drawing's own
            // figures, a symbol's fill is filled as the host's; not kept,
            // as a drawing a reference names may change under the same
            // records.
            no_fills = doc_.CountFilledPrimitives(0, 1) == 0;
          }
        }
        if (no_fills) painter_.pass_fill_poly = painter_.pass_fill_poly_pr = 0;
      }
    }
    // Before the bands: they take the kept layouts from this painter.
    painter_.KeepTextLayoutsOf(&doc_);
    layer_order_ = painter_.FillOn(canvas_);
    if (layer_order_) {
      RecordsAhead ahead(doc_.records(), doc_.used_count());
      for (geometry::PrimitiveSpan p :
           geometry::WalkLivePrimitives(doc_.records(), doc_.used_count())) {
        ahead.At(p.index);
        const int layer = doc_.records()[p.index].layer();
        if (layer < 256) in_use_[layer] = true;
      }
      layer_ = 255;
    }
    StartBands();
    if (!bands_) StartBeneath();
  }

  printer_ = printer;
  static_assert(document::kAttributeTableSize == 256);
  for (int layer = 0; layer < 256; ++layer) layer_flags_[layer] = LayerFlags(doc_, layer);
  const geometry::PrimitiveRecord* records = doc_.records();
  const int used = doc_.used_count();
  int drawn = 0;
  bool stop = false;
  const bool skip_locked = printer && skip_locked_on_printer;
  // While the bands paint, this thread reads only each primitive's first
  // record.
  RecordsAhead ahead(records, used);
  auto walk_from = [&](int layer) {
    // Returns true when the walk reached its end.
    while (index_ < used && records != nullptr) {
      if (bands_) ahead.At(index_);
      const geometry::PrimitiveRecord& r = records[index_];
      if (r.type() == geometry::EMARK) break;
      const int count = std::min(geometry::RecordStep(r), used - index_);
      const int at = index_;
      // The next index without waiting for this record's count to arrive.
      index_ = geometry::NextRecordIndex(index_, r);
      const int own_layer = r.layer();
      const std::uint8_t flags = FlagsOfLayer(own_layer);
      if (layer >= 0 ? own_layer != layer : (flags & document::layer_entry::kHidden) != 0)
        continue;
      if (layer < 0 && skip_locked && (flags & document::layer_entry::kLocked)) continue;
      if (DrawOne(at, count)) {
        drawn += count;
        if (Poll(cancel, count)) {
          stop = true;
          return false;
        }
        if (budget > 0 && drawn >= budget) return false;
      }
    }
    return true;
  };
  if (layer_order_) {
    while (layer_ >= 0) {
      if (in_use_[layer_] && !Hidden(doc_, layer_) && !(skip_locked && Locked(doc_, layer_))) {
        if (!walk_from(layer_)) break;
      }
      --layer_;
      index_ = std::max(start_, 0);
    }
    if (!stop && layer_ < 0) state_ = State::kDone;
  } else if (walk_from(-1)) {
    state_ = State::kDone;
  }
  if (stop) state_ = State::kStopped;
  PaintGathered();
  if (state_ == State::kRunning) return state_;
  EndBands();
  EndBeneath();

  if (state_ == State::kDone && !printer && s_.HighLight) {
    if (!RedrawSelected(painter_, doc_, canvas_, 0, cancel)) state_ = State::kStopped;
  }
  Finish();
  return state_;
}

void PaintPass::Finish() {
  painter_.pass_fill_poly = saved_fill_;
  painter_.pass_fill_poly_pr = saved_fill_pr_;
  canvas_.SetRop(saved_rop_);
  if (draw_over) draw_over(canvas_);
  painter_.EndPass(canvas_);
  canvas_.SetPen(saved_pen_);
  canvas_.SetBrush(saved_brush_);
  ReleaseSettings();
}

bool RedrawSelected(PrimitivePainter& painter, const document::COrvaneDoc& doc, Canvas& canvas,
                    int start, CancelSource* cancel) {
  if (doc.selected_count() == 0) return true;
  const int limit = painter.settings().nESCCheck;
  int counter = 0;
  RecordsAhead ahead(doc.records(), doc.used_count());
  for (geometry::PrimitiveSpan p :
       geometry::WalkPrimitives(doc.records(), doc.used_count(), start)) {
    ahead.At(p.index);
    const geometry::PrimitiveRecord& r = doc.records()[p.index];
    if (r.type() < 1 || r.type() >= geometry::kFirstSystemType) continue;
    counter += p.count;
    if (!Hidden(doc, r.layer()) && (r.flag() & geometry::kFlagSelected) && geometry::IsLive(r) &&
        Complete(r, p.count))
      painter.DrawSelected(canvas, &r, p.count, true);
    if (counter > limit) {
      counter = 0;
      if (cancel && cancel->StopRequested()) return false;
    }
  }
  return true;
}

void DrawOverlays(PrimitivePainter& painter, const document::COrvaneDoc& doc, Canvas& canvas) {
  if (!painter.draw_overlay || doc.records() == nullptr || doc.KnownToHoldNoLinkedFileRecords()) return;
  const PaintSettings& s = painter.settings();
  const bool printer = canvas.IsPrinter();
  const int rop = canvas.rop();
  if (s.bDrawOR && !painter.container_draw && !printer) canvas.SetRop(kRopMerge);
  // Every paint of the view looks through the whole drawing for them.
  RecordsAhead ahead(doc.records(), doc.used_count());
  for (geometry::PrimitiveSpan p :
       geometry::WalkLivePrimitives(doc.records(), doc.used_count())) {
    ahead.At(p.index);
    const geometry::PrimitiveRecord& r = doc.records()[p.index];
    if (r.type() != geometry::OBJ_OVERLAY || !Complete(r, p.count)) continue;
    const std::uint8_t flags = r.bytes[17];
    if ((flags & 1) || ((flags & 2) && printer)) continue;
    const int mode = !printer && (flags & 4) ? kModeOverlay : kModeNormal;
    painter.draw_overlay(canvas, &r, p.count, PlainArgs(mode));
  }
  canvas.SetRop(rop);
}

void DrawLayer(PrimitivePainter& painter, const document::COrvaneDoc& doc, Canvas& canvas,
               int layer, bool show, int start) {
  const PaintSettings& s = painter.settings();
  const PenDescription pen = canvas.pen();
  const BrushDescription brush = canvas.brush();
  canvas.SetPen({true, 0, 0, 0});
  canvas.SetBrush({});
  painter.BeginPass();
  const int rop = canvas.rop();
  if (show && s.bDrawOR && !painter.container_draw && !canvas.IsPrinter()) canvas.SetRop(kRopMerge);
  const bool locked = Locked(doc, layer);
  RecordsAhead ahead(doc.records(), doc.used_count());
  for (geometry::PrimitiveSpan p :
       geometry::WalkLivePrimitives(doc.records(), doc.used_count(), start)) {
    ahead.At(p.index);
    const geometry::PrimitiveRecord& r = doc.records()[p.index];
    if (r.layer() != layer || !Complete(r, p.count)) continue;
    if (locked) {
      painter.DrawPrimitive(canvas, &r, p.count, PlainArgs(show ? kModeLocked : kModeErase));
    } else if (s.HighLight && (r.flag() & geometry::kFlagSelected)) {
      painter.DrawSelected(canvas, &r, p.count, show);
    } else {
      painter.DrawPrimitive(canvas, &r, p.count, PlainArgs(show ? kModeNormal : kModeErase));
    }
  }
  canvas.SetRop(rop);
  painter.EndPass(canvas);
  canvas.SetPen(pen);
  canvas.SetBrush(brush);
}

void DrawSelection(PrimitivePainter& painter, const document::COrvaneDoc& doc, Canvas& canvas,
                   bool as_selected, bool show, int start) {
  const PaintSettings& s = painter.settings();
  const PenDescription pen = canvas.pen();
  const BrushDescription brush = canvas.brush();
  canvas.SetPen({true, 0, 0, 0});
  canvas.SetBrush({});
  painter.BeginPass();
  const int rop = canvas.rop();
  if (!as_selected && show && s.bDrawOR && !painter.container_draw && !canvas.IsPrinter())
    canvas.SetRop(kRopMerge);
  RecordsAhead ahead(doc.records(), doc.used_count());
  for (geometry::PrimitiveSpan p :
       geometry::WalkLivePrimitives(doc.records(), doc.used_count(), start)) {
    ahead.At(p.index);
    const geometry::PrimitiveRecord& r = doc.records()[p.index];
    if (!(r.flag() & geometry::kFlagSelected) || Hidden(doc, r.layer()) || !Complete(r, p.count))
      continue;
    if (as_selected)
      painter.DrawSelected(canvas, &r, p.count, show);
    else
      painter.DrawPrimitive(canvas, &r, p.count, PlainArgs(show ? kModeNormal : kModeErase));
  }
  canvas.SetRop(rop);
  painter.EndPass(canvas);
  canvas.SetPen(pen);
  canvas.SetBrush(brush);
}

void DrawXorSegment(Canvas& canvas, const ViewTransform& t, ColorValue back_color, double x1,
                    double y1, double x2, double y2, ColorValue color, int style, int rop) {
  if (!t.ClipSegment(&x1, &y1, &x2, &y2)) return;
  const ColorValue pen_color = rop == kRopXor ? XorPaletteColor(color, back_color) : color;
  const PenDescription pen = canvas.pen();
  const int old_rop = canvas.SetRop(rop);
  canvas.SetPen({true, style >= 0 && style <= 4 ? style : 0, 1, pen_color});
  int px1, py1, px2, py2;
  t.WorldToScreen(x1, y1, &px1, &py1, 0);
  t.WorldToScreen(x2, y2, &px2, &py2, 0);
  canvas.MoveTo(px1, py1);
  canvas.LineTo(px2, py2);
  canvas.SetPen(pen);
  canvas.SetRop(old_rop);
}

void DrawXorRect(Canvas& canvas, const ViewTransform& t, ColorValue back, double x1, double y1,
                 double x2, double y2, ColorValue color, int style, int rop) {
  DrawXorSegment(canvas, t, back, x1, y1, x2, y1, color, style, rop);
  DrawXorSegment(canvas, t, back, x2, y1, x2, y2, color, style, rop);
  DrawXorSegment(canvas, t, back, x2, y2, x1, y2, color, style, rop);
  DrawXorSegment(canvas, t, back, x1, y2, x1, y1, color, style, rop);
}

void DrawXorRectInDrafter(Canvas& canvas, const ViewTransform& t, ColorValue back, double x1,
                          double y1, double x2, double y2, ColorValue color, int style,
                          int rop) {
  if (!t.m_bDrafter || t.m_nDraftMode == 0) {
    DrawXorRect(canvas, t, back, x1, y1, x2, y2, color, style, rop);
    return;
  }
  double xs[4], ys[4];
  const double cx[4] = {x1, x2, x2, x1}, cy[4] = {y1, y1, y2, y2};
  for (int i = 0; i < 4; ++i) t.RotateToWorld(cx[i], cy[i], &xs[i], &ys[i]);
  for (int i = 0; i < 4; ++i)
    DrawXorSegment(canvas, t, back, xs[i], ys[i], xs[(i + 1) % 4], ys[(i + 1) % 4], color, style,
                   rop);
}

}  // namespace view
