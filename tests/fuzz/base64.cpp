// Decodes arbitrary bytes, into a buffer of exactly the size the decoder
// promises to stay within, and through the allocating form.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/support/base64.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto length = static_cast<unsigned int>(size);
    std::vector<unsigned char> exact((static_cast<size_t>(length) * 3 + 3) / 4);
    unsigned int outLength = 0;
    const int errors = gx::base64DecodeToBuffer(data, length, exact.data(), &outLength);
    if (outLength > exact.size() || errors < 0 || errors > 1) {
        std::abort();
    }

    unsigned char* decoded = nullptr;
    const unsigned int decodedLength = gx::base64Decode(data, length, &decoded);
    if ((errors == 0) != (decoded != nullptr) || (decoded && decodedLength != outLength)) {
        std::abort();
    }
    delete[] decoded;
    return 0;
}
