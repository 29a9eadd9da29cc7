#pragma once

// Every header of the Linux host includes this first. Only what links the
// host by name gets GX_PLATFORM_LINUX, and the platform-neutral folders
// (engine/ but the host, extensions/, audio/) define GX_PLATFORM_NEUTRAL for
// everything built in them, whatever it links; so neutral code that reaches
// into the host fails here instead of quietly tying itself to Linux. It
// should use the declaration in engine/platform/ instead.
#if !defined(GX_PLATFORM_LINUX) || defined(GX_PLATFORM_NEUTRAL)
#error "a Linux host header included from platform-neutral code; include its engine/platform/ declaration"
#endif
