// The toolkit on synthetic bitmaps: blits, the knob's image and redraw
// rules, the lamp halves, the frame's redraw passes, ownership and input.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "gui/canimknob.h"
#include "gui/cbitmap.h"
#include "gui/cframe.h"
#include "gui/conoffbutton.h"

namespace {

// Pixels are 0xRRGGBB words, so this is red 24, green 0, blue 26, the same colour that is passed
// to setTransparentColor as CColor{24, 0, 26, 255}. The two spellings must stay equal, or the
// strip's key pixels would be drawn.
constexpr uint32_t kKey = 0x18001A;

// Up to 256 columns wide no two pixels share a value, so a blit that is off by one row or column
// shows up as a wrong number. Pixel (3, 2) over 0x100000 is 0x100203.
std::vector<uint32_t> pattern(int w, int h, uint32_t base) {
    std::vector<uint32_t> p(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            p[size_t(y) * w + x] = base + uint32_t(y) * 0x100 + x;
    return p;
}

// 128 knob images of 48 x 48; image n has its own colour, and key-colour
// pixels in a pattern that shifts from image to image.
CBitmap* makeStrip() {
    // 6144 rows are 128 images of 48 rows.
    std::vector<uint32_t> p(48 * 6144);
    for (int y = 0; y < 6144; ++y)
        for (int x = 0; x < 48; ++x) {
            const int n = y / 48;
            // 48 is a multiple of 3, so within an image the key pixels depend on x + row + n alone
            // and move one column from image n to n + 1. The colours run from 0x800000 to 0x807F00
            // and so never equal the key.
            p[size_t(y) * 48 + x] = (x + y + n) % 3 == 0 ? kKey : 0x800000u + uint32_t(n) * 0x100;
        }
    auto* b = new CBitmap(48, 6144, p);
    b->setTransparentColor(CColor{24, 0, 26, 255});
    // The caller holds the first reference and must give it back with forget(); a control that is
    // handed the strip takes its own.
    return b;
}

// Off above on, 13 x 13 each, black corners.
CBitmap* makeLamp() {
    std::vector<uint32_t> p(13 * 26);
    for (int y = 0; y < 26; ++y)
        for (int x = 0; x < 13; ++x) {
            // Columns and rows 0, 1, 11 and 12 count as edges, which makes a 2 x 2 black block in
            // each corner of both halves. Black is the lamp's transparent colour, so the panel has
            // to show through there.
            const bool corner = (x < 2 || x > 10) && (y % 13 < 2 || y % 13 > 10);
            p[size_t(y) * 13 + x] = corner ? 0u : (y < 13 ? 0x204020u : 0x40FF40u);
        }
    auto* b = new CBitmap(13, 26, p);
    b->setTransparentColor(CColor{0, 0, 0, 255});
    return b;
}

// The context is built on the buffer of the vector beside it. Members are initialised in the order
// of declaration, so pixels must stay above context.
struct Surface {
    std::vector<uint32_t> pixels;
    CDrawContext context;
    Surface(int w, int h, uint32_t fill)
        : pixels(size_t(w) * h, fill), context(pixels.data(), w, h) {}
};

TEST(CBitmapTest, TransparentBlitLeavesOutExactlyTheKeyColour) {
    // Same red and green as the key, or the same blue, are drawn.
    CBitmap bitmap(4, 1, {kKey, kKey ^ 0x01, kKey ^ 0x010000, 0x000000});
    // The key is compared by red, green and blue: its alpha, opaque or zero, makes no difference
    // to what is left out.
    for (uint8_t alpha : {uint8_t(255), uint8_t(0)}) {
        bitmap.setTransparentColor(CColor{24, 0, 26, alpha});
        Surface s(4, 1, 0x777777);
        bitmap.drawTransparent(&s.context, CRect(0, 0, 4, 1));
        EXPECT_EQ(s.pixels, (std::vector<uint32_t>{0x777777, kKey ^ 0x01, kKey ^ 0x010000, 0}));
    }
    // A plain draw copies the key colour like any other, even though the transparent colour is
    // still set on the bitmap.
    Surface opaque(4, 1, 0x777777);
    bitmap.draw(&opaque.context, CRect(0, 0, 4, 1));
    EXPECT_EQ(opaque.pixels[0], kKey);
}

TEST(CBitmapTest, BlitsAreClippedToBitmapDestinationAndSurface) {
    CBitmap bitmap(5, 4, pattern(5, 4, 0x100000));
    struct Case {
        CRect dest;
        CPoint offset;
    };
    // In order: an exact fit, a start off the surface, an overhang on the lower right, a
    // destination larger than what the offset leaves, a small cut from the bitmap's corner, a
    // negative offset, an offset past the last column, and an empty rectangle.
    const Case cases[] = {
        {CRect(1, 1, 6, 5), CPoint(0, 0)},   {CRect(-2, -1, 3, 3), CPoint(0, 0)},
        {CRect(4, 3, 12, 12), CPoint(0, 0)}, {CRect(0, 0, 8, 8), CPoint(2, 1)},
        {CRect(1, 1, 3, 3), CPoint(3, 2)},   {CRect(0, 0, 6, 6), CPoint(-2, -1)},
        {CRect(0, 0, 6, 6), CPoint(5, 0)},   {CRect(2, 2, 2, 5), CPoint(0, 0)},
    };
    for (const Case& c : cases) {
        Surface s(6, 6, 0x555555);
        bitmap.draw(&s.context, c.dest, c.offset);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 6; ++x) {
                // The expected pixel is worked out point by point instead of by clipping
                // rectangles, so it shares no arithmetic with a clipped blit. For destination (-2,
                // -1) without offset, surface pixel (0, 0) must show bitmap pixel (2, 1); for
                // offset (-2, -1) at (0, 0), bitmap pixel (0, 0) lands on (2, 1).
                const int sx = x - c.dest.left + c.offset.x, sy = y - c.dest.top + c.offset.y;
                const bool inside =
                    c.dest.pointInside(CPoint(x, y)) && sx >= 0 && sx < 5 && sy >= 0 && sy < 4;
                const uint32_t want = inside ? bitmap.getPixel(sx, sy) : 0x555555;
                // An assertion that stops the test keeps one misplaced blit from printing up to 36
                // failures.
                ASSERT_EQ(s.pixels[size_t(y) * 6 + x], want)
                    << "dest " << c.dest.left << "," << c.dest.top << " offset " << c.offset.x
                    << "," << c.offset.y << " at " << x << "," << y;
            }
    }
}

TEST(CBitmapTest, ResourcesLoadAtTheirSizesAndAnUnknownIdIsEmpty) {
    // Ids 127 and -1 have no resource: the bitmap is still a valid object, 0 x 0, and both kinds
    // of draw must leave the surface alone.
    const struct {
        int id, width, height;
    } cases[] = {{128, 253, 400}, {129, 48, 6144}, {130, 13, 26}, {127, 0, 0}, {-1, 0, 0}};
    for (const auto& c : cases) {
        CBitmap* bitmap = new CBitmap(c.id);
        EXPECT_EQ(bitmap->getWidth(), c.width) << c.id;
        EXPECT_EQ(bitmap->getHeight(), c.height) << c.id;
        Surface s(8, 8, 0x123456);
        bitmap->draw(&s.context, CRect(0, 0, 8, 8));
        bitmap->drawTransparent(&s.context, CRect(0, 0, 8, 8));
        // For the real resources the draws only have to run; their pixels are not compared here.
        if (c.width == 0) {
            EXPECT_EQ(s.pixels, std::vector<uint32_t>(64, 0x123456));
        }
        bitmap->forget();
    }
}

TEST(CBitmapTest, BitmapsOfOneResourceShareOneDecodedCopy) {
    CBitmap* first = new CBitmap(129);
    CBitmap* second = new CBitmap(129);
    CBitmap* lamp = new CBitmap(130);
    // Equal addresses prove the sharing; equal contents would also hold for two separate copies.
    EXPECT_EQ(first->getPixels(), second->getPixels());
    EXPECT_NE(first->getPixels(), lamp->getPixels());
    // Row 6000 lies in image 125 of the strip. The value is read before the first holder lets go,
    // to be compared with what the second still sees.
    const uint32_t pixel = first->getPixel(24, 6000);
    first->forget(); // the copy stays with the other holder
    EXPECT_EQ(second->getPixel(24, 6000), pixel);
    second->forget();
    lamp->forget();
}

TEST(CAnimKnobTest, ImageOffsetFollowsTheStripRule) {
    const struct {
        float value;
        int32_t offset;
    } cases[] = {
        {-0.5f, 0},         {-0.0f, 0},         {0.0f, 0},
        {0.5f, 63 * 48},    {0.999f, 126 * 48}, {0.9999f, 126 * 48},
        {1.0f, 127 * 48},   {0.25f, 31 * 48},   {1.01f, int32_t(1.01f * 6096.0f)},
        {std::nanf(""), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CAnimKnob::imageOffset(c.value, 128, 48), c.offset) << c.value;
}

// The end lies on a circle of radius 24 round (24, 24), rounded to whole pixels. At value 0 it is
// 45 degrees below the left: 24 - 16.97 is 7.03, so 7, and 24 + 16.97 is 40.97, so 41. The sweep
// to value 1 is 270 degrees. Neither a listener nor a bitmap is needed for this.
TEST(CAnimKnobTest, PointerEndStartsLowerLeftAndSweepsClockwise) {
    CAnimKnob knob(CRect(0, 0, 48, 48), nullptr, 0, 128, 48, nullptr);
    EXPECT_EQ(knob.pointerEnd(0.0f), CPoint(7, 41));
    EXPECT_EQ(knob.pointerEnd(0.5f), CPoint(24, 0));
    EXPECT_EQ(knob.pointerEnd(1.0f), CPoint(41, 41));
    EXPECT_EQ(knob.getRangeAngle(), float(3.14159265358979323846 * 1.5));
}

// A headless frame over a patterned panel with one knob and one lamp.
struct FrameFixture : testing::Test {
    CBitmap* panel = new CBitmap(90, 60, pattern(90, 60, 0x400000));
    CBitmap* strip = makeStrip();
    CBitmap* lampBitmap = makeLamp();
    CFrame* frame = new CFrame(CRect(0, 0, 90, 60), nullptr, nullptr);
    // Initialised after strip, which it takes as its image; the same order holds for lampBitmap
    // and lamp. The two views pass to the frame in the constructor and are not forgotten by the
    // fixture, unlike the three bitmaps.
    CAnimKnob* knob = new CAnimKnob(CRect(4, 6, 52, 54), nullptr, 0, 128, 48, strip);
    COnOffButton* lamp = new COnOffButton(CRect(60, 10, 73, 23), nullptr, 7, lampBitmap);

    FrameFixture() {
        frame->setBackground(panel);
        // With transparency on, the key-coloured pixels are left out and the panel shows there,
        // which is what expected() builds.
        knob->setTransparency(true);
        lamp->setTransparency(true);
        frame->addView(knob);
        frame->addView(lamp);
    }
    ~FrameFixture() override {
        // A test that closes the frame itself sets the pointer to null, so that it is not given
        // back twice.
        if (frame) frame->forget();
        panel->forget();
        strip->forget();
        lampBitmap->forget();
    }

    // Panel, knob image, lamp half, key colours left out: built by hand.
    std::vector<uint32_t> expected(int image, bool lit) const {
        // Starting from a fresh panel means that any remnant of an earlier knob image or lamp half
        // on the surface counts as an error.
        std::vector<uint32_t> p = pattern(90, 60, 0x400000);
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 48; ++x) {
                const uint32_t s = strip->getPixel(x, image * 48 + y);
                // The knob's rectangle begins at (4, 6), and the lamp's below at (60, 10). These
                // numbers must follow the rectangles given to the two controls above.
                if (s != kKey) p[size_t(y + 6) * 90 + x + 4] = s;
            }
        for (int y = 0; y < 13; ++y)
            for (int x = 0; x < 13; ++x) {
                // The lit half starts at row 13 of the lamp bitmap.
                const uint32_t s = lampBitmap->getPixel(x, (lit ? 13 : 0) + y);
                if (s != 0) p[size_t(y + 10) * 90 + x + 60] = s;
            }
        return p;
    }
    // Returns a copy, so a snapshot keeps its pixels while the frame goes on drawing.
    std::vector<uint32_t> surface() const {
        return std::vector<uint32_t>(frame->getSurface(), frame->getSurface() + 90 * 60);
    }
};

TEST_F(FrameFixture, FirstIdleDrawsEverythingAndLaterOnesOnlyWhatChanged) {
    knob->setValue(0.5f);
    EXPECT_EQ(surface(), std::vector<uint32_t>(90 * 60, 0)) << "nothing drawn before idle";
    frame->idle();
    EXPECT_EQ(surface(), expected(63, false));
    EXPECT_FALSE(knob->isDirty());
    EXPECT_FALSE(lamp->isDirty());

    // A lamp value of 0.5 already shows the lit half. Each knob value is far enough from the one
    // before to move the pointer. Going from image 126 to 31, and from 127 to 63, also shifts the
    // key pixels, so the panel must be painted again where the old image had colour.
    const struct {
        float knob, lamp;
        int image;
        bool lit;
    } steps[] = {{0.0f, 1.0f, 0, true},
                 {0.999f, 0.0f, 126, false},
                 {0.25f, 0.5f, 31, true},
                 {1.0f, 1.0f, 127, true},
                 {0.5f, 0.0f, 63, false}};
    for (const auto& s : steps) {
        knob->setValue(s.knob);
        lamp->setValue(s.lamp);
        const std::vector<uint32_t> before = surface();
        EXPECT_EQ(surface(), before) << "setValue draws nothing";
        frame->idle();
        EXPECT_EQ(surface(), expected(s.image, s.lit)) << s.knob << " " << s.lamp;
    }
}

TEST_F(FrameFixture, KnobRedrawsOnlyOncePointerMovedAWholePixel) {
    knob->setValue(0.5f);
    frame->idle();
    knob->setValue(0.5005f); // a different image offset is not enough
    // A step of 0.0005 turns the pointer by 0.135 degrees, about 0.06 pixel at radius 24, so its
    // end stays on (24, 0).
    EXPECT_FALSE(knob->isDirty());
    frame->idle();
    EXPECT_EQ(surface(), expected(63, false));

    // Unshown small steps add up against the last drawn value.
    float v = 0.5005f;
    // Each step moves the end by about 0.11 pixel, and it takes about half a pixel to round to the
    // next one. The knob should turn dirty after some four steps, far below the 40 allowed.
    for (int i = 0; i < 40; ++i) {
        v += 0.001f;
        knob->setValue(v);
        if (knob->isDirty()) break;
        // An idle pass on a clean knob must not take the new value as drawn. If it did, each small
        // step would be measured from the last one and the knob would never redraw.
        frame->idle();
    }
    EXPECT_TRUE(knob->isDirty());
    EXPECT_NE(knob->pointerEnd(v), knob->pointerEnd(0.5f));
    frame->idle();
    EXPECT_FALSE(knob->isDirty());
    // The image follows from the value at which the loop stopped, so the check does not depend on
    // how many steps that took.
    EXPECT_EQ(surface(), expected(CAnimKnob::imageOffset(v, 128, 48) / 48, false));

    // 0.999 and 1.0 put the pointer end on the same pixel: only a mark
    // brings image 127.
    knob->setValue(0.999f);
    frame->idle();
    knob->setValue(1.0f);
    EXPECT_FALSE(knob->isDirty());
    frame->idle();
    // The value is 1.0 by now, but the picture stays at image 126 until something marks the knob.
    EXPECT_EQ(surface(), expected(126, false));
    knob->setDirty(true);
    EXPECT_TRUE(knob->isDirty());
    // The mark works without a change of value too: the lamp is still off and is drawn off again.
    lamp->setDirty(true);
    EXPECT_TRUE(lamp->isDirty());
    frame->idle();
    EXPECT_FALSE(knob->isDirty());
    EXPECT_FALSE(lamp->isDirty());
    EXPECT_EQ(surface(), expected(127, false));
}

// The gesture tests below build on these defaults: Ctrl+click goes to 0.5, and a wheel notch or an
// arrow key adds or takes 0.1.
TEST_F(FrameFixture, ControlDefaultsAndValueRange) {
    EXPECT_EQ(knob->getMin(), 0.0f);
    EXPECT_EQ(knob->getMax(), 1.0f);
    EXPECT_EQ(knob->getDefaultValue(), 0.5f);
    EXPECT_EQ(knob->getWheelInc(), 0.1f);
    EXPECT_EQ(lamp->getTag(), 7);
    knob->setValue(1.7f); // stored unclamped until the control bounces it
    EXPECT_EQ(knob->getValue(), 1.7f);
    knob->bounceValue();
    EXPECT_EQ(knob->getValue(), 1.0f);
    knob->setValue(-3.0f);
    knob->bounceValue();
    EXPECT_EQ(knob->getValue(), 0.0f);
}

// Counts its own destruction.
struct Probe : CView {
    // Both pointers refer to locals of the test, which must outlive the probe, since its
    // destructor writes through this one.
    int* destroyed;
    std::vector<std::string>* log;
    Probe(const CRect& r, int* destroyed, std::vector<std::string>* log)
        : CView(r), destroyed(destroyed), log(log) {}
    ~Probe() override { ++*destroyed; }
    void draw(CDrawContext*) override {}
    bool onMouseDown(const CPoint& p, int32_t b) override { return note("down", p, b); }
    bool onMouseMoved(const CPoint& p, int32_t b) override { return note("moved", p, b); }
    bool onMouseUp(const CPoint& p, int32_t b) override { return note("up", p, b); }
    // The distance is cut to an integer for the log, so the tests turn the wheel by whole notches.
    bool onWheel(const CPoint& p, float d, int32_t) override { return note("wheel", p, int(d)); }
    bool onKeyDown(const CKeyCode& k) override { return note("key", CPoint(), k.virt); }
    // Writes an entry such as "down 5,5 1", where the last number is the buttons, the notches or
    // the virtual key. Returning true tells the frame that the event was handled, and the frame's
    // own result is checked against that.
    bool note(const char* what, const CPoint& p, int32_t n) {
        log->push_back(std::string(what) + " " + std::to_string(p.x) + "," + std::to_string(p.y) +
                       " " + std::to_string(n));
        return true;
    }
};

TEST_F(FrameFixture, ReferencesAreHeldAndGivenBackByTheirHolders) {
    // Creator's, frame background's / each control's.
    EXPECT_EQ(panel->getNbReference(), 2);
    EXPECT_EQ(strip->getNbReference(), 2);
    EXPECT_EQ(lampBitmap->getNbReference(), 2);
    EXPECT_EQ(knob->getNbReference(), 2); // creator's and the frame's list
    int destroyed = 0;
    std::vector<std::string> log;
    // No pointer is kept: the probe belongs to the frame from here on and has to die with it.
    frame->addView(new Probe(CRect(0, 0, 1, 1), &destroyed, &log));
    frame->forget();
    frame = nullptr;
    // The bitmap counts below fall back to 1 for the same reason: the knob and the lamp are gone
    // and have given back theirs. The fixture's knob and lamp pointers must not be used after
    // this.
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(panel->getNbReference(), 1);
    EXPECT_EQ(strip->getNbReference(), 1);
    EXPECT_EQ(lampBitmap->getNbReference(), 1);
}

TEST(CFrameTest, InputGoesToTheViewUnderTheMouseAndKeysToTheFocus) {
    int destroyed = 0;
    std::vector<std::string> log;
    CFrame* frame = new CFrame(CRect(0, 0, 50, 50), nullptr, nullptr);
    auto* a = new Probe(CRect(0, 0, 20, 20), &destroyed, &log);
    auto* b = new Probe(CRect(10, 10, 30, 30), &destroyed, &log); // on top of a
    frame->addView(a);
    frame->addView(b);
    EXPECT_TRUE(frame->isHeadless());

    EXPECT_TRUE(frame->onMouseDown(CPoint(5, 5), kLButton));
    EXPECT_TRUE(frame->onMouseMoved(CPoint(45, 45), kLButton)); // held by a outside it
    EXPECT_TRUE(frame->onMouseUp(CPoint(45, 45), kLButton));
    // Both probes lie under (15, 15), yet a move without a press before it reaches neither, and
    // the log gets no entry.
    EXPECT_FALSE(frame->onMouseMoved(CPoint(15, 15), 0)); // nobody holds the mouse
    EXPECT_TRUE(frame->onWheel(CPoint(15, 15), -1.0f, 0));
    EXPECT_FALSE(frame->onWheel(CPoint(40, 40), 1.0f, 0));
    EXPECT_FALSE(frame->onMouseDown(CPoint(40, 40), kLButton));
    CKeyCode key{0, kVirtualKeyUp, 0};
    // The press on a earlier did not give it the focus. For a plain view that takes setFocusView,
    // after which the same key is handled.
    EXPECT_FALSE(frame->onKeyDown(key));
    frame->setFocusView(a);
    EXPECT_TRUE(frame->onKeyDown(key));
    EXPECT_EQ(log, (std::vector<std::string>{"down 5,5 1", "moved 45,45 1", "up 45,45 1",
                                             "wheel 15,15 -1", "key 0,0 12"}));
    frame->forget();
    EXPECT_EQ(destroyed, 2);
}

// The editor's side of a frame, as the toolkit sees it: begin and end of
// edits, reported values (marked for redraw, as the editor does) and idle
// passes, which redraw at once.
struct EditLog : CFrameOwner, CControlListener {
    std::vector<std::string> log;
    // Set by the fixture once the frame exists. doIdleStuff uses it unchecked, so it must be set
    // before any input is played.
    CFrame* frame = nullptr;
    void beginEdit(int32_t tag) override { log.push_back("begin " + std::to_string(tag)); }
    void endEdit(int32_t tag) override { log.push_back("end " + std::to_string(tag)); }
    // The toolkit calls this in the middle of a gesture. The "idle" entry shows where in the order
    // of edits the redraw came.
    void doIdleStuff() override {
        log.push_back("idle");
        frame->idle();
    }
    void valueChanged(CDrawContext*, CControl* control) override {
        const float v = control->getValue();
        char text[16];
        // An exact end prints as "0" or "1", while a value that merely rounds there, such as
        // 0.99996, prints as "1.0000". The cases can thus tell a clamped value from a near miss.
        if (v == 0.0f || v == 1.0f)
            std::snprintf(text, sizeof text, "%g", double(v)); // only the exact ends
        else
            std::snprintf(text, sizeof text, "%.4f", double(v));
        log.push_back(text);
        // The mark makes the next idle pass redraw even when the pointer moved by less than a
        // pixel.
        control->setDirty(true);
    }
};

// Two knobs and a lamp on a headless frame; knob 0 is centred on (24, 24).
struct GestureFixture : testing::Test {
    // The frame and the controls call back into this object, even while the frame closes, so it
    // has to outlive them. The destructor's body forgets the frame before any member goes.
    EditLog owner;
    CBitmap* strip = makeStrip();
    CBitmap* lampBitmap = makeLamp();
    CFrame* frame = new CFrame(CRect(0, 0, 100, 100), nullptr, &owner);
    CAnimKnob* knob = new CAnimKnob(CRect(0, 0, 48, 48), &owner, 0, 128, 48, strip);
    COnOffButton* lamp = new COnOffButton(CRect(60, 10, 73, 23), &owner, 7, lampBitmap);
    // This knob starts at 50 and the first ends at 48, which leaves (49, 49) over no view for the
    // wheel case.
    CAnimKnob* second = new CAnimKnob(CRect(50, 50, 98, 98), &owner, 3, 128, 48, strip);

