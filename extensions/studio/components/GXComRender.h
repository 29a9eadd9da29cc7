#pragma once

#include "engine/support/component/GXComponent.h"

namespace gx {
class GXNode;
}

namespace gx::extension {

struct ComponentFields;

// Shows one node built from a file (a sprite, a tile map, a particle system,
// an armature or a widget tree in a touch group) as a child of its owner.
class GXComRender : public GXComponent {
public:
    GXComRender();
    ~GXComRender() override;

    static GXComRender* create();

    void onAddedToOwner() override;
    void onRemovedFromOwner() override;
    // data is a ComponentData; false when it names nothing this can build.
    bool readFromData(void* pData) override;

    GXNode* getNode() const { return m_pRender; }
    void setNode(GXNode* pNode);

private:
    bool readPlainFile(const ComponentFields& fields);
    bool readSheetFrame(const ComponentFields& fields);
    bool readArmature(const ComponentFields& fields);

    GXNode* m_pRender;
};

}  // namespace gx::extension
