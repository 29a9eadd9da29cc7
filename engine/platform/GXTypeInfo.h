#pragma once

#include <cstdint>

namespace gx {

// A 32-bit identifier of a class, computed from its type name.
class TypeInfo {
public:
    virtual long getClassTypeInfo() = 0;

protected:
    ~TypeInfo() = default;
};

// The identifier of a type name: starting from 0, for each byte
// h = (h * 16777619) XOR (the byte in upper case), in 32-bit arithmetic.
uint32_t gxHashTypeName(const char* pszTypeName);

}  // namespace gx
