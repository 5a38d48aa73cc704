#include "SaveAccess.h"

#include <algorithm>

using namespace savedata;

TBlockBytes LoadedBytes(TSaveImage& image, TRegion region) {
    for (const TBlock& held : HeldBlocks(AreasOf(image)))
        if (held.Region == region)
            return held.Bytes;
    return {};
}
