#pragma once

#include "tests/actions/ActionTestSupport.h"

namespace gx::test {

// Drains what each test autoreleased.
using TimelineTest = ActionTest;

}  // namespace gx::test
