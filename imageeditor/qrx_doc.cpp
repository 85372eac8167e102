/*
 * Carries an image document through its life: creation, opening, saving, reverting, deletion, the
 * information texts and the archive form. New pixels are first made or decoded into a local block
 * and moved into the image member only on success, so a failed read leaves the document as it was.
 * After such a move UpdateImageState must run, because the size, depth, grey flag and palette are
 * derived from the block. Long work stands between RaiseBusy and LowerBusy, which have to balance
 * on every return. The host is told of title, view and histogram changes, while settings, colours
 * and the pending image come from the shared application state.
 */
#include "imageeditor/qrx_doc.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "imageeditor/formats/dib_ops.h"
#include "imageeditor/image_dialogs.h"
#include "platform/paths.h"
#include "platform/user_services.h"
#include "ui/modal_dialog.h"

namespace imageeditor {

namespace {

constexpr std::string_view kArchiveHeader = "QRX Serialized Document";
constexpr std::uint32_t kArchiveVersion = 1;

std::string FileNamePart(const std::string& path) { return std::string(platform::StoredFileName(path)); }

// Format and compression texts of the image information, by file type.
struct FileTypeTexts {
  // A row applies when the document's file type is in this list; the file's sub type is then the
  // index into compressions.
  std::initializer_list<int> types;
  const char* format;
  std::initializer_list<const char*> compressions;  // empty: "なし"
};

// The order inside a compression list carries meaning, since the sub type picks by position: type
// 21 with sub type 2 shows "LZW 圧縮". Inserting a text in the middle would shift the ones after it.
const FileTypeTexts kFileTypeTexts[] = {
    {{0, 4}, "OS/2 / Windows ﾋﾞｯﾄﾏｯﾌﾟ", {"OS/2", "Windows RGB ｴﾝｺｰﾃﾞｨﾝｸﾞ", "Windows RLE ｴﾝｺｰﾃﾞｨﾝｸﾞ"}},
    {{2}, "Windows ｸﾘｯﾌﾟﾎﾞｰﾄﾞ", {}},
    {{3}, "Dr. Halo", {}},
    {{6},
     "Compuserve GIF",
     {"Version 87a - ｲﾝﾀﾚｰｽ", "Version 87a - ﾉﾝｲﾝﾀﾚｰｽ", "Version 89a - ｲﾝﾀﾚｰｽ",
      "Version 89a - ﾉﾝｲﾝﾀﾚｰｽ"}},
    {{7, 12}, "Amiga Interchange Format", {"圧縮", "非圧縮"}},
    {{8}, "GEM Paint", {}},
    {{10, 11}, "JPEG - JFIF 準拠", {"ｽﾀﾝﾀﾞｰﾄﾞ ｴﾝｺｰﾃﾞｨﾝｸﾞ", "ﾌﾟﾛｸﾞﾚｯｼﾌﾞ ｴﾝｺｰﾃﾞｨﾝｸﾞ"}},
    {{13}, "MacPaint", {"ﾍｯﾀﾞなし", "ﾍｯﾀﾞつき"}},
    {{14}, "Microsoft Paint", {}},
    {{15}, "Kodak Photo-CD", {}},
    {{16}, "Zsoft Paintbrush", {"Version 0", "Version 2", "Version 5"}},
    {{17}, "PC Paint", {}},
    {{18}, "SUN Raster Images", {}},
    {{19}, "圧縮ﾋﾞｯﾄﾏｯﾌﾟ", {"CompuServe", "Windows"}},
    {{20},
     "Truevision Targa",
     {"8 ﾋﾞｯﾄ - 圧縮", "8 ﾋﾞｯﾄ - 非圧縮", "16 ﾋﾞｯﾄ - 圧縮", "16 ﾋﾞｯﾄ - 非圧縮", "24 ﾋﾞｯﾄ - 圧縮",
      "24 ﾋﾞｯﾄ - 非圧縮"}},
    {{21},
     "Tagged Image File Format",
     {"ﾌｧｸｼﾐﾘ互換 - CITT 3", "ﾊﾌﾏﾝ ｴﾝｺｰﾃﾞｨﾝｸﾞ", "LZW 圧縮", "Packbits 圧縮", "非圧縮"}},
    {{22}, "Windows ﾒﾀﾌｧｲﾙ", {}},
    {{23}, "Word Perfect", {"Version 5.0", "Version 5.1", "Version 6.0"}},
    {{103}, "Raw File Format", {}},
    {{104, 105}, "Autodesk ｱﾆﾒｰｼｮﾝ ﾌｫｰﾏｯﾄ", {}},
    {{106}, "Photoshop 2.5", {}},
    {{107, 108, 109}, "Portable Bitmap", {"ｱｽｷｰ ｴﾝｺｰﾄﾞ", "ﾊﾞｲﾅﾘ ｴﾝｺｰﾄﾞ"}},
    {{113}, "Macintosh PICT", {}},
    {{1000}, "なし", {}},
};

// Rounds down, so 1023 bytes show as "0K" and 1536 as "1K".
std::string KiloBytes(std::size_t bytes) { return std::to_string(bytes / 1024) + "K"; }

// Writes the low byte first whatever the machine's own byte order: 500 in two bytes becomes F4 01.
// Only the lowest size bytes of the value are kept, and size is at most 4.
void AppendLe(std::string& out, std::uint32_t value, int size) {
  for (int i = 0; i < size; ++i) out.push_back(static_cast<char>(value >> (8 * i)));
}

// The reverse of AppendLe, moving `at` past what it read. It checks no bounds, so the caller must
// first make sure that size bytes remain. The cast to an unsigned byte keeps values from 80 hex up
// from spreading their sign into the higher bits.
std::uint32_t TakeLe(std::string_view bytes, std::size_t& at, int size) {
  std::uint32_t value = 0;
  for (int i = 0; i < size; ++i)
    value |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[at + i])) << (8 * i);
  at += size;
  return value;
}

}  // namespace

