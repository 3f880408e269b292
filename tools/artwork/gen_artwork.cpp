// Draws the three panel bitmaps of the plug-in (background, knob strip, rate
// lamp) and writes them into the folder given as the first argument: as 24-bit
// BMP files at scale 1, in the module's packed format at any other. The output
// is deterministic: the brushed-metal grain comes from a fixed-seed generator,
// and nothing depends on the clock.
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "editor/panel_layout.h"
#include "gui/packed_pixels.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// The scale the bitmaps are drawn at: pixels per panel unit. The drawing is
// in panel units throughout; only the brushed grain is made pixel by pixel.
double gScale = 1.0;

// Fractions let blends and gradient stops use a colour directly; pack turns them back into bytes.
struct Rgb {
    double r, g, b; // 0..1
};

// A byte survives the trip through here and pack unchanged: 80 becomes 80 / 255, and multiplying
// by 255 and rounding gives 80 again. The key colours depend on this, as they must come out exact.
constexpr Rgb rgb8(int r, int g, int b) {
    return {r / 255.0, g / 255.0, b / 255.0};
}

constexpr Rgb rgbOf(const KeyColor& key) {
    return rgb8(key.red, key.green, key.blue);
}

// Key colours the editor sets on the knob strip and on the lamp.
constexpr Rgb kKnobKey = rgbOf(kKnobKeyColor);
constexpr Rgb kLampKey = rgbOf(kLampKeyColor);

// The floor of a knob recess and of a lamp socket: the knob and lamp edges
// are blended against these, so they show no fringe on the panel.
constexpr Rgb kRecessFloor = rgb8(12, 21, 15);
constexpr Rgb kSocketFloor = rgb8(14, 24, 17);

// The mean colour of the metal; paintBrushedMetal scales all three channels by one factor per
// pixel, so the hue stays the same.
constexpr Rgb kPanel = rgb8(40, 80, 50);
constexpr Rgb kInk = rgb8(246, 248, 242);

// Also the clip radius in knobImage. It stays below the floor radius of 24 that paintKnobWells
// uses, so the knob's blended edge lies on the plain recess floor and not on the wall.
constexpr double kKnobRadius = 21.0;
constexpr double kLampRadius = 6.5;

// Where a control's image lands at the scale, back in panel units: its corner
// rounded as the panel rounds it, its size that of its image.
double centreX(const ControlPlace& place) {
    const PixelPlace pixels = pixelPlaceOf(place, gScale);
    return (pixels.left + pixels.width / 2.0) / gScale;
}
double centreY(const ControlPlace& place) {
    const PixelPlace pixels = pixelPlaceOf(place, gScale);
    return (pixels.top + pixels.height / 2.0) / gScale;
}

// ---------------------------------------------------------------- output

using Pixels = std::vector<uint32_t>; // 0x00RRGGBB, top row first

// Low byte first, as BMP stores its numbers: 0x1234 is written as 34 12. Bits above the sixteenth
// are dropped, which put32 relies on for its own halves.
void put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, v & 0xffff);
    put16(out, v >> 16);
}

// Builds the whole file in memory: a 14-byte file header, a 40-byte info header, then the rows.
// `px` must hold at least w * h pixels, as nothing here checks it.
std::vector<uint8_t> encodeBmp24(int w, int h, const Pixels& px) {
    // BMP rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes and takes 16.
    const uint32_t stride = (uint32_t(w) * 3 + 3) & ~3u;
    const uint32_t imageSize = stride * uint32_t(h);
    std::vector<uint8_t> out;
    out.push_back('B');
    out.push_back('M');
    // Total file size; 54 is the two headers together, and is written again below as the offset of
    // the first pixel byte.
    put32(out, 54 + imageSize);
    put32(out, 0);
    put32(out, 54);
    put32(out, 40);
    put32(out, uint32_t(w));
    put32(out, uint32_t(h));
    put16(out, 1);
    put16(out, 24);
    put32(out, 0);
    put32(out, imageSize);
    put32(out, 2835); // 72 dpi
    put32(out, 2835);
    put32(out, 0);
    put32(out, 0);
    // A positive height in the header means the bottom row is stored first, while Pixels holds the
    // top row first, so the rows are walked backwards. Within a pixel the bytes go blue, green,
    // red.
    for (int y = h - 1; y >= 0; --y) {
        for (int x = 0; x < w; ++x) {
            const uint32_t c = px[size_t(y) * size_t(w) + size_t(x)];
            out.push_back(uint8_t(c));
            out.push_back(uint8_t(c >> 8));
            out.push_back(uint8_t(c >> 16));
        }
        for (uint32_t pad = uint32_t(w) * 3; pad < stride; ++pad)
            out.push_back(0);
    }
    return out;
}

bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

// ---------------------------------------------------------------- canvas

