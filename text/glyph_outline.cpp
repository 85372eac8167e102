/*
 * Turns one CP932 character into scaled contour points by a chain of lookups: face name to family,
 * family to font file, file to open FreeType face, character to glyph index. Search results and
 * opened faces are cached in Faces, which the calls on one source object share under its mutex.
 * The library, the configuration and the faces are created by the first request that needs them.
 * Callers reach a source through a process-wide pointer, with a built-in source behind it.
 */
#include "text/glyph_outline.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include <unicode/utf8.h>

#include <cmath>
#include <map>
#include <mutex>
#include <strings.h>
#include <utility>

#include "platform/cp932.h"

namespace text {

namespace {

GlyphOutlineSource* g_source = nullptr;

// The Unicode code point of one CP932 character; 0 when it has none.
UChar32 CodePointOf(std::string_view character) {
  std::string utf8;
  if (!platform::TryCp932ToUtf8(character, &utf8) || utf8.empty()) return 0;
  std::int32_t i = 0;
  UChar32 c = 0;
  // U8_NEXT reads the first code point and makes `c` negative on malformed UTF-8, which then
  // counts as having no code point.
  U8_NEXT(reinterpret_cast<const std::uint8_t*>(utf8.data()), i,
          static_cast<std::int32_t>(utf8.size()), c);
  return c < 0 ? 0 : c;
}

// The file of a family as fontconfig finds it.
bool MatchFontFile(FcConfig* config, const std::string& family, std::string* file, int* index) {
  if (!config || family.empty()) return false;
  FcPattern* pattern = FcPatternCreate();
  if (!pattern) return false;
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  // FcFontMatch expects both steps on the pattern beforehand: the configuration's rules, then
  // defaults for what is still unset.
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(config, pattern, &result);
  FcPatternDestroy(pattern);
  if (!match) return false;
  // fontconfig always offers some font: only one of the family asked for counts.
  bool same_family = false;
  FcChar8* name = nullptr;
  // A font can carry several family names, for instance in different languages, so each one is
  // compared, ignoring case.
  for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i)
    if (strcasecmp(reinterpret_cast<const char*>(name), family.c_str()) == 0) same_family = true;
  FcChar8* path = nullptr;
  int face_index = 0;
  const bool found = same_family && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch;
  if (found) {
    // `path` points into `match`, so it is copied before that pattern is destroyed.
    if (file) *file = reinterpret_cast<const char*>(path);
    if (FcPatternGetInteger(match, FC_INDEX, 0, &face_index) != FcResultMatch) face_index = 0;
    if (index) *index = face_index;
  }
  FcPatternDestroy(match);
  return found;
}

}  // namespace

// The FreeType library and the faces opened so far, by file and index.
struct FreeTypeGlyphOutlines::Faces {
  FT_Library library = nullptr;
  // A configuration of our own, so that it is freed with the source.
  FcConfig* config = nullptr;
  std::map<std::pair<std::string, int>, FT_Face> by_file;
  // A family without a match is kept with an empty file name, so that the search is not repeated
  // for it.
  std::map<std::string, std::pair<std::string, int>> files_by_family;
  // Taken by the public methods; Open and Config expect it to be held already.
  std::mutex lock;

  ~Faces() {
    // Faces go before their library: FT_Done_FreeType destroys those still open, and FT_Done_Face
    // would then touch freed memory.
    for (auto& entry : by_file) FT_Done_Face(entry.second);
    if (library) FT_Done_FreeType(library);
    if (config) FcConfigDestroy(config);
  }

  FcConfig* Config() {
    if (!config) config = FcInitLoadConfigAndFonts();
    return config;
  }

