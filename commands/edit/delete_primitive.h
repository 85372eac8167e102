// DEL: deletes picked figures one at a time, each with its partner record
// (a curve and its generated polyline, a block reference, dimension or
// leader and its generated package) in one undo step. Transparent: it runs
// while another command waits. The right button takes back the last
// deletion of the run; a second one, or a click on empty space, ends it.
#pragma once

#include "command/command.h"
#include "commands/edit/edit_kit.h"

namespace commands::edit {

// The partner deleted with the primitive at `index`, or -1.
int FindDeletePartner(const document::COrvaneDoc& doc, int index);

class CDeletePrimitive : public command::CCommand {
 public:
  static constexpr int kPrompt = 51201;

  CDeletePrimitive() { set_transparent(true); }
  const char* GetRuntimeClass() const override { return "CDeletePrimitive"; }
  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  void OnPoint(command::CommandView* view) override;
  void BeginStep();

  // Deletes the primitive and its partner as one undo step; a selected
  // primitive only beeps. True when deleted.
  bool DeletePicked(document::COrvaneDoc* doc, int index);

  int last_deleted() const { return last_; }
  int last_partner() const { return partner_; }
  const command::InputRequest& request() const { return request_; }

 private:
  int last_ = -1;
  int partner_ = -1;
  OwnUndoStep own_step_;
  command::InputRequest request_;
};

}  // namespace commands::edit
