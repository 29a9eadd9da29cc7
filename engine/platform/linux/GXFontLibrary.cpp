/*
 * Opens FreeType font faces by name and caches them by file path for the life of the shared
 * instance. faceForName tries a .ttf of the bare name in the resource bundle, then the system file
 * the name maps to, then the system font. openFace records every path it tries, with null for a
 * failure, so each file is read once and each failure is logged once. closeBundleFace drops one
 * bundle entry so that the next lookup reads the file again. The destructor frees the stroker,
 * then every cached face, then the library.
 */
#include "engine/platform/linux/GXFontLibrary.h"

#include <sys/stat.h>

#include "engine/platform/GXCommon.h"
#include "engine/platform/GXFileUtils.h"

namespace gx {

namespace {

const char kDejaVuFolder[] = "/usr/share/fonts/truetype/dejavu/";
const char kSystemFont[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char kHangulFont[] = "/usr/share/fonts/truetype/nanum/NanumGothic.ttf";

bool fileExists(const std::string& path)
{
    struct stat info {};
    // Only a regular file counts; a folder or a failed stat gives false.
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// "fonts/brimvale.ttf" and "brimvale" both name the font "brimvale".
std::string bareFontName(const char* fontName)
{
    // A null name is treated as empty, which bundleFontPath answers with an empty path.
    std::string name = fontName ? fontName : "";
    const size_t slash = name.find_last_of('/');
    if (slash != std::string::npos) {
        name.erase(0, slash + 1);
    }
    const size_t dot = name.find_last_of('.');
    // dot > 0 keeps a name that only starts with a dot whole: ".ttf" stays ".ttf". For
    // "fonts/brimvale.ttf", the slash at 5 leaves "brimvale.ttf" and the dot at 8 leaves
    // "brimvale".
    if (dot != std::string::npos && dot > 0) {
        name.erase(dot);
    }
    return name;
}

std::string bundleFontPath(const std::string& bareName)
{
    if (bareName.empty()) {
        return {};
    }
    GXFileUtils* fileUtils = GXFileUtils::sharedFileUtils();
    const std::string path = fileUtils->fullPathForFilename((bareName + ".ttf").c_str());
    // A relative or nonexistent path gives empty, and faceForName then goes on to the system
    // fonts.
    return !path.empty() && path[0] == '/' && fileUtils->isFileExist(path) ? path : std::string();
}

}  // namespace

GXFontLibrary& GXFontLibrary::shared()
{
    static GXFontLibrary library;
    return library;
}

GXFontLibrary::GXFontLibrary()
{
    // With no library, openFace caches every path it is asked for as null.
    if (FT_Init_FreeType(&m_pLibrary) != 0) {
        gxLog("gx: FreeType could not start; no text can be drawn");
        m_pLibrary = nullptr;
        return;
    }
    if (FT_Stroker_New(m_pLibrary, &m_pStroker) != 0) {
        m_pStroker = nullptr;
    }
}

GXFontLibrary::~GXFontLibrary()
{
    if (m_pStroker) {
        FT_Stroker_Done(m_pStroker);
    }
    for (auto& entry : m_faces) {
        if (entry.second) {
            FT_Done_Face(entry.second);
        }
    }
    if (m_pLibrary) {
        FT_Done_FreeType(m_pLibrary);
    }
}

std::string GXFontLibrary::systemFontPath(const std::string& bareName)
{
    // The phone's Helvetica is drawn with DejaVu Sans, the nearest font that
    // every Debian desktop has; any other name gets the system font.
    if (bareName == "Helvetica") {
        return std::string(kDejaVuFolder) + "DejaVuSans.ttf";
    }
    if (bareName == "Helvetica-Bold") {
        return std::string(kDejaVuFolder) + "DejaVuSans-Bold.ttf";
    }
    return kSystemFont;
}

FT_Face GXFontLibrary::openFace(const std::string& path)
{
    auto known = m_faces.find(path);
    if (known != m_faces.end()) {
        return known->second;
    }
    FT_Face face = nullptr;
    // Bitmap-only faces are refused and released, as if the file could not be opened.
    if (!m_pLibrary || FT_New_Face(m_pLibrary, path.c_str(), 0, &face) != 0 || !FT_IS_SCALABLE(face)) {
        if (face) {
            FT_Done_Face(face);
        }
        gxLog("gx: cannot open the font %s", path.c_str());
        face = nullptr;
    }
    // A font that failed is remembered too, so that it is reported once.
    m_faces.emplace(path, face);
    return face;
}

FT_Face GXFontLibrary::faceForName(const char* fontName)
{
    const std::string bareName = bareFontName(fontName);
    const std::string bundled = bundleFontPath(bareName);
    if (!bundled.empty()) {
        if (FT_Face face = openFace(bundled)) {
            return face;
        }
    }
    const std::string mapped = systemFontPath(bareName);
    // Every name but the two Helvetica names maps to kSystemFont; that case skips this branch and
    // is handled once below.
    if (mapped != kSystemFont) {
        if (fileExists(mapped)) {
            if (FT_Face face = openFace(mapped)) {
                return face;
            }
        } else if (m_faces.emplace(mapped, nullptr).second) {
            gxLog("gx: the font %s is missing (Debian package fonts-dejavu-core); using the system font",
                  mapped.c_str());
        }
    }
    if (!fileExists(kSystemFont)) {
        if (m_faces.emplace(kSystemFont, nullptr).second) {
            gxLog("gx: the system font %s is missing (Debian package fonts-dejavu-core); no text can be drawn",
                  kSystemFont);
        }
        return nullptr;
    }
    return openFace(kSystemFont);
}

void GXFontLibrary::closeBundleFace(const char* fontName)
{
    // If the bundle file is gone by now, the lookup path is empty and nothing is closed.
    const auto opened = m_faces.find(bundleFontPath(bareFontName(fontName)));
    if (opened == m_faces.end()) {
        return;
    }
    if (opened->second) {
        FT_Done_Face(opened->second);
    }
    m_faces.erase(opened);
}

const std::vector<FT_Face>& GXFontLibrary::fallbackFaces()
{
    if (!m_bFallbacksLoaded) {
        // The flag is set before loading, so a font that failed is not tried again on later calls.
        m_bFallbacksLoaded = true;
        for (const char* path : {kSystemFont, kHangulFont}) {
            if (!fileExists(path)) {
                continue;
            }
            // These faces belong to m_faces, and only the destructor frees them; m_fallbacks only
            // points to them.
            if (FT_Face face = openFace(path)) {
                m_fallbacks.push_back(face);
            }
        }
    }
    return m_fallbacks;
}

}  // namespace gx
