#pragma once

// Every header of the Linux host includes this first. The neutral engine is
// built without GX_PLATFORM_LINUX, so a neutral file that reaches into the
// host fails here instead of quietly tying the engine to Linux; it should use
// the declaration in engine/platform/ instead.
#ifndef GX_PLATFORM_LINUX
#error "a Linux host header included from platform-neutral engine code; include its engine/platform/ declaration"
#endif
