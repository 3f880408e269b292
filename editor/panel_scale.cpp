/*
 * Turns a requested scale into one the artwork is drawn at, takes the request from the first
 * source above 0, and remembers the screen's answer for the last parent asked about.
 */
#include "editor/panel_scale.h"

#include "gui/platform.h"
#include "os/environment.h"
#include "text/number_text.h"

double drawnScale(double requested) {
    if (!(requested >= kPanelScales[0])) return kPanelScales[0]; // NaN too
    if (requested > kLargestRequestedScale) requested = kLargestRequestedScale;
    double drawn = kPanelScales[0];
    // The table ascends, so the last match is the largest: 2.5 passes 1, 1.5 and 2, and draws at
    // 2.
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
    double value = 0;
    return numberFromText(text, value) && value > 0 ? value : 0;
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
    // Without `known`, a null parent would match the initial knownParent and get 0 unasked.
    if (!known || parent != knownParent) {
        scale = screenScale(parent);
        knownParent = parent;
        known = true;
    }
    return scale;
}
