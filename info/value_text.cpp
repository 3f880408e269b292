/*
 * Picks float or integer formatting for a value by its parameter's table row.
 */
#include "info/value_text.h"

#include "info/parameters.h"
#include "text/number_text.h"

void valueText(int32_t parameter, float value, char* text) {
    // The buffer stays as it was, without even a terminator written.
    if (!isParameter(parameter)) return;
    if (kParameterInfo[parameter].display == DisplayKind::intText)
        intText(rateModeFromFloat(value), text, kValueTextLength);
    else
        floatText(value, text, kValueTextLength);
}
