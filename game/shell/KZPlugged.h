#pragma once

// The one implementation of an interface that a higher area of the game plugs
// into a lower one, which calls it without knowing the higher area. The
// interface derives from KZPlugged<itself>; null until something is plugged.
template <class Interface>
class KZPlugged {
public:
    static void Plug(Interface* implementation) { slot() = implementation; }
    static Interface* Plugged() { return slot(); }

private:
    static Interface*& slot()
    {
        static Interface* s_pImplementation = nullptr;
        return s_pImplementation;
    }
};
