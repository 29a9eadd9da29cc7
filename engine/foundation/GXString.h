#pragma once

#include <cstdarg>
#include <string>

#include "engine/foundation/GXObject.h"

namespace gx {

// Text in a reference-counted box. Property lists deliver numbers and flags as
// strings too, hence the readings as int, float, double and bool.
class GXString : public GXObject {
public:
    explicit GXString(const char* pszText);
    explicit GXString(const std::string& text);
    ~GXString() override;

    static GXString* create(const std::string& text);
    // The text stops at the first zero byte of the data. Null data gives null.
    static GXString* createWithData(const unsigned char* pData, unsigned long nLen);
    // The whole file read through the file utilities; null when it cannot be read.
    static GXString* createWithContentsOfFile(const char* pszFileName);
    // Returns the string even when formatting failed; it is then empty.
    static GXString* createWithFormat(const char* pszFormat, ...) __attribute__((format(printf, 1, 2)));

    bool initWithFormatAndArgs(const char* pszFormat, va_list ap) __attribute__((format(printf, 2, 0)));

    const char* getCString() const { return m_sString.c_str(); }
    unsigned int length() const { return static_cast<unsigned int>(m_sString.length()); }
    int intValue() const;
    float floatValue() const;
    double doubleValue() const;
    // False only for the empty text, "0" and "false".
    bool boolValue() const;

    GXObject* copyWithZone(GXZone* pZone) override;
    bool isEqual(const GXObject* pObject) override;
    void acceptVisitor(GXDataVisitor& visitor) override;

    std::string m_sString;
};

}  // namespace gx
