/*
 * Keeps text in a std::string and offers factories for literal text, raw bytes, file contents and
 * printf-style formatting, plus numeric and boolean readings of the text. The factories return
 * autoreleased objects, so a caller that keeps one must retain it. The formatting factory first
 * creates an empty string and then fills it through initWithFormatAndArgs.
 */
#include "engine/foundation/GXString.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "engine/foundation/GXDataVisitor.h"
#include "engine/platform/GXFileUtils.h"

namespace gx {

namespace {
// Formatted text longer than this is cut to fit.
constexpr size_t kMaxStringLen = 1024 * 100;
}  // namespace

GXString::GXString(const char* pszText) : m_sString(pszText) {}

GXString::GXString(const std::string& text) : m_sString(text) {}

GXString::~GXString()
{
    m_sString.clear();
}

GXString* GXString::create(const std::string& text)
{
    auto* string = new GXString(text);
    string->autorelease();
    return string;
}

GXString* GXString::createWithData(const unsigned char* pData, unsigned long nLen)
{
    if (!pData) {
        return nullptr;
    }
    const char* text = reinterpret_cast<const char*>(pData);
    // strnlen stops at the first zero byte or at nLen, whichever comes first, so unterminated data
    // is read only within its length.
    return create(std::string(text, strnlen(text, nLen)));
}

GXString* GXString::createWithContentsOfFile(const char* pszFileName)
{
    unsigned long size = 0;
    // The unique_ptr frees the file buffer once the string has been built from it. If the read
    // gives null data, createWithData returns null.
    std::unique_ptr<unsigned char[]> data(GXFileUtils::sharedFileUtils()->getFileData(pszFileName, "rb", &size));
    return createWithData(data.get(), size);
}

GXString* GXString::createWithFormat(const char* pszFormat, ...)
{
    GXString* string = create("");
    va_list ap;
    va_start(ap, pszFormat);
    string->initWithFormatAndArgs(pszFormat, ap);
    va_end(ap);
    return string;
}

bool GXString::initWithFormatAndArgs(const char* pszFormat, va_list ap)
{
    // The buffer holds 102400 bytes, so vsnprintf cuts longer output to 102399 characters plus the
    // terminator.
    std::unique_ptr<char, decltype(&std::free)> buffer(static_cast<char*>(std::malloc(kMaxStringLen)), &std::free);
    if (!buffer) {
        return false;
    }
    std::vsnprintf(buffer.get(), kMaxStringLen, pszFormat, ap);
    m_sString = buffer.get();
    return true;
}

int GXString::intValue() const
{
    // atoi reads a leading number, so "12px" reads as 12, and text with no number, such as "abc",
    // reads as 0.
    return m_sString.empty() ? 0 : std::atoi(m_sString.c_str());
}

float GXString::floatValue() const
{
    return m_sString.empty() ? 0.0f : static_cast<float>(std::atof(m_sString.c_str()));
}

double GXString::doubleValue() const
{
    return m_sString.empty() ? 0.0 : std::atof(m_sString.c_str());
}

bool GXString::boolValue() const
{
    // Every other text is true, including "no", "False" and "0.0".
    return !(m_sString.empty() || m_sString == "0" || m_sString == "false");
}

GXObject* GXString::copyWithZone(GXZone* pZone)
{
    GXAssert(pZone == nullptr, "GXString should not be inherited.");
    // The copy is a new object whose one reference belongs to the caller; it is not autoreleased.
    return new GXString(m_sString.c_str());
}

bool GXString::isEqual(const GXObject* pObject)
{
    const auto* other = dynamic_cast<const GXString*>(pObject);
    // Only another GXString with identical text is equal; a boxed number with the same printed
    // value is not.
    return other && m_sString == other->m_sString;
}

void GXString::acceptVisitor(GXDataVisitor& visitor)
{
    visitor.visitString(this);
}

}  // namespace gx