// A surface of `w` x `h` panel units at the drawing's scale: drawn in panel
// units, its pixels those of the scale.
class Canvas {
public:
    Canvas(int w, int h, cairo_format_t format)
        : surface_(
              cairo_image_surface_create(format, scaledLength(w, gScale), scaledLength(h, gScale))),
          cr_(cairo_create(surface_)) {
        cairo_scale(cr_, gScale, gScale);
        cairo_font_options_t* opts = cairo_font_options_create();
        cairo_font_options_set_antialias(opts, CAIRO_ANTIALIAS_GRAY);
        cairo_font_options_set_hint_style(opts, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(opts, CAIRO_HINT_METRICS_OFF);
        cairo_set_font_options(cr_, opts);
        cairo_font_options_destroy(opts);
    }
    ~Canvas() {
        cairo_destroy(cr_);
        cairo_surface_destroy(surface_);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* cr() const { return cr_; }
    // In pixels.
    int width() const { return cairo_image_surface_get_width(surface_); }
    int height() const { return cairo_image_surface_get_height(surface_); }
    // In panel units: the pixels over the scale.
    double unitWidth() const { return width() / gScale; }
    double unitHeight() const { return height() / gScale; }

    // Raw cairo pixel (premultiplied ARGB in native order).
    uint32_t raw(int x, int y) const {
        // Cairo may still hold drawing back, so it has to be flushed before the memory is read
        // directly.
        cairo_surface_flush(surface_);
        const uint8_t* data = cairo_image_surface_get_data(surface_);
        const int stride = cairo_image_surface_get_stride(surface_);
        return reinterpret_cast<const uint32_t*>(data + size_t(y) * size_t(stride))[x];
    }
    // Writes straight into the surface memory with no range check. After a batch of these calls
    // markDirty must be called before cairo draws on the surface again.
    void setRaw(int x, int y, uint32_t v) {
        uint8_t* data = cairo_image_surface_get_data(surface_);
        // The stride is in bytes and may exceed four times the width, so the row is found by bytes
        // before the cast to whole pixels.
        const int stride = cairo_image_surface_get_stride(surface_);
        reinterpret_cast<uint32_t*>(data + size_t(y) * size_t(stride))[x] = v;
    }
    void markDirty() { cairo_surface_mark_dirty(surface_); }

private:
    // Declared before cr_ because members are initialised in this order and the context is created
    // from the surface.
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

// Rounds each channel to the nearest byte and clamps it, so a value of 1.2 gives 255 instead of
// spilling into the neighbouring channel.
uint32_t pack(double r, double g, double b) {
    auto q = [](double v) {
        const double c = std::round(v * 255.0);
        return uint32_t(c < 0 ? 0 : c > 255 ? 255 : c);
    };
    return q(r) << 16 | q(g) << 8 | q(b);
}

// Flattens a premultiplied canvas: covered pixels are laid over `under`, and
// pixels the drawing does not reach at all become the key colour.
Pixels flattenOverKey(const Canvas& c, Rgb under, Rgb key) {
    Pixels out;
    const uint32_t keyPx = pack(key.r, key.g, key.b);
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x) {
            const uint32_t v = c.raw(x, y);
            const double a = (v >> 24) / 255.0;
            // Tested before blending: an untouched pixel would otherwise take the colour of
            // `under` and the editor could not tell it from the drawing. Even the faintest
            // coverage counts as drawn.
            if (a == 0) {
                out.push_back(keyPx);
                continue;
            }
            // The stored channels are already multiplied by alpha, so only `under` is weighted.
            // Black at alpha 128 over a green of 21 leaves 127 / 255 of it, which rounds to 10.
            const double r = ((v >> 16) & 0xff) / 255.0 + (1 - a) * under.r;
            const double g = ((v >> 8) & 0xff) / 255.0 + (1 - a) * under.g;
            const double b = (v & 0xff) / 255.0 + (1 - a) * under.b;
            uint32_t p = pack(r, g, b);
            if (p == keyPx) p ^= 1; // a drawn pixel must never read as key
            out.push_back(p);
        }
    return out;
}

// For a canvas without alpha: the top byte of such a pixel carries no meaning in cairo, so it is
// masked off to match the Pixels format.
Pixels opaquePixels(const Canvas& c) {
    Pixels out;
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x)
            out.push_back(c.raw(x, y) & 0xffffff);
    return out;
}

// ---------------------------------------------------------------- helpers

void setColor(cairo_t* cr, Rgb c, double alpha = 1.0) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

// Gives a at t = 0 and b at t = 1. Nothing clamps t, so callers keep it within that range.
Rgb mix(Rgb a, Rgb b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

void addStop(cairo_pattern_t* p, double offset, Rgb c, double alpha = 1.0) {
    cairo_pattern_add_color_stop_rgba(p, offset, c.r, c.g, c.b, alpha);
}

// Takes over the pattern: it is destroyed here and must not be used afterwards. The current path
// is used up too, so each layer of a drawing has to lay its own circle again.
void fillWith(cairo_t* cr, cairo_pattern_t* p) {
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// Starting a new sub-path keeps cairo from drawing a straight line from the previous point to the
// start of the arc.
void circle(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
}

// Linear gradient across a circle from its upper left to its lower right.
cairo_pattern_t* diagonal(double cx, double cy, double r) {
    // 0.7071 is the cosine of 45 degrees, so both ends of the gradient lie on the circle itself: a
    // radius of 9 puts them about 6.36 away on each axis.
    const double d = r * 0.7071;
    return cairo_pattern_create_linear(cx - d, cy - d, cx + d, cy + d);
}

// Fixed-seed xorshift: the same grain on every run and every platform.
class Grain {
public:
    // The seed must not be zero: shifts and exclusive-ors of zero stay zero, and uniform would
    // then return -1 forever.
    explicit Grain(uint32_t seed) : s_(seed) {}
    double uniform() { // -1..1
        s_ ^= s_ << 13;
        s_ ^= s_ >> 17;
        s_ ^= s_ << 5;
        // Keeps the upper 24 bits, 0 to 16777215. Divided by 8388608 they run from 0 to just under
        // 2, so the result includes -1 but never reaches 1.
        return (s_ >> 8) / double(1 << 23) - 1.0;
    }

private:
    uint32_t s_;
};

// ---------------------------------------------------------------- knob strip

void drawKnobBody(cairo_t* cr, double cx, double cy) {
    // Body, cap and highlight take no angle: the light stays where it is while the grooves and
    // pointer turn.
    const double r = kKnobRadius;
    circle(cr, cx, cy, r);
    // The inner circle sits up and to the right of the centre, which moves the brightest spot
    // towards the light.
    cairo_pattern_t* body = cairo_pattern_create_radial(cx + 5, cy - 6, 2, cx, cy, r);
    addStop(body, 0, rgb8(44, 44, 47));
    addStop(body, 0.7, rgb8(16, 16, 18));
    addStop(body, 1, rgb8(5, 5, 6));
    fillWith(cr, body);

    // Lit edge of the skirt at the upper right, shadowed at the lower left.
    circle(cr, cx, cy, r - 0.8);
    cairo_pattern_t* rim =
        cairo_pattern_create_linear(cx + r * 0.7, cy - r * 0.7, cx - r * 0.7, cy + r * 0.7);
    addStop(rim, 0, rgb8(150, 150, 155), 0.75);
    addStop(rim, 0.45, rgb8(60, 60, 64), 0.25);
    addStop(rim, 1, rgb8(0, 0, 0), 0.6);
    // Centred on a radius of 20.2, this width reaches 20.85, so the rim stays inside the knob's
    // edge at 21.
    cairo_set_line_width(cr, 1.3);
    cairo_set_source(cr, rim);
    cairo_stroke(cr);
    cairo_pattern_destroy(rim);
}

// Grip grooves on the skirt; they turn with the knob.
void drawKnurls(cairo_t* cr, double cx, double cy, double angle) {
    // Thirty-six grooves stand 10 degrees apart.
    constexpr int kGrooves = 36;
    cairo_set_line_width(cr, 0.9);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    for (int i = 0; i < kGrooves; ++i) {
        const double a = angle + 2 * kPi * i / kGrooves;
        // The sine is negated because y grows downwards on the canvas; angles then run
        // anticlockwise as in ordinary geometry, with 90 degrees at the top. The pointer and the
        // scale marks do the same.
        const double c = std::cos(a), s = -std::sin(a);
        cairo_move_to(cr, cx + c * 16.6, cy + s * 16.6);
        cairo_line_to(cr, cx + c * 19.6, cy + s * 19.6);
    }
    // The grooves were gathered into one path, so a single stroke draws them all at an even
    // darkness.
    cairo_set_source_rgba(cr, 0, 0, 0, 0.55);
    cairo_stroke(cr);
}

void drawKnobCap(cairo_t* cr, double cx, double cy) {
    // The cap is drawn over the inner ends of the grooves, so it must come after drawKnurls.
    const double r = 15.5;
    // Step between skirt and cap: a dark gap with a lit upper-right lip.
    circle(cr, cx, cy, r + 0.6);
    // This ring is centred at 16.1 and 1.2 wide, so it spans 15.5 to 16.7 and begins exactly where
    // the cap ends.
    cairo_set_source_rgba(cr, 0, 0, 0, 0.85);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);

    circle(cr, cx, cy, r);
    // The outer circle of 21.5 is shifted by less than 3, so it still encloses the whole cap and
    // the shading runs smoothly to its edge.
    cairo_pattern_t* face = cairo_pattern_create_radial(cx + 6, cy - 7, 0.5, cx + 2, cy - 2, r + 6);
    addStop(face, 0, rgb8(70, 70, 74));
    addStop(face, 0.5, rgb8(26, 26, 28));
    addStop(face, 1, rgb8(8, 8, 9));
    fillWith(cr, face);

    circle(cr, cx, cy, r - 0.5);
    cairo_pattern_t* lip =
        cairo_pattern_create_linear(cx + r * 0.7, cy - r * 0.7, cx - r * 0.7, cy + r * 0.7);
    addStop(lip, 0, rgb8(170, 170, 175), 0.55);
    // Transparent from the middle onwards: cairo continues the last stop past the end of the
    // gradient, so the lower left half of the cap is left as it was.
    addStop(lip, 0.5, rgb8(90, 90, 95), 0.0);
    fillWith(cr, lip);
}

void drawKnobHighlight(cairo_t* cr, double cx, double cy) {
    // The glow's centre is almost 10 from the knob's centre and its radius is 11, so it would
    // spill over the cap. This circle of 15 holds it inside the cap's 15.5.
    circle(cr, cx, cy, 15.0);
    cairo_pattern_t* glow =
        cairo_pattern_create_radial(cx + 6.5, cy - 7.5, 0, cx + 6.5, cy - 7.5, 11);
    addStop(glow, 0, rgb8(165, 165, 170), 0.62);
    addStop(glow, 0.5, rgb8(120, 120, 125), 0.2);
    addStop(glow, 1, rgb8(90, 90, 95), 0.0);
    fillWith(cr, glow);
}

// The line runs from 6 to 18 from the centre. With its round end the wider groove reaches 19.8,
// which is still on the knob.
void drawPointer(cairo_t* cr, double cx, double cy, double angle) {
    const double c = std::cos(angle), s = -std::sin(angle);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // A faint groove under the line keeps it readable over the highlight.
    cairo_set_line_width(cr, 3.6);
    cairo_move_to(cr, cx + c * 6, cy + s * 6);
    cairo_line_to(cr, cx + c * 18, cy + s * 18);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.5);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 2.3);
    cairo_move_to(cr, cx + c * 6, cy + s * 6);
    cairo_line_to(cr, cx + c * 18, cy + s * 18);
    setColor(cr, rgb8(255, 255, 255));
    cairo_stroke(cr);
}

