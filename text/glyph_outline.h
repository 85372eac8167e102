// The outlines of glyphs in outline fonts, for turning texts into geometry.
//
// A glyph comes as its contours, each the outline's own points in order, on
// and off the curve, in the font's logical units at the requested size, with
// the pen at the origin on the baseline and y upwards. The program's source
// reads the font files through FreeType and finds the file of a face with
// fontconfig after the program's font substitution table; tests can install
// their own source. Faces and characters are CP932.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "text/text_measure.h"

namespace text {

struct GlyphPoint {
  double x = 0, y = 0;
};
using GlyphContour = std::vector<GlyphPoint>;

enum class GlyphResult {
  kDone,         // contours given (none for a blank or a character the face lacks)
  kNoFontFile,   // no file can be found for the face
  kGlyphFailed,  // the font cannot give the glyph
};

class GlyphOutlineSource {
 public:
  virtual ~GlyphOutlineSource() = default;
  // The contours of one character (one or two bytes) in `font`; the font's
  // width, when set, is the character width (the em stretched to it).
  virtual GlyphResult GlyphContours(const FontRequest& font, std::string_view character,
                                    std::vector<GlyphContour>* contours) const = 0;
};

// Maps the face a drawing carries (CP932) to the family to look for (UTF-8).
using FaceFamilyResolver = std::function<std::string(std::string_view face)>;

// The source on FreeType and fontconfig. A face resolves to a family with
// `resolver` (without one, the face itself); a family fontconfig only
// approximates with another counts as not found.
class FreeTypeGlyphOutlines : public GlyphOutlineSource {
 public:
  explicit FreeTypeGlyphOutlines(FaceFamilyResolver resolver = {});
  ~FreeTypeGlyphOutlines() override;
  FreeTypeGlyphOutlines(const FreeTypeGlyphOutlines&) = delete;
  FreeTypeGlyphOutlines& operator=(const FreeTypeGlyphOutlines&) = delete;

  GlyphResult GlyphContours(const FontRequest& font, std::string_view character,
                            std::vector<GlyphContour>* contours) const override;
  // The font file and face index of a family (either may be null); false
  // when none is installed.
  bool FindFontFile(const std::string& family, std::string* file, int* index) const;

 private:
  struct Faces;
  FaceFamilyResolver resolver_;
  std::unique_ptr<Faces> faces_;
};

// The source in force (FreeType with the faces taken as they are, until the
// program installs one with its substitution table).
GlyphOutlineSource& CurrentGlyphOutlineSource();
void SetGlyphOutlineSource(GlyphOutlineSource* source);

}  // namespace text
