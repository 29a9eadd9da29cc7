/*
 * Implements the lookups of JsonHelper. Every accessor goes through getSubValue or
 * getArrayElement, which answer with one static null value instead of failing, and then checks the
 * JSON type before reading it, so a wrong or missing value turns into the caller's default. The
 * shared helper is built on first use and deleted by purgeSharedHelper.
 */
#include "extensions/studio/readers/JsonHelper.h"

namespace gx::extension {

namespace {

JsonHelper* s_sharedHelper = nullptr;

// A function-local static, so the reference handed out stays valid for the life of the program.
const rapidjson::Value& nullValue()
{
    static const rapidjson::Value s_null;
    return s_null;
}

}  // namespace

JsonHelper* JsonHelper::sharedHelper()
{
    if (!s_sharedHelper) {
        s_sharedHelper = new JsonHelper();
    }
    return s_sharedHelper;
}

void JsonHelper::purgeSharedHelper()
{
    delete s_sharedHelper;
    s_sharedHelper = nullptr;
}

const JsonHelper::Value& JsonHelper::getSubValue(const Value& root, const char* key)
{
    if (!root.IsObject() || !key) {
        return nullValue();
    }
    const auto member = root.FindMember(key);
    return member == root.MemberEnd() ? nullValue() : member->value;
}

const JsonHelper::Value& JsonHelper::getArrayElement(const Value& root, int index)
{
    if (!hasIndex(root, index)) {
        return nullValue();
    }
    return root[static_cast<rapidjson::SizeType>(index)];
}

const JsonHelper::Value& JsonHelper::getSubValueFromArray(const Value& root, const char* key, int index)
{
    return getArrayElement(getSubValue(root, key), index);
}

const JsonHelper::Value& JsonHelper::getObjectFromArray(const Value& root, const char* key, int index)
{
    return getSubValueFromArray(root, key, index);
}

int JsonHelper::getIntValue(const Value& root, const char* key, int def)
{
    const Value& value = getSubValue(root, key);
    // IsInt is false for a number written with a fraction or too large for int, such as 2.5, 3.0
    // or 3000000000, which then give def.
    return value.IsInt() ? value.GetInt() : def;
}

float JsonHelper::getFloatValue(const Value& root, const char* key, float def)
{
    const Value& value = getSubValue(root, key);
    // IsNumber accepts integers too, and GetDouble converts them, so 7 reads as 7.0f.
    return value.IsNumber() ? static_cast<float>(value.GetDouble()) : def;
}

bool JsonHelper::getBoolValue(const Value& root, const char* key, bool def)
{
    const Value& value = getSubValue(root, key);
    return value.IsBool() ? value.GetBool() : def;
}

const char* JsonHelper::getStringValue(const Value& root, const char* key, const char* def)
{
    const Value& value = getSubValue(root, key);
    // The pointer is into the document and lives only as long as the document does.
    return value.IsString() ? value.GetString() : def;
}

int JsonHelper::getArrayCount(const Value& root, const char* key, int def)
{
    const Value& value = getSubValue(root, key);
    return value.IsArray() ? static_cast<int>(value.Size()) : def;
}

float JsonHelper::getFloatValueFromArray(const Value& root, const char* key, int index, float def)
{
    const Value& value = getSubValueFromArray(root, key, index);
    return value.IsNumber() ? static_cast<float>(value.GetDouble()) : def;
}

const char* JsonHelper::getStringValueFromArray(const Value& root, const char* key, int index, const char* def)
{
    const Value& value = getSubValueFromArray(root, key, index);
    return value.IsString() ? value.GetString() : def;
}

bool JsonHelper::isNotNull(const Value& root)
{
    return !root.IsNull();
}

bool JsonHelper::hasMember(const Value& root, const char* key)
{
    return root.IsObject() && key && root.HasMember(key);
}

bool JsonHelper::hasIndex(const Value& root, int index)
{
    // The negative check comes before the cast, so -1 is refused rather than wrapped to a huge
    // index.
    return root.IsArray() && index >= 0 && static_cast<rapidjson::SizeType>(index) < root.Size();
}

}  // namespace gx::extension
