// The effect's left and right gain over time, drawn as an SVG chart.
#pragma once

#include <string>
#include <vector>

#include "plugin_host.h"

// Per pixel column, the lowest and highest gain and which came first, so the
// line keeps its shape however many frames fall into a column.
struct GainColumn {
    float low = 0, high = 0;
    bool lowFirst = true;
};

struct GainTrace {
    double seconds = 0;
    std::vector<GainColumn> channel[2];
};

// Feeds a constant 1.0 through the effect: what comes out is the gain.
GainTrace traceGain(Effect& effect, double sampleRate, double seconds, int blockSize, int columns);

struct PlotText {
    std::string title;
    std::string subtitle;
};

std::string gainPlotSvg(const GainTrace& trace, const PlotText& text);

constexpr int kPlotColumns = 700;
