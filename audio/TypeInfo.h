#pragma once

namespace gxaudio {

// A class that can name its own type by a hash of its type name.
class TypeInfo {
public:
    virtual ~TypeInfo() = default;
    virtual long getClassTypeHash() = 0;

    // Hash of a type name, ignoring the case of ASCII letters; 0 for "".
    static unsigned int hashTypeName(const char* pszName);
};

}  // namespace gxaudio
