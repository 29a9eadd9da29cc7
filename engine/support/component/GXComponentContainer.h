#pragma once

#include <string>

namespace gx {

class GXComponent;
class GXDictionary;
class GXNode;

// The components of one node under their unique names, owned by that node.
class GXComponentContainer {
public:
    explicit GXComponentContainer(GXNode* pNode);
    virtual ~GXComponentContainer();

    // The component stored under the whole name, or null.
    virtual GXComponent* get(const char* pName) const;
    virtual bool add(GXComponent* pComponent);
    virtual bool remove(const char* pName);
    // True whenever a dictionary exists, found or not.
    virtual bool remove(GXComponent* pComponent);
    // Also ends the owner's per-frame update.
    virtual void removeAll();
    // Updates every component in the order they were added, enabled or not.
    virtual void visit(float fDelta);

    bool isEmpty() const;

private:
    GXComponentContainer(const GXComponentContainer&) = delete;
    GXComponentContainer& operator=(const GXComponentContainer&) = delete;

    void detach(GXComponent* pComponent, const std::string& key);

    GXDictionary* m_pComponents;
    GXNode* m_pOwner;
};

}  // namespace gx
