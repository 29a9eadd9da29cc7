#pragma once

#include <string>

#include "engine/base_nodes/GXAtlasNode.h"
#include "engine/label_nodes/GXLabelProtocol.h"

namespace gx {

// Text from a character map: an image whose equal-sized items are the glyphs
// of consecutive character codes. Each byte of the text is one quad.
class GXLabelAtlas : public GXAtlasNode, public GXLabelProtocol {
public:
    GXLabelAtlas();
    ~GXLabelAtlas() override;

    static GXLabelAtlas* create(const char* string, const char* charMapFile, unsigned int itemWidth,
                                unsigned int itemHeight, unsigned int startCharMap);
    bool initWithString(const char* string, const char* charMapFile, unsigned int itemWidth, unsigned int itemHeight,
                        unsigned int startCharMap);
    bool initWithString(const char* string, GXTexture2D* texture, unsigned int itemWidth, unsigned int itemHeight,
                        unsigned int startCharMap);

    void updateAtlasValues() override;
    void setString(const char* label) override;
    const char* getString() override;

protected:
    std::string m_sString;
    unsigned int m_uMapStartChar = 0;
};

}  // namespace gx
