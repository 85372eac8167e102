/*
 * Holds the widgets of three modes in one bar and shows those of the current mode. SetMode alone
 * switches their visibility. Updates of position or image info are dropped outside the document
 * panes, so late ones cannot disturb a message or a running progress line. ShowPrompt lets
 * OnPromptText decide the effect; as the bar keeps no image, it emits documentPanesWanted when the
 * panes should return.
 */
#include "imageeditor/qt/image_status_bar.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>

using namespace imageeditor;

CImageStatusBar::CImageStatusBar(QWidget* parent)
    : QStatusBar(parent),
      progress_(new QProgressBar(this)),
      esc_hint_(new QLabel(QString::fromUtf8(kStatusEscHint), this)),
      caption_(new QLabel(this)),
      position_(new QLabel(this)),
      info_(new QLabel(this)) {
  setObjectName(QStringLiteral("59393"));
  progress_->setRange(0, 100);
  progress_->setTextVisible(false);
  addWidget(progress_, 1);
  addWidget(esc_hint_);
  addWidget(caption_);
  addWidget(position_);
  addWidget(new QLabel(this), 1);  // the two empty stretching panes
  addPermanentWidget(info_);
  SetMode(StatusMode::kMessageLine);
  showMessage(QString::fromUtf8(kStatusIdleText));
}

void CImageStatusBar::SetMode(StatusMode mode) {
  mode_ = mode;
  const bool progress = mode == StatusMode::kProgressLine;
  const bool panes = mode == StatusMode::kDocumentPanes;
  progress_->setVisible(progress);
  esc_hint_->setVisible(progress);
  caption_->setVisible(progress);
  position_->setVisible(panes);
  info_->setVisible(panes);
  // A QStatusBar message hides the widgets added with addWidget, so it must go before the progress
  // line or the position can be seen.
  if (mode != StatusMode::kMessageLine) clearMessage();
}

void CImageStatusBar::ShowProgressPane(const QString& caption) {
  // The bar and caption are reset before the mode changes, so the values of an earlier operation
  // do not appear.
  progress_->setValue(0);
  caption_->setText(caption);
  SetMode(StatusMode::kProgressLine);
  // Painting at once matters because a long operation may not return to the event loop.
  repaint();
}

// QProgressBar ignores a value outside its range, so 130 is clamped to 100 instead of leaving the
// bar where it was.
void CImageStatusBar::SetProgress(int percent) { progress_->setValue(std::clamp(percent, 0, 100)); }

void CImageStatusBar::ShowDocumentPanes(const std::optional<StatusImage>& image,
                                        bool undo_in_memory) {
  SetMode(StatusMode::kDocumentPanes);
  // The idle text replaces the old position until ShowPosition is called.
  position_->setText(QString::fromUtf8(kStatusIdleText));
  info_->setText(QString::fromStdString(ImageInfoText(image, undo_in_memory)));
  repaint();
}

void CImageStatusBar::ShowPosition(const QString& text) {
  if (mode_ != StatusMode::kDocumentPanes) return;
  position_->setText(text.isEmpty() ? QString::fromUtf8(kStatusIdleText) : text);
}

void CImageStatusBar::ShowImageInfo(const QString& text) {
  if (mode_ != StatusMode::kDocumentPanes) return;
  info_->setText(text);
}

void CImageStatusBar::ShowPrompt(const std::optional<std::string>& text) {
  switch (OnPromptText(mode_, text)) {
    case PromptEffect::kIgnore:
    case PromptEffect::kNothing:
      return;
    case PromptEffect::kShowMessage:
      SetMode(StatusMode::kMessageLine);
      // A message without text still switches the mode and leaves the line blank.
      showMessage(text ? QString::fromStdString(*text) : QString());
      return;
    case PromptEffect::kShowDocumentPanes:
      emit documentPanesWanted();
      return;
  }
}

QString CImageStatusBar::position_text() const { return position_->text(); }
QString CImageStatusBar::info_text() const { return info_->text(); }
QString CImageStatusBar::caption_text() const { return caption_->text(); }
