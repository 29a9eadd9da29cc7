#pragma once

namespace gx {

class GXObject;
class GXBool;
class GXInteger;
class GXFloat;
class GXDouble;
class GXString;
class GXArray;
class GXDictionary;
class GXSet;

// Walks a tree of value objects; each value class dispatches to its own visit.
class GXDataVisitor {
public:
    virtual ~GXDataVisitor() = default;
    virtual void visitObject(const GXObject* p) = 0;
    virtual void visitBool(const GXBool* p);
    virtual void visitInteger(const GXInteger* p);
    virtual void visitFloat(const GXFloat* p);
    virtual void visitDouble(const GXDouble* p);
    virtual void visitString(const GXString* p);
    virtual void visitArray(const GXArray* p);
    virtual void visitDictionary(const GXDictionary* p);
    virtual void visitSet(const GXSet* p);
};

}  // namespace gx
