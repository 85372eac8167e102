/*
 * Puts message boxes, beeps and status texts on Qt widgets for callers that speak in style bits
 * and result numbers. MessageBox turns the style into icon, buttons and default, blocks until the
 * box is answered, and maps the pressed button back to a number. Status and prompt texts go to two
 * callbacks.
 */
#include "platform/qt/qt_user_services.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QMessageBox>

namespace platform {
namespace {

// Any result without a case of its own is shown as OK.
QMessageBox::StandardButton StandardButtonOf(int result) {
  switch (result) {
    case kIdCancel: return QMessageBox::Cancel;
    case kIdAbort: return QMessageBox::Abort;
    case kIdRetry: return QMessageBox::Retry;
    case kIdIgnore: return QMessageBox::Ignore;
    case kIdYes: return QMessageBox::Yes;
    case kIdNo: return QMessageBox::No;
    default: return QMessageBox::Ok;
  }
}

}  // namespace

QtUserServices::QtUserServices(std::string program_caption)
    : caption_(std::move(program_caption)) {}

int QtUserServices::MessageBox(std::string_view text, std::string_view caption, unsigned style) {
  QMessageBox box(QApplication::activeWindow());
  // An empty caption falls back to the program's own. The length goes along with the pointer
  // because a string_view need not end in a zero.
  box.setWindowTitle(QString::fromUtf8(caption.empty() ? caption_.data() : caption.data(),
                                       static_cast<qsizetype>(caption.empty() ? caption_.size()
                                                                              : caption.size())));
  box.setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
  switch (style & kMbIconMask) {
    case kMbIconStop: box.setIcon(QMessageBox::Critical); break;
    case kMbIconQuestion: box.setIcon(QMessageBox::Question); break;
    case kMbIconExclamation: box.setIcon(QMessageBox::Warning); break;
    case kMbIconInformation: box.setIcon(QMessageBox::Information); break;
    default: break;
  }
  struct Button {
    QMessageBox::StandardButton standard;
    int result;
  };
  // Each button keeps the number it came from, so the answer needs no reverse table: with Yes and
  // No on offer, a pressed QMessageBox::No finds its entry and returns kIdNo.
  std::vector<Button> buttons;
  QMessageBox::StandardButtons all;
  for (int result : ButtonsOf(style)) {
    buttons.push_back({StandardButtonOf(result), result});
    all |= buttons.back().standard;
  }
  box.setStandardButtons(all);
  box.setDefaultButton(StandardButtonOf(DefaultButtonOf(style)));
  const int pressed = box.exec();
  for (const Button& button : buttons)
    if (pressed == button.standard) return button.result;
  // Closing the box counts as Cancel where there is one, else as its only answer.
  for (const Button& button : buttons)
    if (button.result == kIdCancel) return kIdCancel;
  return buttons.back().result;
}

void QtUserServices::Beep(unsigned) { QApplication::beep(); }

void QtUserServices::SetStatusText(std::string_view text) {
  // Without a callback the text is dropped; calling an empty std::function would throw.
  if (on_status_text) on_status_text(std::string(text));
}

void QtUserServices::SetPromptText(std::string_view text) {
  if (on_prompt_text) on_prompt_text(std::string(text));
}

}  // namespace platform
