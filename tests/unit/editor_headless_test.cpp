// The editor of a real effect, opened on a headless frame: layout, values
// shown, rate-mode repair, parameter sync and who holds which bitmap.
#include <gtest/gtest.h>

#include <vector>

#include "effect/SDEditor.h"
#include "effect/ADelay.h"
#include "tests/support/gui_expected.h"

namespace {

// Drives the editor by hand through open, idle, valueChanged and close, against an effect whose
// host callback logs its calls in a global list. Values go in through the effect or a control, and
// the tests check the other side: control values, the logged calls, bitmap reference counts, or
// the frame's pixels against an image composed from the effect's parameters. Drawing happens in
// the idle pass, so the composed image is compared after one. The log and the idle hook are
// globals shared by the tests, and the fixture resets both.
struct Call {
    int32_t opcode, index;
    float opt;
};
std::vector<Call> gCalls;
void (*gOnIdle)() = nullptr; // what the host does inside its idle callback

// The call is logged before the hook runs, so calls the hook causes come after it in the log.
// Besides the version query, the answer is 0.
intptr_t recordingHost(AEffect*, int32_t opcode, int32_t index, intptr_t, void*, float opt) {
    gCalls.push_back({opcode, index, opt});
    if (opcode == audioMasterIdle && gOnIdle) gOnIdle();
    return opcode == audioMasterVersion ? 2400 : 0;
}

// Returns copies in the order the calls came, so a result kept by a test doesn't change when more
// calls are logged.
std::vector<Call> callsOf(int32_t opcode) {
    std::vector<Call> out;
    for (const Call& c : gCalls)
        if (c.opcode == opcode) out.push_back(c);
    return out;
}

struct EditorFixture : testing::Test {
    // A raw pointer, so that a test can delete the effect early and set this to null. The editor
    // goes with the effect and must not be used after that.
    ADelay* effect = new ADelay(recordingHost);
    SDEditor* editor = static_cast<SDEditor*>(effect->getEditor());

    // The members are built before this body runs, so calls the host gets while the effect is
    // constructed are dropped from the log.
    EditorFixture() { gCalls.clear(); }
    ~EditorFixture() override {
        // Unhooked first, so that neither the teardown nor the next test runs a hook that uses
        // this editor.
        gOnIdle = nullptr;
        delete effect;
    }

