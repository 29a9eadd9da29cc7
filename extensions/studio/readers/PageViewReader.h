#pragma once

#include "extensions/studio/readers/LayoutReader.h"

namespace gx::extension {

// A page view has the panel keys only; its class gives its own colour defaults.
class PageViewReader : public LayoutReader {
public:
    static PageViewReader* getInstance();
    static GXObject* createInstance();

protected:
    template <class Reader>
    friend Reader* readerInstance();

    PageViewReader() = default;
};

}  // namespace gx::extension
