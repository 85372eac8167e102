/*
 * Adds, averages or evaluates selected texts and passes the formatted result on to be placed.
 * Control runs through requests: Start loads the settings and asks for the dialog,
 * OptionDialogClosed computes at once or asks for a selection, and OnSelectionDone computes when
 * that is complete. Compute leaves at most one string in results_, which OutputResult hands over;
 * Resume then ends the command or brings the dialog back.
 */
#include "commands/text/text_sum_command.h"

#include <algorithm>
#include <vector>

#include "app/command_dispatch.h"
#include "command/command_app.h"
#include "text/text_services.h"
#include "platform/settings_store.h"
#include "app/text_style.h"
#include "command/command_view.h"
#include "commands/draw/draw_kit.h"
#include "commands/draw/option_dialog.h"
#include "commands/edit/edit_kit.h"
#include "document/orvane_doc.h"
#include "document/text_edit.h"
#include "platform/cp932.h"
#include "platform/expression.h"
#include "platform/messages.h"
#include "platform/user_services.h"
#include "text/number_format.h"
#include "text/string_utils.h"

namespace commands::text {

namespace {

namespace sf = ::text::style_field;

constexpr char kSection[] = "Text";
constexpr char kStylePrefix[] = "SumText ";

// Start and End both use this table, so a value is saved under the key it was loaded from. The
// entries point into the command, which must outlive them.
std::vector<draw::SettingBinding> Bindings(CTextSum& c) {
  return {{"SumAlsoPackage", &c.AlsoInPackages, 0.0}, {"SumType", &c.SumType, 0.0}};
}

// The text written for a failed simple calculation.
int FailureText(int code) {
  switch (code) {
    case platform::kExpressionDivisionByZero: return CTextSum::kDivisionByZeroText;
    case platform::kExpressionNotFinite: return CTextSum::kInfiniteText;
    default: return CTextSum::kUnexpectedText;
  }
}

}  // namespace

CTextSum::CTextSum() : dialog_(std::make_unique<CTextSumDlg>()) {
  // The default style comes first; Start then reads the stored style over it.
  if (command::CommandApp* app = command::TheCommandApp()) app->GetDefaultTextStyle(&Style);
}

CTextSum::~CTextSum() = default;

int CTextSum::Start(command::CommandView* view, command::COrvaneDoc* document, int mode) {
  if (!draw::StartWithSettings(*this, view, document, mode, kSection, Bindings(*this)))
    return End();
  // Set once the start has succeeded: after a failed one doc_ is still null, and End neither
  // releases a selection nor saves settings.
  view_ = view;
  doc_ = document;
  if (command::CommandApp* app = command::TheCommandApp())
    ReadTextStyleProfile(app->CommandProfile(), &Style, kSection, kStylePrefix);
  RequestOptionDialog();
  return 0;
}

int CTextSum::End() {
  results_.Clear();
  if (doc_) {
    edit::ReleaseSelectionAtEnd(doc_);
    draw::SaveSettings(kSection, Bindings(*this));
    if (command::CommandApp* app = command::TheCommandApp())
      WriteTextStyleProfile(app->CommandProfile(), Style, kSection, kStylePrefix);
  }
  // With doc_ null a second End skips the release and the saving.
  doc_ = nullptr;
  return CCommand::End();
}

int CTextSum::Resume(command::CommandView* view, command::COrvaneDoc* document, int mode) {
  CCommand::Resume(view, document, mode);
  view_ = view;
  // ResumeAfterText also sets doc_, and when it returns false it has already asked for the dialog.
  if (ResumeAfterText(*this, view, document, &doc_)) End();
  return 0;
}

int CTextSum::ShowOptionDialog() {
  // The dialog edits copies, which OptionDialogClosed takes back on OK; a cancel leaves the
  // command's values as they were.
  dialog_->SumType = SumType;
  dialog_->AlsoInPackages = AlsoInPackages;
  dialog_->Style = Style;
  draw::ShowCommandDialog(*this, *dialog_);
  return 0;
}

int CTextSum::OptionDialogClosed(int result) {
  if (result != 1) {
    End();
    return 0;
  }
  SumType = dialog_->SumType;
  AlsoInPackages = dialog_->AlsoInPackages;
  Style = dialog_->Style;
  if (doc_ && doc_->CountSelected() > 0) ComputeAndOutput();
  else RequestSelection();
  return 0;
}

int CTextSum::OnSelectionDone(int result, command::CommandView* view) {
  document::COrvaneDoc* document = TakeTallySelection(*this, result, view, doc_);
  // Null means the helper has already made the next request, so nothing more may be asked for
  // here.
  if (!document) return 0;
  view_ = view ? view : view_;
  doc_ = document;
  ComputeAndOutput();
  return 0;
}

void CTextSum::ComputeAndOutput() {
  Compute();
  if (OutputResult() != 0) {
    platform::ErrorBeep();
    RequestOptionDialog();
  }
}

void CTextSum::Compute() {
  results_.Clear();
  command::CommandApp* app = command::TheCommandApp();
  if (!doc_ || !app) return;
  // The number format goes into slot 0 of the drawing's styles and from
  // there into the current style, so the text written next (and every later
  // one) uses it.
  ::text::TextStyle current = app->CurrentTextSetting().style;
  // The end is one past kDecimalCount, so that field is copied too. This relies on the number
  // format fields lying in one run from kUnit to kDecimalCount; the style's other bytes keep their
  // current values.
  std::copy(Style.bytes + sf::kUnit, Style.bytes + sf::kDecimalCount + 1,
            current.bytes + sf::kUnit);
  if (::text::TextStyle* slot = doc_->GetTextStyle(0)) {
    *slot = current;
    current = *slot;
  }
  app->CurrentTextSetting().style = current;

  const int n = doc_->used_count();
  std::string shown, half;
  std::string text;
  if (SumType == 0 || SumType == 1) {
    double sum = 0;
    int count = 0;
    for (int i = document::FindNextSelectedDisplayText(*doc_, &shown, 0, n, AlsoInPackages != 0,
                                                       true);
         i >= 0;) {
      ::text::ToHalfWidth(shown, &half);
      double value = 0;
      // A text without a number enters neither the sum nor the count: "10", "abc" and "20mm"
      // average to 30 / 2 = 15.
      if (ReadLeadingNumber(half, &value)) {
        sum += value;
        ++count;
      }
      // A text spans several records, so the search goes on behind its last one; the minimum of 1
      // keeps a zero count from stalling the loop.
      const int step = std::max<int>(doc_->RecordAt(i)->nrec(), 1);
      i = document::FindNextSelectedDisplayText(*doc_, &shown, i + step, n, AlsoInPackages != 0,
                                                true);
    }
    // With no number found the average is 0 instead of a division by zero.
    result_ = SumType == 0 ? sum : count > 0 ? sum / count : 0;
    ::text::FormatNumberText(result_, &text, &app->CurrentTextSetting().style);
  } else if (SumType == 2 && n > 0) {
    // Just the first selected text is evaluated; further ones are ignored.
    if (document::FindNextSelectedDisplayText(*doc_, &shown, 0, n, AlsoInPackages != 0, true) < 0)
      return;
    ::text::ToHalfWidth(shown, &half);
    double value = 0;
    const int code = platform::EvaluateExpression(half, &value);
    if (code == platform::kExpressionOk) {
      result_ = value;
      ::text::FormatNumberText(result_, &text, &app->CurrentTextSetting().style);
    } else {
      // A failed calculation still yields a text to place, its message, converted because the list
      // holds CP932.
      text = platform::Utf8ToCp932(platform::MessageText(FailureText(code)));
    }
  } else {
    return;
  }
  results_.Add(text);
}

int CTextSum::OutputResult() {
  output_.clear();
  if (results_.empty()) return 1;
  output_ = results_.TextLines();
  return HandTextToTextCommand(*this, output_) ? 0 : 1;
}

void RegisterTextSumCommand() {
  RegisterCommandClass("SUM", [] { return std::make_unique<CTextSum>(); });
}

}  // namespace commands::text
