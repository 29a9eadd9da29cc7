/*
 * Ties each input delegate's life to the shared text input dispatcher: building one lists it,
 * destroying it unlists it, and attaching or detaching is passed to the dispatcher, which asks for
 * consent.
 */
#include "engine/text_input_node/GXIMEDelegate.h"

#include "engine/text_input_node/GXTextInputDispatcher.h"

namespace gx {

GXIMEDelegate::GXIMEDelegate()
{
    GXTextInputDispatcher::sharedDispatcher()->addDelegate(this);
}

GXIMEDelegate::~GXIMEDelegate()
{
    GXTextInputDispatcher::sharedDispatcher()->removeDelegate(this);
}

bool GXIMEDelegate::attachToInput()
{
    return GXTextInputDispatcher::sharedDispatcher()->attachDelegate(this);
}

bool GXIMEDelegate::detachFromInput()
{
    return GXTextInputDispatcher::sharedDispatcher()->detachDelegate(this);
}

}  // namespace gx
