// Symbol, overlay and image references of a drawing: building and adding
// them, finding their files again, fetching the referenced drawings and
// pictures, and keeping the stored paths current when the drawing is opened
// or saved elsewhere.
//
// Stored paths come from drawings and are untrusted: they are reached only
// through the process path mapping (UNC paths only where it maps them), and
// only regular files count as found.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "document/linked_files.h"
#include "geometry/primitive_record.h"

namespace document {

class COrvaneDoc;

// The local regular file a stored (CP932) path names, or nothing.
std::optional<std::filesystem::path> FindStoredFile(std::string_view stored_path);

// The picture format of a stored path's extension (BMP, JPG/JPEG, TIF/TIFF
// in any case), or nothing.
std::optional<ImageFormat> ImageFormatOf(std::string_view stored_path);

struct SymbolPlacement {
  std::uint8_t id = 0, flag = 0, layer_mode = 0;
  double x = 0, y = 0, z = 0;
  double xscale = 1, yscale = 1, zscale = 1;
  double xrotate = 0, yrotate = 0, zrotate = 0;
};

struct ImagePlacement {
  std::uint8_t id = 0, flag = 0, tp = 0;
  std::uint32_t maskrgb = 0;
  double x = 0, y = 0, z = 0;
  double xscale = 1, yscale = 1;
  double zrotate = 0;
};

// One picture file in use by a document.
struct ImageListEntry {
  std::string path;   // stored full path (CP932)
  std::string title;  // name and extension
  std::filesystem::file_time_type file_time{};
  std::chrono::system_clock::time_point last_use{};
  int in_use = 1;
  std::unique_ptr<RasterImage> image;
};

// The references of one document: its path name (stored form), the
// application's caches and the picture loader, and its image list.
class DocumentReferences {
 public:
  DocumentReferences(COrvaneDoc& doc, LinkedFileCaches* caches, ImageLoader* loader);
  ~DocumentReferences();

  // The drawing's own path (stored CP932 form), the base of relative paths.
  void set_path_name(std::string path) { path_name_ = std::move(path); }
  const std::string& path_name() const { return path_name_; }
  // A symbol drawing opened for reference use drops its own symbols.
  void set_symbol_drawing(bool on) { symbol_drawing_ = on; }

  // --- Building and adding. Makers return the records written (-1 for an
  // empty path); adders the new index or -1. A null base is the path name.
  std::vector<geometry::PrimitiveRecord> MakeSymbolReference(const std::string* base,
                                                             std::string_view path,
                                                             const SymbolPlacement& p) const;
  std::vector<geometry::PrimitiveRecord> MakeOverlayReference(const std::string* base,
                                                              std::string_view path,
                                                              const SymbolPlacement& p) const;
  std::vector<geometry::PrimitiveRecord> MakeImageReference(const std::string* base,
                                                            std::string_view path,
                                                            const ImagePlacement& p);
  int AddSymbolReference(const std::string* base, std::string_view path, const SymbolPlacement& p);
  int AddOverlayReference(const std::string* base, std::string_view path,
                          const SymbolPlacement& p);
  int AddImageReference(const std::string* base, std::string_view path, const ImagePlacement& p);

  // --- Finding files: 1 by the relative path, 2 at the absolute path, 3 in
  // the base's folder, 0 not found.
  int FindReferenceFile(const std::string* base, std::string_view absolute,
                        std::string_view relative, std::string* out) const;
  int FindSymbolFile(const std::string* base, std::string_view absolute,
                     std::string_view relative, std::string* out) const;
  int FindOverlayFile(const std::string* base, std::string_view absolute,
                      std::string_view relative, std::string* out) const;
  int FindImageFile(const std::string* base, std::string_view absolute,
                    std::string_view relative, std::string* out) const;
  int MakeReferenceRelativePath(const std::string* base, std::string_view path,
                                std::string* out) const;
  int ResolveReferencePath(const std::string* base, std::string_view relative,
                           std::string* out) const;

  // --- Referenced drawings and pictures (index of the reference primitive).
  COrvaneDoc* GetSymbolDocument(int index);
  COrvaneDoc* GetOverlayDocument(int index);
  // The drawing a symbol or overlay reference of this drawing shows (null
  // for a record outside the drawing, such as a copy being dragged).
  const COrvaneDoc* ReferencedDocument(const geometry::PrimitiveRecord* reference);
  // The drawing shown by a symbol or overlay reference held outside this
  // drawing's records (`count` records from `head`, one being pasted),
  // found by its own paths as those of the references held are; or null.
  COrvaneDoc* GetOutsideReferenceDocument(const geometry::PrimitiveRecord* head, int count);
  RasterImage* GetImage(int index);
  // The picture of an image reference held anywhere (`count` records from
  // `head`), found by its own paths.
  RasterImage* GetImage(const geometry::PrimitiveRecord* head, int count);
  ImageListEntry* GetImageEntry(std::string_view path);
  ImageListEntry* FindImageEntry(std::string_view path);
  std::unique_ptr<RasterImage> LoadImageFile(std::string_view path) const;
  int GetImageRecordSize(int index, double* width, double* height);
  int GetImageRecordSize(const geometry::PrimitiveRecord* head, int count, double* width,
                         double* height);
  int UpdateImageRecordSize(int index);
  int ReloadChangedImages();
  int ReloadImageEntry(ImageListEntry* entry);
  int PurgeUnusedImages();
  bool IsImageReferenced(const ImageListEntry& entry) const;
  void FreeImageList();
  const std::vector<std::unique_ptr<ImageListEntry>>& images() const { return images_; }

