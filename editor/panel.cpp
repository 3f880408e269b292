/*
 * Builds the frame and its controls from the layout table and carries values both ways between
 * them and the front end. Gestures arrive through the listener methods and leave through
 * frontEnd's functions; outside values enter at parameterChanged, perhaps on another thread, and
 * touch controls only under a ControlUse. sharedFrame and sharedFrameUsers guard that path:
 * addControls publishes the frame last, and stopSharingControls withdraws it before controls are
 * freed or replaced. The bitmaps outlive the frame, so reopening at the same scale reuses them.
 * openFrame must succeed before addControls, which uses the frame unchecked.
 */
#include "editor/panel.h"

#include <thread>
#include <utility>

#include "resources/resource_ids.h"

namespace {

// The identifier of a bitmap at a drawn scale.
int32_t bitmapIdAt(int32_t id, double scale) {
    return kBitmapAtScale(id, placeOfScale(scale));
}

CColor colorOf(const KeyColor& key) {
    return CColor{key.red, key.green, key.blue, 255};
}

bool isRateMode(int32_t mode) {
    return findRateMode(mode) != nullptr;
}

bool isKnobParameter(int32_t tag) {
    for (const ControlPlace& place : kKnobPlaces)
        if (place.tag == tag) return true;
    return false;
}

// A knob's tag is its parameter; a lamp's is the rate mode it selects.
int32_t parameterOfTag(int32_t tag) {
    // A lamp's edit is thus announced for kSampleRate, the same parameter that valueChanged sends
    // its mode to.
    return isRateMode(tag) ? int32_t(kSampleRate) : tag;
}

} // namespace

class Panel::ControlUse {
public:
    // Counts itself before loading the frame. Loading first would leave a gap in which close sees
    // no users and frees the controls this call is about to touch.
    explicit ControlUse(Panel& panel) : users(panel.sharedFrameUsers) {
        users.fetch_add(1);
        current = panel.sharedFrame.load();
    }
    ~ControlUse() { users.fetch_sub(1); }
    ControlUse(const ControlUse&) = delete;
    ControlUse& operator=(const ControlUse&) = delete;
    CFrame* frame() const { return current; }

private:
    std::atomic<int32_t>& users;
    CFrame* current;
};

struct Panel::Bitmaps {
    CBitmap* background;
    CBitmap* knob;
    CBitmap* lamp;
};

// All three of the scale, each of its size there; false, holding none,
// where the module lacks one.
bool Panel::loadBitmaps(double scale, Bitmaps& into) {
    const int32_t knobSize = scaledLength(kKnobImageSize, scale);
    const int32_t lampSize = scaledLength(kLampImageSize, scale);
    into = {new CBitmap(bitmapIdAt(kBitmapBackground, scale)),
            new CBitmap(bitmapIdAt(kBitmapKnobStrip, scale)),
            new CBitmap(bitmapIdAt(kBitmapRateLamp, scale))};
    // The sizes tell whether the module has the bitmaps. At scale 1.5 the background must be 380
    // by 600, the strip 72 by 9216 (128 images of 72) and the lamp 20 by 40.
    const bool whole = into.background->getWidth() == panelWidthAt(scale) &&
                       into.background->getHeight() == panelHeightAt(scale) &&
                       into.knob->getWidth() == knobSize &&
                       into.knob->getHeight() == knobSize * kKnobImages &&
                       into.lamp->getWidth() == lampSize && into.lamp->getHeight() == 2 * lampSize;
    if (whole || scale == kPanelScales[0]) return true; // scale 1 is what the module has
    // The pointers in `into` are left as they were, so after false the caller must not take them.
    for (CBitmap* bitmap : {into.background, into.knob, into.lamp})
        bitmap->forget();
    return false;
}

Panel::Panel(PanelFrontEnd frontEnd) : frontEnd(std::move(frontEnd)) {
    Bitmaps bitmaps;
    loadBitmaps(scale, bitmaps);
    takeBitmaps(bitmaps);
}

