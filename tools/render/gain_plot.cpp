/*
 * Measures an effect's gain by driving it with a constant input, then draws both channels as SVG
 * text. traceGain runs the effect block by block and folds the output frames into a limited number
 * of columns; gainPlotSvg turns that trace into a picture without touching the effect. A Scale
 * derived from the trace maps seconds and gain to SVG units, and the axes and both curves share it
 * so that they line up.
 */
#include "gain_plot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "render.h"

namespace {

// Chart geometry in SVG user units.
constexpr double kWidth = 800, kHeight = 440;
constexpr double kLeft = 70, kRight = kLeft + kPlotColumns, kTop = 64, kBottom = 360;

// Reduces one channel's frames to columns as they arrive. Size columns and started alike before
// the first add, and call add at most frames times, or the index runs past the last column.
struct ColumnBuilder {
    std::vector<GainColumn>& columns;
    int64_t frames;
    int64_t frame = 0;
    std::vector<bool> started;

    void add(float gain) {
        // Multiplying before dividing spreads the frames evenly: with 88200 frames and 700
        // columns, frame 125 gives 87500 / 88200 = 0 and frame 126 gives 1.
        size_t c = static_cast<size_t>(frame++ * static_cast<int64_t>(columns.size()) / frames);
        GainColumn& column = columns[c];
        if (!started[c]) {
            column = {gain, gain, true};
            started[c] = true;
        } else if (gain < column.low) {
            column.low = gain;
            // A new low after the first frame means that the current high came earlier, so the
            // order flips; a new high does the reverse.
            column.lowFirst = false;
        } else if (gain > column.high) {
            column.high = gain;
            column.lowFirst = true;
        }
    }
};

// Takes up to three doubles, so patterns may hold only floating-point conversions. The result is
// cut at 127 characters, so text of unknown length has to be appended outside it.
std::string format(const char* pattern, double a, double b = 0, double c = 0) {
    char text[128];
    std::snprintf(text, sizeof text, pattern, a, b, c);
    return text;
}

std::string escaped(const std::string& text) {
    std::string out;
    for (char ch : text) {
        switch (ch) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += ch;
        }
    }
    return out;
}

// Picks the smallest of 1, 2, 2.5, 5 or 10 times a power of ten that is not below the raw step.
// For a span of 3 and 8 ticks, raw is 0.375 and power 0.1, so the step is 0.5. The logarithm needs
// a span above zero.
double niceStep(double span, int wantedTicks) {
    double raw = span / wantedTicks;
    double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 2.5, 5.0})
        if (raw <= m * power) return m * power;
    return 10 * power;
}

struct Scale {
    double seconds, low, high;
    double x(double t) const { return kLeft + t / seconds * (kRight - kLeft); }
    // SVG's y grows downward, so gain is subtracted from the bottom edge: low lands on 360 and
    // high on 64.
    double y(double g) const { return kBottom - (g - low) / (high - low) * (kBottom - kTop); }
};

Scale scaleFor(const GainTrace& trace) {
    // Starting from 0 and 1 keeps that range in view and high above low, so y has a nonzero
    // divisor. A peak of 1.3 becomes ceil(5.2) / 4 = 1.5.
    float low = 0, high = 1;
    for (const auto& channel : trace.channel)
        for (const GainColumn& c : channel) {
            low = std::min(low, c.low);
            high = std::max(high, c.high);
        }
    // Gains outside 0..1 (depth or amount above 1) widen the axis in quarters.
    return {trace.seconds, std::floor(low * 4) / 4, std::ceil(high * 4) / 4};
}

std::string axes(const Scale& s) {
    std::string out = "<g font-size=\"12\" fill=\"#333\">\n";
    double gainStep = s.high - s.low > 1.5 ? 0.5 : 0.25;
    for (double g = s.low; g <= s.high + 1e-9; g += gainStep) {
        out += format("<line x1=\"%.0f\" x2=\"%.0f\" y1=\"%.1f\" ", kLeft, kRight, s.y(g)) +
               format("y2=\"%.1f\" stroke=\"#ddd\"/>\n", s.y(g));
        out += format("<text x=\"%.0f\" y=\"%.1f\" text-anchor=\"end\">%g</text>\n", kLeft - 8,
                      s.y(g) + 4, g);
    }
    double timeStep = niceStep(s.seconds, 8);
    // Repeated addition can drift slightly past the end, so the small slack keeps the last tick;
    // the label is rounded back to a whole multiple of the step.
    for (double t = 0; t <= s.seconds * (1 + 1e-9); t += timeStep) {
        out += format("<line x1=\"%.1f\" x2=\"%.1f\" y1=\"%.0f\" ", s.x(t), s.x(t), kTop) +
               format("y2=\"%.0f\" stroke=\"#eee\"/>\n", kBottom);
        out += format("<text x=\"%.1f\" y=\"%.0f\" text-anchor=\"middle\">%g</text>\n", s.x(t),
                      kBottom + 18, std::round(t / timeStep) * timeStep);
    }
    out += format("<rect x=\"%.0f\" y=\"%.0f\" width=\"%.0f\" ", kLeft, kTop, kRight - kLeft) +
           format("height=\"%.0f\" fill=\"none\" stroke=\"#888\"/>\n", kBottom - kTop);
    out += format("<text x=\"%.0f\" y=\"%.0f\" text-anchor=\"middle\">Time (s)</text>\n",
                  (kLeft + kRight) / 2, kBottom + 40);
    out +=
        format("<text transform=\"translate(%.0f %.0f) rotate(-90)\" ", 24, (kTop + kBottom) / 2) +
        "text-anchor=\"middle\">Gain</text>\n</g>\n";
    return out;
}

