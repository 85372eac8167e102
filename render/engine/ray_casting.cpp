// Whole pictures: the render rectangle traced one primary ray per pixel or
// supersampled on a shared grid of samples, the optional post filter, stop
// and resume at any pixel, the end sound and the time report.
#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <ctime>
#include <new>

#include "document/orvane_doc.h"
#include "platform/messages.h"
#include "platform/sound.h"
#include "platform/user_services.h"
#include "render/engine/render_engine.h"
#include "render/engine/render_expansion.h"
#include "render/render_settings.h"

namespace render::engine {

namespace {
constexpr int kStatusPreparing = 2, kStatusTracing = 3, kStatusFiltering = 4,
              kStatusFinishing = 5, kStatusPalette = 6, kStatusDone = 0;
constexpr int kMsgTimeReport = 48230;

int Clamped(int channel) { return channel > 255 ? 255 : channel < 0 ? 0 : channel; }

// A kernel whose weights sum above 1 (unequal sizes) would brighten the
// picture and overflow its bytes: such a kernel is scaled to sum to 1.
void NormaliseAboveOne(std::vector<double>* weights) {
  // Sums of 1 or less pass unchanged, and the margin of 1e-9 keeps mere rounding from setting off
  // a rescale. A 5 × 3 sample table sums to 1.25 (0.5 outer ring, two inner points of 1/8, 0.5
  // centre), so each weight is divided by 1.25.
  double sum = 0;
  for (double w : *weights) sum += w;
  if (sum > 1 + 1e-9)
    for (double& w : *weights) w /= sum;
}

// The number of nested rectangular rings, the centre counted as one: 3 × 3 gives 2, 4 × 4 gives 3.
// A size of 1 either way gives 1, so the divisions by this count never meet zero.
int Rings(int w, int h) { return w < 2 || h < 2 ? 1 : std::min(w / 2, h / 2) + 1; }

// Ring q is the border of the window after q rows and columns are taken off every side. In 3 × 3,
// ring 0 is the 8 outer points and ring 1 the middle one; in 4 × 4, ring 2 holds no point.
bool OnRing(int x, int y, int q, int w, int h) {
  if (x < q || x > w - 1 - q || y < q || y > h - 1 - q) return false;
  return x == q || x == w - 1 - q || y == q || y == h - 1 - q;
}

std::string FormatClock(std::time_t t) {
  std::tm local{};
  localtime_r(&t, &local);
  char text[32];
  std::strftime(text, sizeof text, "%H : %M : %S", &local);
  return text;
}

// The span split into hours, minutes and seconds: 3725 seconds read "01 : 02 : 05".
std::string FormatSpan(long long seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%02lld : %02lld : %02lld", (seconds / 3600) % 24,
                (seconds / 60) % 60, seconds % 60);
  return text;
}

// The message with its "%s" filled in order.
std::string FillMessage(std::string_view text, const std::vector<std::string>& values) {
  std::string out;
  std::size_t next = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A "%s" left over once the values run out is copied as text, and an inserted value is not
    // searched for further marks.
    if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == 's' && next < values.size()) {
      out += values[next++];
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}
}  // namespace

void RenderEngine::ApplySettings(const render::RenderSettings& s) {
  mode = s.render;
  anti = s.anti;
  anti_width = s.anti_width;
  anti_height = s.anti_height;
  reflexive = s.reflexive;
  palette = s.palette;
  draw_back = s.draw_back;
  list_x = s.list_x;
  list_y = s.list_y;
  list_z = s.list_z;
  time_report = s.time;
  alarm = s.alarm;
  alarm_wav = s.alarm_wav;
  auto_light_angle = s.auto_light_angle;
}