// With two untitled images counted, a plain call gives "Image3" and the count becomes 3. After
// SetNextTitle("赤", false) it gives "赤3" and the count stays 2, so the next title carries a 3 as
// well. A requested prefix serves one call only. An empty document name gives the bare word
// without a number.
std::string CQRXMultiDocTemplate::SetDefaultTitle() {
  const std::string number = std::to_string(untitled_count_ + 1);
  std::string title;
  if (!pending_title_.empty()) {
    title = pending_title_ + number;
    pending_title_.clear();
  } else {
    title = document_name_.empty() ? "無題" : document_name_ + number;
  }
  ++untitled_count_;
  if (!advance_) {
    // The next document takes the same number.
    advance_ = true;
    --untitled_count_;
  }
  return title;
}

// Right and bottom lie just outside the rectangle, so equal edges hold no pixel; reversed edges
// count as empty too.
bool IsEmptyRect(const DibRect& rect) { return rect.right <= rect.left || rect.bottom <= rect.top; }

// Without a host the document's own default one is used, so host_ is never null and is called
// unchecked. The application state must outlive the document, as the destructor still reads it.
CQRXDoc::CQRXDoc(QrxAppState& app, CQRXDocHost* host)
    : app_(&app), host_(host ? host : &default_host_) {}

CQRXDoc::~CQRXDoc() {
  // The clone brush must not copy from a closed image.
  if (app_->paint.clone_document == this) {
    app_->paint.clone_document = nullptr;
    app_->paint.clone_view = nullptr;
  }
  FreeUndo();
  // The temporary files are the document's own: they go with it.
  for (const std::string* file :
       {&undo_.image_file, &undo_.selection_file, &undo_.floating_file, &undo_.mask_file})
    if (!file->empty()) ::unlink(file->c_str());
}