    CFrame* frame() const { return editor->getFrame(); }
    // Takes a view's place in the frame, not a parameter index: 0 to 4 are knobs and 5 to 8 lamps,
    // and view 1 has tag 2 while view 2 has tag 1. The frame must be open.
    CControl* control(int i) const { return static_cast<CControl*>(frame()->getView(i)); }
    void setKnobs(float d, float s, float p, float ps, float m) {
        const float v[5] = {d, s, p, ps, m};
        for (int i = 0; i < 5; ++i)
            effect->setParameter(i, v[i]);
    }
    // Read from the effect, not from the controls, so a control that lags behind its parameter
    // shows up as a difference in the image.
    EditorState state() const {
        EditorState st{};
        for (int i = 0; i < 5; ++i)
            st.knobs[i] = effect->getParameter(i);
        st.rateMode = int(effect->getParameter(kSampleRate));
        return st;
    }
    // Copies the pixels, so an image taken earlier can be compared after a redraw.
    Image shown() const {
        Image img;
        img.width = frame()->getWidth();
        img.height = frame()->getHeight();
        img.pixels.assign(frame()->getSurface(),
                          frame()->getSurface() + size_t(img.width) * img.height);
        return img;
    }
    void openAndIdle() {
        ASSERT_TRUE(editor->open(nullptr));
        ASSERT_NE(frame(), nullptr);
        editor->idle();
    }
};

TEST_F(EditorFixture, RectIsFixedBeforeAndAfterOpen) {
    ERect* r = nullptr;
    ASSERT_TRUE(editor->getRect(&r));
    EXPECT_EQ(r->top, 0);
    EXPECT_EQ(r->left, 0);
    EXPECT_EQ(r->bottom, 400);
    EXPECT_EQ(r->right, 253);
    EXPECT_EQ(effect->getAeffect()->flags & effFlagsHasEditor, effFlagsHasEditor);
    openAndIdle();
    ERect* again = nullptr;
    ASSERT_TRUE(editor->getRect(&again));
    // The same pointer both times: the editor hands out a rectangle of its own, and opening
    // doesn't replace it.
    EXPECT_EQ(again, r);
    EXPECT_TRUE(frame()->isHeadless());
}

TEST_F(EditorFixture, ControlsInOrderWithTheirTagsPlacesAndValues) {
    setKnobs(0.0f, 0.5f, 0.999f, 1.0f, 0.25f);
    effect->setParameter(kSampleRate, 9.0f);
    openAndIdle();
    ASSERT_EQ(frame()->getNbViews(), 9);
    const struct {
        int tag;
        CRect rect;
        // Listed in view order, which differs from tag order. Mode 9 was set above, so the lamp
        // with tag 9 reads 1 and the other three 0.
        float value;
    } want[] = {
        {0, CRect(48, 150, 96, 198), 0.0f},    {2, CRect(154, 150, 202, 198), 0.999f},
        {1, CRect(45, 227, 93, 275), 0.5f},    {3, CRect(156, 227, 204, 275), 1.0f},
        {4, CRect(104, 275, 152, 323), 0.25f}, {7, CRect(48, 341, 61, 354), 0.0f},
        {8, CRect(78, 341, 91, 354), 0.0f},    {9, CRect(160, 341, 173, 354), 1.0f},
        {10, CRect(190, 341, 203, 354), 0.0f},
    };
    for (int i = 0; i < 9; ++i) {
        CControl* c = control(i);
        EXPECT_EQ(c->getTag(), want[i].tag) << i;
        EXPECT_EQ(c->getViewSize(), want[i].rect) << i;
        EXPECT_EQ(c->getValue(), want[i].value) << i;
        EXPECT_TRUE(c->getTransparency()) << i;
        EXPECT_EQ(c->getListener(), static_cast<CControlListener*>(editor)) << i;
        EXPECT_EQ(c->getBackground()->getResourceId(), i < 5 ? 129 : 130) << i;
    }
    EXPECT_EQ(control(0)->getBackground()->getTransparentColor().rgb(), 0x18001Au);
    EXPECT_EQ(control(5)->getBackground()->getTransparentColor().rgb(), 0u);
    EXPECT_EQ(compareImages(composeEditor(state()), shown()), "");
}

TEST_F(EditorFixture, RateModeOutsideTheLampsIsRepairedWithoutTellingTheHost) {
    // The effect drops the fraction, so 0.5 reads back as 0. No lamp has that tag, and the effect
    // keeps it until the editor opens and puts 7 in its place.
    effect->setParameter(kSampleRate, 0.5f);
    EXPECT_EQ(effect->getParameter(kSampleRate), 0.0f);
    openAndIdle();
    EXPECT_EQ(effect->getParameter(kSampleRate), 7.0f);
    EXPECT_TRUE(callsOf(audioMasterAutomate).empty());
    for (int i = 5; i < 9; ++i)
        EXPECT_EQ(control(i)->getValue(), i == 5 ? 1.0f : 0.0f) << i;
    EXPECT_EQ(compareImages(composeEditor(state()), shown()), "");
}

TEST_F(EditorFixture, HostChangesMoveControlsOnlyWhileOpenAndDrawAtIdle) {
    effect->setParameter(kMix, 0.25f); // closed: only the effect keeps it
    openAndIdle();
    EXPECT_EQ(control(4)->getValue(), 0.25f);
    const Image before = shown();

    effect->setParameter(kTremoloDepth, 0.9f);
    // 8.9 counts as mode 8, whose lamp is view 6: the lamps with tags 7 to 10 are views 5 to 8.
    effect->setParameter(kSampleRate, 8.9f);
    EXPECT_EQ(control(0)->getValue(), 0.9f);
    for (int i = 5; i < 9; ++i)
        EXPECT_EQ(control(i)->getValue(), i == 6 ? 1.0f : 0.0f) << i;
    EXPECT_EQ(compareImages(before, shown()), "") << "setParameter draws nothing";
    editor->idle();
    EXPECT_EQ(compareImages(composeEditor(state()), shown()), "");

    // A mode no lamp stands for leaves the lamps as they were.
    effect->setParameter(kSampleRate, 0.5f);
    for (int i = 5; i < 9; ++i)
        EXPECT_EQ(control(i)->getValue(), i == 6 ? 1.0f : 0.0f) << i;
    // Unknown indices reach the editor and change nothing.
    const float mix = control(4)->getValue();
    // Called on the editor itself, so that the effect's own handling of an index doesn't come
    // first.
    editor->setParameter(6, 0.1f);
    editor->setParameter(-1, 0.1f);
    EXPECT_EQ(control(4)->getValue(), mix);

    editor->close();
    EXPECT_EQ(frame(), nullptr);
    effect->setParameter(kMix, 0.75f); // reaches no stale control
    openAndIdle();
    EXPECT_EQ(control(4)->getValue(), 0.75f);
}

TEST_F(EditorFixture, UserChangesGoThroughTheAutomatedPath) {
    openAndIdle();
    control(1)->setValue(0.3f); // the panner knob, tag 2
    editor->valueChanged(nullptr, control(1));
    EXPECT_EQ(effect->getParameter(kStereoPanner), 0.3f);
    EXPECT_TRUE(control(1)->isDirty());

    // A lamp sends its tag as the rate mode, not its value: the value is 0 here, yet the parameter
    // becomes 10 and the other lamps go out.
    control(8)->setValue(0.0f); // the 96 lamp, whatever its value says
    editor->valueChanged(nullptr, control(8));
    EXPECT_EQ(effect->getParameter(kSampleRate), 10.0f);
    for (int i = 5; i < 9; ++i)
        EXPECT_EQ(control(i)->getValue(), i == 8 ? 1.0f : 0.0f) << i;

    const std::vector<Call> automated = callsOf(audioMasterAutomate);
    ASSERT_EQ(automated.size(), 2u);
    EXPECT_EQ(automated[0].index, kStereoPanner);
    EXPECT_EQ(automated[0].opt, 0.3f);
    EXPECT_EQ(automated[1].index, kSampleRate);
    EXPECT_EQ(automated[1].opt, 10.0f);

    // Clears the marks left by the changes above, so a dirty knob below could only come from the
    // ignored call.
    editor->idle();
    control(0)->setTag(5); // no parameter of a control: ignored, not marked
    editor->valueChanged(nullptr, control(0));
    EXPECT_FALSE(control(0)->isDirty());
    EXPECT_EQ(callsOf(audioMasterAutomate).size(), 2u);

    editor->beginEdit(kMix);
    editor->endEdit(kMix);
    ASSERT_EQ(callsOf(audioMasterBeginEdit).size(), 1u);
    EXPECT_EQ(callsOf(audioMasterBeginEdit)[0].index, kMix);
    EXPECT_EQ(callsOf(audioMasterEndEdit)[0].index, kMix);
}

TEST_F(EditorFixture, BitmapsAreSharedAcrossOpensAndFreedWithTheEditor) {
    openAndIdle();
    CBitmap* background = frame()->getBackground();
    CBitmap* knob = control(0)->getBackground();
    CBitmap* lamp = control(5)->getBackground();
    EXPECT_EQ(background->getNbReference(), 2); // editor, frame
    EXPECT_EQ(knob->getNbReference(), 6);       // editor, five knobs
    EXPECT_EQ(lamp->getNbReference(), 5);       // editor, four lamps
    for (CBitmap* b : {background, knob, lamp})
        b->remember(); // the test's own

    for (int round = 0; round < 2; ++round) {
        // Closing drops the frame's and the controls' references. For the knob bitmap that is 7
        // less five knobs, which leaves the editor's and the test's.
        editor->close();
        EXPECT_EQ(background->getNbReference(), 2) << round;
        EXPECT_EQ(knob->getNbReference(), 2) << round;
        EXPECT_EQ(lamp->getNbReference(), 2) << round;
        openAndIdle();
        EXPECT_EQ(frame()->getBackground(), background) << "loaded once per editor";
        EXPECT_EQ(control(4)->getBackground(), knob);
        EXPECT_EQ(control(8)->getBackground(), lamp);
        EXPECT_EQ(knob->getNbReference(), 7) << round;
    }
    editor->close();
    delete effect;
    // Keeps the fixture's destructor from deleting the effect a second time.
    effect = nullptr;
    for (CBitmap* b : {background, knob, lamp}) {
        // The count is read before forget gives up the last reference, after which the bitmap must
        // not be touched.
        EXPECT_EQ(b->getNbReference(), 1);
        b->forget();
    }
}

TEST_F(EditorFixture, DestroyingAnOpenEditorReleasesEverything) {
    openAndIdle();
    CBitmap* knob = control(0)->getBackground();
    knob->remember();
    // Deleted without a close, so the destructor has to release the five knobs' references as well
    // as the editor's own.
    delete effect;
    effect = nullptr;
    EXPECT_EQ(knob->getNbReference(), 1);
    knob->forget();
}

TEST_F(EditorFixture, KeysAndKnobModeReachTheFrame) {
    VstKeyCode key{0, kVirtualKeyUp, 0};
    EXPECT_FALSE(editor->onKeyDown(key)); // closed
    EXPECT_TRUE(editor->setKnobMode(kLinearMode));
    EXPECT_EQ(AEffGUIEditor::getKnobMode(), kLinearMode);
    // The mode is read through the class, not the instance, so it is set back here and linear
    // doesn't carry over to later tests.
    EXPECT_TRUE(editor->setKnobMode(kCircularMode));
    openAndIdle();
    EXPECT_FALSE(editor->onKeyDown(key)); // no control takes keys yet
    EXPECT_FALSE(editor->onKeyUp(key));
}

// The host below answers its idle callback by marking the mix knob and
// asking the editor for an idle pass, and records whether that redrew it.
SDEditor* gIdleEditor = nullptr;
bool gStillDirty = false;

// The mark is still there after idle only if that pass was skipped, since a redraw clears it.
void markAndIdle() {
    auto* mix = static_cast<CControl*>(gIdleEditor->getFrame()->getView(4));
    mix->setDirty(true);
    gIdleEditor->idle();
    gStillDirty = mix->isDirty();
}

TEST_F(EditorFixture, IdleStuffRedrawsAndCallsTheHostWhoseIdleCannotRedrawAgain) {
    openAndIdle();
    // Set before the hook is installed, because the hook goes through this pointer.
    gIdleEditor = editor;
    effect->setParameter(kMix, 0.9f);
    gOnIdle = markAndIdle;
    // The first pass is due at once: the editor was made before now.
    editor->doIdleStuff();
    // One call in all: neither the idle pass after opening nor the one nested in the hook calls
    // the host's idle.
    EXPECT_EQ(callsOf(audioMasterIdle).size(), 1u);
    EXPECT_TRUE(gStillDirty) << "the editor's idle is skipped inside the host's idle";

    // Set to true first, so that the false below has to come from the new pass.
    gStillDirty = true;
    markAndIdle(); // outside a pass it redraws
    EXPECT_FALSE(gStillDirty);
    EXPECT_EQ(compareImages(composeEditor(state()), shown()), "");
}

} // namespace
