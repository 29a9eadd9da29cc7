#pragma once

#include "engine/foundation/GXObject.h"

namespace studio::timeline {

// The action tag a widget read from a layout file carries as its user object.
class TimelineActionData : public gx::GXObject {
public:
    static TimelineActionData* create(int actionTag);

    TimelineActionData();

    virtual void setActionTag(int actionTag) { m_actionTag = actionTag; }
    virtual int getActionTag() const { return m_actionTag; }
    virtual bool init(int actionTag);

private:
    int m_actionTag;
};

}  // namespace studio::timeline
