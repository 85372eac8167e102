#include "view/tests/view_test_support.h"
