// Parses arbitrary bytes as XML; every text handed to the delegator is read
// in full, so the sanitizers see any that is not valid for the call.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine/platform/GXSAXParser.h"

namespace {

class TouchingDelegator : public gx::GXSAXDelegator {
public:
    void startElement(void*, const char* name, const char** atts) override
    {
        m_uDepth++;
        m_uSum += std::strlen(name);
        for (const char** a = atts; *a; a += 2) {
            if (!a[1]) {
                std::abort();
            }
            m_uSum += std::strlen(a[0]) + std::strlen(a[1]);
        }
    }
    void endElement(void*, const char* name) override
    {
        if (m_uDepth-- == 0) {
            std::abort();
        }
        m_uSum += std::strlen(name);
    }
    void textHandler(void*, const char* s, int len) override
    {
        if (len < 0 || std::strlen(s) != static_cast<size_t>(len)) {
            std::abort();
        }
    }

    size_t m_uDepth = 0;
    size_t m_uSum = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TouchingDelegator delegator;
    gx::GXSAXParser parser;
    parser.setDelegator(&delegator);
    const bool ok = parser.parse(reinterpret_cast<const char*>(data), static_cast<unsigned int>(size));
    // Every element that starts also ends; a refused document gives no events.
    if (delegator.m_uDepth != 0 || (!ok && delegator.m_uSum != 0)) {
        std::abort();
    }
    return 0;
}
