// The painter and pass fixture on a fresh application, for the tests of
// the drawing view, which reads more of the program than its settings.
#pragma once

#include "app/orvane_app.h"
#include "view/tests/view_test_support.h"

namespace view {

using AppViewFixture = ViewFixtureWith<COrvaneApp>;

}  // namespace view