Pixels knobImage(int n) {
    Canvas c(kKnobImageSize, kKnobImageSize, CAIRO_FORMAT_ARGB32);
    cairo_t* cr = c.cr();
    const double cx = c.unitWidth() / 2.0, cy = c.unitHeight() / 2.0;
    const double angle = (225.0 - 270.0 * n / (kKnobImages - 1)) * kPi / 180.0;
    circle(cr, cx, cy, kKnobRadius);
    cairo_clip(cr);
    drawKnobBody(cr, cx, cy);
    drawKnurls(cr, cx, cy, angle);
    drawKnobCap(cr, cx, cy);
    drawKnobHighlight(cr, cx, cy);
    drawPointer(cr, cx, cy, angle);
    return flattenOverKey(c, kRecessFloor, kKnobKey);
}

// Pixels are stored row by row and every image has the same width, so appending them stacks the
// images downwards. Image n starts at row n * kKnobImageSize, and main gives the file a matching
// height.
Pixels knobStrip() {
    Pixels strip;
    for (int n = 0; n < kKnobImages; ++n) {
        const Pixels img = knobImage(n);
        strip.insert(strip.end(), img.begin(), img.end());
    }
    return strip;
}

// ---------------------------------------------------------------- lamp

void drawLampRim(cairo_t* cr, double cx, double cy) {
    circle(cr, cx, cy, kLampRadius);
    cairo_pattern_t* rim = diagonal(cx, cy, kLampRadius);
    addStop(rim, 0, rgb8(236, 238, 228));
    addStop(rim, 1, rgb8(128, 132, 124));
    fillWith(cr, rim);
    circle(cr, cx, cy, 5.0);
    // The shading runs against that of the rim, dark at the upper left and light at the lower
    // right, so the bore looks sunken where the rim looks raised.
    cairo_pattern_t* bore = diagonal(cx, cy, 5.0);
    addStop(bore, 0, rgb8(70, 72, 66));
    addStop(bore, 1, rgb8(210, 214, 204));
    fillWith(cr, bore);
}