  // --- Keeping paths current against the file being opened or saved.
  int UpdateSymbolPaths(const std::string& base, int from);
  int UpdateOverlayPaths(const std::string& base, int from);
  int UpdateImagePaths(const std::string& base, int from);
  // The change in the primitive's record count (0 when nothing changed).
  int UpdateReferencePath(const std::string& base, int index);
  int LoadReferencedSymbols(const std::string& base, int from);
  int LoadReferencedOverlays(const std::string& base, int from);
  // Replaces the path chain of the reference at index; the chain's record
  // count, or -1.
  int SetReferencePath(int index, std::string_view absolute, std::string_view relative);

  // Frees what a drawing opened for reference use must not bring along.
  void PrepareAsReference();

  // Lets validation of the document set image sizes from their pictures,
  // and its filled counts and expanded copies reach the drawings of its
  // references. The hooks go with this object.
  void InstallDocumentHooks();
  // The references object registered for a document, or null. Each object
  // registers itself for its document while it lives, so that the extents
  // of references can reach the referenced files.
  static DocumentReferences* For(const COrvaneDoc& doc);
  // Installs the extents rules of symbols, overlays and images.
  static void InstallExtentsHooks();
  // The corners of an image (x, y), (x, y + h), (x + w, y + h), (x + w, y),
  // rotated by zrotate about (x, y); w and h from the picture when it can
  // be had, else the record's sizes. 1.
  int GetImageCorners(int index, double xs[4], double ys[4]);

 private:
  COrvaneDoc& doc_;
  LinkedFileCaches* caches_;
  ImageLoader* loader_;
  // The object registered for the document before this one (a drawing's
  // own references while a short-lived one is made over it): registered
  // again when this one goes.
  DocumentReferences* previous_ = nullptr;
  std::string path_name_;
  bool symbol_drawing_ = false;
  bool hooks_installed_ = false;
  std::vector<std::unique_ptr<ImageListEntry>> images_;

  const std::string& BaseOr(const std::string* base) const { return base ? *base : path_name_; }
  std::vector<geometry::PrimitiveRecord> MakeSymbolOrOverlay(std::uint8_t type,
                                                             const std::string* base,
                                                             std::string_view path,
                                                             const SymbolPlacement& p) const;
  COrvaneDoc* FetchDocument(int index, bool symbol);
  COrvaneDoc* FetchDocument(const geometry::PrimitiveRecord* head, int count, bool symbol);
  int ReplacePrimitive(int index, const std::vector<geometry::PrimitiveRecord>& records);
  int UpdatePathsIn(const std::string& base, int from, int end, std::uint8_t type,
                    bool into_packages);
  void ImageSize(const RasterImage& image, double xscale, double yscale, double default_ppm,
                 double* width, double* height) const;
};

// Corners of an image record from its own sizes.
void GetImageRecordCorners(const geometry::PrimitiveRecord* head, double width, double height,
                           double xs[4], double ys[4]);

// Places a run of records by a symbol or overlay reference's placement:
// scaled, turned about x, y and z, then moved; every primitive of type 1-63
// is transformed as a whole. 1.
int PlaceReferenceRecords(int count, geometry::PrimitiveRecord* records,
                          const geometry::PrimitiveRecord* reference);

// Puts the colour (252), line-type (32) and width (16) tables and the
// light records (the first 200) of a symbol drawing in the place of the
// drawing's own, so that the symbol is painted with its own pens and light
// kinds (the caller keeps the drawing's tables on its state stack around
// the painting). Entries are copied by number, entry 0 included. 1.
int CopyDisplayTablesFrom(COrvaneDoc& doc, const COrvaneDoc& other);

// The box of a symbol, overlay or image reference held outside `doc`'s records,
// such as one about to be pasted into it (`count` records from `head`): its
// drawing is found by the reference's own paths as `doc` finds those of the
// references it holds, so the box is the one the reference will have once
// placed; a picture by the size its file gives at `doc`'s scale, as the
// check of the records sizes it once placed. A package held so is boxed by
// its members, such references among them included. False, the box
// untouched, for any other primitive, for a package holding no reference
// whose file can be had, or when the file cannot be had. Previews being
// dragged are not measured so: they keep the box of their insertion point
// alone.
bool GetOutsideReferenceExtents(const COrvaneDoc& doc, const geometry::PrimitiveRecord* head,
                                int count, double box[6]);

// Reads the placement of a symbol or overlay reference.
SymbolPlacement ReadSymbolPlacement(const geometry::PrimitiveRecord* head);
ImagePlacement ReadImagePlacement(const geometry::PrimitiveRecord* head);

}  // namespace document