// The host is told on each call, even when the flag keeps its value.
void CQRXDoc::SetModifiedFlag(bool modified) {
  modified_ = modified;
  host_->TitleChanged();
}

// --- Image state and palette.

void CQRXDoc::UpdateImageState() {
  const DibLayout layout = LayoutOf(image);
  width = layout.width;
  height = layout.height;
  bits = layout.bits;
  grey = layout.valid && IsDIBGreyScaled(image);
  // While the mask is being edited the picture waits in image_aside, so the mask display goes off
  // only when there is neither a mask channel nor a picture set aside.
  if (!mask_channel && !image_aside) host_->MaskDisplayOff();
  DocPalette built;
  // A 24-bit image builds successfully but with no entries, which counts as having no palette
  // unless the default one is asked for.
  const bool has = !Failed(BuildPalette(&built)) && (built.is_default || !built.entries.empty());
  if (has != has_palette || (has && !(built == palette))) {
    has_palette = has;
    palette = has ? std::move(built) : DocPalette();
  }
}

Status CQRXDoc::BuildPalette(DocPalette* out) const {
  *out = DocPalette();
  const DibLayout layout = LayoutOf(image);
  if (!layout.valid) return kBadArgument;
  const int depth = app_->screen_depth;
  // A screen with fewer colours than the image gets the default palette instead of the image's
  // own: 8 or 24 bits on a 4-bit screen, 24 bits on an 8-bit one.
  if ((depth == 4 && layout.bits >= 8) || (depth == 8 && layout.bits == 24)) {
    out->is_default = true;
    return kOk;
  }
  if (layout.bits == 24) return kOk;
  // Table entries take four bytes in the order blue, green, red, unused; the palette wants red
  // first, hence the offsets 2, 1, 0.
  const std::uint8_t* table = image.data() + layout.table_offset;
  for (std::uint32_t i = 0; i < layout.colours; ++i)
    out->entries.push_back({table[4 * i + 2], table[4 * i + 1], table[4 * i]});
  return kOk;
}

// --- New and open.

bool CQRXDoc::CreateNewImage() {
  // An image left by a command such as OnWindowDuplicate goes before the dialog. Taking it empties
  // the slot, so the next new image asks again. It is marked modified because no file holds it
  // yet.
  if (app_->pending.holds()) {
    image = app_->pending.Take();
    UpdateImageState();
    transparent_index = -1;
    file_type = file_sub_type = 0;
    SetModifiedFlag(true);
    return true;
  }
  platform::Profile& settings = *app_->settings;
  RaiseBusy();
  CNewImageDlg dialog;
  dialog.width = settings.GetInt("NewImage", "Width", 500);
  dialog.height = settings.GetInt("NewImage", "Height", 500);
  dialog.kind = settings.GetInt("NewImage", "Type", 1);
  dialog.background = settings.GetInt("NewImage", "Background", 0);
  // Any answer but 1 ends the command before the image or the stored settings have been touched.
  if (ui::RunModalDialog(dialog) != 1) {
    LowerBusy();
    return false;
  }
  std::uint8_t red = 0, green = 0, blue = 0;
  GetDrawColor(app_->colours, dialog.background, red, green, blue);
  HDIB created;
  const Status status =
      CreateDIB(&created, static_cast<std::uint32_t>(dialog.width),
                static_cast<std::uint32_t>(dialog.height), NewImageKindBits(dialog.kind),
                dialog.kind == 2, red, green, blue);
  if (Failed(status)) {
    ReportError(status);
    LowerBusy();
    return false;
  }
  image = std::move(created);
  // The choices are remembered only once the image exists, so a size that could not be created is
  // not offered the next time.
  settings.WriteInt("NewImage", "Width", dialog.width);
  settings.WriteInt("NewImage", "Height", dialog.height);
  settings.WriteInt("NewImage", "Type", dialog.kind);
  settings.WriteInt("NewImage", "Background", dialog.background);
  UpdateImageState();
  transparent_index = -1;
  file_type = file_sub_type = 0;
  LowerBusy();
  return true;
}