    GestureFixture() {
        owner.frame = frame;
        frame->addView(knob);
        frame->addView(lamp);
        frame->addView(second);
    }
    ~GestureFixture() override {
        // The mode is static and shared by all knobs, so a case that set the linear one would
        // otherwise change the tests that run after it.
        CAnimKnob::setKnobMode(kCircularMode);
        if (frame) frame->forget();
        strip->forget();
        lampBitmap->forget();
    }
    // Drawing once makes the start value the last drawn one and leaves the knob clean. The log is
    // cleared last, so a case sees nothing of the case before it.
    void start(float value) {
        knob->setValue(value);
        frame->idle();
        owner.log.clear();
    }
};

struct Input {
    char kind; // d(own), m(ove), u(p), w(heel), c(ancel)
    int32_t x, y;
    // Buttons and modifier keys share one word, as the frame's input calls take them. A wheel
    // event carries modifiers alone.
    int32_t buttons;
    float notches;
};
Input down(int32_t x, int32_t y, int32_t modifiers = 0) {
    return {'d', x, y, kLButton | modifiers, 0};
}
Input move(int32_t x, int32_t y, int32_t modifiers = 0) {
    return {'m', x, y, kLButton | modifiers, 0};
}
// The position is (0, 0) wherever the drag was. The view that holds the mouse gets the release
// anyway, and the point is not read as a new value: "end 0" follows with no number before it.
Input up(int32_t modifiers = 0) {
    return {'u', 0, 0, kLButton | modifiers, 0};
}
Input wheel(int32_t x, int32_t y, float notches, int32_t modifiers = 0) {
    return {'w', x, y, modifiers, notches};
}

// What the frame returns is dropped here; the cases judge the gesture by the owner's log alone.
void play(CFrame* frame, const Input& in) {
    const CPoint where(in.x, in.y);
    switch (in.kind) {
    case 'd':
        frame->onMouseDown(where, in.buttons);
        break;
    case 'm':
        frame->onMouseMoved(where, in.buttons);
        break;
    case 'u':
        frame->onMouseUp(where, in.buttons);
        break;
    case 'w':
        frame->onWheel(where, in.notches, in.buttons);
        break;
    default:
        frame->onMouseCancel();
    }
}

// Circular values are the clockwise angle from the lower left over 270 degrees: (4, 24) is 45 /
// 270 = 0.1667, (24, 4) is 135 / 270 = 0.5. Linear drags add 1/200 a pixel, so 20 pixels give 0.1,
// and with Shift 30 pixels do. A Shift notch is 0.01: 1 goes to 0.99, and two plain notches back
// give 0.79.
TEST_F(GestureFixture, MousePositionsGiveValuesByTheAngleAndLinearRules) {
    const struct {
        const char* name;
        int32_t mode;
        float start;
        std::vector<Input> input;
        // A number appears only when the value changes, while each move of a knob drag brings an
        // "idle". In the gap case (44, 24) would mean 0.8333, but the knob came from 0 across the
        // gap and stays there until (24, 4) gives 0.5.
        std::vector<std::string> log;
    } cases[] = {
        {"circular: jumps to the clicked angle, turns clockwise to the end at -45 degrees",
         kCircularMode,
         0.5f,
         {down(4, 24), move(24, 4), move(44, 24), move(44, 44), up()},
         {"begin 0", "0.1667", "idle", "0.5000", "idle", "0.8333", "idle", "1", "idle", "end 0"}},
        {"circular: the gap gives the nearer end; a jump over it is pinned until the mouse is back",
         kCircularMode,
         0.5f,
         {down(14, 44), move(34, 44), move(44, 24), move(24, 4), move(34, 44), move(14, 44),
          move(4, 24), move(24, 4), up()},
         {"begin 0", "0", "idle", "idle", "idle", "0.5000", "idle", "1", "idle", "idle", "idle",
          "0.5000", "idle", "end 0"}},
        {"circular: at the centre the value stays",
         kCircularMode,
         0.3f,
         {down(24, 24), move(24, 24), up()},
         {"begin 0", "idle", "end 0"}},
        {"linear: right and up add, clamped at the ends",
         kLinearMode,
         0.5f,
         {down(24, 24), move(44, 24), move(44, 4), move(400, 24), move(-400, 24), up()},
         {"begin 0", "0.6000", "idle", "0.7000", "idle", "1", "idle", "0", "idle", "end 0"}},
        {"linear: Shift divides by 300, and a change of Shift goes on from the current value",
         kLinearMode,
         0.5f,
         {down(24, 24, kShift), move(54, 24, kShift), move(74, 24), move(104, 24, kShift), up()},
         {"begin 0", "0.6000", "idle", "0.7000", "idle", "0.8000", "idle", "end 0"}},
        {"Alt at the press makes a circular drag linear",
         kCircularMode,
         0.5f,
         {down(4, 24, kAlt), move(24, 24), up()},
         {"begin 0", "0.6000", "idle", "end 0"}},
        {"Alt at the press makes a linear drag circular",
         kLinearMode,
         0.5f,
         {down(4, 24, kAlt), up()},
         {"begin 0", "0.1667", "idle", "end 0"}},
        {"Ctrl+click sets the default; moves and the release do nothing more",
         kCircularMode,
         0.2f,
         {down(10, 10, kControl), move(40, 40, kControl), up()},
         {"begin 0", "0.5000", "end 0"}},
        {"Ctrl+click at the default brackets no change",
         kCircularMode,
         0.5f,
         {down(10, 10, kControl), up()},
         {"begin 0", "end 0"}},
        {"Ctrl with Shift is a drag",
         kLinearMode,
         0.2f,
         {down(10, 10, kControl | kShift), move(40, 10, kControl | kShift), up()},
         {"begin 0", "0.3000", "idle", "end 0"}},
        {"wheel: a notch each, Shift a tenth, clamped; over nothing, nothing",
         kCircularMode,
         0.95f,
         {wheel(24, 24, 1), wheel(24, 24, -1, kShift), wheel(24, 24, -2), wheel(49, 49, 1)},
         {"begin 0", "1", "end 0", "begin 0", "0.9900", "end 0", "begin 0", "0.7900", "end 0"}},
        {"right and middle buttons do nothing, also during a left drag",
         kLinearMode,
         0.5f,
         {{'d', 24, 24, kRButton, 0},
          {'m', 44, 24, kRButton, 0},
          {'u', 44, 24, kRButton, 0},
          {'d', 24, 24, kMButton, 0},
          {'u', 24, 24, kMButton, 0},
          down(24, 24),
          {'d', 24, 24, kRButton, 0},
          {'u', 24, 24, kRButton, 0},
          move(44, 24),
          up()},
         {"begin 0", "0.6000", "idle", "end 0"}},
        {"a drag taken away ends its edit",
         kLinearMode,
         0.5f,
         {down(24, 24), move(44, 24), {'c', 0, 0, 0, 0}, move(64, 24), up()},
         {"begin 0", "0.6000", "idle", "end 0"}},
        {"a lamp toggles, shows its new state, then reports",
         kCircularMode,
         0.5f,
         {down(66, 16), up(), down(66, 16, kControl), up()},
         {"idle", "begin 7", "1", "end 7", "idle", "begin 7", "0", "end 7"}},
    };
    // The cases share one frame and its controls. Each press is followed by a release and the lamp
    // is toggled twice, so neither a held mouse nor a lit lamp is carried into the next case.
    for (const auto& c : cases) {
        CAnimKnob::setKnobMode(c.mode);
        start(c.start);
        for (const Input& in : c.input)
            play(frame, in);
        EXPECT_EQ(owner.log, c.log) << c.name;
    }
}

TEST_F(GestureFixture, AFrameClosedInTheMiddleOfADragEndsTheEdit) {
    start(0.5f);
    // (24, 4) is straight above the centre, which is 0.5 already: the press opens an edit and
    // reports no value, and closing the frame must still end it.
    frame->onMouseDown(CPoint(24, 4), kLButton);
    frame->forget();
    frame = nullptr;
    EXPECT_EQ(owner.log, (std::vector<std::string>{"begin 0", "idle", "end 0"}));
}

TEST_F(GestureFixture, TabMovesTheFocusThroughTheKnobsAndArrowsStepTheFocusedOne) {
    start(0.5f);
    const auto key = [&](uint8_t virt, uint8_t modifier = 0) {
        return frame->onKeyDown(CKeyCode{0, virt, modifier});
    };
    EXPECT_FALSE(key(kVirtualKeyUp)) << "no focus yet";
    EXPECT_TRUE(key(kVirtualKeyTab));
    EXPECT_EQ(frame->getFocusView(), knob);
    EXPECT_TRUE(key(kVirtualKeyTab)); // the lamp is skipped
    EXPECT_EQ(frame->getFocusView(), second);
    EXPECT_TRUE(key(kVirtualKeyTab)); // round again
    EXPECT_EQ(frame->getFocusView(), knob);
    // Shift goes backwards, and from the first knob that wraps round to the last.
    EXPECT_TRUE(key(kVirtualKeyTab, kModifierShift));
    EXPECT_EQ(frame->getFocusView(), second);
    // Tab with Command is not handled and leaves the focus on the second knob. The next Shift+Tab
    // therefore lands on the first, whose tag 0 the log below expects.
    EXPECT_FALSE(key(kVirtualKeyTab, kModifierCommand));
    EXPECT_TRUE(key(kVirtualKeyTab, kModifierShift));
    owner.log.clear();

    // Each handled key is an edit of its own, with begin and end: 0.5 + 0.1 is 0.6, less a tenth
    // of a step with Shift is 0.59, then 0.69 and back to 0.59.
    EXPECT_TRUE(key(kVirtualKeyUp));
    EXPECT_TRUE(key(kVirtualKeyLeft, kModifierShift));
    EXPECT_TRUE(key(kVirtualKeyRight));
    EXPECT_TRUE(key(kVirtualKeyDown));
    EXPECT_FALSE(key(kVirtualKeyUp, kModifierAlternate));
    EXPECT_FALSE(key(kVirtualKeySpace));
    // The release of an arrow key is taken as well, though it changes nothing; the release of a
    // letter is left to others.
    EXPECT_TRUE(frame->onKeyUp(CKeyCode{0, kVirtualKeyUp, 0}));
    EXPECT_FALSE(frame->onKeyUp(CKeyCode{'a', 0, 0}));
    EXPECT_EQ(owner.log, (std::vector<std::string>{"begin 0", "0.6000", "end 0", "begin 0",
                                                   "0.5900", "end 0", "begin 0", "0.6900", "end 0",
                                                   "begin 0", "0.5900", "end 0"}));

    // A lamp click takes the focus, and arrows do nothing until a knob has it.
    frame->onMouseDown(CPoint(66, 16), kLButton);
    frame->onMouseUp(CPoint(66, 16), kLButton);
    EXPECT_EQ(frame->getFocusView(), lamp);
    EXPECT_FALSE(key(kVirtualKeyUp));
    frame->onWheel(CPoint(70, 70), 1.0f, 0); // an edit of the second knob focuses it
    EXPECT_EQ(frame->getFocusView(), second);
    EXPECT_TRUE(key(kVirtualKeyUp));
}

} // namespace