// Takes over the caller's references without releasing those held before, so releaseBitmaps must
// run first when a set is being replaced.
void Panel::takeBitmaps(const Bitmaps& bitmaps) {
    backgroundBitmap = bitmaps.background;
    knobBitmap = bitmaps.knob;
    lampBitmap = bitmaps.lamp;
}

Panel::~Panel() {
    // The frame goes first, so no control is left to draw from a bitmap the panel has given up.
    close();
    releaseBitmaps();
}

void Panel::releaseBitmaps() {
    backgroundBitmap->forget();
    knobBitmap->forget();
    lampBitmap->forget();
}

bool Panel::setScale(double requested) {
    const double drawn = drawnScale(requested);
    Bitmaps bitmaps;
    // The new set is loaded before anything is changed, so a scale without bitmaps leaves an open
    // panel intact. At 1.5, a request for 1.7 also draws at 1.5 and returns false here.
    if (drawn == scale || !loadBitmaps(drawn, bitmaps)) return false;
    const bool wasOpen = frame != nullptr;
    // Read while the old controls still exist; resizeAndClear removes them.
    const ParameterValues values = wasOpen ? shownValues() : ParameterValues{};
    if (wasOpen) stopSharingControls(); // until they are made anew
    releaseBitmaps();
    takeBitmaps(bitmaps);
    scale = drawn;
    if (wasOpen) {
        // Must follow the new scale, from which getWidth and getHeight are computed.
        frame->resizeAndClear(getWidth(), getHeight());
        addControls(values, controlListener);
    }
    return true;
}

ParameterValues Panel::shownValues() const {
    ParameterValues values;
    for (int32_t i = 0; i < kNumKnobs; ++i)
        if (knobs[i]) setValue(values, kKnobPlaces[i].tag, knobs[i]->getValue());
    // A lamp's own value is only on or off, so the mode comes from shownRateMode.
    setValue(values, kSampleRate, float(shownRateMode));
    return values;
}

// A control's rectangle at the scale, where the artwork places its image.
CRect Panel::scaled(const ControlPlace& place) const {
    // Right and bottom are corner plus rounded size, not rounded edges. At 1.5 a lamp's top 341
    // becomes 512 and its height 20, so its bottom is 532; rounding 354 by itself would give 531
    // and cut a row.
    const PixelPlace pixels = pixelPlaceOf(place, scale);
    return CRect(pixels.left, pixels.top, pixels.left + pixels.width, pixels.top + pixels.height);
}

bool Panel::open(void* parent, const ParameterValues& values) {
    if (!openFrame(parent)) return false;
    addControls(values);
    return true;
}

bool Panel::openFrame(void* parent) {
    close();
    auto* newFrame = new CFrame(CRect(0, 0, getWidth(), getHeight()), parent, this);
    // Without a parent a headless frame is what was asked for, so it counts as failure only when a
    // parent was given.
    if (parent && newFrame->isHeadless()) {
        // No window could be made in that parent: refused, with nothing left.
        newFrame->forget();
        return false;
    }
    frame = newFrame;
    return true;
}

void Panel::addControls(const ParameterValues& values, CControlListener* listener) {
    frame->setBackground(backgroundBitmap);
    // Set on each call, because setScale brings in new bitmaps that have no key colour yet.
    knobBitmap->setTransparentColor(colorOf(kKnobKeyColor));
    lampBitmap->setTransparentColor(colorOf(kLampKeyColor));
    if (!listener) listener = this;
    // Kept so that setScale can give the rebuilt controls the same listener.
    controlListener = listener;
    addKnobs(values, listener);
    addLamps(rateModeOf(values), listener);
    // Only now may values from other threads reach the controls.
    sharedFrame.store(frame);
}