// Lit and unlit lenses share one outline of radius 4.3, inside the bore of 5. Only the colours
// differ, so the lamp does not shift when the editor swaps the images.
void drawLens(cairo_t* cr, double cx, double cy, bool on) {
    circle(cr, cx, cy, 4.3);
    cairo_pattern_t* lens = cairo_pattern_create_radial(cx - 0.6, cy - 0.6, 0, cx, cy, 4.3);
    if (on) {
        addStop(lens, 0, rgb8(235, 255, 215));
        addStop(lens, 0.35, rgb8(120, 255, 95));
        addStop(lens, 0.8, rgb8(40, 200, 40));
        addStop(lens, 1, rgb8(20, 130, 25));
    } else {
        addStop(lens, 0, rgb8(34, 84, 38));
        addStop(lens, 0.7, rgb8(12, 46, 16));
        addStop(lens, 1, rgb8(6, 26, 9));
    }
    fillWith(cr, lens);
    // Small reflection of the room light on the glass.
    circle(cr, cx - 1.5, cy - 1.6, 1.3);
    cairo_set_source_rgba(cr, 1, 1, 1, on ? 0.7 : 0.35);
    cairo_fill(cr);
}

Pixels lampImage(bool on) {
    Canvas c(kLampImageSize, kLampImageSize, CAIRO_FORMAT_ARGB32);
    cairo_t* cr = c.cr();
    const double cx = c.unitWidth() / 2.0, cy = c.unitHeight() / 2.0;
    drawLampRim(cr, cx, cy);
    drawLens(cr, cx, cy, on);
    return flattenOverKey(c, kSocketFloor, kLampKey);
}

// Unlit on top, lit below; the order decides which half of the bitmap means what.
Pixels lampStrip() {
    Pixels strip = lampImage(false);
    const Pixels lit = lampImage(true);
    strip.insert(strip.end(), lit.begin(), lit.end());
    return strip;
}

// ---------------------------------------------------------------- background

// Horizontal brushing: grain smoothed along each row, independent per row,
// over as many panel units at every scale.
void paintBrushedMetal(Canvas& c) {
    const double smoothing = 0.08 / gScale;
    const int warmUp = int(40 * gScale);
    Grain grain(0x5eed2024u);
    const int w = c.width(), h = c.height();
    std::vector<double> row(static_cast<size_t>(w));
    for (int y = 0; y < h; ++y) {
        const double rowShade = 0.035 * (grain.uniform() + grain.uniform());
        double acc = 0;
        for (int x = -warmUp; x < w; ++x) { // warm up the smoothing before the edge
            acc += (grain.uniform() - acc) * smoothing;
            if (x >= 0) row[size_t(x)] = acc;
        }
        for (int x = 0; x < w; ++x) {
            const double v = 1.0 + rowShade + 0.12 * row[size_t(x)] + 0.02 * grain.uniform();
            c.setRaw(x, y, 0xff000000u | pack(kPanel.r * v, kPanel.g * v, kPanel.b * v));
        }
    }
    c.markDirty();
}

// Soft light from above, and a slight fall-off towards the bottom.
void paintLighting(cairo_t* cr, double w, double h) {
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_pattern_t* light =
        cairo_pattern_create_radial(kPanelWidth / 2.0, -60, 20, kPanelWidth / 2.0, -60, 470);
    addStop(light, 0, rgb8(255, 255, 255), 0.10);
    addStop(light, 0.55, rgb8(255, 255, 255), 0.0);
    addStop(light, 1, rgb8(0, 0, 0), 0.22);
    fillWith(cr, light);
}

// The corners must be given in order around the outline, or the sides would cross and the fill
// would form two triangles.
void bevelSide(cairo_t* cr, double x0, double y0, double x1, double y1, double x2, double y2,
               double x3, double y3, Rgb c, double alpha) {
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    cairo_line_to(cr, x2, y2);
    cairo_line_to(cr, x3, y3);
    cairo_close_path(cr);
    setColor(cr, c, alpha);
    cairo_fill(cr);
}

// A raised frame: lit top and left, shaded bottom and right, a fine groove
// inside and a dark outer edge.
void paintBevel(cairo_t* cr, double w, double h) {
    const double b = 6;
    const Rgb light = rgb8(200, 235, 205), dark = rgb8(0, 0, 0);
    bevelSide(cr, 0, 0, w, 0, w - b, b, b, b, light, 0.30);
    bevelSide(cr, 0, 0, b, b, b, h - b, 0, h, light, 0.20);
    bevelSide(cr, 0, h, b, h - b, w - b, h - b, w, h, dark, 0.40);
    bevelSide(cr, w, 0, w, h, w - b, h - b, w - b, b, dark, 0.30);
    cairo_set_line_width(cr, 1);
    cairo_rectangle(cr, 0.5, 0.5, w - 1, h - 1);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.6);
    cairo_stroke(cr);
    cairo_rectangle(cr, b + 0.5, b + 0.5, w - 2 * b - 1, h - 2 * b - 1);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
    cairo_stroke(cr);
    cairo_rectangle(cr, b + 1.5, b + 1.5, w - 2 * b - 3, h - 2 * b - 3);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.08);
    cairo_stroke(cr);
}