// Every ring gets an equal share 1 / r, split evenly among its points. For 3 × 3, r is 2: the 8
// outer points get 1/16 each and the centre 1/2, which sums to 1.
std::vector<double> RenderEngine::BuildSampleWeights(int w, int h) {
  if (w < 1 || h < 1) return {};
  try {
    const int r = Rings(w, h);
    std::vector<double> weights(static_cast<std::size_t>(w) * h, 0.0);
    for (int q = 0; q < r; ++q) {
      const int c = 2 * (w + h - 2 - 4 * q);
      // The innermost ring of a square window gives 0 (odd size) or a negative count (even size).
      // Skipping it avoids a division by zero; its share goes to the centre entry below.
      if (c <= 1) continue;
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
          if (OnRing(x, y, q, w, h)) weights[static_cast<std::size_t>(y) * w + x] = 1.0 / (r * c);
    }
    // With both sizes odd this is the middle sample, 4 in 3 × 3. With an even size no sample lies
    // in the middle, so an entry is inserted and the table grows to w × h + 1; TraceSupersampled
    // walks its samples in that same order and must stay in step with it.
    const std::size_t centre = static_cast<std::size_t>(w) * h / 2;
    if (w % 2 == 0 || h % 2 == 0)
      weights.insert(weights.begin() + static_cast<std::ptrdiff_t>(centre), 1.0 / r);
    else
      weights[centre] = 1.0 / r;
    NormaliseAboveOne(&weights);
    return weights;
  } catch (const std::bad_alloc&) {
    return {};
  }
}

// Unlike the sample table this one always has w × h entries, because the filter reads only whole
// pixels. The pixel being filtered is the entry (w / 2, h / 2), which is where PostFilter's window
// places it.
std::vector<double> RenderEngine::BuildFilterWeights(int w, int h) {
  if (w < 1 || h < 1) return {};
  try {
    const int r = Rings(w, h);
    const int cx = w / 2, cy = h / 2;
    std::vector<double> weights(static_cast<std::size_t>(w) * h, 0.0);
    for (int q = 0; q < r; ++q) {
      int n = 2 * (w + h - 2 - 4 * q);
      // The centre entry gets its own 1 / r, so it leaves the count of the ring it lies on. In 2 ×
      // 2 the centre is (1, 1): the other three share 1/2 as 1/6 each, and the sum stays 1.
      if (OnRing(cx, cy, q, w, h)) --n;
      if (n <= 0) continue;
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
          if (OnRing(x, y, q, w, h)) weights[static_cast<std::size_t>(y) * w + x] = 1.0 / (r * n);
    }
    weights[static_cast<std::size_t>(cy) * w + cx] = 1.0 / r;
    NormaliseAboveOne(&weights);
    return weights;
  } catch (const std::bad_alloc&) {
    return {};
  }
}

void RenderEngine::TracePerspectivePixel(int column, int row, double px, double py, double eye2,
                                         int* r, int* g, int* b) {
  *r = *g = *b = 0;
  // The direction is not normalised; its squared length goes along to Shade, as does the eye's
  // squared length, which the caller worked out once for the whole picture.
  const CRtVector d = CameraToWorld({px, py, focal_distance});
  GridWalk walk;
  int inside = 0;
  if (EnterGrid(eye, d, &walk, &inside))
    Shade(column, row, r, g, b, eye, d, d.Dot(d), eye2, walk, 1.0, 0, -1);
  else
    BackgroundColor(eye, d, r, g, b, 1.0, true, column, row);
  *r = std::min(*r, 255), *g = std::min(*g, 255), *b = std::min(*b, 255);
}

void RenderEngine::TraceParallelPixel(int column, int row, double px, double py,
                                      const CRtVector& d, double d2, int* r, int* g, int* b) {
  *r = *g = *b = 0;
  // Parallel rays share one direction and differ only in origin, which is the eye moved across the
  // camera plane.
  CRtVector o = eye + CameraToWorld({px, py, 0});
  // The call moves the origin onto the grid, so the walk and o.Dot(o) must be worked out after it.
  if (EnterGridParallel(&o, d)) {
    GridWalk walk;
    StartInsideGrid(o, d, &walk);
    Shade(column, row, r, g, b, o, d, d2, o.Dot(o), walk, 1.0, 0, -1);
  } else {
    BackgroundColor(o, d, r, g, b, 1.0, true, column, row);
  }
  *r = std::min(*r, 255), *g = std::min(*g, 255), *b = std::min(*b, 255);
}

