/*
 * Defines the surface pointer that HostTest fixtures share; it stays null until the first SetUp
 * creates the surface.
 */
#include "tests/host/HostFixture.h"

namespace gx::test {

EAGLView* HostTest::s_pSurface = nullptr;

}  // namespace gx::test