// `slot` turns the cross on the head, in radians.
void paintScrew(cairo_t* cr, double cx, double cy, double slot) {
    circle(cr, cx, cy, 5.2);
    cairo_pattern_t* hole = diagonal(cx, cy, 5.2);
    // Dark above and light below make the ring around the head look like a hole; the head is
    // shaded the other way and seems to stand out of it.
    addStop(hole, 0, rgb8(0, 0, 0), 0.55);
    addStop(hole, 1, rgb8(255, 255, 255), 0.25);
    fillWith(cr, hole);
    circle(cr, cx, cy, 4.2);
    cairo_pattern_t* head = cairo_pattern_create_radial(cx - 1.5, cy - 1.5, 0.3, cx, cy, 4.6);
    addStop(head, 0, rgb8(235, 238, 232));
    addStop(head, 0.6, rgb8(150, 156, 148));
    addStop(head, 1, rgb8(80, 86, 80));
    fillWith(cr, head);
    // The second line uses the same two lengths swapped with one sign changed, which turns it by
    // 90 degrees and makes a cross.
    const double c = std::cos(slot) * 3.0, s = std::sin(slot) * 3.0;
    cairo_set_line_width(cr, 1.1);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_move_to(cr, cx - c, cy - s);
    cairo_line_to(cr, cx + c, cy + s);
    cairo_move_to(cr, cx + s, cy - c);
    cairo_line_to(cr, cx - s, cy + c);
    cairo_set_source_rgba(cr, 0.1, 0.12, 0.1, 0.85);
    cairo_stroke(cr);
}

void paintScrews(cairo_t* cr, double w, double h) {
    paintScrew(cr, 14, 14, 0.35);
    paintScrew(cr, w - 14, 14, 1.10);
    paintScrew(cr, 14, h - 14, 0.80);
    paintScrew(cr, w - 14, h - 14, 0.15);
}

// A sunken well: shaded upper-left wall, lit lower-right lip, flat floor.
void paintWell(cairo_t* cr, double cx, double cy, double floorR, double lipR, Rgb floor) {
    // The floor is laid over the wall, so floorR must be smaller than lipR; what remains visible
    // is the ring between them, 2 wide for a knob.
    circle(cr, cx, cy, lipR);
    cairo_pattern_t* wall = diagonal(cx, cy, lipR);
    addStop(wall, 0, rgb8(0, 0, 0), 0.55);
    addStop(wall, 0.55, rgb8(0, 0, 0), 0.25);
    addStop(wall, 1, rgb8(220, 255, 225), 0.30);
    fillWith(cr, wall);
    circle(cr, cx, cy, floorR);
    setColor(cr, floor);
    cairo_fill(cr);
}

// Scale marks around a knob, over the same 270 degrees the pointer sweeps.
void paintScale(cairo_t* cr, double cx, double cy) {
    constexpr int kMarks = 11;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < kMarks; ++i) {
        // The same sweep as in knobImage, so the marks agree with the pointer: eleven marks leave
        // ten steps of 27 degrees, and mark 5 stands straight up.
        const double a = (225.0 - 270.0 * i / (kMarks - 1)) * kPi / 180.0;
        const double c = std::cos(a), s = -std::sin(a);
        const bool end = i == 0 || i == kMarks - 1;
        const double outer = end ? 30.5 : 29.5;
        cairo_set_line_width(cr, end ? 1.5 : 1.1);
        // Marks begin at 27, just clear of the well's lip at 26, even with their round ends.
        cairo_move_to(cr, cx + c * 27.0, cy + s * 27.0);
        cairo_line_to(cr, cx + c * outer, cy + s * outer);
        setColor(cr, kInk, end ? 0.9 : 0.6);
        cairo_stroke(cr);
    }
}

// The floor colour must be the one knobImage blends its edges with, otherwise a ring would show
// around each knob.
void paintKnobWells(cairo_t* cr) {
    for (const ControlPlace& p : kKnobPlaces) {
        paintWell(cr, centreX(p), centreY(p), 24.0, 26.0, kRecessFloor);
        paintScale(cr, centreX(p), centreY(p));
    }
}

void paintLampSockets(cairo_t* cr) {
    for (const ControlPlace& p : kLampPlaces)
        paintWell(cr, centreX(p), centreY(p), 7.8, 9.0, kSocketFloor);
}