// Relies on eye2_ and, for a parallel view, on parallel_direction_ and parallel_d2_, which
// RayTrace sets before the pixel loops start.
void RenderEngine::TracePoint(int column, int row, double px, double py, int rgb[3]) {
  if (perspective != 0)
    TracePerspectivePixel(column, row, px, py, eye2_, &rgb[0], &rgb[1], &rgb[2]);
  else
    TraceParallelPixel(column, row, px, py, parallel_direction_, parallel_d2_, &rgb[0], &rgb[1],
                       &rgb[2]);
}

void RenderEngine::StorePixel(int column, int row, int r, int g, int b) {
  // Pixels off the picture are dropped, and so is everything when the picture is not 24 bits deep,
  // since the address below counts three bytes a pixel.
  if (column < 0 || row < 0 || column >= picture.width() || row >= picture.height() ||
      picture.bit_count() != 24)
    return;
  std::uint8_t* p = picture.bits() +
                    static_cast<std::size_t>(picture.height() - 1 - row) * picture.row_bytes() +
                    3 * static_cast<std::size_t>(column);
  p[0] = static_cast<std::uint8_t>(Clamped(b));
  p[1] = static_cast<std::uint8_t>(Clamped(g));
  p[2] = static_cast<std::uint8_t>(Clamped(r));
}

void RenderEngine::TraceAsBand(const std::function<void()>& trace) {
  BandState band;
  band_ = &band;
  // The band lives on this stack frame, so band_ must be cleared even when trace throws. It is set
  // to null, not to its former value, so these calls must not be nested.
  struct Restore {
    ~Restore() { band_ = nullptr; }
  } restore;
  trace();
}

bool RenderEngine::TraceBands(int first_row, int band_rows, const BandTracer& trace) {
  // The threads only read the material table and the packed grid.
  if (materials_.empty()) LoadMaterials();
  // Packing has to come before the threads start, as it writes the arrays they all read.
  PackCells();
  std::atomic<std::int64_t> shadow_total{0};
  const BandTracer counted = [&](int first, int last, BandStop* stop) {
    BandState band;
    band_ = &band;
    // Clears the pointer before the band goes out of scope, on a throw as well, so that the thread
    // keeps no pointer to a dead band.
    struct Restore {
      ~Restore() { band_ = nullptr; }
    } restore;
    const bool finished = trace(first, last, stop);
    // Only the sum matters and nothing is ordered by it, so relaxed addition is enough. Counting
    // in the band first spares the threads a shared counter for every shadow ray.
    shadow_total.fetch_add(band.shadow_rays, std::memory_order_relaxed);
    return finished;
  };
  BandStop resume;
  bool finished = false;
  try {
    finished = TraceInBands(threads, first_row, render_bottom, band_rows, counted, &resume);
  } catch (...) {
    // The bands that ended normally still count when another one throws; the exception then goes
    // on to the caller.
    shadow_rays += shadow_total.load();
    throw;
  }
  shadow_rays += shadow_total.load();
  if (!finished) window->SetResumePosition(resume.column, resume.row);
  return finished;
}

// With ah = 3 the step is 2 and one row is kept: row 2 moves to row 0, and rows 1 and 2 are marked
// untraced. With ah = 4, rows 2 and 3 move to rows 0 and 1.
void RenderEngine::KeepSharedSampleRows(std::vector<std::array<int, 3>>* samples,
                                        std::vector<char>* traced, std::size_t width, int ah,
                                        int step_y) {
  const int kept = ah - step_y;
  for (int j = 0; j < ah; ++j) {
    const std::size_t to = static_cast<std::size_t>(j) * width;
    if (j < kept) {
      // The source lies below its target, and at most ah / 2 rows are kept, so no row is
      // overwritten before it has been copied.
      const std::size_t from = static_cast<std::size_t>(j + step_y) * width;
      std::copy_n(samples->begin() + from, width, samples->begin() + to);
      std::copy_n(traced->begin() + from, width, traced->begin() + to);
    } else {
      // Clearing the marks is enough: the old colours stay in the buffer but are not read until
      // the sample is traced again.
      std::fill_n(traced->begin() + to, width, 0);
    }
  }
}