void Panel::stopSharingControls() {
    // Sequentially consistent: a ControlUse either is counted before this
    // store (and waited for) or loads the null frame.
    sharedFrame.store(nullptr);
    while (sharedFrameUsers.load() != 0)
        std::this_thread::yield(); // a parameterChanged call lasts nanoseconds
}

// May be called on a closed panel, as openFrame and the destructor do. The knob and lamp pointers
// are not cleared, so the shared frame must be tested before they are used from another thread.
void Panel::close() {
    stopSharingControls();
    if (frame) frame->forget();
    frame = nullptr;
}

void Panel::addKnobs(const ParameterValues& values, CControlListener* listener) {
    for (int32_t i = 0; i < kNumKnobs; ++i) {
        const ControlPlace& place = kKnobPlaces[i];
        auto* knob = new CAnimKnob(scaled(place), listener, place.tag, kKnobImages,
                                   scaledLength(kKnobImageSize, scale), knobBitmap, CPoint(0, 0));
        knobs[i] = knob;
        knob->setPixelsPerUnit(float(scale));
        knob->setValue(valueOf(values, place.tag));
        knob->setTransparency(true);
        frame->addView(knob);
    }
}

void Panel::addLamps(int32_t rateMode, CControlListener* listener) {
    shownRateMode = rateMode;
    for (int32_t i = 0; i < kNumLamps; ++i) {
        const ControlPlace& place = kLampPlaces[i];
        auto* lamp =
            new COnOffButton(scaled(place), listener, place.tag, lampBitmap, kUpdateBeforeListener);
        rateLamps[i] = lamp;
        // A mode that no lamp carries leaves them all dark.
        lamp->setValue(place.tag == rateMode ? 1.0f : 0.0f);
        frame->addView(lamp);
        lamp->setTransparency(true);
    }
}

CAnimKnob* Panel::knob(int32_t parameter) const {
    for (int32_t i = 0; i < kNumKnobs; ++i)
        if (kKnobPlaces[i].tag == parameter) return knobs[i];
    return nullptr;
}

// Relies on the ControlUse held by parameterChanged, since it does not test the frame itself.
void Panel::showRateMode(int32_t rateMode) {
    if (!isRateMode(rateMode)) return; // the lamps keep the last valid mode
    shownRateMode = rateMode;
    for (int32_t i = 0; i < kNumLamps; ++i)
        if (COnOffButton* lamp = rateLamps[i])
            lamp->setValue(kLampPlaces[i].tag == rateMode ? 1.0f : 0.0f);
}

void Panel::parameterChanged(int32_t index, float value) {
    // Must be a named object: a temporary would give up its count at the end of this line, before
    // the controls are touched.
    const ControlUse use(*this);
    if (!use.frame()) return;
    if (index == kSampleRate)
        showRateMode(rateModeFromFloat(value));
    else if (CAnimKnob* k = knob(index))
        k->setValue(value);
}

void Panel::idle() {
    if (frame) frame->idle();
}

void Panel::valueChanged(CDrawContext* /*context*/, CControl* control) {
    const int32_t tag = control->getTag();
    if (isKnobParameter(tag))
        frontEnd.setParameterValue(tag, control->getValue());
    else if (isRateMode(tag)) // whatever the lamp's own value now is
        frontEnd.setParameterValue(kSampleRate, float(tag));
    else
        return;
    // Goes the way of an outside value, so the clicked lamp ends lit and the others dark, even
    // when the click had just switched a lit lamp off.
    if (isRateMode(tag) && frontEnd.lampFollowsClick) parameterChanged(kSampleRate, float(tag));
    control->setDirty(true);
}

void Panel::beginEdit(int32_t tag) {
    frontEnd.editParameter(parameterOfTag(tag), true);
}

void Panel::endEdit(int32_t tag) {
    frontEnd.editParameter(parameterOfTag(tag), false);
}

void Panel::doIdleStuff() {
    frontEnd.idleWhileEditing();
}
