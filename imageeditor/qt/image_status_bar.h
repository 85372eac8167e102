// The image editor's status bar (59393): a message line, a progress line for
// long operations (progress bar, the Esc hint and a caption) and the
// document panes (position or selection, and the image's description).
#pragma once

#include <optional>
#include <string>

#include <QtWidgets/QStatusBar>

#include "imageeditor/status_texts.h"

class QLabel;
class QProgressBar;

class CImageStatusBar : public QStatusBar {
  Q_OBJECT

 public:
  explicit CImageStatusBar(QWidget* parent = nullptr);

  imageeditor::StatusMode GetMode() const { return mode_; }
  void ShowProgressPane(const QString& caption);
  void SetProgress(int percent);
  // The document panes for an image (none: "画像: なし").
  void ShowDocumentPanes(const std::optional<imageeditor::StatusImage>& image,
                         bool undo_in_memory);
  void ShowPosition(const QString& text);
  void ShowImageInfo(const QString& text);
  // A prompt text from a menu or tool tip; the idle text brings the
  // document panes back (through documentPanesWanted).
  void ShowPrompt(const std::optional<std::string>& text);

  QProgressBar* progress_bar() const { return progress_; }
  QString position_text() const;
  QString info_text() const;
  QString caption_text() const;

 signals:
  void documentPanesWanted();

 private:
  void SetMode(imageeditor::StatusMode mode);

  imageeditor::StatusMode mode_ = imageeditor::StatusMode::kMessageLine;
  QProgressBar* progress_;
  QLabel* esc_hint_;
  QLabel* caption_;
  QLabel* position_;
  QLabel* info_;
};
