// The run of the commands that turn every selected profile into a package
// of faces (REVOLVE, PIPE): one undo step, a first pass that keeps what
// cannot be turned (deselected, copied out of plain packages that go as a
// whole), a second pass that builds a result per profile (the members of
// plain packages each on their own) and deletes the sources unless they
// are kept, the current attributes put back at the end.
#pragma once

#include <functional>

#include "geometry/primitive_record.h"

namespace document {
class COrvaneDoc;
}

namespace commands::model3d {

// What the build of one profile came to.
enum class ProfileBuilt {
  kBuilt,    // the source is used up
  kNothing,  // nothing to build: the source stays as it is
  kFull,     // the drawing could not take the result: the run stops
};

class ProfileSelectionRun {
 public:
  using Build = std::function<ProfileBuilt(int index)>;

  // `keep` leaves the sources in the drawing.
  ProfileSelectionRun(document::COrvaneDoc* doc, bool keep, Build build);
  // Runs after the first pass, before any result is built.
  void set_between(std::function<void()> between) { between_ = std::move(between); }

  // The whole run; false when the drawing could not take a result (the
  // caller shows the message and ends).
  bool Run();

 private:
  bool Keep(int index, bool in_package);
  bool Turn(int index, bool in_package);

  document::COrvaneDoc* doc_;
  bool keep_;
  Build build_;
  std::function<void()> between_;
};

// The drawing's current attributes become those of the primitive `source`
// (layer, colour, line type, width, group, material).
void TakeSourceAttributes(document::COrvaneDoc* doc, const geometry::PrimitiveRecord& source);

}  // namespace commands::model3d
