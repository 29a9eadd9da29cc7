/*
 * Parses a BMFont text control file into glyph and kerning hash tables, a line height, padding and
 * the resolved path of its single page image. The file is read whole and split on newlines. Each
 * line is routed by its leading words to a parser built on the small key=value readers in the
 * anonymous namespace. A bad common or page line makes the whole parse fail, while bad char,
 * kerning or info lines are logged and skipped. The tables hold calloc'd uthash elements, which
 * the purge methods free from the destructor.
 */
#include "engine/label_nodes/GXBMFontConfiguration.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "engine/GXConfiguration.h"
#include "engine/foundation/GXString.h"
#include "engine/foundation/gxCreate.h"
#include "engine/platform/GXCommon.h"
#include "engine/platform/GXFileUtils.h"

namespace gx {

namespace {

// The first code goes in the high 32 bits: (65, 86) gives 65 * 2^32 + 86 = 279172874326.
uint64_t kerningKey(unsigned int first, unsigned int second)
{
    return static_cast<uint64_t>(first) << 32 | second;
}

// The text after the first "key" on the line up to the next blank, or false
// when the line lacks the key.
bool fieldText(const std::string& line, const char* key, std::string* value)
{
    // The first occurrence anywhere in the line wins. Callers pass keys ending in '=' so that, for
    // example, "x=" does not hit "xoffset=".
    const size_t start = line.find(key);
    if (start == std::string::npos) {
        return false;
    }
    const size_t from = start + std::char_traits<char>::length(key);
    const size_t end = line.find(' ', from);
    *value = line.substr(from, end == std::string::npos ? std::string::npos : end - from);
    return true;
}

// A leading decimal integer of the field, like %d: trailing text is allowed,
// a value outside [low, high] or no digits at all is not.
bool intField(const std::string& line, const char* key, long long low, long long high, long long* value)
{
    std::string text;
    if (!fieldText(line, key, &text)) {
        return false;
    }
    // Cleared first because strtoll sets errno only on overflow.
    errno = 0;
    char* end = nullptr;
    const long long parsed = std::strtoll(text.c_str(), &end, 10);
    // If there are no digits, end stays at the start. For example, "abc" fails, "12px" gives 12,
    // and 40000 fails a short's range.
    if (end == text.c_str() || errno == ERANGE || parsed < low || parsed > high) {
        return false;
    }
    *value = parsed;
    return true;
}

bool floatField(const std::string& line, const char* key, float* value)
{
    std::string text;
    if (!fieldText(line, key, &text)) {
        return false;
    }
    char* end = nullptr;
    const float parsed = std::strtof(text.c_str(), &end);
    // strtof accepts "inf" and "nan" and returns infinity on overflow; all of these are rejected
    // here.
    if (end == text.c_str() || !std::isfinite(parsed)) {
        return false;
    }
    *value = parsed;
    return true;
}

bool shortField(const std::string& line, const char* key, short* value)
{
    long long parsed = 0;
    if (!intField(line, key, SHRT_MIN, SHRT_MAX, &parsed)) {
        return false;
    }
    *value = static_cast<short>(parsed);
    return true;
}

// The page image must stay beside the control file: an absolute name or one
// that climbs out with ".." would let a font file point anywhere.
bool isSafePageName(const std::string& name)
{
    if (name.empty() || name[0] == '/') {
        return false;
    }
    size_t start = 0;
    // Checks each slash-separated component, including the empty one after a trailing slash.
    // "fonts/../a.png" and "a/.." fail, while "..a" passes, because only a whole ".." component
    // counts.
    while (start <= name.size()) {
        size_t slash = name.find('/', start);
        if (slash == std::string::npos) {
            slash = name.size();
        }
        if (name.compare(start, slash - start, "..") == 0 && slash - start == 2) {
            return false;
        }
        start = slash + 1;
    }
    return true;
}

bool startsWith(const std::string& line, const char* prefix)
{
    // A line shorter than the prefix compares unequal, so it never matches.
    return line.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}

}  // namespace

// Null heads are uthash's empty tables, so lookups before any parse find nothing.
GXBMFontConfiguration::GXBMFontConfiguration()
    : m_pFontDefDictionary(nullptr),
      m_nCommonHeight(0),
      m_tPadding{0, 0, 0, 0},
      m_pKerningDictionary(nullptr),
      m_pCharacterSet(nullptr)
{
}

GXBMFontConfiguration::~GXBMFontConfiguration()
{
    purgeFontDefDictionary();
    purgeKerningDictionary();
    // Deleting a null set, as after a failed parse, does nothing.
    delete m_pCharacterSet;
}

GXBMFontConfiguration* GXBMFontConfiguration::create(const char* FNTfile)
{
    return gxCreate<GXBMFontConfiguration>([&](GXBMFontConfiguration* p) { return p->initWithFNTfile(FNTfile); });
}

bool GXBMFontConfiguration::initWithFNTfile(const char* FNTfile)
{
    m_pCharacterSet = parseConfigFile(FNTfile);
    // Success means a non-null set. A file with no char lines still gives an empty set and
    // succeeds.
    return m_pCharacterSet != nullptr;
}

const gxBMFontDef* GXBMFontConfiguration::fontDefForCharacter(unsigned int code) const
{
    tGXFontDefHashElement* element = nullptr;
    // Looks up by the unsigned code, the same value stored as key from charID.
    HASH_FIND_INT(m_pFontDefDictionary, &code, element);
    return element ? &element->fontDef : nullptr;
}

int GXBMFontConfiguration::kerningAmountForPair(unsigned int first, unsigned int second) const
{
    const uint64_t key = kerningKey(first, second);
    tGXKerningHashElement* element = nullptr;
    HASH_FIND(hh, m_pKerningDictionary, &key, sizeof key, element);
    // A result of 0 means either no entry or an explicit zero amount.
    return element ? element->amount : 0;
}

std::set<unsigned int>* GXBMFontConfiguration::parseConfigFile(const char* controlFile)
{
    const std::string fullPath = GXFileUtils::sharedFileUtils()->fullPathForFilename(controlFile);
    GXString* contents = GXString::createWithContentsOfFile(fullPath.c_str());
    if (!contents) {
        gxLog("GXBMFontConfiguration::parseConfigFile | Open file error.");
        return nullptr;
    }
    const std::string text = contents->getCString();
    // The unique_ptr frees the set on every early return. Glyph and kerning entries already stored
    // stay in the tables until the destructor purges them.
    auto characterSet = std::make_unique<std::set<unsigned int>>();
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        const std::string line = text.substr(start, end - start);
        // Steps past the newline. A last line without one moves start beyond the size and ends the
        // loop.
        start = end + 1;
        if (startsWith(line, "info face")) {
            parseInfoArguments(line);
        } else if (startsWith(line, "common lineHeight")) {
            if (!parseCommonArguments(line)) {
                return nullptr;
            }
        } else if (startsWith(line, "page id")) {
            if (!parseImageFileName(line, controlFile)) {
                return nullptr;
            }
        } else if (startsWith(line, "chars c")) {
            continue;
        } else if (startsWith(line, "char")) {
            // Zero-filled element. If the line is bad, it is freed and the line is skipped.
            auto* element = static_cast<tGXFontDefHashElement*>(std::calloc(1, sizeof(tGXFontDefHashElement)));
            if (!parseCharacterDefinition(line, &element->fontDef)) {
                std::free(element);
                continue;
            }
            element->key = element->fontDef.charID;
            tGXFontDefHashElement* previous = nullptr;
            // A repeated id replaces the earlier glyph, and the old element is freed. The set
            // already holds the id, so insert adds nothing.
            HASH_REPLACE_INT(m_pFontDefDictionary, key, element, previous);
            std::free(previous);
            characterSet->insert(element->key);
        } else if (startsWith(line, "kerning first")) {
            parseKerningEntry(line);
        }
    }
    return characterSet.release();
}

