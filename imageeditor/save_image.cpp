/*
 * Brings an image into a form its save format can hold, encodes it and writes the file. RuleFor
 * decides from format, sub-type, depth, greyness and size which step is needed;
 * PrepareDIBForFormat asks the user and runs that step, and FitMaskToPreparedImage gives a mask
 * the same page geometry. EncodeImageBytes then picks the encoder and its settings, and
 * EncodeImageFile puts the bytes on disk. The encoding half does not consult the rules, so
 * preparation has to come first. Format numbers and sub-type indexes are those of the table in
 * save_formats.cpp.
 */
#include "imageeditor/save_image.h"

#include <cctype>
#include <filesystem>

#include "imageeditor/dib_routines.h"
#include "imageeditor/formats/dib_ops.h"
#include "imageeditor/formats/format_library.h"
#include "imageeditor/save_formats.h"
#include "platform/atomic_file.h"
#include "platform/user_services.h"

namespace imageeditor {

// Gives the path the extension of the format; an unknown format number leaves it alone. A dot
// counts only after the last separator, so "a.b/pic" has no extension and becomes "a.b/pic.bmp"
// for format 1.
void SetSaveExtension(std::string& path, int save_format, bool keep) {
  const SaveFormat* format = FindSaveFormat(save_format);
  if (!format) return;
  const std::size_t separator = path.find_last_of("/\\");
  const std::size_t name_at = separator == std::string::npos ? 0 : separator + 1;
  const std::size_t dot = path.rfind('.');
  const bool has_extension = dot != std::string::npos && dot >= name_at;
  // With `keep`, an extension of up to three characters after the dot stays: "x.tif" is kept,
  // while "x.jpeg" has five characters with its dot and becomes "x.jpg" for format 10.
  if (keep && has_extension && path.size() - dot <= 4) return;
  if (has_extension) path.erase(dot);
  path += format->extension;
}

// The stand-by conversions used when the caller supplies none. Saves that need no conversion still
// work with them; a save that needs one ends in kMissingLibrary.
Status ColourConversions::IncreaseColorDepth(const HDIB&, HDIB*, int) { return kMissingLibrary; }
Status ColourConversions::ReduceTo256Colours(const HDIB&, HDIB*) { return kMissingLibrary; }
Status ColourConversions::ReduceToTwoColours(const HDIB&, HDIB*) { return kMissingLibrary; }
Status ColourConversions::ReduceTo16Colours(const HDIB&, HDIB*) { return kMissingLibrary; }
Status ColourConversions::ConvertToGreyScale(const HDIB&, HDIB*) { return kMissingLibrary; }
Status ColourConversions::MakeMacPaintPage(const HDIB&, HDIB*) { return kMissingLibrary; }

namespace {

// The ids are the `question` values of RuleFor; another id gives an empty text.
std::string_view QuestionText(int id) {
  switch (id) {
    case 1969: return "このﾌｧｲﾙ ﾌｫｰﾏｯﾄで保存する前に 16 色に増色する必要があります。\n画像を変更しますか?";
    case 1970: return "このﾌｧｲﾙ ﾌｫｰﾏｯﾄで保存する前に 256 色に増色する必要があります。\n画像を変更しますか?";
    case 1971: return "このﾌｧｲﾙ ﾌｫｰﾏｯﾄで保存する前に 1677 万色に増色する必要があります。\n画像を変更しますか?";
    case 1972: return "このﾌｧｲﾙ ﾌｫｰﾏｯﾄで保存する前に 256 色のｸﾞﾚｰｽｹｰﾙ画像に変換する必要があります。\n画像を変更しますか?";
    case 1973: return "このﾌｧｲﾙ ﾌｫｰﾏｯﾄで保存する前に 2 色に減色する必要があります。\n画像を変更しますか?";
    case 1974: return "このﾌｧｲﾙ ﾌｫｰﾏｯﾄで保存する前に 16 色に減色する必要があります。\n画像を変更しますか?";
    case 1975: return "このﾌｧｲﾙ ﾌｫｰﾏｯﾄで保存する前に 256 色に減色する必要があります。\n画像を変更しますか?";
    case 1976: return "このﾌｧｲﾙ ﾌｫｰﾏｯﾄで保存する前にｸﾞﾚｰｽｹｰﾙ画像に変換する必要があります。\n画像を変更しますか?";
    case 1977: return "このﾌｧｲﾙ ﾌｫｰﾏｯﾄで保存する前に画像ｻｲｽﾞが 256x192 のﾓﾉｸﾛ画像に変換する必要があります。\n画像を変更しますか?";
    case 1978: return "このﾌｧｲﾙ ﾌｫｰﾏｯﾄで保存する前に画像ｻｲｽﾞが 576x720 のﾓﾉｸﾛ画像に変換する必要があります。\n画像を変更しますか?";
    default: return {};
  }
}

constexpr std::string_view kIncreasingText = "増色処理を実行しています";
constexpr std::string_view kReducingText = "減色処理を実行しています";

// What a rule asks for an image.
enum class Step { kKeep, kRefuse, kTo4, kTo8, kTo24, kTo256, kTo2, kTo16, kToGrey, kMac, kCompuServe };

// The question is 0 for kKeep and kRefuse; the rules that change the image name the text to ask
// with.
struct Rule {
  Step step;
  int question;
};

// Decides without touching the image. `grey` is the caller's statement about the picture and
// matters only for some formats and depths. An unknown format or sub-type gives kRefuse where the
// sub-type is examined; formats whose rule ignores it accept a wrong one here, and
// EncodeImageBytes rejects it later.
Rule RuleFor(int format, int sub_type, std::uint32_t bits, bool grey, std::uint32_t width,
             std::uint32_t height) {
  const bool grey8 = bits == 8 && grey;
  const bool colour8 = bits == 8 && !grey;
  switch (format) {
    case 1:
    case 4:
      if (sub_type == 0 || sub_type == 1) return {Step::kKeep, 0};
      if (sub_type != 2) return {Step::kRefuse, 0};
      // Run-length encoding exists for 4 and 8 bits, so 1 bit goes up to 4 and 24 bits go down to
      // 256 colours.
      if (bits == 1) return {Step::kTo4, 1969};
      if (bits == 24) return {Step::kTo256, 1975};
      return {Step::kKeep, 0};
    case 2: case 5: case 15: case 19: case 27:
      return {Step::kKeep, 0};
    case 3:
      if (bits == 8) return {Step::kKeep, 0};
      if (bits == 24) return {Step::kTo256, 1975};
      return {Step::kTo8, 1970};
    case 6: case 7: case 11: case 18: case 28:
      if (bits <= 8) return {Step::kKeep, 0};
      // Reached only above 8 bits: WPG 6.0 keeps true colour, while the other sub-types and
      // formats of this group are reduced to 256 colours.
      if (format == 28 && sub_type == 2) return {Step::kKeep, 0};
      return {Step::kTo256, 1975};
    case 8:
      if (bits == 1 || grey8) return {Step::kKeep, 0};
      // Both remaining cases end in grey. Only the question differs, because 4 bits are also
      // raised to 8 on the way.
      if (bits == 4) return {Step::kToGrey, 1972};
      return {Step::kToGrey, 1976};
    case 9:
    case 10:
      if (grey8 || bits == 24) return {Step::kKeep, 0};
      // A 1-bit image is asked grey (1972): it becomes 8 bits and then grey,
      // since a JPEG holds only grey or true colour.
      if (bits == 1) return {Step::kToGrey, 1972};
      // A 4-bit grey picture needs just 8 bits, while 4-bit and 8-bit colour pictures go to true
      // colour.
      if (bits == 4 && grey) return {Step::kTo8, 1970};
      return {Step::kTo24, 1971};
    case 12:
      if (bits == 1 && width == 576 && height == 720) return {Step::kKeep, 0};
      return {Step::kMac, 1978};
    case 13:
    case 14:
      return bits == 1 ? Rule{Step::kKeep, 0} : Rule{Step::kTo2, 1973};
    case 16:
      // Each PCX version has its own limit: version 0 takes 1 bit, version 2 up to 4 bits and
      // version 5 whatever depth comes.
      if (sub_type == 0) return bits == 1 ? Rule{Step::kKeep, 0} : Rule{Step::kTo2, 1973};
      if (sub_type == 1) return bits <= 4 ? Rule{Step::kKeep, 0} : Rule{Step::kTo16, 1974};
      if (sub_type == 2) return {Step::kKeep, 0};
      return {Step::kRefuse, 0};
    case 17:
      if (grey8) return {Step::kKeep, 0};
      if (bits <= 4) return {Step::kToGrey, 1972};
      return {Step::kToGrey, 1976};
    case 20:
      return bits == 24 ? Rule{Step::kKeep, 0} : Rule{Step::kTo24, 1971};
    case 21:
    case 22:
      return bits == 4 ? Rule{Step::kTo8, 1970} : Rule{Step::kKeep, 0};
    case 23:
      return bits >= 8 ? Rule{Step::kKeep, 0} : Rule{Step::kTo8, 1970};
    case 24:
      if (sub_type == 0) {
        if (bits == 1 && width == 256 && height == 192) return {Step::kKeep, 0};
        return {Step::kCompuServe, 1977};
      }
      if (sub_type != 1) return {Step::kRefuse, 0};
      if (bits == 1) return {Step::kTo4, 1969};
      if (bits == 24) return {Step::kTo256, 1975};
      return {Step::kKeep, 0};
    case 25:
      if (sub_type == 0 || sub_type == 1) {
        if (bits == 8) return {Step::kKeep, 0};
        if (bits == 24) return {Step::kTo256, 1975};
        return {Step::kTo8, 1970};
      }
      // The 16-bit sub-types also ask for a 24-bit image; the depth of the file is given to
      // EncodeTGA separately.
      if (sub_type >= 2 && sub_type <= 5) return bits == 24 ? Rule{Step::kKeep, 0} : Rule{Step::kTo24, 1971};
      return {Step::kRefuse, 0};
    case 26:
      if (sub_type >= 2 && sub_type <= 4) return {Step::kKeep, 0};
      // The two fax-style compressions work on black and white only, hence the reduction to 2
      // colours.
      if (sub_type == 0 || sub_type == 1) return bits == 1 ? Rule{Step::kKeep, 0} : Rule{Step::kTo2, 1973};
      return {Step::kRefuse, 0};
    default:
      return {Step::kRefuse, 0};
  }
}

// An 8-bit image whose colour table is grey in any order, as the same
// picture over the grey ramp (entry i = i, i, i): each pixel becomes its
// entry's level. False (reported) for another image.
bool ToGreyRamp(HDIB& image) {
  DibAccess in(image);
  if (!in.valid() || in.bits() != 8) {
    ReportError(kBadArgument);
    return false;
  }
  const std::uint32_t colours = in.layout().colours;
  HDIB ramp = AllocateDib(in.width(), in.height(), 8, 256);
  if (!ramp) {
    ReportError(kOutOfMemory);
    return false;
  }
  DibAccess out(ramp);
  std::uint8_t* table = out.table();
  for (std::uint32_t i = 0; i < 256; ++i) {
    table[4 * i] = table[4 * i + 1] = table[4 * i + 2] = static_cast<std::uint8_t>(i);
    table[4 * i + 3] = 0;
  }
  // Takes the level from the second byte of an entry, as the three colour bytes of a grey entry
  // are equal. If entry 5 is 200, 200, 200, a pixel of 5 becomes 200. A pixel beyond the source's
  // table becomes 0 instead of reading past its end.
  const std::uint8_t* levels = in.table();
  for (std::uint32_t y = 0; y < in.height(); ++y) {
    const std::uint8_t* from = in.row(y);
    std::uint8_t* to = out.row(y);
    for (std::uint32_t x = 0; x < in.width(); ++x)
      to[x] = from[x] < colours ? levels[4 * from[x] + 1] : 0;
  }
  image = std::move(ramp);
  return true;
}

// Where the formats of one page size put a picture of a size: resized to
// `width` x `height` and, when `placed`, at the top left of a 576 x 720
// MacPaint page.
struct PageGeometry {
  std::uint32_t width = 0, height = 0;
  bool placed = false;
};
constexpr std::uint32_t kMacPageWidth = 576, kMacPageHeight = 720;

// The MacPaint size only shrinks, each side by itself: 800 x 600 becomes 576 x 600 and is placed
// on the page, while 576 x 720 needs nothing. The CompuServe size is fixed, so smaller pictures
// are enlarged to it and the proportions may change.
PageGeometry PageGeometryOf(Step step, std::uint32_t width, std::uint32_t height) {
  if (step == Step::kMac)
    return {std::min(width, kMacPageWidth), std::min(height, kMacPageHeight),
            width != kMacPageWidth || height != kMacPageHeight};
  if (step == Step::kCompuServe) return {256, 192, false};
  return {width, height, false};
}

// Runs conversion steps on an image held by the caller, with a progress text before and an error
// report after. The image is replaced only when a step succeeds. Since conversions_ may point at
// the object's own defaults_, a copied Converter would point into the one it was copied from.
class Converter {
 public:
  explicit Converter(const PrepareContext& context)
      : conversions_(context.conversions ? context.conversions : &defaults_), progress_(context.progress) {}

