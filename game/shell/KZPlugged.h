#pragma once

#include "engine/platform/GXCommon.h"

// The one implementation of an interface that a higher area of the game plugs
// into a lower one, which calls it without knowing the higher area. The
// interface derives from KZPlugged<itself>; null until something is plugged.
template <class Interface>
class KZPlugged {
public:
    static void Plug(Interface* implementation) { slot() = implementation; }
    static Interface* Plugged() { return slot(); }
    // The same, after one detail line naming what goes undone when nothing is
    // plugged in.
    static Interface* PluggedFor(const char* what)
    {
        if (!slot()) {
            gx::gxLogDetail("Nothing plugged in for %s", what);
        }
        return slot();
    }

private:
    static Interface*& slot()
    {
        static Interface* s_pImplementation = nullptr;
        return s_pImplementation;
    }
};
