// The panel at a scale, headless: which scale a window takes from its
// sources, the pixels at each scale, a new scale in an open panel, and drags
// that turn a knob as far for the same distance on the screen.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>

#include "editor/panel.h"
#include "editor/panel_scale.h"
#include "gui/canimknob.h"
#include "info/factory_programs.h"
#include "tests/support/gui_expected.h"
#include "tests/support/gui_window.h"

namespace {

// Tests the choice of a scale with plain tables first, then opens panels with no parent window and
// compares their surfaces with the image composeEditor makes from the same values. HeadlessPanel
// opens the panel and records the value changes it reports, while stateOf turns the same
// ParameterValues into the state to draw, so both images come from one source. The drag test feeds
// mouse events to the frame and reads the recorded changes instead of pixels.
TEST(PanelScale, ARequestedScaleDrawsAtTheLargestDrawnOneAtOrBelowIt) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double requested, drawn;
    } cases[] = {{1, 1}, {1.25, 1}, {1.5, 1.5}, {1.99, 1.5}, {2, 2}, {2.5, 2}, {3, 3},   {3.9, 3},
                 {4, 3}, {7, 3},    {inf, 3},   {0.5, 1},    {0, 1}, {-2, 1},  {nan, 1}, {-inf, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(drawnScale(c.requested), c.drawn) << c.requested;
}

// The first source above zero decides, and only its value is then rounded down to a drawn scale.
// With {0, 0.5, 2} the host's 0.5 is taken and becomes 1; the screen's 2 is not consulted. With
// all three at zero the scale is 1.
TEST(PanelScale, TheUsersSettingThenTheHostsThenTheScreens) {
    const struct {
        ScaleSources sources;
        double scale;
    } cases[] = {
        {{0, 0, 0}, 1},    {{0, 0, 2}, 2},        {{0, 0, 1.75}, 1.5}, {{0, 1.5, 2}, 1.5},
        {{2, 1.5, 3}, 2},  {{3, 0, 1}, 3},        {{0, 0.5, 2}, 1},    {{0, 9, 0}, 3},
        {{0.75, 2, 2}, 1}, {{0, 0, 1.0 / 96}, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(chooseScale(c.sources), c.scale)
            << c.sources.user << " " << c.sources.host << " " << c.sources.screen;
}

// The whole text has to be a finite number above zero, though spaces around it are accepted.
// Anything else reads as 0, which chooseScale takes as no setting.
TEST(PanelScale, TheUsersSettingIsANumber) {
    const struct {
        const char* text;
        double scale;
    } cases[] = {{"2", 2},  {"1.5", 1.5}, {" 3 ", 3}, {"", 0},    {"2x", 0},   {"two", 0},
                 {"-1", 0}, {"0", 0},     {"nan", 0}, {"inf", 0}, {"1e999", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(scaleFromText(c.text), c.scale) << '"' << c.text << '"';
    setUserScale("1.5");
    EXPECT_EQ(userScale(), 1.5);
    // A null text clears the setting, which outlives this test's body and would otherwise stay at
    // 1.5.
    setUserScale(nullptr);
    EXPECT_EQ(userScale(), 0);
}

struct HeadlessPanel {
    // Declared before the panel, so it exists before the callback that writes to it and is
    // destroyed after the panel.
    std::vector<std::pair<int32_t, float>> changes;
    // The callback holds this object's address, so a HeadlessPanel must stay where it was built.
    Panel panel{{[](int32_t, bool) {},
                 [this](int32_t index, float value) {
                     changes.push_back({index, value});
                 },
                 [] {}, true}};

    explicit HeadlessPanel(const ParameterValues& values, double scale = 1) {
        panel.setScale(scale);
        // EXPECT rather than ASSERT, because a fatal assertion returns from the function and
        // cannot be used in a constructor.
        EXPECT_TRUE(panel.open(nullptr, values));
        panel.idle();
    }
    Image shown() const {
        const CFrame* frame = panel.getFrame();
        Image image;
        image.width = frame->getWidth();
        image.height = frame->getHeight();
        // The surface is read as rows of exactly width pixels without padding, and copied so the
        // image stays valid when the panel draws again.
        image.pixels.assign(frame->getSurface(),
                            frame->getSurface() + size_t(image.width) * size_t(image.height));
        return image;
    }
};

EditorState stateOf(const ParameterValues& values) {
    EditorState state{};
    // The first five parameters are the knobs; the rate mode is kept apart from them in the state.
    for (int i = 0; i < 5; ++i)
        state.knobs[i] = valueOf(values, i);
    state.rateMode = rateModeOf(values);
    return state;
}

ParameterValues someValues() {
    ParameterValues values = kFactoryPrograms[3].values;
    setValue(values, kMix, 0.37f);
    setValue(values, kSampleRate, float(kRateModes[2].mode));
    return values;
}

TEST(PanelScale, EachScaleShowsTheArtworkOfThatScale) {
    const ParameterValues values = someValues();
    for (double scale : kPanelScales) {
        HeadlessPanel shown(values, scale);
        EXPECT_EQ(shown.panel.getScale(), scale);
        EXPECT_EQ(shown.panel.getWidth(), scaledLength(kPanelWidth, scale));
        EXPECT_EQ(compareImages(composeEditor(stateOf(values), scale), shown.shown()), "")
            << "at " << scale;
    }
}

TEST(PanelScale, AnOpenPanelTakesANewScaleInItsFrameWithTheValuesItShows) {
    ParameterValues values = someValues();
    HeadlessPanel shown(values);
    const CFrame* frame = shown.panel.getFrame();
    // The panel hears of the new depth while open, and the local copy follows for the expected
    // image. A panel that went back to its opening values at a new scale would show the wrong
    // knob.
    shown.panel.parameterChanged(kTremoloDepth, 0.9f);
    setValue(values, kTremoloDepth, 0.9f);
    // The panel opened at 1, so each entry differs from the scale before it and setScale must
    // return true; the order covers growing and shrinking.
    for (double scale : {2.0, 3.0, 1.5, 1.0}) {
        ASSERT_TRUE(shown.panel.setScale(scale));
        EXPECT_FALSE(shown.panel.setScale(scale)) << "the same scale again";
        shown.panel.idle();
        EXPECT_EQ(shown.panel.getFrame(), frame) << "the same window";
        EXPECT_EQ(compareImages(composeEditor(stateOf(values), scale), shown.shown()), "")
            << "at " << scale;
    }
}

// A drag up by a distance on the screen, which at scale s is s times as many
// pixels: the knob turns as far at every scale, in both kinds of drag.
TEST(PanelScale, TheSameDistanceOnTheScreenTurnsAKnobAsFar) {
    for (int32_t mode : {int32_t(kLinearMode), int32_t(kCircularMode)}) {
        // The knob mode is static, shared by all knobs, hence the reset after the loops.
        CAnimKnob::setKnobMode(mode);
        // Filled in when the loop reaches scale 1, so kPanelScales has to list 1 first; a scale
        // before it would be compared with 0.
        float atScaleOne = 0;
        for (double scale : kPanelScales) {
            ParameterValues values = someValues();
            setValue(values, kTremoloDepth, 0.25f);
            HeadlessPanel shown(values, scale);
            CFrame* frame = shown.panel.getFrame();
            const ControlPlace& knob = kKnobPlaces[knobSlotOf(kTremoloDepth)];
            // From the knob's right edge, up by 30 units.
            const CPoint from(scaledLength(knob.right, scale) - 1,
                              scaledLength((knob.top + knob.bottom) / 2, scale));
            // Up means a smaller y. At scale 2 the 30 units are 60 pixels.
            const CPoint to(from.x, from.y - scaledLength(30, scale));
            ASSERT_TRUE(frame->onMouseDown(from, kLButton));
            frame->onMouseMoved(to, kLButton);
            frame->onMouseUp(to, kLButton);
            ASSERT_FALSE(shown.changes.empty());
            const float turned = shown.changes.back().second;
            if (scale == 1.0) atScaleOne = turned;
            if (mode == kLinearMode) {
                // A linear drag adds 1/200 per unit, so 0.25 + 0.15 = 0.40 at every scale.
                EXPECT_FLOAT_EQ(turned, 0.25f + 30.0f / 200.0f);
            }
            // The tolerance leaves room for whole-pixel places: the one pixel taken off the right
            // edge is a full unit at scale 1 but half a unit at 2, which shifts the angle
            // slightly.
            EXPECT_NEAR(turned, atScaleOne, 0.02f) << "mode " << mode << " at " << scale;
        }
    }
    CAnimKnob::setKnobMode(kCircularMode);
}

} // namespace
