#pragma once

#include <string>

#include "engine/foundation/GXObject.h"

namespace gx {

class GXNode;

// A named piece of behaviour attached to a node; the node's container calls
// its update every time the node's own per-frame update runs.
class GXComponent : public GXObject {
public:
    GXComponent();

    void update(float fDelta) override;
    virtual bool init();
    virtual void onAddedToOwner();
    virtual void onRemovedFromOwner();
    // Sets the component up from one record of scene data; the base accepts
    // anything and reads nothing.
    virtual bool readFromData(void* pData);
    // The older name of the same entry; it forwards to readFromData.
    virtual bool readProperties(void* pProperties);
    virtual bool isEnabled() const;
    virtual void setEnabled(bool bEnabled);

    const char* getName() const;
    void setName(const char* pName);
    GXNode* getOwner() const;
    void setOwner(GXNode* pOwner);

protected:
    GXNode* m_pOwner;
    std::string m_strName;
    bool m_bEnabled;
};

}  // namespace gx