void paintJewel(cairo_t* cr) {
    const double cx = 125.0, cy = 340.5;
    // Glow spilling onto the panel.
    cairo_save(cr);
    // Moving before scaling makes the stretch act about the jewel's own centre. The glow becomes
    // 1.3 times as wide as it is high, reaching 13.65 to the sides and 10.5 up and down.
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, 1.3, 1.0);
    circle(cr, 0, 0, 10.5);
    // Inside the inner radius of 7 the glow has its full strength, but the bezel of radius 9
    // covers that part, so only the fading edge is seen.
    cairo_pattern_t* glow = cairo_pattern_create_radial(0, 0, 7, 0, 0, 10.5);
    addStop(glow, 0, rgb8(120, 255, 110), 0.55);
    addStop(glow, 1, rgb8(60, 200, 60), 0.0);
    fillWith(cr, glow);
    cairo_restore(cr);

    // Chrome bezel.
    circle(cr, cx, cy, 9.0);
    cairo_pattern_t* bezel = diagonal(cx, cy, 9.0);
    addStop(bezel, 0, rgb8(235, 240, 230));
    addStop(bezel, 0.5, rgb8(120, 128, 118));
    addStop(bezel, 1, rgb8(215, 220, 210));
    fillWith(cr, bezel);

    // Faceted stone: eight facets around a flat table.
    const double rs = 7.3, rt = 3.5;
    for (int i = 0; i < 8; ++i) {
        // Each facet spans 45 degrees centred on a multiple of 45; the first runs from -22.5 to
        // 22.5. Its outer side is an arc, its inner side a straight edge of the table.
        const double a0 = (i - 0.5) * kPi / 4, a1 = (i + 0.5) * kPi / 4;
        cairo_move_to(cr, cx + rt * std::cos(a0), cy + rt * std::sin(a0));
        cairo_line_to(cr, cx + rs * std::cos(a0), cy + rs * std::sin(a0));
        cairo_arc(cr, cx, cy, rs, a0, a1);
        cairo_line_to(cr, cx + rt * std::cos(a1), cy + rt * std::sin(a1));
        cairo_close_path(cr);
        // Facets facing the light (upper left) glow brighter.
        const double face = 0.5 + 0.5 * std::cos(i * kPi / 4 - 1.25 * kPi);
        // `face` is 1 for i = 5, at 225 degrees, which is the upper left because y grows downwards
        // here. It falls to 0 for the opposite facet, i = 1.
        setColor(cr, mix(rgb8(20, 120, 30), rgb8(150, 255, 130), face));
        // The path is kept so that the same facet can be outlined in dark.
        cairo_fill_preserve(cr);
        cairo_set_source_rgba(cr, 0, 0.2, 0.05, 0.35);
        cairo_set_line_width(cr, 0.5);
        cairo_stroke(cr);
    }
    cairo_new_path(cr);
    // Uses the same corner angles and radius as the inner facet edges, so the octagon closes the
    // middle without a gap.
    for (int i = 0; i < 8; ++i) {
        const double a = (i - 0.5) * kPi / 4;
        if (i == 0)
            cairo_move_to(cr, cx + rt * std::cos(a), cy + rt * std::sin(a));
        else
            cairo_line_to(cr, cx + rt * std::cos(a), cy + rt * std::sin(a));
    }
    cairo_close_path(cr);
    cairo_pattern_t* table = cairo_pattern_create_radial(cx - 1, cy - 1, 0, cx, cy, rt + 1);
    addStop(table, 0, rgb8(230, 255, 215));
    addStop(table, 1, rgb8(90, 230, 80));
    fillWith(cr, table);
    circle(cr, cx - 2.6, cy - 3.0, 1.1);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
    cairo_fill(cr);
}

// ---------------------------------------------------------------- lettering

// The panel's print: the knobs' labels in DejaVu Sans, the columns' names and
// the lamps' rates in its condensed face.
constexpr const char* kKnobLabelFont = "DejaVu Sans";
constexpr const char* kNarrowFont = "DejaVu Sans Condensed";

// Scales the font so the ink of the label fills its box, and adds its outline
// to the path.
void fitText(cairo_t* cr, const PrintedLabel& label, const char* family) {
    cairo_select_font_face(cr, family, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 100);
    cairo_text_extents_t e;
    cairo_text_extents(cr, label.text, &e);
    const double sx = (label.right + 1 - label.left) / e.width;
    const double sy = (label.bottom + 1 - label.top) / e.height;
    cairo_matrix_t m;
    cairo_matrix_init_scale(&m, 100 * sx, 100 * sy);
    cairo_set_font_matrix(cr, &m);
    cairo_move_to(cr, label.left - e.x_bearing * sx, label.top - e.y_bearing * sy);
    cairo_text_path(cr, label.text);
}

// Thin white brackets that group the labels.
void paintBrackets(cairo_t* cr) {
    cairo_set_line_width(cr, 1);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    for (const KnobGroup& group : kKnobGroups)
        for (const Bracket& bracket : group.brackets)
            for (int32_t i = 0; i < bracket.numPoints; ++i) {
                const BracketPoint& p = bracket.points[i];
                if (i == 0)
                    cairo_move_to(cr, p.x, p.y);
                else
                    cairo_line_to(cr, p.x, p.y);
            }
    setColor(cr, kInk, 0.9);
    cairo_stroke(cr);
}

void paintLabels(cairo_t* cr) {
    for (const KnobGroup& group : kKnobGroups)
        fitText(cr, group.name, kNarrowFont);
    for (const ControlPlace& p : kKnobPlaces)
        fitText(cr, p.label, kKnobLabelFont);
    for (const ControlPlace& p : kLampPlaces)
        fitText(cr, p.label, kNarrowFont);
    // A faint shadow lifts the print off the brushed grain.
    cairo_path_t* ink = cairo_copy_path(cr);
    cairo_new_path(cr);
    cairo_save(cr);
    cairo_translate(cr, 0.7, 0.9);
    cairo_append_path(cr, ink);
    cairo_restore(cr);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
    cairo_fill(cr);
    cairo_append_path(cr, ink);
    setColor(cr, kInk);
    cairo_fill(cr);
    cairo_path_destroy(ink);
}

// ---------------------------------------------------------------- logo

struct Pt {
    // Glyph tables hold points in letter units; what Pen::world returns is in canvas units with y
    // downwards.
    double x, y;
};
// One cubic curve: two control points and an end point. It starts where the one before it ended,
// so no start is stored.
struct Curve {
    Pt c1, c2, p;
};
// `advance` is the distance to the origin of the next glyph. `curves` must not be empty, because
// writeGlyph reads the first and the last of them.
struct Glyph {
    double advance;
    Pt start;
    std::vector<Curve> curves;
};

