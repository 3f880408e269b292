#include "editor/panel_scale.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "gui/platform.h"
#include "os/environment.h"

double drawnScale(double requested) {
    if (!(requested >= kPanelScales[0])) return kPanelScales[0]; // NaN too
    if (requested > kLargestRequestedScale) requested = kLargestRequestedScale;
    double drawn = kPanelScales[0];
    for (double scale : kPanelScales)
        if (scale <= requested) drawn = scale;
    return drawn;
}

int32_t placeOfScale(double drawn) {
    for (int32_t i = 0; i < kNumPanelScales; ++i)
        if (kPanelScales[i] == drawn) return i;
    return 0;
}

double scaleFromText(const std::string& text) {
    if (text.empty()) return 0;
    const char* start = text.c_str();
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(start, &end);
    while (end && (*end == ' ' || *end == '\t'))
        ++end;
    if (errno || end == start || *end != '\0' || !std::isfinite(value) || value <= 0) return 0;
    return value;
}

double chooseScale(const ScaleSources& sources) {
    for (double source : {sources.user, sources.host, sources.screen})
        if (source > 0) return drawnScale(source);
    return kPanelScales[0];
}

double userScale() {
    return scaleFromText(environmentText("DARURIV_SCALE"));
}

double ScreenScaleCache::of(void* parent) {
    if (!known || parent != knownParent) {
        scale = screenScale(parent);
        knownParent = parent;
        known = true;
    }
    return scale;
}