std::string polyline(const std::vector<GainColumn>& columns, const Scale& s, const char* style) {
    std::string points;
    double width = (kRight - kLeft) / static_cast<double>(columns.size());
    for (size_t i = 0; i < columns.size(); ++i) {
        const GainColumn& c = columns[i];
        double x = kLeft + (static_cast<double>(i) + 0.5) * width;
        // The extremes are drawn in the order they occurred, so a rising column goes up and a
        // falling one down; a flat column needs one point.
        double first = c.lowFirst ? c.low : c.high, second = c.lowFirst ? c.high : c.low;
        points += format("%.1f,%.1f ", x, s.y(first));
        if (c.low != c.high) points += format("%.1f,%.1f ", x, s.y(second));
    }
    if (!points.empty()) points.pop_back();
    return "<polyline fill=\"none\" stroke-linejoin=\"round\" " + std::string(style) +
           " points=\"" + points + "\"/>\n";
}

const char* const kLeftStyle = "stroke=\"#1f62b4\" stroke-width=\"1.8\"";
const char* const kRightStyle = "stroke=\"#d9480f\" stroke-width=\"1.8\" stroke-dasharray=\"6 4\"";

std::string legendEntry(double x, double y, const char* style, const char* label) {
    return format("<line x1=\"%.0f\" x2=\"%.0f\" y1=\"%.0f\" ", x, x + 30, y - 4) +
           format("y2=\"%.0f\" ", y - 4) + style + "/>\n" +
           format("<text x=\"%.0f\" y=\"%.0f\">", x + 38, y) + label + "</text>\n";
}

std::string legend() {
    double y = kBottom + 64, x = (kLeft + kRight) / 2 - 110;
    return "<g font-size=\"12\" fill=\"#333\">\n" + legendEntry(x, y, kLeftStyle, "Left channel") +
           legendEntry(x + 130, y, kRightStyle, "Right channel") + "</g>\n";
}

} // namespace

GainTrace traceGain(Effect& effect, double sampleRate, double seconds, int blockSize, int columns) {
    // At least one frame is run, however short the time, and seconds is recomputed from whole
    // frames so that the axis matches what was measured.
    int64_t frames = std::max<int64_t>(1, std::llround(seconds * sampleRate));
    GainTrace trace;
    trace.seconds = static_cast<double>(frames) / sampleRate;
    // With no more columns than frames, each column receives at least one frame and none keeps its
    // default zeros.
    size_t count = static_cast<size_t>(std::min<int64_t>(columns, frames));
    ColumnBuilder builders[2] = {{trace.channel[0], frames, 0, {}},
                                 {trace.channel[1], frames, 0, {}}};
    for (int c = 0; c < 2; ++c) {
        trace.channel[c].resize(count);
        builders[c].started.assign(count, false);
    }
    BlockRunner runner(effect, blockSize);
    effect.start(sampleRate, blockSize);
    for (int64_t done = 0; done < frames;) {
        int n = static_cast<int>(std::min<int64_t>(blockSize, frames - done));
        std::fill(runner.input(0), runner.input(0) + n, 1.0f);
        std::fill(runner.input(1), runner.input(1) + n, 1.0f);
        runner.run(n);
        for (int i = 0; i < n; ++i)
            for (int c = 0; c < 2; ++c)
                builders[c].add(runner.output(c)[i]);
        done += n;
    }
    effect.stop();
    return trace;
}

std::string gainPlotSvg(const GainTrace& trace, const PlotText& text) {
    Scale scale = scaleFor(trace);
    std::string svg = format("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%.0f\" "
                             "height=\"%.0f\" viewBox=\"0 0 %.0f ",
                             kWidth, kHeight, kWidth) +
                      format("%.0f\" font-family=\"DejaVu Sans, Verdana, sans-serif\">\n", kHeight);
    svg += format("<rect width=\"%.0f\" height=\"%.0f\" fill=\"white\"/>\n", kWidth, kHeight);
    svg += format("<text x=\"%.0f\" y=\"26\" font-size=\"16\" font-weight=\"bold\" "
                  "text-anchor=\"middle\" fill=\"#222\">",
                  kWidth / 2) +
           escaped(text.title) + "</text>\n";
    svg += format("<text x=\"%.0f\" y=\"46\" font-size=\"11\" text-anchor=\"middle\" "
                  "fill=\"#555\">",
                  kWidth / 2) +
           escaped(text.subtitle) + "</text>\n";
    svg += axes(scale);
    svg += polyline(trace.channel[0], scale, kLeftStyle);
    svg += polyline(trace.channel[1], scale, kRightStyle);
    svg += legend();
    return svg + "</svg>\n";
}
