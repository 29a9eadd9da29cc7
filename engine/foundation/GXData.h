#pragma once

#include "engine/foundation/GXObject.h"

namespace gx::extension {

// An owned copy of a byte block, e.g. a whole file handed to a reader.
class GXData : public GXObject {
public:
    GXData(const unsigned char* pBytes, unsigned long nSize);
    GXData(const GXData&) = delete;
    GXData& operator=(const GXData&) = delete;
    ~GXData() override;

    unsigned char* getBytes() const { return m_pBytes; }
    unsigned long getSize() const { return m_uSize; }

private:
    unsigned char* m_pBytes;
    unsigned long m_uSize;
};

}  // namespace gx::extension
