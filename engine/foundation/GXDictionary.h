#pragma once

#include <cstdint>
#include <string>

#include <uthash.h>

#include "engine/foundation/GXObject.h"

namespace gx {

class GXArray;
class GXString;

// One entry of a dictionary: a string key or an integer key, and the object.
// The entry itself holds no reference; its dictionary does.
class GXDictElement {
public:
    // Any key length is kept whole, so every stored key is found again.
    GXDictElement(const char* pszKey, GXObject* pObject);
    GXDictElement(intptr_t iKey, GXObject* pObject);

    GXObject* getObject() const { return m_pObject; }
    const char* getStrKey() const;
    intptr_t getIntKey() const;

    // The entry after this one in insertion order, or null.
    GXDictElement* nextElement() const { return static_cast<GXDictElement*>(hh.next); }

    std::string m_szKey;
    intptr_t m_nIntKey;
    GXObject* m_pObject;
    UT_hash_handle hh;
};

enum GXDictType {
    kGXDictUnknown = 0,
    kGXDictStr = 1,
    kGXDictInt = 2,
};

// Maps string keys or integer keys (never both; the first insertion decides) to
// objects, holding one reference on each. Walks follow insertion order; storing
// a new object under an existing key moves that key to the end.
class GXDictionary : public GXObject {
public:
    GXDictionary();
    ~GXDictionary() override;

    static GXDictionary* create();
    static GXDictionary* createWithDictionary(GXDictionary* srcDict);
    // A dictionary read from a property-list file, or null when the file
    // cannot be read as one. The new form is owned by the caller.
    static GXDictionary* createWithContentsOfFile(const char* pFileName);
    static GXDictionary* newWithContentsOfFile(const char* pFileName);

    // Writes the dictionary as a property list to the full path; false when
    // the file could not be written, which then keeps its old contents.
    bool writeToFile(const char* fullPath);

    unsigned int count() const;
    // The keys in entry order, as strings or integers; null when empty.
    GXArray* allKeys() const;

    GXObject* objectForKey(const std::string& key) const;
    GXObject* objectForKey(intptr_t key) const;
    // Never null: an absent key or a value of another class gives an empty string.
    GXString* stringForKey(const std::string& key) const;

    void setObject(GXObject* pObject, const std::string& key);
    void setObject(GXObject* pObject, intptr_t key);

    void removeObjectForKey(const std::string& key);
    void removeObjectForKey(intptr_t key);
    void removeObjectsForKeys(GXArray* pKeyArray);
    void removeAllObjects();

    GXObject* copyWithZone(GXZone* pZone) override;
    void acceptVisitor(GXDataVisitor& visitor) override;

    GXDictElement* m_pElements;
    GXDictType m_eDictType;

private:
    GXDictElement* findElement(const char* pszKey) const;
    GXDictElement* findElement(intptr_t key) const;
    void addNewElement(GXObject* pObject, const char* pszKey);
    void addNewElement(GXObject* pObject, intptr_t key);
    void removeElement(GXDictElement* pElement);
    template <typename Key>
    void storeObject(GXObject* pObject, Key key);
};

// Walks the entries in insertion order. The next entry is taken before the body
// runs, so the body may remove the current one.
#define GXDICT_FOREACH(__dict__, __el__)                                                                        \
    for (gx::GXDictElement* gxDictNext_ =                                                                       \
             ((__el__) = ((__dict__) ? (__dict__)->m_pElements : nullptr)) ? (__el__)->nextElement() : nullptr; \
         (__el__) != nullptr; (__el__) = gxDictNext_, gxDictNext_ = (__el__) ? (__el__)->nextElement() : nullptr)

}  // namespace gx
