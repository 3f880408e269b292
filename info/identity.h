// Who the effect says it is: to VST hosts, and in the LV2 description.
#pragma once

inline constexpr const char* kEffectName = "Daruriv 64";
inline constexpr const char* kVendorString = "Zodovud Music";
inline constexpr const char* kProductString = "Zodovud's Tremolo";
// One line for plug-in lists.
inline constexpr const char* kEffectDescription = "Stereo tremolo and auto-panner";
