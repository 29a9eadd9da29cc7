/*
 * Wraps one integer action tag in an autoreleased engine object. create deletes the object and
 * returns null when init fails, but the init shown here always succeeds.
 */
#include "extensions/studio/timeline/TimelineActionData.h"

namespace studio::timeline {

TimelineActionData::TimelineActionData() : m_actionTag(0) {}

TimelineActionData* TimelineActionData::create(int actionTag)
{
    auto* pData = new TimelineActionData();
    if (!pData->init(actionTag)) {
        delete pData;
        return nullptr;
    }
    pData->autorelease();
    return pData;
}

bool TimelineActionData::init(int actionTag)
{
    m_actionTag = actionTag;
    return true;
}

}  // namespace studio::timeline