bool CQRXDoc::OnOpenDocument(const std::string& path) {
  const int entry = app_->open_format_index;
  // Reset before decoding, so that a chosen format serves this one open even if it fails.
  app_->open_format_index = 0;
  ProgressSink* progress = host_->Progress();
  if (progress) progress->ShowProgressPane("読み込んでいます - " + FileNamePart(path));
  RaiseBusy();
  OpenedImage opened;
  const Status status = DecodeImageFile(*app_->registry, *app_->settings, app_->raw_prompt, path,
                                        entry, &opened);
  LowerBusy();
  if (progress) progress->ShowDocumentPanes();
  if (Failed(status)) {
    ReportFileError(status, path);
    return false;
  }
  image = std::move(opened.image);
  // The file's alpha becomes the mask channel. It has to be in place before UpdateImageState,
  // which turns the mask display off when there is none.
  mask_channel = std::move(opened.alpha);
  file_type = opened.code;
  file_sub_type = opened.sub_type;
  transparent_index = opened.transparent_index;
  path_name = path;
  title = FileNamePart(path);
  UpdateImageState();
  return true;
}

// --- Save.

bool CQRXDoc::SaveImage(const std::string& path, bool from_dialog) {
  // The floating selection is put down first, because the encoder below receives only the image
  // and the mask channel.
  if (floating) DefloatSelection(true);
  // While the mask channel is edited the image member holds the mask and
  // the picture waits aside; the save commands are off then, but closing
  // asks to save. The edit ends first, so that the file gets the picture
  // with the mask as edited, not the mask in the picture's place.
  if (mask_editing) MaskEdit();
  RaiseBusy();
  // A plain save keeps the format the document's file type stands for; only a save through the
  // dialog uses the format chosen there.
  const int format = from_dialog ? app_->save_format : FileTypeToSaveFormat(file_type);
  const int sub_type = from_dialog ? app_->save_sub_format : file_sub_type;
  PrepareContext context;
  context.conversions = app_->conversions;
  context.progress = host_->Progress();
  HDIB converted;
  // There are three outcomes: refused ends the save with nothing written, converted puts the
  // picture to write into `converted`, and otherwise the document's own image is written. The
  // document is not replaced until the file has been encoded.
  const Prepared prepared = PrepareDIBForFormat(format, sub_type, true, image, grey, context, &converted);
  if (prepared == Prepared::kRefused) {
    LowerBusy();
    return false;
  }
  const HDIB& to_write = prepared == Prepared::kConverted ? converted : image;
  EncodeRequest request;
  request.path = path;
  request.image = &to_write;
  request.alpha = mask_channel ? &mask_channel : nullptr;
  request.save_format = format;
  request.sub_type = sub_type;
  request.grey = prepared == Prepared::kConverted ? IsDIBGreyScaled(converted) : grey;
  request.background = app_->colours.background;
  // The encoder takes an unsigned index with 0xFFFF for none, while the document uses -1. The
  // encoder may change the value, so it is translated back after a successful write.
  std::uint16_t transparent = transparent_index < 0 ? 0xFFFF : static_cast<std::uint16_t>(transparent_index);
  const Status status = EncodeImageFile(request, *app_->settings, &transparent, host_->Progress());
  if (Failed(status)) {
    ReportFileError(status, path);
    LowerBusy();
    return false;
  }
  transparent_index = transparent == 0xFFFF ? -1 : transparent;
  if (prepared == Prepared::kConverted) {
    // The document now holds what the file holds; the snapshot belongs to
    // the picture before the conversion.
    FreeUndo();
    image = std::move(converted);
    // A page-sized format moved the picture: its mask channel goes the same
    // way, and a selection beyond the new picture is cut to it, so that
    // neither is left over pixels that are no longer there.
    if (mask_channel) {
      HDIB fitted;
      // `fitted` stays empty when the mask can remain as it is. If fitting fails the mask is
      // dropped, but the save still counts as done because the file has already been written.
      const Status fitting = FitMaskToPreparedImage(format, sub_type, mask_channel, &fitted);
      if (Failed(fitting)) {
        ReportError(fitting);
        mask_channel.reset();
      } else if (fitted) {
        mask_channel = std::move(fitted);
      }
    }
    UpdateImageState();
    // Follows UpdateImageState so that the document's width and height are already those of the
    // converted picture.
    ClipSelectionToImage();
    host_->UpdateAllViews(nullptr);
    host_->RefreshHistogram();
    // The panes showed the picture before the conversion when the encoder
    // brought them back.
    if (ProgressSink* progress = host_->Progress()) progress->ShowDocumentPanes();
  }
  if (from_dialog) {
    file_type = SaveFormatToFileType(format);
    file_sub_type = sub_type;
  }
  LowerBusy();
  SetModifiedFlag(false);
  return true;
}

