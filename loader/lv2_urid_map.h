// The URID map that an LV2 host hands its plug-ins (and lilv needs to read a
// preset's values): each URI numbered from 1 in the order first asked for.
// For the test host and the benchmark; needs the LV2 headers.
#pragma once

#include <lv2/urid/urid.h>

#include <string>
#include <vector>

class UridMap {
public:
    LV2_URID_Map feature{this, &UridMap::map};
    LV2_URID id(const char* uri) { return map(this, uri); }

private:
    static LV2_URID map(LV2_URID_Map_Handle handle, const char* uri) {
        std::vector<std::string>& uris = static_cast<UridMap*>(handle)->uris;
        for (size_t i = 0; i < uris.size(); ++i)
            if (uris[i] == uri) return LV2_URID(i + 1);
        uris.emplace_back(uri);
        return LV2_URID(uris.size());
    }
    std::vector<std::string> uris;
};
