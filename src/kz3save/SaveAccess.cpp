#include "SaveAccess.h"

#include <algorithm>

using namespace savedata;

TLoadResult LoadSave(const std::string& path, TSaveFile& file, TSaveImage& image, TAccess access) {
    file = TSaveFile::OpenExisting(path, access);
    if (!file.IsOpen())
        return TLoadResult::OpenFailed;
    if (!ReadSaveImage(file, image)) {
        file.Close();
        return TLoadResult::ReadFailed;
    }
    return TLoadResult::Loaded;
}

TBlockBytes LoadedBytes(TSaveImage& image, TRegion region) {
    for (const TBlock& held : HeldBlocks(AreasOf(image)))
        if (held.Region == region)
            return held.Bytes;
    return {};
}