// "holiday photo" is first cut to "holiday " and then at the space, giving "holiday";
// "photo-album" gives "photo-al". A title beginning with one of the cut characters gives an empty
// name.
std::string CQRXDoc::SuggestedSaveName(std::string_view title) {
  // Eight characters, counted as characters, not bytes.
  std::size_t end = 0;
  for (int count = 0; end < title.size() && count < 8; ++count) {
    // Steps over a lead byte; the loop after it takes the UTF-8 continuation bytes, those of the
    // form 10xxxxxx, so a character is never split.
    ++end;
    while (end < title.size() && (static_cast<unsigned char>(title[end]) & 0xC0) == 0x80) ++end;
  }
  std::string name(title.substr(0, end));
  const std::size_t cut = name.find_first_of(" #%;/\\");
  if (cut != std::string::npos) name.resize(cut);
  return name;
}

// A null path asks the host for a name. With replace the document takes over the written name and
// title; without it the file is a copy and the document keeps its own.
bool CQRXDoc::DoSave(const std::string* path, bool replace) {
  std::string name;
  bool from_dialog = false;
  if (path) {
    name = *path;
  } else {
    name = path_name;
    // Only an untitled document being given its name gets a suggestion; otherwise the prompt
    // starts from the current path, which may be empty.
    if (name.empty() && replace) name = SuggestedSaveName(title);
    if (!host_->PromptSaveName(&name, replace)) return false;
    from_dialog = true;
  }
  // A failed save leaves whatever file was there: the encoder writes through
  // a temporary file, so there is nothing to delete.
  if (!SaveImage(name, from_dialog)) return false;
  if (replace) {
    path_name = name;
    title = FileNamePart(name);
    host_->AddToRecentFiles(name);
    host_->TitleChanged();
  }
  return true;
}

bool CQRXDoc::DoFileSave() {
  // A read-only file, or one that cannot be looked at (an untitled image),
  // is saved under a name the user gives.
  // (By its permission bits, as the read-only attribute, whoever runs us.)
  struct stat info{};
  if (path_name.empty() || ::stat(path_name.c_str(), &info) != 0 || (info.st_mode & S_IWUSR) == 0)
    return DoSave(nullptr, true);
  return DoSave(&path_name, true);
}

