// The forms beside the main form: help for each question group, the usage
// notes, the four verdicts and the about box.
//
// Every form is a top-level window of its own (no parent), so closing the
// main form leaves the program running while any of them is open; each is
// modeless, fixed in size, created when first shown, destroyed when closed,
// and exists at most once.
#pragma once

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <array>

#include "housecheck/self_check.h"

namespace housecheck {

enum class FormId {
  kHelpGround,      // "Dialog"
  kHelpShape,       // "Dialog1"
  kHelpWallLayout,  // "Dialog2"
  kHelpBraces,      // "Dialog3"
  kHelpWallAmount,  // "Dialog4"
  kHelpDamage,      // "Dialog5"
  kUsageNotes,      // "Dialog6"
  kVerdictSafe,     // "Dialog7"
  kVerdictUneasy,   // "Dialog8"
  kVerdictDangerous,      // "Dialog9"
  kVerdictVeryDangerous,  // "Dialog10"
  kAbout,           // "frmAbout"
};
inline constexpr int kFormCount = 12;

FormId HelpFormOfGroup(int group);  // group 0..5
FormId VerdictForm(Verdict verdict);

// The face the forms are set in: a Japanese gothic at the dialog size.
QFont FormFont();

// Builds form `id` (not yet shown).
QWidget* CreateForm(FormId id);

class SecondaryForms {
 public:
  SecondaryForms() = default;
  ~SecondaryForms();  // destroys the forms still open
  SecondaryForms(const SecondaryForms&) = delete;
  SecondaryForms& operator=(const SecondaryForms&) = delete;

  // Shows form `id`, creating it when it is not open, else bringing the open
  // one to the front. Returns the form.
  QWidget* Show(FormId id);
  // The open form `id`, or null.
  QWidget* Find(FormId id) const;
  void CloseAll();

 private:
  std::array<QPointer<QWidget>, kFormCount> forms_;
};

}  // namespace housecheck