void GXBMFontConfiguration::parseInfoArguments(const std::string& line)
{
    std::string text;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int left = 0;
    if (!fieldText(line, "padding=", &text) ||
        std::sscanf(text.c_str(), "%d,%d,%d,%d", &top, &right, &bottom, &left) != 4) {
        // The earlier padding, zero from the constructor, is kept.
        gxLog("GXBMFontConfiguration: info line without padding, ignored");
        return;
    }
    // The file gives top, right, bottom, left. For example, "1,2,3,4" stores left 4, top 1, right
    // 2 and bottom 3.
    m_tPadding = {left, top, right, bottom};
    gxLogDetail("gx: padding: %d,%d,%d,%d", m_tPadding.left, m_tPadding.top, m_tPadding.right, m_tPadding.bottom);
}

bool GXBMFontConfiguration::parseCommonArguments(const std::string& line)
{
    long long value = 0;
    // A missing lineHeight is only logged, and m_nCommonHeight keeps its earlier value.
    if (intField(line, "lineHeight=", INT_MIN, INT_MAX, &value)) {
        m_nCommonHeight = static_cast<int>(value);
    } else {
        gxLog("GXBMFontConfiguration: common line without a readable lineHeight");
    }
    const long long maxTextureSize = GXConfiguration::sharedConfiguration()->getMaxTextureSize();
    long long scaleW = 0;
    long long scaleH = 0;
    // Sizes equal to the maximum texture size pass. Missing, negative or larger sizes fail the
    // whole parse.
    if (!intField(line, "scaleW=", 0, LLONG_MAX, &scaleW) || !intField(line, "scaleH=", 0, LLONG_MAX, &scaleH) ||
        scaleW > maxTextureSize || scaleH > maxTextureSize) {
        gxLog("GXLabelBMFont: page can't be larger than supported");
        return false;
    }
    long long pages = 0;
    // Exactly one page is accepted; 0 or 2 pages fail.
    if (!intField(line, "pages=", 0, LLONG_MAX, &pages) || pages != 1) {
        gxLog("GXBitfontAtlas: only supports 1 page");
        return false;
    }
    return true;
}

