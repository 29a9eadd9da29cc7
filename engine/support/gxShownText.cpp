#include "engine/support/gxShownText.h"

namespace gx {

std::string gxShownText(const std::string& text)
{
    std::size_t length = text.size();
    if (length > kShownTextLength) {
        length = kShownTextLength;
        // Back to the first byte of the character the cut falls in.
        while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) {
            --length;
        }
    }
    std::string shown = text.substr(0, length);
    for (char& c : shown) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            c = '?';
        }
    }
    return length < text.size() ? shown + "..." : shown;
}

}  // namespace gx