// Monoline script letters in units of the x-height, y up from the baseline.
const Glyph kZ{2.3,
               {0.30, 1.60},
               {{{0.22, 1.90}, {0.50, 2.08}, {0.85, 2.02}},
                {{1.15, 1.96}, {1.40, 1.90}, {1.85, 2.10}},
                {{1.45, 1.55}, {0.75, 0.62}, {0.12, 0.02}},
                {{0.55, 0.22}, {0.95, 0.10}, {1.25, 0.05}},
                {{1.60, 0.00}, {1.65, -0.50}, {1.35, -0.85}},
                {{1.10, -1.12}, {0.62, -1.02}, {0.78, -0.62}},
                {{0.95, -0.25}, {1.55, 0.30}, {2.05, 0.55}}}};
// The exit stroke ends high, at 0.95, so the join to the next glyph leaves near the top of the
// small letters and not at the baseline.
const Glyph kO{1.35,
               {0.62, 0.98},
               {{{0.30, 1.05}, {0.00, 0.75}, {0.02, 0.40}},
                {{0.04, 0.10}, {0.30, -0.02}, {0.50, 0.02}},
                {{0.80, 0.08}, {0.90, 0.45}, {0.84, 0.75}},
                {{0.78, 0.98}, {0.62, 1.02}, {0.58, 0.90}},
                {{0.62, 0.80}, {0.95, 0.85}, {1.30, 0.95}}}};
// The fourth curve climbs to 2.12 and the fifth comes back down close beside it, so the stem is
// drawn as a narrow double stroke in one line.
const Glyph kD{1.45,
               {0.72, 0.90},
               {{{0.42, 1.06}, {0.02, 0.80}, {0.02, 0.40}},
                {{0.02, 0.10}, {0.25, -0.02}, {0.45, 0.02}},
                {{0.66, 0.06}, {0.78, 0.32}, {0.80, 0.55}},
                {{0.84, 1.20}, {0.88, 1.80}, {0.92, 2.12}},
                {{0.90, 1.70}, {0.80, 0.70}, {0.80, 0.25}},
                {{0.80, 0.00}, {1.00, -0.02}, {1.35, 0.30}}}};
const Glyph kV{1.35,
               {0.05, 0.90},
               {{{0.15, 0.60}, {0.30, 0.10}, {0.45, 0.00}},
                {{0.60, 0.30}, {0.80, 0.80}, {0.90, 0.98}},
                {{0.95, 1.06}, {0.74, 1.02}, {0.76, 0.90}},
                {{0.84, 0.85}, {1.05, 0.90}, {1.30, 0.95}}}};
const Glyph kU{1.4,
               {0.05, 0.95},
               {{{0.00, 0.60}, {0.00, 0.05}, {0.32, 0.02}},
                {{0.58, 0.00}, {0.74, 0.50}, {0.80, 0.98}},
                {{0.76, 0.60}, {0.74, 0.10}, {0.90, 0.03}},
                {{1.00, 0.00}, {1.10, 0.05}, {1.30, 0.30}}}};

// Shift to the right per unit of height: a point 2 units above the baseline moves by 0.64, and
// points below it move left.
constexpr double kSlant = 0.32;

// Carries the end of the last glyph from one writeGlyph call to the next, so one pen must serve
// the whole word and the glyphs must be written in reading order.
struct Pen {
    cairo_t* cr;
    double x0, base, unitX, unitY;
    // Both are read only once `started` is set, and by then the first glyph has filled them in.
    Pt last{0, 0}, lastDir{1, 0};
    bool started = false;

    // Slants first, then scales, and turns y over. With ox 0 the point (0.30, 1.60) lands at x0 +
    // 0.812 * unitX and at 1.60 * unitY above base.
    void map(Pt p, double ox, double* x, double* y) const {
        *x = x0 + (ox + p.x + kSlant * p.y) * unitX;
        *y = base - p.y * unitY;
    }
    Pt world(Pt p, double ox) const {
        Pt w;
        map(p, ox, &w.x, &w.y);
        return w;
    }
};

// The points must differ, as their distance is the divisor.
Pt unitDir(Pt a, Pt b) {
    const double dx = b.x - a.x, dy = b.y - a.y, l = std::hypot(dx, dy);
    return {dx / l, dy / l};
}

// Appends one glyph, joined to the previous one by a smooth curve.
void writeGlyph(Pen& pen, const Glyph& g, double ox) {
    cairo_t* cr = pen.cr;
    const Pt start = pen.world(g.start, ox);
    // Directions are taken after the mapping, because the slant and the unequal scales change
    // angles; taken in letter units they would leave kinks at the joins.
    const Pt startDir = unitDir(start, pen.world(g.curves.front().c1, ox));
    if (!pen.started) {
        cairo_move_to(cr, start.x, start.y);
        pen.started = true;
    } else {
        // The control points of the join lie along the two strokes' own directions, 0.6 of the gap
        // away from each end: a gap of 10 gives handles of 6. That makes the curve leave and
        // arrive without a corner.
        const double k = std::hypot(start.x - pen.last.x, start.y - pen.last.y) * 0.6;
        cairo_curve_to(cr, pen.last.x + pen.lastDir.x * k, pen.last.y + pen.lastDir.y * k,
                       start.x - startDir.x * k, start.y - startDir.y * k, start.x, start.y);
    }
    for (const Curve& c : g.curves) {
        const Pt a = pen.world(c.c1, ox), b = pen.world(c.c2, ox), p = pen.world(c.p, ox);
        cairo_curve_to(cr, a.x, a.y, b.x, b.y, p.x, p.y);
    }
    const Curve& endCurve = g.curves.back();
    pen.last = pen.world(endCurve.p, ox);
    // A cubic curve ends in the direction from its second control point to its end point, so this
    // is where the pen is heading.
    pen.lastDir = unitDir(pen.world(endCurve.c2, ox), pen.last);
}

