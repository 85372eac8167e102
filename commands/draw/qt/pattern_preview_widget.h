// The pattern preview of the custom hatch dialogs as a widget: the pattern
// its dialog holds (commands/draw/pattern_preview.h), painted at the
// widget's size, repainted when the dialog loads another one.
#pragma once

#include <QtGui/QImage>
#include <QtWidgets/QWidget>

namespace commands::draw {

class PatternPreviewSource;

class PatternPreviewWidget : public QWidget {
 public:
  PatternPreviewWidget(PatternPreviewSource& source, QWidget* parent = nullptr);
  ~PatternPreviewWidget() override;

  // The picture at the widget's size, as a paint draws it.
  QImage Render() const;
  QSize sizeHint() const override { return {180, 140}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  PatternPreviewSource& source_;
};

// The open dialog that shows comments and a folder chooser, for the custom
// hatch dialog (installed by InstallDrawDialogWidgets).
void InstallPatternChoosers();

}  // namespace commands::draw