bool GXBMFontConfiguration::parseImageFileName(const std::string& line, const char* fntFile)
{
    const size_t equals = line.find('=');
    const size_t blank = line.find(' ', equals);
    const std::string id = line.substr(equals + 1, blank == std::string::npos ? std::string::npos : blank - equals - 1);
    // The id between the first '=' and the next blank must be all zeros, so "0" and "00" pass and
    // "1" fails.
    if (id.empty() || id.find_first_not_of('0') != std::string::npos) {
        gxLog("LabelBMFont file could not be found");
        return false;
    }
    const size_t open = line.find('"');
    const size_t close = open == std::string::npos ? std::string::npos : line.find('"', open + 1);
    // The name lies between the first two double quotes. Without them it is empty and is refused
    // below.
    const std::string name = close == std::string::npos ? std::string() : line.substr(open + 1, close - open - 1);
    if (!isSafePageName(name)) {
        gxLog("GXBMFontConfiguration: page file name '%s' refused", name.c_str());
        return false;
    }
    // Resolved relative to the control file's own path.
    m_sAtlasName = GXFileUtils::sharedFileUtils()->fullPathFromRelativeFile(name.c_str(), fntFile);
    return true;
}

bool GXBMFontConfiguration::parseCharacterDefinition(const std::string& line, gxBMFontDef* characterDefinition)
{
    long long id = 0;
    // Every field must be present and readable. The id may span the whole unsigned range, offsets
    // and advance must fit a short, and negative geometry is refused.
    if (!intField(line, "id=", 0, UINT_MAX, &id) || !floatField(line, "x=", &characterDefinition->x) ||
        !floatField(line, "y=", &characterDefinition->y) || !floatField(line, "width=", &characterDefinition->width) ||
        !floatField(line, "height=", &characterDefinition->height) ||
        !shortField(line, "xoffset=", &characterDefinition->xOffset) ||
        !shortField(line, "yoffset=", &characterDefinition->yOffset) ||
        !shortField(line, "xadvance=", &characterDefinition->xAdvance) || characterDefinition->x < 0 ||
        characterDefinition->y < 0 || characterDefinition->width < 0 || characterDefinition->height < 0) {
        gxLog("GXBMFontConfiguration: malformed char line skipped: %s", line.c_str());
        // Fields read before the failing one are already written; the caller frees the element.
        return false;
    }
    characterDefinition->charID = static_cast<unsigned int>(id);
    return true;
}

void GXBMFontConfiguration::parseKerningEntry(const std::string& line)
{
    long long first = 0;
    long long second = 0;
    long long amount = 0;
    // Codes must fit an int and are then converted to unsigned for the key, so -1 becomes
    // 4294967295.
    if (!intField(line, "first=", INT_MIN, INT_MAX, &first) || !intField(line, "second=", INT_MIN, INT_MAX, &second) ||
        !intField(line, "amount=", INT_MIN, INT_MAX, &amount)) {
        gxLog("GXBMFontConfiguration: malformed kerning line skipped: %s", line.c_str());
        return;
    }
    auto* element = static_cast<tGXKerningHashElement*>(std::calloc(1, sizeof(tGXKerningHashElement)));
    element->key = kerningKey(static_cast<unsigned int>(first), static_cast<unsigned int>(second));
    element->amount = static_cast<int>(amount);
    tGXKerningHashElement* previous = nullptr;
    // A repeated pair keeps the later amount, and the replaced element is freed.
    HASH_REPLACE(hh, m_pKerningDictionary, key, sizeof element->key, element, previous);
    std::free(previous);
}

void GXBMFontConfiguration::purgeFontDefDictionary()
{
    tGXFontDefHashElement* current = nullptr;
    tGXFontDefHashElement* tmp = nullptr;
    // HASH_ITER keeps the next element in tmp, so deleting and freeing the current one is allowed.
    HASH_ITER(hh, m_pFontDefDictionary, current, tmp)
    {
        HASH_DEL(m_pFontDefDictionary, current);
        std::free(current);
    }
}

void GXBMFontConfiguration::purgeKerningDictionary()
{
    tGXKerningHashElement* current = nullptr;
    tGXKerningHashElement* tmp = nullptr;
    HASH_ITER(hh, m_pKerningDictionary, current, tmp)
    {
        HASH_DEL(m_pKerningDictionary, current);
        std::free(current);
    }
}

}  // namespace gx
