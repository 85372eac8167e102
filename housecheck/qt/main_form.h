// The main form of the house seismic self-check: the six question groups,
// the evaluation with its result label, and the buttons that open the help,
// usage-notes, verdict and about forms.
#pragma once

#include <QtWidgets/QWidget>

#include <array>

#include "housecheck/qt/secondary_forms.h"
#include "housecheck/self_check.h"

class QButtonGroup;
class QLabel;

class MainForm : public QWidget {
  Q_OBJECT

 public:
  explicit MainForm(QWidget* parent = nullptr);
  ~MainForm() override;

  housecheck::Selection CurrentSelection() const;
  housecheck::SecondaryForms& Forms() { return forms_; }

  // Multiplies the chosen factors, shows the score, beeps once per band and
  // shows the band's verdict form.
  void Evaluate();
  // Blanks the result label; selections and open forms stay as they are.
  void ClearResult();
  // Closes every form, which ends the program.
  void EndProgram();

 private:
  QWidget* BuildGroup(int group);

  std::array<QButtonGroup*, housecheck::kGroupCount> groups_{};
  QLabel* result_ = nullptr;
  housecheck::SecondaryForms forms_;
};