void RenderEngine::StoreWeightedPixel(int column, int row, const std::vector<double>& weights,
                                      const std::vector<std::array<int, 3>>& samples) {
  double sum[3] = {0, 0, 0};
  // Samples and weights must have the same length and order, including the extra middle entry for
  // even sizes.
  for (std::size_t s = 0; s < weights.size(); ++s)
    for (int ch = 0; ch < 3; ++ch) sum[ch] += weights[s] * samples[s][ch];
  StorePixel(column, row, static_cast<int>(sum[0]), static_cast<int>(sum[1]),
             static_cast<int>(sum[2]));
}

int RenderEngine::SupersampledBandRows() const {
  const int rows = render_bottom - window->ResumeRow() + 1;
  const int workers = TracingThreads(threads);
  // A single worker takes all remaining rows as one band, so no sample row is traced twice.
  if (workers <= 1) return std::max(rows, 1);
  // Aims at six bands a worker: 480 rows on 8 workers give bands of 10 rows, while on 4 workers
  // the 20 worked out is cut to 16.
  return std::clamp(rows / (workers * 6), 2, 16);
}

void RenderEngine::InvalidateTracedRow(int row) {
  std::lock_guard guard(window_lock_);
  window->InvalidateRow(row);
}

bool RenderEngine::TraceOnePerPixel(int hw, int hh) {
  const int first_row = window->ResumeRow();
  const int first_column = window->ResumeColumn();
  // The camera-plane point advances by addition: across a row by one pixel
  // width, down a row by one pixel height, from the first row on, so that
  // every row has the point it has when the rows are traced in order.
  std::vector<double> row_points;
  double py = (hh - (first_row - offset_y)) * pixel_height;
  for (int row = first_row; row <= render_bottom; ++row, py -= pixel_height)
    row_points.push_back(py);
  return TraceBands(first_row, 1, [&](int first, int last, BandStop* stop) {
    for (int row = first; row <= last; ++row) {
      // Only the row where the rendering resumes starts at the stored column; the rows after it
      // start at the left edge.
      const int start = row == first_row ? first_column : render_left;
      const double row_py = row_points[static_cast<std::size_t>(row - first_row)];
      double px = (start + offset_x - hw) * pixel_width;
      for (int column = start; column <= render_right; ++column) {
        // Asked before the pixel is traced, so the position stored is that of the first pixel not
        // yet done.
        if (window->StopRequested()) {
          *stop = {column, row};
          return false;
        }
        int rgb[3];
        TracePoint(column, row, px, row_py, rgb);
        StorePixel(column, row, rgb[0], rgb[1], rgb[2]);
        px += pixel_width;
      }
      InvalidateTracedRow(row - scroll_y);
    }
    return true;
  });
}

