/*
 * Checks GXDictionary, which maps either string or integer keys to retained GXObject values. The
 * first store fixes the key kind, and entries keep insertion order, with a replaced key moving to
 * the end. Retain counts show each value retained once per entry and released on replacement,
 * removal and destruction. Death cases check that mixing key kinds, empty keys and null values
 * stop with assertion messages, and copies hold new equal values in the same order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/foundation/GXArray.h"
#include "engine/foundation/GXAutoreleasePool.h"
#include "engine/foundation/GXDictionary.h"
#include "engine/foundation/GXInteger.h"
#include "engine/foundation/GXString.h"

using namespace gx;

namespace {

class DictionaryTest : public ::testing::Test {
protected:
    // Pops the autorelease pool so objects made with create() are released after each test.
    void TearDown() override { GXAutoreleasePoolManager::sharedManager()->popPool(); }

    // Walks in the dictionary's order; getStrKey is valid only in string-keyed dictionaries, as
    // the death cases show.
    static std::vector<std::string> keysOf(GXDictionary* dict)
    {
        std::vector<std::string> keys;
        GXDictElement* element = nullptr;
        GXDICT_FOREACH(dict, element)
        {
            keys.push_back(element->getStrKey());
        }
        return keys;
    }
};

TEST_F(DictionaryTest, StoresAndFindsByStringKeyInInsertionOrder)
{
    GXDictionary* dict = GXDictionary::create();
    // Keys b, a, c are stored in that order, which is not sorted order.
    dict->setObject(GXString::create("1"), "b");
    dict->setObject(GXString::create("2"), "a");
    dict->setObject(GXString::create("3"), "c");
    EXPECT_EQ(dict->count(), 3u);
    EXPECT_STREQ(static_cast<GXString*>(dict->objectForKey("a"))->getCString(), "2");
    EXPECT_EQ(dict->objectForKey("missing"), nullptr);
    // The walk keeps insertion order.
    EXPECT_EQ(keysOf(dict), (std::vector<std::string>{"b", "a", "c"}));

    GXArray* keys = dict->allKeys();
    ASSERT_NE(keys, nullptr);
    ASSERT_EQ(keys->count(), 3u);
    EXPECT_STREQ(static_cast<GXString*>(keys->objectAtIndex(0))->getCString(), "b");
    EXPECT_STREQ(static_cast<GXString*>(keys->objectAtIndex(1))->getCString(), "a");
    // allKeys makes new key strings held only by the returned array.
    EXPECT_EQ(keys->objectAtIndex(0)->retainCount(), 1u);
}

TEST_F(DictionaryTest, ReplacingReleasesTheOldValueOnceAndMovesTheKeyLast)
{
    // Made with new so the dictionary's release below takes effect at once.
    auto* dict = new GXDictionary();
    auto* oldValue = new GXString("old");
    auto* newValue = new GXString("new");
    dict->setObject(oldValue, "k");
    dict->setObject(GXString::create("x"), "other");
    // The test's own reference plus the dictionary's.
    EXPECT_EQ(oldValue->retainCount(), 2u);

    dict->setObject(newValue, "k");
    // The old value lost only the dictionary's reference, and the new one gained it.
    EXPECT_EQ(oldValue->retainCount(), 1u);
    EXPECT_EQ(newValue->retainCount(), 2u);
    EXPECT_EQ(dict->objectForKey("k"), newValue);
    EXPECT_EQ(dict->count(), 2u);
    // The replaced key moved after "other".
    EXPECT_EQ(keysOf(dict), (std::vector<std::string>{"other", "k"}));

    // The same object again changes nothing, not even the order.
    dict->setObject(GXString::create("y"), "z");
    // Storing the value already under the key changes neither its count nor the order.
    dict->setObject(newValue, "k");
    EXPECT_EQ(newValue->retainCount(), 2u);
    EXPECT_EQ(keysOf(dict), (std::vector<std::string>{"other", "k", "z"}));

    dict->release();
    // Releasing the dictionary drops its reference to the current value.
    EXPECT_EQ(newValue->retainCount(), 1u);
    oldValue->release();
    newValue->release();
}

// A value that owns the object about to replace it: the swap must keep it
// alive until the new object is stored.
TEST_F(DictionaryTest, ReplacingWithAnObjectOwnedByTheOldValue)
{
    class Owner : public GXObject {
    public:
        explicit Owner(GXObject* child) : m_child(child) { m_child->retain(); }
        ~Owner() override { m_child->release(); }
        GXObject* m_child;
    };
    auto* child = new GXString("child");
    auto* dict = new GXDictionary();
    // After the release below, owner holds child's only reference.
    auto* owner = new Owner(child);
    child->release();
    // The dictionary now holds owner's only reference.
    dict->setObject(owner, "k");
    owner->release();

    // child has to be retained before owner is released; releasing owner first would destroy child
    // before it was stored.
    dict->setObject(child, "k");
    EXPECT_EQ(dict->objectForKey("k"), child);
    // Only the dictionary holds child.
    EXPECT_EQ(child->retainCount(), 1u);
    dict->release();
}

TEST_F(DictionaryTest, IntegerKeysIncludingZero)
{
    GXDictionary* dict = GXDictionary::create();
    // Zero is a valid integer key.
    dict->setObject(GXString::create("zero"), static_cast<intptr_t>(0));
    dict->setObject(GXString::create("minus"), static_cast<intptr_t>(-3));
    dict->setObject(GXString::create("big"), static_cast<intptr_t>(1) << 40);
    EXPECT_STREQ(static_cast<GXString*>(dict->objectForKey(static_cast<intptr_t>(0)))->getCString(), "zero");
    EXPECT_STREQ(static_cast<GXString*>(dict->objectForKey(static_cast<intptr_t>(-3)))->getCString(), "minus");
    EXPECT_EQ(dict->objectForKey(static_cast<intptr_t>(1)), nullptr);
    // A literal 0 picks the integer form, never a null text key.
    EXPECT_EQ(dict->objectForKey(0), dict->objectForKey(static_cast<intptr_t>(0)));

    // An integer-keyed dictionary gives GXInteger keys, in insertion order.
    GXArray* keys = dict->allKeys();
    ASSERT_EQ(keys->count(), 3u);
    EXPECT_EQ(static_cast<GXInteger*>(keys->objectAtIndex(0))->getValue(), 0);
    EXPECT_EQ(static_cast<GXInteger*>(keys->objectAtIndex(1))->getValue(), -3);

    dict->removeObjectForKey(static_cast<intptr_t>(0));
    EXPECT_EQ(dict->objectForKey(static_cast<intptr_t>(0)), nullptr);
    EXPECT_EQ(dict->count(), 2u);
}

TEST_F(DictionaryTest, KeyLongerThan256CharactersIsKeptWhole)
{
    GXDictionary* dict = GXDictionary::create();
    // 300 'k' plus "end": 303 characters.
    std::string longKey(300, 'k');
    longKey += "end";
    // Shares longKey's last 256 characters but starts differently, so comparing only the last 256
    // characters would make the two keys collide.
    std::string sameTail = "x" + longKey.substr(longKey.size() - 256);
    dict->setObject(GXString::create("long"), longKey);
    dict->setObject(GXString::create("tail"), sameTail);
    // Two entries, so keys are compared whole.
    EXPECT_EQ(dict->count(), 2u);
    ASSERT_NE(dict->objectForKey(longKey), nullptr);
    EXPECT_STREQ(static_cast<GXString*>(dict->objectForKey(longKey))->getCString(), "long");
    EXPECT_EQ(keysOf(dict)[0], longKey);
    dict->removeObjectForKey(longKey);
    EXPECT_EQ(dict->objectForKey(longKey), nullptr);
}

TEST_F(DictionaryTest, UndecidedDictionaryFindsNothing)
{
    GXDictionary* dict = GXDictionary::create();
    // Before any store the key kind is undecided, and lookups and removals of either kind find
    // nothing without asserting.
    EXPECT_EQ(dict->objectForKey("a"), nullptr);
    EXPECT_EQ(dict->objectForKey(static_cast<intptr_t>(1)), nullptr);
    dict->removeObjectForKey("a");
    dict->removeObjectForKey(static_cast<intptr_t>(1));
    EXPECT_EQ(dict->count(), 0u);
    // allKeys gives null here, not an empty array.
    EXPECT_EQ(dict->allKeys(), nullptr);
    EXPECT_EQ(dict->m_eDictType, kGXDictUnknown);
}

TEST_F(DictionaryTest, StringForKeyIsNeverNull)
{
    GXDictionary* dict = GXDictionary::create();
    dict->setObject(GXString::create("text"), "s");
    dict->setObject(GXInteger::create(4), "n");
    EXPECT_STREQ(dict->stringForKey("s")->getCString(), "text");
    // A non-string value and a missing key both give an empty string, never null.
    EXPECT_STREQ(dict->stringForKey("n")->getCString(), "");
    EXPECT_STREQ(dict->stringForKey("absent")->getCString(), "");
}

TEST_F(DictionaryTest, RemovalsReleaseAndKeepTheKeyKind)
{
    auto* value = new GXString("v");
    GXDictionary* dict = GXDictionary::create();
    dict->setObject(value, "a");
    dict->setObject(value, "b");
    dict->setObject(value, "c");
    // 4 is the value's own reference plus one per key.
    EXPECT_EQ(value->retainCount(), 4u);

    dict->removeObjectForKey("absent");
    // Removes a and c given as an array of key strings; a null array removes nothing.
    dict->removeObjectsForKeys(GXArray::create(GXString::create("a"), GXString::create("c"), nullptr));
    dict->removeObjectsForKeys(nullptr);
    EXPECT_EQ(keysOf(dict), (std::vector<std::string>{"b"}));
    // The value's own reference plus key b's.
    EXPECT_EQ(value->retainCount(), 2u);

    dict->removeAllObjects();
    EXPECT_EQ(dict->count(), 0u);
    EXPECT_EQ(value->retainCount(), 1u);
    // Clearing keeps the string key kind.
    EXPECT_EQ(dict->m_eDictType, kGXDictStr);
    value->release();
}

TEST_F(DictionaryTest, CopyHoldsNewEqualValuesInTheSameOrder)
{
    GXDictionary* dict = GXDictionary::create();
    dict->setObject(GXString::create("1"), "z");
    dict->setObject(GXString::create("2"), "y");
    GXDictionary* copied = GXDictionary::createWithDictionary(dict);
    EXPECT_EQ(keysOf(copied), (std::vector<std::string>{"z", "y"}));
    EXPECT_NE(copied->objectForKey("z"), dict->objectForKey("z"));
    EXPECT_TRUE(copied->objectForKey("z")->isEqual(dict->objectForKey("z")));
    // Each copied value is held only by the copy.
    EXPECT_EQ(copied->objectForKey("z")->retainCount(), 1u);

    dict->removeAllObjects();
    GXDictionary* emptyCopy = GXDictionary::createWithDictionary(dict);
    // A copy of an emptied dictionary is undecided, even though the source kept its string kind.
    EXPECT_EQ(emptyCopy->m_eDictType, kGXDictUnknown);
}

TEST_F(DictionaryTest, WalkMayRemoveTheCurrentEntry)
{
    GXDictionary* dict = GXDictionary::create();
    for (const char* key : {"a", "b", "c", "d"}) {
        dict->setObject(GXString::create(key), key);
    }
    GXDictElement* element = nullptr;
    // Removing the current element inside the walk is allowed; the walk goes on to the next one.
    GXDICT_FOREACH(dict, element)
    {
        if (std::string(element->getStrKey()) != "c") {
            dict->removeObjectForKey(element->getStrKey());
        }
    }
    EXPECT_EQ(keysOf(dict), (std::vector<std::string>{"c"}));
}

using DictionaryDeathTest = DictionaryTest;

TEST_F(DictionaryDeathTest, KeyKindIsFixedByTheFirstStore)
{
    struct Case {
        const char* name;
        bool intKeyed;  // the dictionary's first store used an integer key
        void (*misuse)(GXDictionary*);
        const char* message;
    };
    // Messages are regular expressions, and their wording differs between lookup, store and
    // removal.
    const Case cases[] = {
        {"int lookup in string dict", false, [](GXDictionary* d) { d->objectForKey(static_cast<intptr_t>(1)); },
         "this dictionary does not use integer as key\\."},
        {"int store in string dict", false, [](GXDictionary* d) { d->setObject(d, static_cast<intptr_t>(1)); },
         "this dictionary doesn't use integer as key\\."},
        {"int removal in string dict", false, [](GXDictionary* d) { d->removeObjectForKey(static_cast<intptr_t>(1)); },
         "this dictionary doesn't use integer as its key"},
        {"string lookup in int dict", true, [](GXDictionary* d) { d->objectForKey("k"); },
         "this dictionary does not use string as key\\."},
        {"string store in int dict", true, [](GXDictionary* d) { d->setObject(d, "k"); },
         "this dictionary doesn't use string as key\\."},
        {"string removal in int dict", true, [](GXDictionary* d) { d->removeObjectForKey("k"); },
         "this dictionary doesn't use string as its key"},
        {"int key of a string entry", false, [](GXDictionary* d) { d->m_pElements->getIntKey(); },
         "Should not call this function for string dictionary"},
        {"string key of an int entry", true, [](GXDictionary* d) { d->m_pElements->getStrKey(); },
         "Should not call this function for integer dictionary"},
        {"empty key", false, [](GXDictionary* d) { d->setObject(d, ""); }, "Invalid Argument!"},
        {"empty key removal", false, [](GXDictionary* d) { d->removeObjectForKey(""); }, "Invalid Argument!"},
        {"null object", false, [](GXDictionary* d) { d->setObject(nullptr, "k"); }, "Invalid Argument!"},
        {"null object under an int key", true, [](GXDictionary* d) { d->setObject(nullptr, static_cast<intptr_t>(2)); },
         "Invalid Argument!"},
        {"copy with zone", false,
         [](GXDictionary* d) {
             GXZone zone(d);
             d->copyWithZone(&zone);
         },
         "GXDictionary should not be inherited\\."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case builds a dictionary on the stack with one entry whose key kind intKeyed
        // chooses, then misuses it.
        EXPECT_DEATH(
            {
                GXDictionary dict;
                if (c.intKeyed) {
                    dict.setObject(GXString::create("v"), static_cast<intptr_t>(7));
                } else {
                    dict.setObject(GXString::create("v"), "k");
                }
                c.misuse(&dict);
            },
            std::string("Assert failed: ") + c.message);
    }
}

}  // namespace