void CQRXDoc::OnFileRevert() {
  if (!modified_ || path_name.empty()) return;
  if (platform::UserServices().MessageBox("変更をすべて破棄しますか?", "",
                                          platform::kMbYesNo | platform::kMbIconQuestion) !=
      platform::kIdYes)
    return;
  ProgressSink* progress = host_->Progress();
  if (progress) progress->ShowProgressPane("読み込んでいます - " + title);
  const std::uint16_t position = app_->registry->FindFormatEntry(static_cast<std::uint16_t>(file_type));
  // The registry counts positions from 0 while the decoder's entry counts from 1, with 0 for no
  // format chosen: position 3 is passed as 4, and an unknown type as 0.
  const int entry = position == kCodeNone ? 0 : position + 1;
  RaiseBusy();
  OpenedImage opened;
  const Status status = DecodeImageFile(*app_->registry, *app_->settings, app_->raw_prompt,
                                        path_name, entry, &opened);
  LowerBusy();
  if (progress) progress->ShowDocumentPanes();
  if (Failed(status)) {
    ReportError(status);
    return;
  }
  // Reached only after the file has been decoded. The selection and the undo snapshot belong to
  // the discarded picture, so they go before the new one is moved in.
  selection_mask.reset();
  floating_image.reset();
  selection_rect = {};
  floating = false;
  selection_changed = true;
  FreeUndo();
  image = std::move(opened.image);
  mask_channel = std::move(opened.alpha);
  transparent_index = opened.transparent_index;
  SetModifiedFlag(false);
  UpdateImageState();
  host_->UpdateAllViews(nullptr);
  if (app_->settings->GetInt("Window", "AutoZoomOnNew", 1) != 0) host_->ZoomToFitOnRevert();
  host_->RefreshHistogram();
}

void CQRXDoc::OnFileDelete() {
  if (RefuseWhenBusy()) return;
  const Status status = host_->MoveToTrash(path_name);
  if (Failed(status)) {
    // Cancelling is the user's own choice and is not reported; other failures are. Either way the
    // document stays open.
    if (StatusCodeOf(status) != kCancelled) ReportError(status);
    return;
  }
  host_->RemoveFromRecentFiles(path_name);
  // Clearing the flag keeps the close from asking to save a file just deleted. CloseDocument comes
  // last, and no member is used after it.
  SetModifiedFlag(false);
  host_->CloseDocument();
}

void CQRXDoc::OnWindowDuplicate() {
  HDIB copy;
  const Status status = DuplicateGlobalBlock(image, &copy);
  if (Failed(status)) {
    ReportError(status);
    return;
  }
  // The copy must be in the slot before the new-file command is sent, since the new document's
  // CreateNewImage looks there first.
  app_->pending.Put(std::move(copy));
  host_->SendNewFileCommand();
}

ImageInformation CQRXDoc::GetImageInformation() const {
  ImageInformation info;
  info.width = std::to_string(width);
  info.height = std::to_string(height);
  info.bits = std::to_string(bits);
  // A depth of 8 gives 256. From 24 bits up a fixed text is shown.
  info.colours = bits > 23 ? "1677 万" : std::to_string(1u << bits);
  info.path = path_name;
  info.modified = modified_ ? "はい" : "いいえ";
  info.mask_channel = mask_channel ? "はい" : "いいえ";
  info.selection = floating_image ? "ﾌﾛｰﾃｨﾝｸﾞ" : selection_mask ? "はい" : "いいえ";
  const std::size_t image_bytes = image.size();
  const std::size_t selection_bytes =
      selection_mask ? selection_mask.size() + floating_image.size() : 0;
  const std::size_t mask_bytes = mask_channel.size();
  // Counts only the undo blocks held in memory; a snapshot kept in files does not appear here.
  const std::size_t undo_bytes = undo_.image.size() + undo_.selection_mask.size() +
                                 undo_.floating_image.size() + undo_.mask_image.size();
  info.image_memory = KiloBytes(image_bytes);
  info.selection_memory = KiloBytes(selection_bytes);
  info.mask_memory = KiloBytes(mask_bytes);
  info.undo_memory = KiloBytes(undo_bytes);
  // Bytes are added before rounding, so the total can exceed the sum of the lines shown: two parts
  // of 1536 bytes show "1K" each and "3K" together.
  info.total_memory = KiloBytes(image_bytes + selection_bytes + mask_bytes + undo_bytes);
  info.format.clear();
  info.compression = "なし";
  for (const FileTypeTexts& texts : kFileTypeTexts) {
    for (int type : texts.types) {
      if (type != file_type) continue;
      info.format = texts.format;
      // A sub type outside the row's list leaves "なし" in place, as does a row with no
      // compressions.
      if (file_sub_type >= 0 && file_sub_type < static_cast<int>(texts.compressions.size()))
        info.compression = texts.compressions.begin()[file_sub_type];
    }
  }
  // Types missing from the table fall back to the registry's description.
  if (info.format.empty()) {
    std::string description, pattern;
    info.format = Failed(app_->registry->GetFormatFilterText(static_cast<std::uint16_t>(file_type),
                                                             &description, &pattern))
                      ? "なし"
                      : description;
  }
  info.transparent_index = transparent_index == -1 ? "なし" : std::to_string(transparent_index);
  return info;
}