// Underline swash leaving the last letter's exit stroke and running back
// under the word (coordinates relative to the last letter).
const std::vector<Curve> kSwash = {{{1.55, 0.48}, {1.85, 0.30}, {1.65, -0.20}},
                                   {{1.40, -0.70}, {-3.0, -0.95}, {-7.8, -0.60}}};

// Only builds the path and paints nothing, so paintLogo can call it once to measure and again to
// draw.
void buildSignature(cairo_t* cr, double x0, double base, double unitX, double unitY) {
    Pen pen{cr, x0, base, unitX, unitY};
    const Glyph* word[] = {&kZ, &kO, &kD, &kO, &kV, &kU, &kD};
    double ox = 0, lastOx = 0;
    for (const Glyph* g : word) {
        writeGlyph(pen, *g, ox);
        // Kept because `ox` has already moved past the last glyph when the loop ends, while the
        // swash is placed relative to that glyph's origin.
        lastOx = ox;
        ox += g->advance;
    }
    // Continues from the current point with no move, so it grows out of the last stroke. The last
    // glyph starts at 9.2, so the swash's final x of -7.8 ends it at 1.4, under the first letter.
    for (const Curve& c : kSwash) {
        const Pt a = pen.world(c.c1, lastOx), b = pen.world(c.c2, lastOx),
                 p = pen.world(c.p, lastOx);
        cairo_curve_to(cr, a.x, a.y, b.x, b.y, p.x, p.y);
    }
}

// A broad-nib pen: the stroke is drawn with a flattened, tilted pen so that
// strokes thin out along the nib's direction like real ink.
void strokeWithNib(cairo_t* cr, double width) {
    // The path is already fixed on the canvas, so the turn and the squeeze affect only the pen. A
    // width of 2.8 becomes an oval nib of 2.8 by 0.98.
    cairo_save(cr);
    cairo_rotate(cr, -0.6);
    cairo_scale(cr, 1.0, 0.35);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Leaves the path in place; restoring the state does not remove it, so the caller has to clear
    // it.
    cairo_stroke_preserve(cr);
    cairo_restore(cr);
}

void paintLogo(cairo_t* cr) {
    // The path's extent ignores the thickness of the stroke. Half the nib width of 2.8 is 1.4, so
    // a margin of 1.5 keeps the ink within the box.
    constexpr double left = 53, top = 37, right = 191, bottom = 72, margin = 1.5;
    // Lay the word out once at unit scale to find its extent, then fit it.
    buildSignature(cr, 0, 0, 1, 1);
    double x1, y1, x2, y2;
    cairo_path_extents(cr, &x1, &y1, &x2, &y2);
    // Drops the trial layout, which would otherwise be stroked along with the fitted word.
    cairo_new_path(cr);
    // Each axis gets its own scale to fill the box: 138 wide less the margins leaves 135, and 35
    // high leaves 32.
    const double ux = (right - left - 2 * margin) / (x2 - x1);
    const double uy = (bottom - top - 2 * margin) / (y2 - y1);
    // Subtracting the scaled minimum puts the leftmost point of the path at 54.5 and the topmost
    // at 38.5, whatever the glyph tables contain.
    buildSignature(cr, left + margin - x1 * ux, top + margin - y1 * uy, ux, uy);
    setColor(cr, rgb8(232, 240, 228), 0.95);
    strokeWithNib(cr, 2.8);
    cairo_new_path(cr);
}

Pixels background() {
    Canvas c(kPanelWidth, kPanelHeight, CAIRO_FORMAT_RGB24);
    cairo_t* cr = c.cr();
    const double w = c.unitWidth(), h = c.unitHeight();
    paintBrushedMetal(c);
    paintLighting(cr, w, h);
    paintBevel(cr, w, h);
    paintScrews(cr, w, h);
    paintKnobWells(cr);
    paintLampSockets(cr);
    paintJewel(cr);
    paintBrackets(cr);
    paintLabels(cr);
    paintLogo(cr);
    return opaquePixels(c);
}

} // namespace

// A bitmap at the scale: background.bmp at 1, background@2x.pix at 2,
// background@1.5x.pix at 1.5.
bool writeAtScale(const std::string& dir, const char* name, int w, int h, const Pixels& px) {
    if (gScale == 1.0) return writeFile(dir + "/" + name + ".bmp", encodeBmp24(w, h, px));
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, "@%gx.pix", gScale);
    const std::vector<uint8_t> packed = packPixels(w, h, px);
    return !packed.empty() && writeFile(dir + "/" + name + suffix, packed);
}

int main(int argc, char** argv) {
    const bool scaled = argc == 4 && std::string(argv[2]) == "--scale";
    if (argc != 2 && !scaled) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER [--scale S]\n", argv[0]);
        return 2;
    }
    if (scaled) gScale = std::atof(argv[3]);
    if (!(gScale >= 1.0 && gScale <= 4.0)) {
        std::fprintf(stderr, "%s: a scale from 1 to 4, not %s\n", argv[0], argv[3]);
        return 2;
    }
    const std::string dir = argv[1];
    const int panelW = scaledLength(kPanelWidth, gScale),
              panelH = scaledLength(kPanelHeight, gScale);
    const int knob = scaledLength(kKnobImageSize, gScale),
              lamp = scaledLength(kLampImageSize, gScale);
    const bool ok = writeAtScale(dir, "background", panelW, panelH, background()) &&
                    writeAtScale(dir, "knob", knob, knob * kKnobImages, knobStrip()) &&
                    writeAtScale(dir, "lamp", lamp, 2 * lamp, lampStrip());
    if (!ok) {
        std::fprintf(stderr, "%s: cannot write the bitmaps into %s\n", argv[0], dir.c_str());
        return 1;
    }
    // Cairo's font caches and fontconfig's, freed so that a leak checker
    // (the sanitizer build of the tests) sees none of them.
    cairo_debug_reset_static_data();
    FcFini();
    return 0;
}