  // Runs one conversion with its progress text; a failure is reported.
  bool Run(std::string_view text, HDIB& image, Status (ColourConversions::*step)(const HDIB&, HDIB*)) {
    Show(text);
    HDIB result;
    const Status status = (conversions_->*step)(image, &result);
    return Take(status, image, result);
  }
  bool IncreaseTo(int bits, HDIB& image) {
    Show(kIncreasingText);
    HDIB result;
    const Status status = conversions_->IncreaseColorDepth(image, &result, bits);
    return Take(status, image, result);
  }
  bool Resize(std::string_view text, HDIB& image, std::uint32_t width, std::uint32_t height) {
    Show(text);
    HDIB result;
    const Status status = ResizeDIB(image, &result, width, height);
    return Take(status, image, result);
  }
  ColourConversions* conversions() { return conversions_; }
  void Done() {
    if (progress_) progress_->ShowDocumentPanes();
  }

 private:
  // An empty text leaves the pane as it is, so the grey step that follows a raise to 8 bits keeps
  // that step's message.
  void Show(std::string_view text) {
    if (progress_ && !text.empty()) progress_->ShowProgressPane(std::string(text));
  }
  // A step that claims success but delivers no image counts as a failure too and is reported as
  // kBadArgument.
  bool Take(Status status, HDIB& image, HDIB& result) {
    if (Failed(status) || !result) {
      ReportError(Failed(status) ? status : kBadArgument);
      return false;
    }
    image = std::move(result);
    return true;
  }

