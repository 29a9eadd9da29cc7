#pragma once

#include "engine/platform/linux/gxLinuxOnly.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_STROKER_H

#include <map>
#include <string>
#include <vector>

namespace gx {

// FreeType and the font faces it has opened, kept for the life of the
// process so that each font file is read once. Main thread only.
class GXFontLibrary {
public:
    static GXFontLibrary& shared();

    GXFontLibrary(const GXFontLibrary&) = delete;
    GXFontLibrary& operator=(const GXFontLibrary&) = delete;

    // The face for a font name: a TrueType file of that bare name in the
    // resource bundle, else the system font the name stands for. Null, with
    // a log line, when not even the system font can be opened.
    FT_Face faceForName(const char* fontName);
    // Faces asked in turn for characters the chosen face lacks (Hangul, for
    // one, which the system font does not have); missing ones are skipped.
    const std::vector<FT_Face>& fallbackFaces();
    // Closes the face that faceForName opened from the bundle's font file of
    // that name, so that the next drawing reads the file again: for a
    // process that rewrites a font file while it runs, as the font fuzz
    // target does with each input.
    void closeBundleFace(const char* fontName);
    // A stroker for outlines, null when FreeType could not make one.
    FT_Stroker stroker() const { return m_pStroker; }

    // Where the system font names point on a Debian system.
    static std::string systemFontPath(const std::string& bareName);

private:
    GXFontLibrary();
    ~GXFontLibrary();
    FT_Face openFace(const std::string& path);

    FT_Library m_pLibrary = nullptr;
    FT_Stroker m_pStroker = nullptr;
    std::map<std::string, FT_Face> m_faces;
    std::vector<FT_Face> m_fallbacks;
    bool m_bFallbacksLoaded = false;
};

}  // namespace gx