bool RenderEngine::TraceSupersampled(int hw, int hh) {
  const int aw = anti_width, ah = anti_height;
  // The step is half the window size, rounded up. For a width of 3 it is 2 and samples lie half a
  // pixel apart: pixel column 0 uses sample columns 0 to 2, column 1 uses 2 to 4, and column 2 of
  // the lattice is shared.
  const int step_x = (aw & 1) + aw / 2, step_y = (ah & 1) + ah / 2;
  const double sx = pixel_width / step_x, sy = pixel_height / step_y;
  // With an even size no lattice sample falls on the pixel point, so that point is traced as well,
  // to match the entry BuildSampleWeights inserts.
  const bool extra = aw % 2 == 0 || ah % 2 == 0;
  const std::vector<double> weights = BuildSampleWeights(aw, ah);
  if (weights.empty()) return true;  // out of memory: the rendering finishes as it is
  // Samples lie on a lattice shared by neighbouring windows: sample column
  // X = pixel column × step_x + i, sample row Y = pixel row × step_y + j.
  // A band's buffer holds the ah sample rows of the current pixel row's
  // windows; each is traced once, when a window first needs it, and the
  // last ah / 2 rows are kept for the row below. A sample takes its point
  // (and the pixel handed on for the background) from the window that
  // traces it first, so a band that does not begin the rendering first
  // traces the rows the row above it would have kept, as that row would.
  const long long lattice_width = aw / 2 + static_cast<long long>(screen_width) * step_x;
  // Centres the window on the pixel point: for 3 samples the offsets are −1, 0 and 1 sample
  // widths, for 4 they are −1.5 to 1.5.
  const double half_w = (aw - 1) / 2.0, half_h = (ah - 1) / 2.0;
  const int first_row = window->ResumeRow();
  const int first_column = window->ResumeColumn();
  return TraceBands(first_row, SupersampledBandRows(), [&](int first, int last, BandStop* stop) {
    std::vector<std::array<int, 3>> samples;
    std::vector<char> traced;
    try {
      samples.resize(static_cast<std::size_t>(lattice_width) * ah);
      traced.assign(samples.size(), 0);
    } catch (const std::bad_alloc&) {
      return true;  // out of memory: the band is left as it is
    }
    auto next_row = [&] {
      KeepSharedSampleRows(&samples, &traced, static_cast<std::size_t>(lattice_width), ah, step_y);
    };
    // The band holding the first row has nothing above it to share. Any other band rebuilds what
    // the previous row would have left, so the picture does not depend on how the rows are split.
    if (first > first_row) {
      // The rows from step_y on are fresh in every row, so the row above
      // traces all of those it reaches.
      const int above = first - 1;
      const double py = (hh - (above - offset_y)) * pixel_height;
      const int start = above == first_row ? first_column : render_left;
      for (int column = start; column <= render_right; ++column) {
        // A stop here names this band's own first pixel, because none of its pixels has been
        // stored and the row above belongs to another band.
        if (window->StopRequested()) {
          *stop = {first == first_row ? first_column : render_left, first};
          return false;
        }
        const double px = (column + offset_x - hw) * pixel_width;
        for (int j = step_y; j < ah; ++j) {
          for (int i = 0; i < aw; ++i) {
            const long long x = static_cast<long long>(column) * step_x + i;
            const std::size_t at = static_cast<std::size_t>(j) * lattice_width + x;
            if (x >= lattice_width || traced[at]) continue;
            int rgb[3];
            // The row handed on is the one above, as when that row is traced in its turn, so that
            // a background depending on the pixel gives the same colour.
            TracePoint(column, above, px + (i - half_w) * sx, py - (j - half_h) * sy, rgb);
            samples[at] = {rgb[0], rgb[1], rgb[2]};
            traced[at] = 1;
          }
        }
      }
      next_row();
    }
    std::vector<std::array<int, 3>> window_samples(weights.size());
    for (int row = first; row <= last; ++row) {
      const double py = (hh - (row - offset_y)) * pixel_height;
      const int start = row == first_row ? first_column : render_left;
      for (int column = start; column <= render_right; ++column) {
        const double px = (column + offset_x - hw) * pixel_width;
        // Counts entries of the weight table, not lattice samples, so it runs one ahead of them
        // after the extra point.
        std::size_t k = 0;
        for (int j = 0; j < ah; ++j) {
          for (int i = 0; i < aw; ++i) {
            // For 2 × 2 this holds at k = 2, after the first sample row. Storing the point moves k
            // on, so it happens once a pixel, and the lattice sample at (i, j) still follows.
            if (extra && k == static_cast<std::size_t>(aw) * ah / 2) {
              // The pixel point itself, in the middle of the row order.
              if (window->StopRequested()) {
                *stop = {column, row};
                return false;
              }
              int rgb[3];
              TracePoint(column, row, px, py, rgb);
              window_samples[k++] = {rgb[0], rgb[1], rgb[2]};
            }
            const long long x = static_cast<long long>(column) * step_x + i;
            const std::size_t at = static_cast<std::size_t>(j) * lattice_width + x;
            if (x < lattice_width && !traced[at]) {
              // Asked only when a ray must be cast, as reused samples cost little. A pixel stopped
              // halfway is not stored and is the first one taken on resuming.
              if (window->StopRequested()) {
                *stop = {column, row};
                return false;
              }
              int rgb[3];
              TracePoint(column, row, px + (i - half_w) * sx, py - (j - half_h) * sy, rgb);
              samples[at] = {rgb[0], rgb[1], rgb[2]};
              traced[at] = 1;
            }
            // Sample columns past the lattice count as black, so each weight still has its sample.
            window_samples[k++] = x < lattice_width ? samples[at] : std::array<int, 3>{0, 0, 0};
          }
        }
        StoreWeightedPixel(column, row, weights, window_samples);
      }
      InvalidateTracedRow(row - scroll_y);
      // Must follow every row: the next one expects the shared samples at the top of the buffer
      // and the other rows marked untraced.
      next_row();
    }
    return true;
  });
}

