// PACKAGE and UNPACKAGE: the selection becomes one package primitive made by
// the user (kind 0), and such packages go back to their members. Neither
// has a dialog or settings; each works on the selection and, unless
// "KeepSel" is on, asks for the next one. Each run is one undo step.
#pragma once

#include "command/command.h"
#include "geometry/primitive_record.h"

namespace commands::edit {

// The package header's fields.
inline constexpr int kPackageKindByte = 16;
inline constexpr int kPackage3DByte = 17;
inline constexpr int kPackageRefNoByte = 20;

// Whether a primitive may stand in a 2D package, a 3D package, or either
// (ellipses and the other types count as neither).
enum class MemberDimension { kNeither, k2D, k3D };
MemberDimension DimensionOfMember(const geometry::PrimitiveRecord& head);

// The road both commands share: an existing selection is worked at once
// and the command ends; otherwise a selection is asked for, worked, and
// with "KeepSel" the command ends, else the next one is asked for.
class CSelectionPassCommand : public command::CCommand {
 public:
  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  int End() override;
  int OnSelectionDone(int result, command::CommandView* view) override;

 protected:
  virtual int RunPass() = 0;
  // Whether a pass on the selection found at the start goes on as a pass
  // on a chosen selection does (the next selection asked for unless
  // "KeepSel"), rather than ending the command.
  virtual bool ContinuesAfterStartPass() const { return false; }
  document::COrvaneDoc* doc_ = nullptr;
  command::CommandView* view_ = nullptr;
};

class CPKpack : public CSelectionPassCommand {
 public:
  static constexpr int kMessageTooMany = 45220, kMessageNothing = 45221,
                       kMessageMixed = 45222, kMessageOnlyPackage = 45223;
  // A package's record count is a 16-bit number.
  static constexpr int kMaxPackageRecords = 65535;

  const char* GetRuntimeClass() const override { return "CPKpack"; }

  // Packs the selected primitives of the bound drawing; the used count
  // before the package was added (its index), or -1 with the drawing as it
  // was (a message or the error beep says why).
  int PackSelection();

 protected:
  int RunPass() override { return PackSelection(); }
};

class CPKunpack : public CSelectionPassCommand {
 public:
  const char* GetRuntimeClass() const override { return "CPKunpack"; }

  // Replaces the selected packages of kind 0 by their members (selected);
  // the index of the clones, or -1.
  int UnpackSelection();

 protected:
  int RunPass() override { return UnpackSelection(); }
};

}  // namespace commands::edit
