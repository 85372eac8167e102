// The about box with build, memory and screen lines, and the tip of the day
// read one line at a time from "tips.txt" in the program's folder.
#pragma once

#include <memory>
#include <string>

#include <QtWidgets/QDialog>

#include "imageeditor/tips_file.h"
#include "platform/settings_store.h"

class QLabel;
class QListWidget;
class QCheckBox;
class QPushButton;

class CAboutBoxDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CAboutBoxDlg(int screen_depth, QWidget* parent = nullptr);
  QListWidget* lines() const { return lines_; }

 private:
  QListWidget* lines_;
};

class CTipOfTheDayDlg : public QDialog {
  Q_OBJECT

 public:
  CTipOfTheDayDlg(platform::Profile& profile, const std::string& tips_path,
                  QWidget* parent = nullptr);
  // Stores where the next run continues.
  ~CTipOfTheDayDlg() override;

  void OnNextTip();
  QString tip_text() const;
  QPushButton* next_button() const { return next_; }
  bool show_at_startup() const;

 private:
  platform::Profile* profile_;
  std::unique_ptr<imageeditor::TipsReader> reader_;
  QLabel* tip_;
  QCheckBox* startup_;
  QPushButton* next_;
};