  ColourConversions defaults_;
  ColourConversions* conversions_;
  ProgressSink* progress_;
};

}  // namespace

// Checks the arguments, looks up the rule, asks if wanted, then converts. `converted` is emptied
// first and filled only for kConverted; on kKeep the caller goes on with its own image. kRefused
// covers bad arguments, a rule that refuses, a user's no and a failed step alike.
Prepared PrepareDIBForFormat(int save_format, int sub_type, bool ask, const HDIB& image,
                             bool grey, const PrepareContext& context, HDIB* converted) {
  if (converted) *converted = HDIB();
  const DibLayout layout = LayoutOf(image);
  if (!converted || !layout.valid || save_format < 1 || save_format > 28) return Prepared::kRefused;
  const Rule rule = RuleFor(save_format, sub_type, layout.bits, grey, layout.width, layout.height);
  if (rule.step == Step::kKeep) return Prepared::kKeep;
  if (rule.step == Step::kRefuse) return Prepared::kRefused;
  if (ask && rule.question != 0) {
    const int answer = platform::UserServices().MessageBox(
        QuestionText(rule.question), "", platform::kMbYesNo | platform::kMbIconQuestion);
    // An answer other than Yes, such as a closed box, gives up the save.
    if (answer != platform::kIdYes) return Prepared::kRefused;
  }
  Converter convert(context);
  // The steps replace `work` with new images and take their input as const, so the caller's
  // picture is not what they write to.
  HDIB work = image;
  ColourConversions* c = convert.conversions();
  bool ok = true;
  switch (rule.step) {
    case Step::kTo4: ok = convert.IncreaseTo(4, work); break;
    case Step::kTo8: ok = convert.IncreaseTo(8, work); break;
    case Step::kTo24: ok = convert.IncreaseTo(24, work); break;
    case Step::kTo256: ok = convert.Run(kReducingText, work, &ColourConversions::ReduceTo256Colours); break;
    case Step::kTo2: ok = convert.Run(kReducingText, work, &ColourConversions::ReduceToTwoColours); break;
    case Step::kTo16: ok = convert.Run(kReducingText, work, &ColourConversions::ReduceTo16Colours); break;
    case Step::kToGrey:
      // `layout` still describes the original image. 1 and 4 bits are raised to 8 first; 8 and 24
      // bits go straight to the grey conversion.
      if (layout.bits < 8) ok = convert.IncreaseTo(8, work);
      ok = ok && convert.Run({}, work, &ColourConversions::ConvertToGreyScale);
      // A colour table made grey keeps its order; the grey formats write
      // the ramp whose index is the level.
      if (ok && !IsDIBGreyScaled(work)) ok = ToGreyRamp(work);
      break;
    case Step::kMac: {
      // The order is resize, reduce to two colours, then place on the page. An 800 x 600 colour
      // picture is resized to 576 x 600, reduced and put on the 576 x 720 page; a colour picture
      // already of page size is only reduced.
      const PageGeometry page = PageGeometryOf(rule.step, layout.width, layout.height);
      if (page.width != layout.width || page.height != layout.height)
        ok = convert.Resize("ﾘｻｲｽﾞしています - ", work, page.width, page.height);
      if (ok && layout.bits > 1) ok = convert.Run(kReducingText, work, &ColourConversions::ReduceToTwoColours);
      if (ok && page.placed) {
        // This `page` is an image and hides the geometry of the same name. The call does not go
        // through Converter::Run, so its failure is reported here.
        HDIB page;
        const Status status = c->MakeMacPaintPage(work, &page);
        ok = !Failed(status) && page;
        if (ok) work = std::move(page);
        else ReportError(Failed(status) ? status : kBadArgument);
      }
      break;
    }
    case Step::kCompuServe: {
      const PageGeometry page = PageGeometryOf(rule.step, layout.width, layout.height);
      if (page.width != layout.width || page.height != layout.height)
        ok = convert.Resize("ﾘｻｲｽﾞしています", work, page.width, page.height);
      if (ok && layout.bits > 1) ok = convert.Run(kReducingText, work, &ColourConversions::ReduceToTwoColours);
      break;
    }
    default: break;
  }
  // Runs after a failure as well, so that the progress text does not stay in the status panes.
  convert.Done();
  if (!ok) return Prepared::kRefused;
  *converted = std::move(work);
  return Prepared::kConverted;
}

// Applies to a mask the resizing and placing its picture gets, so that both still match pixel for
// pixel. The mask must have the size the picture had before preparation, since the rule depends on
// it. kOk with an empty `fitted` means that no page step applies and the mask can be used
// unchanged.
Status FitMaskToPreparedImage(int save_format, int sub_type, const HDIB& mask, HDIB* fitted) {
  if (!fitted) return kBadArgument;
  *fitted = HDIB();
  const DibLayout layout = LayoutOf(mask);
  if (!layout.valid) return kBadArgument;
  // The steps of one page size come before any change of depth, so the
  // picture's depth does not choose them: a 1-bit picture stands for all.
  const Step step = RuleFor(save_format, sub_type, 1, false, layout.width, layout.height).step;
  if (step != Step::kMac && step != Step::kCompuServe) return kOk;
  const PageGeometry page = PageGeometryOf(step, layout.width, layout.height);
  HDIB resized = mask;
  if (page.width != layout.width || page.height != layout.height) {
    if (const Status status = ResizeDIB(mask, &resized, page.width, page.height); Failed(status)) return status;
  }
  if (!page.placed) {
    *fitted = std::move(resized);
    return kOk;
  }
  // The page is made at 8 bits, and the resized mask goes to its top left, where the picture lies
  // on its own page.
  HDIB whole;
  if (const Status status = CreateDIB(&whole, kMacPageWidth, kMacPageHeight, 8, true, 0, 0, 0); Failed(status))
    return status;
  if (const Status status = PasteDIBAt(whole, resized, 0, 0); Failed(status)) return status;
  *fitted = std::move(whole);
  return kOk;
}

namespace {

// Chooses the transparent index by the stored mode: 0 keeps the one passed in, 1 gives 0xFFFF, 2
// takes the palette entry nearest the background and 3 the stored index. Another mode gives index
// 0. 0xFFFF is also what is sent for GIF 87a, which has no transparency. The stored index is cut
// to 16 bits, so -1 becomes 0xFFFF as well.
std::uint16_t PaletteTransparency(int mode, int fixed_index, std::uint16_t passed, const HDIB& image,
                                  RgbColour background) {
  switch (mode) {
    case 0: return passed;
    case 1: return 0xFFFF;
    case 2: {
      std::uint8_t r = background.red, g = background.green, b = background.blue;
      return static_cast<std::uint16_t>(FindNearestPaletteIndex(image, r, g, b, false));
    }
    case 3: return static_cast<std::uint16_t>(fixed_index);
    default: return 0;
  }
}

}  // namespace

// Encodes into `bytes` without touching the disk. `transparent_index` goes both ways: for GIF 89a
// and PNG the index used is written back, and the other formats leave it alone. Whether the depth
// suits the format is not examined here.
Status EncodeImageBytes(const EncodeRequest& request, platform::Profile& settings,
                        std::uint16_t* transparent_index, std::string* bytes) {
  if (!request.image || !bytes || !transparent_index) return kBadArgument;
  const HDIB& image = *request.image;
  const DibLayout layout = LayoutOf(image);
  const SaveFormat* format = FindSaveFormat(request.save_format);
  if (!layout.valid || !format) return kBadArgument;
  const int sub = request.sub_type;
  // Bounding the sub-type once lets the cases below index kVersion, kDepth and kCompression with
  // it directly; those tables need one entry per sub-type in save_formats.cpp.
  const int sub_count = static_cast<int>(format->sub_types.size());
  // A sub-type the format does not name writes nothing and says so.
  if (sub < 0 || (sub_count == 0 ? sub != 0 : sub >= sub_count)) return kBadArgument;
  // A depth given for the document takes precedence over that of the image in hand; it decides
  // below whether a PNG uses alpha or a palette index.
  const int bits = request.document_bits > 0 ? request.document_bits : static_cast<int>(layout.bits);
  switch (request.save_format) {
    case 1:
    case 4:
      // The list has OS/2 first and plain Windows second, while EncodeBMP numbers them 1 and 0;
      // run-length encoding is 2 on both sides.
      return EncodeBMP(image, sub == 0 ? 1 : sub == 1 ? 0 : 2, bytes);
    case 5:
      // Sub-types 0 and 1 are monochrome, and the odd ones carry a preview: 3 is colour with a
      // preview.
      return EncodeEPS(image, request.grey, sub <= 1, sub == 1 || sub == 3, bytes);
    case 6: {
      if (sub <= 1) return EncodeGIF(image, false, sub == 0, 0xFFFF, bytes);
      const std::uint16_t index =
          PaletteTransparency(settings.GetInt("Format", "GIFTransMode", 0),
                              settings.GetInt("Format", "GIFTransIndex", 0), *transparent_index, image,
                              request.background);
      *transparent_index = index;
      return EncodeGIF(image, true, sub == 2, index, bytes);
    }
    case 9:
    case 10: {
      const int compression = settings.GetInt("Format", "JpegCompression", 15);
      const int dct = settings.GetInt("Format", "JpegDCTType", 0);
      // Bit 1 marks the progressive sub-type, and DCT types 1 and 2 add 8 and 16, so a progressive
      // file with type 2 has flags 17. The stored compression counts the opposite way from the
      // encoder's value: the default 15 is passed as 85.
      const int flags = (sub == 1 ? 1 : 0) | (dct == 1 ? 8 : 0) | (dct == 2 ? 16 : 0);
      return EncodeJPG(image, 100 - compression, settings.GetInt("Format", "JpegDPI", 300), flags, bytes);
    }
    case 2:
      return EncodeCLP(image, bytes);
    case 7:
    case 11:
      return EncodeIFF(image, sub == 0, bytes);
    case 8:
      return EncodeIMG(image, bytes);
    case 12:
      return EncodeMAC(image, sub == 0, bytes);
    case 13:
      return EncodeMSP(image, bytes);
    case 14:
    case 17:
    case 20:
      // One encoder serves the three portable formats and tells them apart by the format number.
      return EncodePXM(image, request.save_format, sub == 1, request.program_name, bytes);
    case 15:
      return EncodePICT(image, bytes);
    case 16: {
      static constexpr int kVersion[3] = {0, 2, 5};
      return EncodePCX(image, kVersion[sub], settings.GetInt("Format", "PCXDPI", 150), bytes);
    }
    case 19: {
      std::uint16_t index;
      const HDIB* alpha = nullptr;
      // Grey and true-colour pictures carry transparency in the alpha image; the others use a
      // palette index and pass no alpha.
      if (request.grey || bits >= 24) {
        index = 0xFFFF;
        alpha = request.alpha;
      } else {
        index = PaletteTransparency(settings.GetInt("Format", "PNGTransMode", 0),
                                    settings.GetInt("Format", "PNGTransIndex", 0), *transparent_index,
                                    image, request.background);
      }
      *transparent_index = index;
      return EncodePNG(image, alpha, sub == 1, request.grey, index, bytes);
    }
    case 21:
      return EncodePSD(image, request.grey, bytes);
    case 22:
      return EncodeRAS(image, false, bytes);
    case 23: {
      RawLayout raw;
      // The units digit is 2 for 24-bit images and 1 otherwise, and planar order adds 10, so a
      // planar true-colour picture has layout 12.
      raw.layout = (settings.GetInt("Format", "RAW_SAVE_PlanarMode", 0) == 1 ? 10 : 0) + (layout.bits == 24 ? 2 : 1);
      raw.order = settings.GetInt("Format", "RAW_SAVE_ColorOrder", 0) == 0 ? 1 : 2;
      const int header = settings.GetInt("Format", "RAW_SAVE_HdrSize", 0);
      // A stored header size outside 0 to 32768 is treated as no header.
      raw.header_size = header < 0 || header > 32768 ? 0 : static_cast<std::uint32_t>(header);
      raw.flip = settings.GetInt("Format", "RAW_SAVE_Flip", 0) == 1;
      return EncodeRAW(image, raw, bytes);
    }
    case 24:
      // The Windows sub-type is the same file content as the run-length sub-type of format 1.
      if (sub == 1) return EncodeBMP(image, 2, bytes);
      return EncodeCISRLE(image, bytes);
    case 18:
      return EncodePIC(image, bytes);
    case 3: {
      // The palette file is written beside the picture by EncodeImageFile.
      std::string palette;
      return EncodeCUT(image, bytes, &palette);
    }
    case 25: {
      // Sub-types come in pairs by depth with the even one compressed: 3 is 16 bits without
      // compression.
      static constexpr int kDepth[6] = {8, 8, 16, 16, 24, 24};
      return EncodeTGA(image, request.alpha, kDepth[sub], sub % 2 == 0, bytes);
    }
    case 26: {
      // These are TIFF's own compression numbers in list order, so sub-type 2 is LZW (5) and 3 is
      // Packbits (32773).
      static constexpr int kCompression[5] = {3, 2, 5, 32773, 1};
      return EncodeTIF(image, request.alpha, kCompression[sub], request.grey,
                       settings.GetInt("Format", "TIFDPI", 300), bytes);
    }
    case 27:
      return EncodeWMF(image, bytes);
    case 28: {
      static constexpr int kVersion[3] = {50, 51, 60};
      return EncodeWPG(image, kVersion[sub], settings.GetInt("Format", "WPGDPI", 75), bytes);
    }
    // The cases cover the numbers FindSaveFormat accepts; this is reached only if the table gains
    // a format without a case.
    default:
      return kNoDecoder;
  }
}

namespace {

// A picture this program writes: its extension is one of a save format's,
// or the palette file a Dr. Halo picture keeps beside it.
bool NamesAPicture(const std::string& name) {
  // Compares the part from the last dot in lower case, so "A.TIF" matches, while "a.tiff" and a
  // name without a dot do not.
  const std::size_t dot = name.rfind('.');
  if (dot == std::string::npos) return false;
  std::string extension = name.substr(dot);
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (extension == ".pal") return true;
  for (const SaveFormat& format : SaveFormats())
    if (extension == format.extension) return true;
  return false;
}

}  // namespace

// Encodes completely in memory before a target file is opened, so a failed encoding writes no
// picture. Failure to open gives kCannotCreate, and failure to write or commit gives kWriteError.
Status EncodeImageFile(const EncodeRequest& request, platform::Profile& settings,
                       std::uint16_t* transparent_index, ProgressSink* progress) {
  // What saves into this folder that were killed left beside their pictures
  // goes first.
  platform::RemoveAbandonedTemporaries(std::filesystem::path(request.path).parent_path(), NamesAPicture);
  if (progress) {
    const std::size_t separator = request.path.find_last_of("/\\");
    progress->ShowProgressPane("保存しています - " +
                               request.path.substr(separator == std::string::npos ? 0 : separator + 1));
  }
  std::string bytes, palette;
  // A Dr. Halo picture keeps its colours in a palette file of its own name.
  const bool with_palette = request.save_format == 3 && request.sub_type == 0 && request.image;
  Status status = with_palette ? EncodeCUT(*request.image, &bytes, &palette)
                               : EncodeImageBytes(request, settings, transparent_index, &bytes);
  auto write = [&](const std::string& path, const std::string& data) {
    platform::AtomicFileWriter writer;
    if (!writer.Open(path)) return kCannotCreate;
    if (!writer.Write(data) || !writer.Commit()) return kWriteError;
    return kOk;
  };
  // The palette goes first, and the picture is written only if that succeeded, so a new picture
  // does not appear without its colours.
  if (!Failed(status) && with_palette) status = write(CutPalettePath(request.path), palette);
  if (!Failed(status)) status = write(request.path, bytes);
  // The panes are restored whatever the status, so an error does not leave the saving text
  // standing.
  if (progress) progress->ShowDocumentPanes();
  return status;
}

}  // namespace imageeditor
