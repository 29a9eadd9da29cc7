/*
 * Gives each typed visit a default that falls back to the one pure method. A visitor therefore has
 * to override only the value kinds it handles differently.
 */
#include "engine/foundation/GXDataVisitor.h"

#include "engine/foundation/GXArray.h"
#include "engine/foundation/GXBool.h"
#include "engine/foundation/GXDictionary.h"
#include "engine/foundation/GXDouble.h"
#include "engine/foundation/GXFloat.h"
#include "engine/foundation/GXInteger.h"
#include "engine/foundation/GXSet.h"
#include "engine/foundation/GXString.h"

namespace gx {

// A visitor that cares only about plain objects sees every value as one.
void GXDataVisitor::visitBool(const GXBool* p)
{
    visitObject(p);
}
void GXDataVisitor::visitInteger(const GXInteger* p)
{
    visitObject(p);
}
void GXDataVisitor::visitFloat(const GXFloat* p)
{
    visitObject(p);
}
void GXDataVisitor::visitDouble(const GXDouble* p)
{
    visitObject(p);
}
void GXDataVisitor::visitString(const GXString* p)
{
    visitObject(p);
}
void GXDataVisitor::visitArray(const GXArray* p)
{
    // The default does not descend into the array's elements. Walking them is left to visitObject
    // or to an override.
    visitObject(p);
}
void GXDataVisitor::visitDictionary(const GXDictionary* p)
{
    visitObject(p);
}
void GXDataVisitor::visitSet(const GXSet* p)
{
    visitObject(p);
}

}  // namespace gx
