// The scales the panel is drawn at, and which of the scales a window is
// offered it takes: the user's setting, then the host's, then the screen's.
#pragma once

#include <cstdint>
#include <string>

#include "editor/panel_layout.h"

// Pixels per panel unit that the artwork is drawn at, smallest first.
inline constexpr double kPanelScales[] = {1.0, 1.5, 2.0, 3.0};
inline constexpr int32_t kNumPanelScales = int32_t(sizeof kPanelScales / sizeof kPanelScales[0]);
inline constexpr double kLargestRequestedScale = 4.0;

// The scale drawn for a requested one: held within 1 to 4, then the largest
// drawn scale at or below it. Anything that is no number draws at 1.
double drawnScale(double requested);
// The place of a drawn scale in kPanelScales.
int32_t placeOfScale(double drawn);

// A scale written as a number ("2", "1.5"); 0 for any other text.
double scaleFromText(const std::string& text);

// What a window knows of the scale it should have; 0 where a source says
// nothing.
struct ScaleSources {
    double user = 0;   // DARURIV_SCALE
    double host = 0;   // set by the host through the format
    double screen = 0; // the display's or the parent window's density
};
// The first source that says something, drawn as drawnScale does.
double chooseScale(const ScaleSources& sources);
// The user's setting, from the environment.
double userScale();

// The screen's density for a window's parent, asked of the system once for
// each parent: on X11 every question costs a connection to the display, and
// hosts ask for a window's size often.
class ScreenScaleCache {
public:
    double of(void* parent);
    // The next question goes to the system again (the parent may have moved
    // to another screen).
    void forget() { known = false; }

private:
    bool known = false;
    void* knownParent = nullptr;
    double scale = 0;
};

// The panel's size in pixels at a drawn scale.
inline int32_t panelWidthAt(double scale) {
    return scaledLength(kPanelWidth, scale);
}
inline int32_t panelHeightAt(double scale) {
    return scaledLength(kPanelHeight, scale);
}
