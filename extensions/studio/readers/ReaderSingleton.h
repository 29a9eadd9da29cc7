#pragma once

namespace gx::extension {

// The one instance of a property reader class, made on first use and kept
// for the whole process: readers hold no resources, and layout files are
// read until the program ends.
template <class Reader>
Reader* readerInstance()
{
    static Reader* s_pInstance = nullptr;
    if (!s_pInstance) {
        s_pInstance = new Reader();
    }
    return s_pInstance;
}

}  // namespace gx::extension
