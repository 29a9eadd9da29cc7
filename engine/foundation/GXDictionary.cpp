/*
 * Implements a dictionary over a uthash table of GXDictElement entries, headed by m_pElements. The
 * first setObject fixes the key kind, and lookups or removals with the other kind only assert.
 * storeObject, addNewElement and removeElement are the only places that link or unlink entries.
 * Each entry's object is retained when it is linked and released when it is unlinked. Walks follow
 * the table's insertion order through GXDICT_FOREACH, which reads the next entry before the body
 * runs, so bodies may remove entries.
 */
#include "engine/foundation/GXDictionary.h"

#include <cstring>

#include "engine/foundation/GXArray.h"
#include "engine/foundation/GXDataVisitor.h"
#include "engine/foundation/GXInteger.h"
#include "engine/foundation/GXString.h"
#include "engine/platform/GXFileUtils.h"

namespace gx {

GXDictElement::GXDictElement(const char* pszKey, GXObject* pObject) : m_nIntKey(0), m_pObject(pObject), hh()
{
    // An empty string is not a valid key, because an empty m_szKey is what marks an entry as
    // integer-keyed.
    GXAssert(pszKey && std::strlen(pszKey) > 0, "Invalid key value.");
    m_szKey = pszKey;
}

GXDictElement::GXDictElement(intptr_t iKey, GXObject* pObject) : m_nIntKey(iKey), m_pObject(pObject), hh() {}

const char* GXDictElement::getStrKey() const
{
    // An integer entry's m_szKey is left empty, which is what these two getters test.
    GXAssert(!m_szKey.empty(), "Should not call this function for integer dictionary");
    return m_szKey.c_str();
}

intptr_t GXDictElement::getIntKey() const
{
    GXAssert(m_szKey.empty(), "Should not call this function for string dictionary");
    return m_nIntKey;
}

// A null head is uthash's empty table, and the key kind stays unknown until the first setObject.
GXDictionary::GXDictionary() : m_pElements(nullptr), m_eDictType(kGXDictUnknown) {}

GXDictionary::~GXDictionary()
{
    removeAllObjects();
}

GXDictionary* GXDictionary::create()
{
    auto* dict = new GXDictionary();
    dict->autorelease();
    return dict;
}

GXDictionary* GXDictionary::createWithDictionary(GXDictionary* srcDict)
{
    auto* dict = static_cast<GXDictionary*>(srcDict->copy());
    dict->autorelease();
    return dict;
}

GXDictionary* GXDictionary::createWithContentsOfFile(const char* pFileName)
{
    // The new form's reference is handed to the autorelease pool only when a dictionary was read.
    GXDictionary* dict = newWithContentsOfFile(pFileName);
    if (dict) {
        dict->autorelease();
    }
    return dict;
}

GXDictionary* GXDictionary::newWithContentsOfFile(const char* pFileName)
{
    return GXFileUtils::sharedFileUtils()->createGXDictionaryWithContentsOfFile(pFileName);
}

bool GXDictionary::writeToFile(const char* fullPath)
{
    return GXFileUtils::sharedFileUtils()->writeToFile(this, fullPath);
}

unsigned int GXDictionary::count() const
{
    // Counts the entries in the table headed by m_pElements; a null head counts as 0.
    return HASH_COUNT(m_pElements);
}

GXArray* GXDictionary::allKeys() const
{
    unsigned int n = count();
    if (n == 0) {
        return nullptr;
    }
    GXArray* keys = GXArray::createWithCapacity(n);
    const GXDictionary* self = this;
    GXDictElement* element = nullptr;
    GXDICT_FOREACH(self, element)
    {
        // Each key is boxed afresh, and integer keys are narrowed to int. The array's reference,
        // once the release below runs, is the only one left.
        GXObject* key = m_eDictType == kGXDictStr ? static_cast<GXObject*>(new GXString(element->m_szKey))
                                                  : new GXInteger(static_cast<int>(element->m_nIntKey));
        keys->addObject(key);
        key->release();
    }
    return keys;
}

// Keys are C texts: whatever follows an embedded zero is not part of the key.
GXDictElement* GXDictionary::findElement(const char* pszKey) const
{
    GXDictElement* found = nullptr;
    // Hashes strlen bytes, the same length addNewElement used when it linked the key.
    HASH_FIND(hh, m_pElements, pszKey, std::strlen(pszKey), found);
    return found;
}

GXDictElement* GXDictionary::findElement(intptr_t key) const
{
    GXDictElement* found = nullptr;
    // Hashes the raw bytes of the intptr_t, matching HASH_ADD over m_nIntKey with the same size.
    HASH_FIND(hh, m_pElements, &key, sizeof(key), found);
    return found;
}

GXObject* GXDictionary::objectForKey(const std::string& key) const
{
    // A dictionary that has never been set answers null for either key kind without asserting.
    if (m_eDictType == kGXDictUnknown) {
        return nullptr;
    }
    GXAssert(m_eDictType == kGXDictStr, "this dictionary does not use string as key.");
    GXDictElement* element = findElement(key.c_str());
    return element ? element->m_pObject : nullptr;
}

GXObject* GXDictionary::objectForKey(intptr_t key) const
{
    if (m_eDictType == kGXDictUnknown) {
        return nullptr;
    }
    GXAssert(m_eDictType == kGXDictInt, "this dictionary does not use integer as key.");
    GXDictElement* element = findElement(key);
    return element ? element->m_pObject : nullptr;
}

GXString* GXDictionary::stringForKey(const std::string& key) const
{
    // The dynamic_cast turns a value of another class into null, so it falls through to the empty
    // string.
    auto* string = dynamic_cast<GXString*>(objectForKey(key));
    return string ? string : GXString::create("");
}

template <typename Key>
void GXDictionary::storeObject(GXObject* pObject, Key key)
{
    GXDictElement* element = findElement(key);
    // Storing the object already held under the key does nothing, and the key keeps its place in
    // the walk order.
    if (!element) {
        addNewElement(pObject, key);
    } else if (element->m_pObject != pObject) {
        // The old object stays alive across the swap, even when it owns the new one.
        GXObject* old = element->m_pObject;
        old->retain();
        removeElement(element);
        // The key is re-linked as a new entry, so it now comes last in walks.
        addNewElement(pObject, key);
        old->release();
    }
}

void GXDictionary::setObject(GXObject* pObject, const std::string& key)
{
    const char* pszKey = key.c_str();
    // Checks for an empty key and a null object, but only as assertions.
    GXAssert(pszKey[0] != '\0' && pObject != nullptr, "Invalid Argument!");
    if (m_eDictType == kGXDictUnknown) {
        m_eDictType = kGXDictStr;
    }
    GXAssert(m_eDictType == kGXDictStr, "this dictionary doesn't use string as key.");
    storeObject(pObject, pszKey);
}

void GXDictionary::setObject(GXObject* pObject, intptr_t key)
{
    GXAssert(pObject != nullptr, "Invalid Argument!");
    if (m_eDictType == kGXDictUnknown) {
        m_eDictType = kGXDictInt;
    }
    GXAssert(m_eDictType == kGXDictInt, "this dictionary doesn't use integer as key.");
    storeObject(pObject, key);
}

void GXDictionary::removeObjectForKey(const std::string& key)
{
    if (m_eDictType == kGXDictUnknown) {
        return;
    }
    GXAssert(m_eDictType == kGXDictStr, "this dictionary doesn't use string as its key");
    GXAssert(key.c_str()[0] != '\0', "Invalid Argument!");
    // A key that is not there gives a null element, which removeElement ignores.
    removeElement(findElement(key.c_str()));
}

void GXDictionary::removeObjectForKey(intptr_t key)
{
    if (m_eDictType == kGXDictUnknown) {
        return;
    }
    GXAssert(m_eDictType == kGXDictInt, "this dictionary doesn't use integer as its key");
    removeElement(findElement(key));
}

void GXDictionary::removeObjectsForKeys(GXArray* pKeyArray)
{
    if (!pKeyArray) {
        return;
    }
    GXObject* key = nullptr;
    GXARRAY_FOREACH(pKeyArray, key)
    {
        // Every element is taken to be a GXString. The keys must therefore be strings, and the
        // dictionary string-keyed.
        removeObjectForKey(static_cast<GXString*>(key)->getCString());
    }
}

void GXDictionary::removeAllObjects()
{
    const GXDictionary* self = this;
    GXDictElement* element = nullptr;
    GXDICT_FOREACH(self, element)
    {
        // Safe inside the walk, because the macro has already taken the next entry.
        removeElement(element);
    }
}

void GXDictionary::addNewElement(GXObject* pObject, const char* pszKey)
{
    pObject->retain();
    auto* element = new GXDictElement(pszKey, pObject);
    // The hash keeps a pointer to the entry's own string, not to pszKey, so the key lives exactly
    // as long as the entry.
    HASH_ADD_KEYPTR(hh, m_pElements, element->m_szKey.c_str(), element->m_szKey.length(), element);
}

void GXDictionary::addNewElement(GXObject* pObject, intptr_t key)
{
    pObject->retain();
    auto* element = new GXDictElement(key, pObject);
    // The integer key is read from the entry's m_nIntKey field, over sizeof(intptr_t) bytes.
    HASH_ADD(hh, m_pElements, m_nIntKey, sizeof(element->m_nIntKey), element);
}

void GXDictionary::removeElement(GXDictElement* pElement)
{
    if (!pElement) {
        return;
    }
    // The entry is unlinked before its object is released, so nothing the release triggers can
    // find the entry still in the table.
    HASH_DEL(m_pElements, pElement);
    pElement->m_pObject->release();
    delete pElement;
}

GXObject* GXDictionary::copyWithZone(GXZone* pZone)
{
    GXAssert(pZone == nullptr, "GXDictionary should not be inherited.");
    // A source that is still empty leaves the copy with an unknown key kind. Otherwise the first
    // setObject gives the copy the source's kind.
    auto* copied = new GXDictionary();
    const GXDictionary* self = this;
    GXDictElement* element = nullptr;
    GXDICT_FOREACH(self, element)
    {
        GXObject* value = element->m_pObject->copy();
        if (m_eDictType == kGXDictStr) {
            // setObject retains the copied value, and the release below drops copy()'s reference,
            // so the new dictionary is its sole owner.
            copied->setObject(value, element->m_szKey);
        } else {
            copied->setObject(value, element->m_nIntKey);
        }
        value->release();
    }
    return copied;
}

void GXDictionary::acceptVisitor(GXDataVisitor& visitor)
{
    visitor.visitDictionary(this);
}

}  // namespace gx
