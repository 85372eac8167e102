// Reports of failed saves and loads, and the small document services.
#include "fileio/file_errors.h"

#include <cstdio>
#include <string>

#include "document/orvane_doc.h"
#include "fileio/document_file.h"
#include "fileio/file_hooks.h"
#include "geometry/packages.h"
#include "platform/messages.h"
#include "platform/numbers.h"
#include "platform/user_services.h"

namespace fileio {
namespace {

// The save and load texts open the general report ahead of its error codes; the other two are
// messages shown without codes.
constexpr int kSaveErrorMessage = 40100;
constexpr int kLoadErrorMessage = 40101;
constexpr int kNotFoundMessage = 40102;
constexpr int kShareViolationMessage = 40086;

// The text is measured first and then written, so a long message is never cut. If measuring fails,
// the result is an empty string.
std::string Format(std::string_view pattern, std::string_view text, int kind,
                   std::uint32_t number) {
  // A string_view need not end in a null character, which snprintf relies on, so both are copied.
  const std::string p(pattern), t(text);
  const int size = std::snprintf(nullptr, 0, p.c_str(), t.c_str(), kind, number);
  std::string out(size > 0 ? size : 0, '\0');
  // The extra byte is for the terminator, which lands on the one the string already keeps past its
  // size.
  std::snprintf(out.data(), out.size() + 1, p.c_str(), t.c_str(), kind, number);
  return out;
}

// Share violations while loading: nothing while a drawing is opened quietly
// for reference use; before the first drawing the start-up message, else
// the question whether to open a read-only copy.
void ReportLoadShareViolation(const std::string& path) {
  if (SessionFlags().quiet_open) return;
  if (!SessionFlags().drawing_opened)
    ReportShareViolation(path);
  else
    AskOpenReadOnly(path);
}

// The number of a variable name "@<number>", or -1.
long VariableNumber(std::string_view name) {
  // A bare "@" is refused here too. The -1 matches no slot, so callers need no test of their own.
  if (name.size() < 2 || name[0] != '@') return -1;
  // Read like atoi: leading digits, 0 when there are none.
  return platform::ParseLong(name.substr(1));
}

// One lookup serves both reading and writing: the pointer leads into the document itself, so
// "@1011" gives 1011 and then the address of the width ratio. It is valid only as long as the
// document's settings stay in place.
double* VariableSlot(document::COrvaneDoc& doc, long number) {
  document::PageSettings& page = doc.page_settings();
  switch (number) {
    case 1001:
      return &page.origin_x;
    case 1002:
      return &page.origin_y;
    case 1003:
      return &page.origin_value;
    case 1011:
      return &doc.text_values().single_byte_width_ratio;
    default:
      return nullptr;
  }
}

}  // namespace

int FileErrorKind(const FileError& error, bool saving) {
  // Loading shifts the kinds by 16, so a compound-file failure is 3 when saving and 19 when
  // loading.
  const int base = saving ? 0 : 16;
  switch (error.source) {
    case FileErrorSource::kArchive:
      return base + 1;
    case FileErrorSource::kFile:
      return base + 2;
    case FileErrorSource::kOle:
      return base + 3;
    case FileErrorSource::kMemory:
      // A memory failure while saving shares kind 0 with failures of no known class.
      return saving ? base : base + 4;
    default:
      return base;
  }
}

// The tests run from the most specific to the most general and each ends the report, so at most
// one dialog appears: share violation, the failure's own text, file not found, then the general
// text with codes.
void ReportSaveLoadException(const std::string& path, const FileError* error, bool saving,
                             int default_message_id) {
  platform::UserServiceSink& user = platform::UserServices();
  if (error == nullptr) {
    if (saving || default_message_id != kDocumentNotRegisteredMessage)
      platform::ShowMessage(default_message_id, platform::kMbOk | platform::kMbIconExclamation);
    else
      ReportLoadShareViolation(path);
    return;
  }
  // This comes before the text test, so a share violation leads to its own dialog even when the
  // error carries a text.
  if (!saving && error->source == FileErrorSource::kOle && error->number == kShareViolationStatus) {
    ReportLoadShareViolation(path);
    return;
  }
  if (!error->text.empty()) {
    user.MessageBox(error->text, "", platform::kMbOk | platform::kMbIconExclamation);
    return;
  }
  std::uint32_t number = error->number;
  // The stored number is dropped for a memory failure while loading. The report then ends in
  // "ErrType=14 : ErrNo=1", as kind 20 is printed in hexadecimal.
  if (!saving && error->source == FileErrorSource::kMemory) number = 1;
  if (number == kFileNotFoundStatus) {
    platform::ShowMessage(kNotFoundMessage, platform::kMbOk | platform::kMbIconExclamation);
    return;
  }
  const std::string_view message =
      platform::MessageText(saving ? kSaveErrorMessage : kLoadErrorMessage);
  user.MessageBox(Format("%s\n\nErrType=%x : ErrNo=%x", message, FileErrorKind(*error, saving),
                         number),
                  "", platform::kMbOk | platform::kMbIconExclamation);
}

int AskOpenReadOnly(const std::string& path) {
  // Without a main window nothing is asked and no copy is opened.
  if (!FileHooks().HasMainWindow()) return 0;
  const std::string text = std::string(kShareViolationQuestion) + "\n" + kShareViolationNote +
                           "\n\n" + path;
  const int answer = platform::UserServices().MessageBox(
      text, kShareViolationCaption, platform::kMbOkCancel | platform::kMbIconExclamation);
  // Cancel also leads to the return of 1: the result tells that the dialog was shown, not what was
  // answered.
  if (answer == platform::kIdOk) FileHooks().OpenReadOnlyCopy(path);
  return 1;
}

int ReportShareViolation(const std::string& path) {
  std::string text(platform::MessageText(kShareViolationMessage));
  const std::size_t at = text.find("%1");
  // A message text without "%1" is shown unchanged, without the path.
  if (at != std::string::npos) text.replace(at, 2, path);
  platform::UserServices().MessageBox(text, "", platform::kMbOk | platform::kMbIconStop);
  return 1;
}

void SetPathName(DrawingFileState* state, const std::filesystem::path& path, bool add_to_recent) {
  if (path.empty()) {
    state->path.clear();
    state->title.clear();
    return;
  }
  state->path = path;
  // The title keeps the extension: "plans/a.mpz" gives "a.mpz".
  state->title = path.filename().string();
  if (add_to_recent) FileHooks().AddJumpEntry(path);
}

int GetInputVariable(const document::COrvaneDoc& doc, std::string_view name, double* value) {
  // The cast lets the lookup be shared with SetInputVariable; the slot is only read here.
  double* slot = VariableSlot(const_cast<document::COrvaneDoc&>(doc), VariableNumber(name));
  if (slot == nullptr) return 1;
  *value = *slot;
  return 0;
}

int SetInputVariable(document::COrvaneDoc& doc, std::string_view name, double value) {
  double* slot = VariableSlot(doc, VariableNumber(name));
  if (slot == nullptr) return 1;
  *slot = value;
  return 0;
}

int FindGroupOf(const document::COrvaneDoc& doc, int start, int index) {
  // The last index is inclusive. An empty document gives -1, so every index is refused by the next
  // test.
  const int last = doc.used_count() - 1;
  if (start < 0 || index < start || index > last) return -1;
  const int package = geometry::FindPackageContaining(doc.records(), index, start, last);
  // A package does not count as its own group, so an answer equal to the index is treated as none.
  if (package < 0 || package == index) return -1;
  return package;
}

bool HasActiveRayTraceView(const document::COrvaneDoc& doc) { return doc.HasActiveRayTraceView(); }

// One and the same view must pass all three tests; drawing views are skipped.
bool HasContinuousRayTraceView(const document::COrvaneDoc& doc) {
  for (const document::DocumentView* view : doc.views())
    if (!view->IsDrawingView() && view->IsRendering() && view->IsRenderingContinuously())
      return true;
  return false;
}

}  // namespace fileio