  FT_Face Open(const std::string& family) {
    auto known = files_by_family.find(family);
    if (known == files_by_family.end()) {
      std::string file;
      int index = 0;
      if (!MatchFontFile(Config(), family, &file, &index)) file.clear();
      known = files_by_family.emplace(family, std::make_pair(file, index)).first;
    }
    if (known->second.first.empty()) return nullptr;
    auto open = by_file.find(known->second);
    if (open != by_file.end()) return open->second;
    if (!library && FT_Init_FreeType(&library) != 0) return nullptr;
    FT_Face face = nullptr;
    // A failed open is not recorded, so the next request for the family tries the file again.
    if (FT_New_Face(library, known->second.first.c_str(), known->second.second, &face) != 0)
      return nullptr;
    by_file.emplace(known->second, face);
    return face;
  }
};

FreeTypeGlyphOutlines::FreeTypeGlyphOutlines(FaceFamilyResolver resolver)
    : resolver_(std::move(resolver)), faces_(std::make_unique<Faces>()) {}

FreeTypeGlyphOutlines::~FreeTypeGlyphOutlines() = default;

bool FreeTypeGlyphOutlines::FindFontFile(const std::string& family, std::string* file,
                                         int* index) const {
  std::lock_guard<std::mutex> hold(faces_->lock);
  return MatchFontFile(faces_->Config(), family, file, index);
}

GlyphResult FreeTypeGlyphOutlines::GlyphContours(const FontRequest& font,
                                                 std::string_view character,
                                                 std::vector<GlyphContour>* contours) const {
  contours->clear();
  std::string_view face_name = font.face;
  // The vertical form of a face reads the same file.
  if (!face_name.empty() && face_name.front() == '@') face_name.remove_prefix(1);
  const std::string family =
      resolver_ ? resolver_(face_name) : platform::Cp932ToUtf8(face_name);
  // Held to the end, because the size and the loaded glyph are state of the shared face: another
  // thread could replace the outline while its points are being copied.
  std::lock_guard<std::mutex> hold(faces_->lock);
  FT_Face face = faces_->Open(family);
  if (!face) return GlyphResult::kNoFontFile;
  // The negated comparisons make NaN fail as well.
  if (!(font.height > 0) || !std::isfinite(font.height) || font.height > 65535 ||
      !(font.width >= 0) || font.width > 65535)
    return GlyphResult::kGlyphFailed;
  const FT_F26Dot6 height = static_cast<FT_F26Dot6>(std::lround(font.height * 64));
  // Sizes are in 64ths: 10.5 becomes 672. A width of 0 makes FreeType use the height for both
  // directions.
  const FT_F26Dot6 width = static_cast<FT_F26Dot6>(std::lround(font.width * 64));
  // At 72 dots per inch one point is one logical unit: the em is the height.
  if (FT_Set_Char_Size(face, width, height, 72, 72) != 0) return GlyphResult::kGlyphFailed;
  const UChar32 code = CodePointOf(character);
  const FT_UInt glyph = code > 0 ? FT_Get_Char_Index(face, static_cast<FT_ULong>(code)) : 0;
  // A character the face lacks draws nothing.
  if (glyph == 0) return GlyphResult::kDone;
  if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0 ||
      face->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
    return GlyphResult::kGlyphFailed;
  const FT_Outline& outline = face->glyph->outline;
  // `outline.contours` holds the index of each contour's last point: with ends 3 and 7, the first
  // takes points 0 to 3 and the second 4 to 7.
  int first = 0;
  for (int c = 0; c < outline.n_contours; ++c) {
    const int last = outline.contours[c];
    if (last < first || last >= outline.n_points) return GlyphResult::kGlyphFailed;
    GlyphContour contour;
    contour.reserve(static_cast<std::size_t>(last - first + 1));
    for (int p = first; p <= last; ++p)
      contour.push_back({outline.points[p].x / 64.0, outline.points[p].y / 64.0});
    contours->push_back(std::move(contour));
    first = last + 1;
  }
  return GlyphResult::kDone;
}

GlyphOutlineSource& CurrentGlyphOutlineSource() {
  static FreeTypeGlyphOutlines fallback;
  return g_source ? *g_source : fallback;
}

// The caller keeps ownership, and the source must outlive its use here; null brings the built-in
// one back.
void SetGlyphOutlineSource(GlyphOutlineSource* source) { g_source = source; }

}  // namespace text
