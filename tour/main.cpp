#include <cstdio>

#include "engine/foundation/GXObject.h"

int main()
{
    std::printf("%s\n", gx::gxVersion());
    return 0;
}