int RenderEngine::PostFilter() {
  const int fw = anti_width, fh = anti_height;
  // A 1 × 1 window would give every pixel back unchanged.
  if (fw == 1 && fh == 1) return 0;
  if (picture.empty() || picture.bit_count() != 24) return 0;
  // A copy of another picture (the picture was made anew) is not resumed.
  if (filter_copy != nullptr && (filter_copy->width() != picture.width() ||
                                 filter_copy->height() != picture.height() ||
                                 filter_copy->bit_count() != 24))
    filter_copy.reset();
  // Filtering writes into the picture, so neighbours are read from an untouched copy; otherwise
  // pixels already smoothed would be smoothed again. A stop leaves the copy in place, and a
  // resumed filter goes on reading from it.
  if (filter_copy == nullptr) {
    auto copy = std::make_unique<exchange::raster::CDibImage>();
    if (!copy->CopyFrom(&picture)) return 0;
    filter_copy = std::move(copy);
  }
  const std::vector<double> weights = BuildFilterWeights(fw, fh);
  if (weights.empty()) return 0;
  const int right = std::min(render_right, picture.width() - 1);
  const int bottom = std::min(render_bottom, picture.height() - 1);
  const int first_row = window->ResumeRow();
  const int first_column = window->ResumeColumn();
  const int height = filter_copy->height(), stride = filter_copy->row_bytes();
  const std::uint8_t* bits = filter_copy->bits();
  for (int row = first_row; row <= bottom; ++row) {
    for (int column = row == first_row ? first_column : render_left; column <= right; ++column) {
      if (window->StopRequested()) {
        window->SetResumePosition(column, row);
        return 0;
      }
      double sum[3] = {0, 0, 0};
      std::size_t k = 0;
      // For fh = 3 the window covers the rows from row − 1 to row + 1, for fh = 4 from row − 2 to
      // row + 1, which puts the pixel on the centre entry of the weights.
      for (int y = row - fh / 2; y <= row + (fh - fh / 2) - 1; ++y) {
        // k advances in the loop header, so a pixel skipped below still uses up its weight and the
        // later ones stay matched.
        for (int x = column - fw / 2; x <= column + (fw - fw / 2) - 1; ++x, ++k) {
          // Pixels outside the render rectangle are left out; their weight
          // is lost.
          if (x < render_left || x > right || y < render_top || y > bottom) continue;
          const std::uint8_t* p =
              bits + static_cast<std::size_t>(height - 1 - y) * stride + 3 * static_cast<std::size_t>(x);
          sum[0] += weights[k] * p[2];
          sum[1] += weights[k] * p[1];
          sum[2] += weights[k] * p[0];
        }
      }
      StorePixel(column, row, static_cast<int>(std::min(sum[0], 255.0)),
                 static_cast<int>(std::min(sum[1], 255.0)), static_cast<int>(std::min(sum[2], 255.0)));
    }
    window->InvalidateRow(row - scroll_y);
  }
  // A copy left behind could be taken for that of a stopped filter, so it goes as soon as the last
  // row is done.
  filter_copy.reset();
  window->SetResumePosition(0, 0);
  return 1;
}

void RenderEngine::FinishPicture(int done_status) {
  if (window->ScreenDepth() <= 8 && palette == 1) {
    window->PostStatus(kStatusPalette);
    {
      // Painting through DrawPicture takes the same lock, so no paint sees the picture while its
      // palette is being replaced.
      std::lock_guard lock(picture_lock);
      picture.MakeOctreePalette(8, 8);
    }
    window->InvalidateAll();
  }
  resume_filter = 0;
  window->PostStatus(done_status);
}

