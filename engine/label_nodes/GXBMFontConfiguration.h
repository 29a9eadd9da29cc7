#pragma once

#include <cstdint>
#include <set>
#include <string>

#include <uthash.h>

#include "engine/foundation/GXObject.h"

namespace gx {

// One glyph of a bitmap font: where it sits in the page and how it is placed.
struct gxBMFontDef {
    unsigned int charID;
    float x;
    float y;
    float width;
    float height;
    short xOffset;
    short yOffset;
    short xAdvance;
};

struct gxBMFontPadding {
    int left;
    int top;
    int right;
    int bottom;
};

struct tGXFontDefHashElement {
    unsigned int key;
    gxBMFontDef fontDef;
    UT_hash_handle hh;
};

// Key: (first << 32) | second, so that every pair of 32-bit codes has its own.
struct tGXKerningHashElement {
    uint64_t key;
    int amount;
    UT_hash_handle hh;
};

// The parsed control file of a bitmap font: glyphs, kerning pairs, line
// height and the page image's path. Read-only once created.
class GXBMFontConfiguration : public GXObject {
public:
    tGXFontDefHashElement* m_pFontDefDictionary;
    int m_nCommonHeight;
    gxBMFontPadding m_tPadding;
    std::string m_sAtlasName;
    tGXKerningHashElement* m_pKerningDictionary;
    std::set<unsigned int>* m_pCharacterSet;

    GXBMFontConfiguration();
    ~GXBMFontConfiguration() override;

    static GXBMFontConfiguration* create(const char* FNTfile);
    bool initWithFNTfile(const char* FNTfile);

    const char* getAtlasName() const { return m_sAtlasName.c_str(); }
    std::set<unsigned int>* getCharacterSet() const { return m_pCharacterSet; }
    // Null when the code has no glyph.
    const gxBMFontDef* fontDefForCharacter(unsigned int code) const;
    // 0 when the pair has no kerning entry.
    int kerningAmountForPair(unsigned int first, unsigned int second) const;

private:
    std::set<unsigned int>* parseConfigFile(const char* controlFile);
    bool parseCharacterDefinition(const std::string& line, gxBMFontDef* characterDefinition);
    void parseInfoArguments(const std::string& line);
    bool parseCommonArguments(const std::string& line);
    bool parseImageFileName(const std::string& line, const char* fntFile);
    void parseKerningEntry(const std::string& line);
    void purgeKerningDictionary();
    void purgeFontDefDictionary();
};

}  // namespace gx