// --- The stored form of an embedded image.

std::string CQRXDoc::StoreArchive() {
  RaiseBusy();
  std::string out;
  // The fixed part is 40 bytes: a length byte, 23 characters of header, then 16 bytes for version,
  // width, height, depth, a reserved zero and the block size. LoadArchive reads the same order, so
  // a change of layout needs a new version number.
  out.reserve(1 + kArchiveHeader.size() + 16 + image.size());
  out.push_back(static_cast<char>(kArchiveHeader.size()));
  out.append(kArchiveHeader);
  AppendLe(out, kArchiveVersion, 4);
  AppendLe(out, width, 2);
  AppendLe(out, height, 2);
  AppendLe(out, bits, 2);
  AppendLe(out, 0, 2);
  AppendLe(out, static_cast<std::uint32_t>(image.size()), 4);
  out.append(reinterpret_cast<const char*>(image.data()), image.size());
  LowerBusy();
  return out;
}

void CQRXDoc::LoadArchive(std::string_view bytes) {
  RaiseBusy();
  // Each refusal goes through here, so the message is shown and the busy count lowered on every
  // early return.
  auto mismatch = [&](const char* text) {
    platform::UserServices().MessageBox(text, "", platform::kMbOk);
    LowerBusy();
  };
  const std::size_t header_size = 1 + kArchiveHeader.size();
  if (bytes.size() < header_size || static_cast<std::uint8_t>(bytes[0]) != kArchiveHeader.size() ||
      bytes.substr(1, kArchiveHeader.size()) != kArchiveHeader)
    return mismatch("Serialize Data Type Mismatch");
  std::size_t at = header_size;
  if (bytes.size() < at + 4) return mismatch("Serialize Data Type Mismatch");
  if (TakeLe(bytes, at, 4) != kArchiveVersion) return mismatch("Serialize Version Mismatch");
  // The remaining fixed fields take 12 bytes, four of two bytes and one of four; checking them
  // together lets the reads below go without further tests.
  if (bytes.size() < at + 12) return mismatch("Serialize Data Type Mismatch");
  const std::uint32_t stored_width = TakeLe(bytes, at, 2);
  const std::uint32_t stored_height = TakeLe(bytes, at, 2);
  const std::uint32_t stored_bits = TakeLe(bytes, at, 2);
  at += 2;  // reserved
  // The size comes from the data itself, so it is compared with the bytes left after `at` before
  // anything is copied.
  const std::uint32_t size = TakeLe(bytes, at, 4);
  // The stored block becomes the image only when it is one: its header,
  // colour table and rows fit the stored size and agree with the fields.
  if (size > bytes.size() - at) return mismatch("Serialize Data Type Mismatch");
  HDIB stored(std::vector<std::uint8_t>(bytes.begin() + at, bytes.begin() + at + size));
  const DibLayout layout = LayoutOf(stored);
  if (!layout.valid || layout.width != stored_width || layout.height != stored_height ||
      layout.bits != stored_bits)
    return mismatch("Serialize Data Type Mismatch");
  image = std::move(stored);
  UpdateImageState();
  host_->UpdateAllViews(nullptr);
  LowerBusy();
}

}  // namespace imageeditor