void RenderEngine::EndSoundAndTimeReport(std::time_t start_time) {
  if (alarm == 1) {
    platform::Sound().Beep();
  } else if (alarm == 2 && !alarm_wav.empty()) {
    platform::Sound().PlayAsync(alarm_wav);
  }
  if (time_report != 0) {
    const std::time_t end_time = std::time(nullptr);
    const std::string text = FillMessage(
        platform::MessageText(kMsgTimeReport),
        {FormatClock(start_time), FormatClock(end_time),
         FormatSpan(static_cast<long long>(std::difftime(end_time, start_time)))});
    // Shown on the user-interface thread through the window's bridge.
    window->ShowMessageBox(text, platform::kMbOk | platform::kMbIconInformation);
  }
}

int RenderEngine::RayTrace() {
  // Taken before the drawing is copied and the scene built, so the time reported includes both.
  const std::time_t start_time = std::time(nullptr);
  if (document == nullptr || window == nullptr) return 0;
  // Held until the function returns, so every step below works on the drawing this scope provides.
  const RenderDrawingScope drawing(*this);
  if (!drawing.ready()) return 0;  // no copy of the drawing could be made
  if (document->used_count() <= 0 || list_x == 0 || list_y == 0 || list_z == 0 ||
      screen_width == 0 || screen_height == 0) {
    resume_filter = 0;
    return 0;
  }
  if (CheckPictureFiles() != 1) {
    resume_filter = 0;
    return 0;
  }
  window->InvalidateAll();
  // The render rectangle never reaches past the picture.
  render_right = std::min(render_right, picture.width() - 1);
  render_bottom = std::min(render_bottom, picture.height() - 1);
  bool filter = true;
  // A stopped filter goes straight on to PostFilter, without tracing again, only when the flag is
  // set and its copy still exists. Otherwise any old copy is dropped and the picture is traced.
  if (!(resume_filter != 0 && filter_copy != nullptr)) {
    filter_copy.reset();
    const int hw = static_cast<int>(screen_width * 0.5), hh = static_cast<int>(screen_height * 0.5);
    // Set again only when the whole rectangle has been traced, so a stopped picture is never
    // filtered.
    filter = false;
    if (hw > 0 && hh > 0 && !picture.empty() && mode == kModeZBuffer) {
      // The post filter runs only over a finished rectangle.
      filter = RayTraceWithZBuffer(hw, hh) == 0;
    } else if (hw > 0 && hh > 0 && !picture.empty()) {
      window->PostStatus(kStatusPreparing);
      FreeScene();
      const bool built = BuildScene() != 0;
      // Tracing reads the scene alone: the copy's records go before the
      // packed grid takes its memory, which it takes from their block.
      if (built) ReleaseCopiedRecords();
      if (built && !window->StopRequested() && cell_size.x != 0 && cell_size.y != 0 &&
          cell_size.z != 0) {
        window->PostStatus(kStatusTracing);
        eye2_ = eye.Dot(eye);
        if (perspective == 0) {
          // A zero distance would make the shared direction a zero vector, with which no ray could
          // move.
          if (focal_distance == 0) focal_distance = 1.0;
          parallel_direction_ = CameraToWorld({0, 0, focal_distance});
          parallel_d2_ = parallel_direction_.Dot(parallel_direction_);
        }
        // A 1 × 1 window needs no supersampling even with its bit set; 3 × 1 or 1 × 3 still does.
        const bool one_ray = (anti & 1) == 0 || (anti_width <= 1 && anti_height < 2);
        const bool finished = one_ray ? TraceOnePerPixel(hw, hh) : TraceSupersampled(hw, hh);
        if (finished) {
          // Tracing and filtering share one resume position, so it must be back at the start
          // before the filter reads it.
          window->SetResumePosition(0, 0);
          filter = true;
        }
      }
    }
  }
  if (filter && (anti & 2) != 0) {
    window->PostStatus(kStatusFiltering);
    PostFilter();
  }
  // Finish.
  window->PostStatus(kStatusFinishing);
  // Also reached after a stop or a failed build; the finishing steps, the final status and the
  // result 1 are then the same as for a finished picture.
  FreeScene();
  FinishPicture(kStatusDone);
  EndSoundAndTimeReport(start_time);
  return 1;
}

}  // namespace render::engine
