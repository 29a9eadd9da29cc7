#pragma once

#include <rapidjson/document.h>

namespace gx::extension {

// Reads values out of parsed JSON with the caller's default wherever a value
// is missing or null. A value of another JSON type than the one asked for
// (text for a number, a fraction for an integer, a count of a non-array, an
// index outside an array) also gives the default: the files read through here
// come from outside, and rapidjson's own accessors assert on such values.
class JsonHelper {
public:
    using Value = rapidjson::Value;

    static JsonHelper* sharedHelper();
    static void purgeSharedHelper();

    // The member, or a null value when it is missing or the value is no object.
    const Value& getSubValue(const Value& root, const char* key);
    // The element at index of the member array, or a null value.
    const Value& getSubValueFromArray(const Value& root, const char* key, int index);
    const Value& getObjectFromArray(const Value& root, const char* key, int index);
    // The element at index of an array value, or a null value.
    const Value& getArrayElement(const Value& root, int index);

    int getIntValue(const Value& root, const char* key, int def = 0);
    float getFloatValue(const Value& root, const char* key, float def = 0.0f);
    bool getBoolValue(const Value& root, const char* key, bool def = false);
    const char* getStringValue(const Value& root, const char* key, const char* def = nullptr);
    int getArrayCount(const Value& root, const char* key, int def = 0);
    float getFloatValueFromArray(const Value& root, const char* key, int index, float def = 0.0f);
    const char* getStringValueFromArray(const Value& root, const char* key, int index, const char* def = nullptr);

    bool isNotNull(const Value& root);
    // A key whose value is JSON null counts as present.
    bool hasMember(const Value& root, const char* key);
    bool hasIndex(const Value& root, int index);
};

}  // namespace gx::extension
