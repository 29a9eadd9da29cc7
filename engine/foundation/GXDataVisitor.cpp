#include "engine/foundation/GXDataVisitor.h"

#include "engine/foundation/GXObject.h"

namespace gx {

// A visitor that cares only about plain objects sees every value as one.
void GXDataVisitor::visitBool(const GXBool* p)
{
    visitObject(reinterpret_cast<const GXObject*>(p));
}
void GXDataVisitor::visitInteger(const GXInteger* p)
{
    visitObject(reinterpret_cast<const GXObject*>(p));
}
void GXDataVisitor::visitFloat(const GXFloat* p)
{
    visitObject(reinterpret_cast<const GXObject*>(p));
}
void GXDataVisitor::visitDouble(const GXDouble* p)
{
    visitObject(reinterpret_cast<const GXObject*>(p));
}
void GXDataVisitor::visitString(const GXString* p)
{
    visitObject(reinterpret_cast<const GXObject*>(p));
}
void GXDataVisitor::visitArray(const GXArray* p)
{
    visitObject(reinterpret_cast<const GXObject*>(p));
}
void GXDataVisitor::visitDictionary(const GXDictionary* p)
{
    visitObject(reinterpret_cast<const GXObject*>(p));
}
void GXDataVisitor::visitSet(const GXSet* p)
{
    visitObject(reinterpret_cast<const GXObject*>(p));
}

}  // namespace gx
