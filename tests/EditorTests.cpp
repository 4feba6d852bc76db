/*
 * Tests the plugin editor: its children and their order, captions, colours and fonts, layout at
 * the design size and at scaled sizes, parameter bindings, the percentage readouts and enable
 * states. OpenEditor owns a processor that reads time from a ManualClock, plus the editor it
 * creates. The test drives the editor's timer by hand with tick, so refreshes happen only where
 * the test asks. Children are found by their position in childNames, so these tests depend on the
 * editor adding its children in exactly that order.
 */
#include "CorvalentaAudioProcessorEditor.h"
#include "ManualClock.h"

#include <gtest/gtest.h>

namespace
{
// The editor's children, bottom to top.
const char* const childNames[] = {
    "makerLabel", "titleLabel", "subtitleLabel", "guitarButton", "bassButton", "monitorLabel", "normalButton",
    "deltaButton", "bypassButton", "abButton", "stringAgeLabel", "macroControlLabel", "revivalLabel",
    "stringAgeValueLabel", "deadLabel", "balancedLabel", "freshLabel", "stringAgeSlider", "sparkKnob", "sparkLabel",
    "sparkValueLabel", "biteKnob", "biteLabel", "biteValueLabel", "shimmerKnob", "shimmerLabel", "shimmerValueLabel",
    "bloomKnob", "bloomLabel", "bloomValueLabel", "ioLabel", "inLabel", "outLabel", "inputMeter", "outputMeter",
    "mixKnob", "mixLabel", "mixValueLabel", "versionLabel",
};

// The value labels refreshed on each tick, including String Age's.
const char* const readoutNames[] = { "stringAgeValueLabel", "sparkValueLabel", "biteValueLabel",
                                     "shimmerValueLabel", "bloomValueLabel", "mixValueLabel" };

// An editor opened and closed the way hosts do it.
struct OpenEditor
{
    // Members are built in declaration order (clock, then processor, then editor), so the
    // processor exists before it is asked for an editor.
    OpenEditor() : editor (dynamic_cast<CorvalentaAudioProcessorEditor*> (processor.createEditorIfNeeded()))
    {
    }

    ~OpenEditor()
    {
        // Runs before the unique_ptr member deletes the editor, so the processor stops pointing at
        // it first.
        processor.editorBeingDeleted (editor.get());
    }

    juce::Component& child (const juce::String& name) const
    {
        // A child's index in childNames is its index in the editor. An unknown name gives -1,
        // which only the debug assertion catches.
        const auto index = juce::StringArray (childNames, (int) std::size (childNames)).indexOf (name);
        jassert (index >= 0);
        return *editor->getChildComponent (index);
    }

    juce::Label& label (const char* name) const { return dynamic_cast<juce::Label&> (child (name)); }
    juce::Button& button (const char* name) const { return dynamic_cast<juce::Button&> (child (name)); }
    juce::Slider& slider (const char* name) const { return dynamic_cast<juce::Slider&> (child (name)); }
    LevelMeter& meter (const char* name) const { return dynamic_cast<LevelMeter&> (child (name)); }

    // Runs the editor's periodic refresh synchronously, with no message loop or real timer.
    void tick() { static_cast<juce::Timer&> (*editor).timerCallback(); }

    void set (const char* id, float plainValue)
    {
        auto* parameter = processor.apvts.getParameter (id);
        // Takes a plain value in the parameter's own units and converts it to the normalised value
        // that hosts send.
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
    }

    // Reads the plain, unnormalised value.
    float raw (const char* id) const { return processor.apvts.getRawParameterValue (id)->load(); }

    // The host plays for the given time, a block every 10 ms: what the effect
    // told it before is long handed back.
    void hostPlaysFor (double seconds)
    {
        // Zero-length blocks let the processor see time pass without doing any audio work.
        juce::AudioBuffer<float> nothing (2, 0);
        juce::MidiBuffer midi;

        // About 300 blocks for 3 seconds; the clock moves 10 ms per block.
        for (auto played = 0.0; played < seconds; played += 0.01)
        {
            processor.processBlock (nothing, midi);
            clock.advance (0.01);
        }
    }

    ManualClock clock;
    // The lambda captures this, so it relies on clock being declared, and built, before processor.
    CorvalentaAudioProcessor processor { [this] { return clock.now(); } };
    std::unique_ptr<CorvalentaAudioProcessorEditor> editor;
};

// A left click on the centre of a component, delivered as the mouse would.
void click (juce::Component& component)
{
    const auto centre = component.getLocalBounds().getCentre().toFloat();
    const auto now = juce::Time::getCurrentTime();
    // The event's position is in the component's own coordinates, and both its event and original
    // components are the target.
    const juce::MouseEvent event (juce::Desktop::getInstance().getMainMouseSource(), centre,
                                  juce::ModifierKeys::leftButtonModifier, juce::MouseInputSource::defaultPressure,
                                  0.0f, 0.0f, 0.0f, 0.0f, &component, &component, now, centre, now, 1, false);
    // The handlers are called directly and not through the desktop, so no window needs to be on
    // screen.
    component.mouseDown (event);
    component.mouseUp (event.withNewPosition (centre));
}

struct ExpectedBounds
{
    const char* name;
    juce::Rectangle<int> bounds;
};

void expectBounds (const OpenEditor& e, std::initializer_list<ExpectedBounds> expected)
{
    for (const auto& item : expected)
        EXPECT_EQ (item.bounds, e.child (item.name).getBounds()) << item.name << " at " << e.editor->getWidth();
}
}

TEST (Editor, ProcessorCreatesItsOwnEditorWithTheThirtyNineChildrenInOrder)
{
    OpenEditor e;
    ASSERT_NE (nullptr, e.editor);
    EXPECT_TRUE (e.processor.hasEditor());
    EXPECT_EQ (e.editor.get(), e.processor.getActiveEditor());

    // The 39 named children come first; the resizable corner added last makes 40.
    ASSERT_EQ (40, e.editor->getNumChildComponents());
    EXPECT_NE (nullptr, dynamic_cast<juce::ResizableCornerComponent*> (e.editor->getChildComponent (39)));

    int labels = 0, buttons = 0, sliders = 0, meters = 0;
    // The counts add up to 39, so each named child is exactly one of label, text button, slider or
    // meter.
    for (int i = 0; i < 39; ++i)
    {
        auto* c = e.editor->getChildComponent (i);
        EXPECT_TRUE (c->isVisible()) << childNames[i];
        EXPECT_NE (nullptr, dynamic_cast<CorvalentaLookAndFeel*> (&c->getLookAndFeel())) << childNames[i];
        labels += dynamic_cast<juce::Label*> (c) != nullptr;
        buttons += dynamic_cast<juce::TextButton*> (c) != nullptr;
        sliders += dynamic_cast<juce::Slider*> (c) != nullptr;
        meters += dynamic_cast<LevelMeter*> (c) != nullptr;
    }
    EXPECT_EQ (25, labels);
    EXPECT_EQ (6, buttons);
    EXPECT_EQ (6, sliders);
    EXPECT_EQ (2, meters);
}

TEST (Editor, LetterSpacingPutsOneSpaceBetweenCharacters)
{
    // Every character, spaces included, is followed by one space except the last. A space between
    // words thus becomes three spaces, and empty or one-letter text is unchanged.
    const std::pair<const char*, const char*> cases[] = {
        { "MIX", "M I X" }, { "IN", "I N" }, { "INPUT / OUTPUT", "I N P U T   /   O U T P U T" }, { "", "" }, { "A", "A" },
    };
    for (const auto& [text, spaced] : cases)
        EXPECT_EQ (juce::String (spaced), CorvalentaAudioProcessorEditor::letterSpaced (text)) << text;
}

TEST (Editor, LabelsShowTheirCaptionsInTheirColoursAndJustification)
{
    OpenEditor e;
    const auto left = juce::Justification::centredLeft, centred = juce::Justification::centred,
               right = juce::Justification::centredRight;

    const struct
    {
        const char* name;
        const char* text;
        juce::uint32 colour;
        int justification;
    } cases[] = {
        { "makerLabel", "B R I N D L E W I C K", 0xff808080, left },
        { "titleLabel", "Corvalenta", 0xf2ffffff, left },
        { "subtitleLabel", "R E S T O R E   T I R E D   S T R I N G S", 0xd9808080, left },
        { "stringAgeLabel", "S T R I N G   A G E", 0xffd6d9df, left },
        { "macroControlLabel", "M A C R O   C O N T R O L", 0xff808080, right },
        { "revivalLabel", "R E V I V A L", 0xff80d7be, centred },
        { "stringAgeValueLabel", "", 0xffb5ffe9, centred },
        { "deadLabel", "D E A D", 0xb2ffffff, left },
        { "balancedLabel", "B A L A N C E D", 0xb2ffffff, centred },
        { "freshLabel", "F R E S H", 0xb2ffffff, right },
        { "sparkLabel", "S P A R K", 0xff80d7be, centred },
        { "biteLabel", "B I T E", 0xff80d7be, centred },
        { "shimmerLabel", "S H I M M E R", 0xff80d7be, centred },
        { "bloomLabel", "B L O O M", 0xff80d7be, centred },
        { "sparkValueLabel", "", 0xebffffff, centred },
        { "biteValueLabel", "", 0xebffffff, centred },
        { "shimmerValueLabel", "", 0xebffffff, centred },
        { "bloomValueLabel", "", 0xebffffff, centred },
        { "monitorLabel", "M O N I T O R", 0xff808080, right },
        { "ioLabel", "I N P U T   /   O U T P U T", 0xffd6d9df, left },
        { "inLabel", "I N", 0xff808080, centred },
        { "outLabel", "O U T", 0xff808080, centred },
        { "mixLabel", "M I X", 0xff808080, centred },
        { "mixValueLabel", "", 0xebffffff, centred },
        { "versionLabel", "v1.6.4", 0x99808080, right },
    };

    for (const auto& c : cases)
    {
        auto& label = e.label (c.name);
        EXPECT_EQ (juce::String (c.text), label.getText()) << c.name;
        // Colours are compared as packed ARGB, so alpha counts as well.
        EXPECT_EQ (c.colour, label.findColour (juce::Label::textColourId).getARGB()) << c.name;
        EXPECT_EQ (c.justification, label.getJustificationType().getFlags()) << c.name;
        // Only the four knob readouts and the mix readout carry the field-value property; String
        // Age's readout does not.
        EXPECT_EQ (juce::String (c.name).contains ("ValueLabel") && juce::String (c.name) != "stringAgeValueLabel",
                   label.getProperties().contains ("corvalentaFieldValue"))
            << c.name;
    }
}

TEST (Editor, ButtonsSlidersAndMetersAreSetUpAndBound)
{
    OpenEditor e;

    const struct
    {
        const char* name;
        const char* text;
        // Only bypass and A / B toggle themselves on click. The four pair buttons carry the
        // instrument property and do not toggle themselves. A / B alone carries the always-active
        // property.
        bool togglesOnClick, instrumentButton, alwaysActive;
    } buttons[] = {
        { "guitarButton", "GUITAR", false, true, false }, { "bassButton", "BASS", false, true, false },
        { "normalButton", "NORMAL", false, true, false }, { "deltaButton", "DELTA", false, true, false },
        { "bypassButton", "BYPASS", true, false, false }, { "abButton", "A / B", true, false, true },
    };
    for (const auto& b : buttons)
    {
        auto& button = e.button (b.name);
        EXPECT_EQ (juce::String (b.text), button.getButtonText()) << b.name;
        EXPECT_EQ (b.togglesOnClick, button.getClickingTogglesState()) << b.name;
        EXPECT_EQ (b.instrumentButton, button.getProperties().contains ("corvalentaInstrumentButton")) << b.name;
        EXPECT_EQ (b.alwaysActive, button.getProperties().contains ("corvalentaAlwaysActive")) << b.name;
    }

    const std::pair<const char*, const char*> sliders[] = {
        { "stringAgeSlider", "stringAge" },   { "sparkKnob", "presenceAmount" }, { "biteKnob", "attackRestore" },
        { "shimmerKnob", "harmonicExcite" }, { "bloomKnob", "sustainShape" },   { "mixKnob", "wetDryMix" },
    };
    for (const auto& [name, id] : sliders)
    {
        auto& slider = e.slider (name);
        EXPECT_EQ (juce::String (name) == "stringAgeSlider" ? juce::Slider::LinearHorizontal
                                                            : juce::Slider::RotaryHorizontalVerticalDrag,
                   slider.getSliderStyle())
            << name;
        EXPECT_EQ (juce::Slider::NoTextBox, slider.getTextBoxPosition()) << name;

        // Host automation moves the control, and moving the control sets the parameter;
        // seconds after String Age moved, the amounts' values are the user's.
        e.hostPlaysFor (3.0);
        e.set (id, (float) slider.getMinimum() + 0.25f * (float) (slider.getMaximum() - slider.getMinimum()));
        // A quarter of the plain range lands at proportion 0.25 only if the slider's mapping is
        // linear.
        EXPECT_DOUBLE_EQ (slider.proportionOfLengthToValue (0.25), slider.getValue()) << name;
        slider.setValue (slider.proportionOfLengthToValue (0.75), juce::sendNotificationSync);
        // Proportion 0.75 on the slider must give exactly 0.75 normalised. Slider position and
        // parameter normalisation therefore agree.
        EXPECT_FLOAT_EQ (0.75f, e.processor.apvts.getParameter (id)->getValue()) << name;
    }

    // The click toggles the button, and that toggle alone sets bypass to 1.
    click (e.button ("bypassButton"));
    EXPECT_EQ (1.0f, e.raw ("bypass"));
    e.set ("abCompare", 1.0f);
    // A host change to A / B shows on the button without any tick.
    EXPECT_TRUE (e.button ("abButton").getToggleState());

    e.processor.inputLevelDb = -30.0f;
    e.processor.outputLevelDb = -12.0f;
    // Each meter picks up the processor's level only in its own timer callback.
    e.meter ("inputMeter").timerCallback();
    e.meter ("outputMeter").timerCallback();
    EXPECT_EQ (-30.0f, e.meter ("inputMeter").getLevelDb());
    EXPECT_EQ (-12.0f, e.meter ("outputMeter").getLevelDb());
}

TEST (Editor, WindowOpensAtTheDesignSizeAndResizesOnlyWithinItsLimitsAtItsAspectRatio)
{
    OpenEditor e;
    EXPECT_EQ (820, e.editor->getWidth());
    EXPECT_EQ (626, e.editor->getHeight());
    EXPECT_TRUE (e.editor->isResizable());

    auto* constrainer = e.editor->getConstrainer();
    ASSERT_NE (nullptr, constrainer);
    // The limits are 0.8 and 2 times the 820 x 626 design size.
    EXPECT_EQ (656, constrainer->getMinimumWidth());
    EXPECT_EQ (500, constrainer->getMinimumHeight());
    EXPECT_EQ (1640, constrainer->getMaximumWidth());
    EXPECT_EQ (1252, constrainer->getMaximumHeight());
    EXPECT_DOUBLE_EQ (820.0 / 626.0, constrainer->getFixedAspectRatio());

    // The asked sizes are too small, too large, and in range but off ratio. Each must come back
    // inside the limits at the design ratio.
    for (const auto& asked : { juce::Rectangle<int> (300, 200), juce::Rectangle<int> (3000, 2000),
                               juce::Rectangle<int> (1025, 700) })
    {
        auto bounds = asked;
        constrainer->checkBounds (bounds, e.editor->getBounds(), {}, false, false, true, true);
        EXPECT_GE (bounds.getWidth(), 656);
        EXPECT_GE (bounds.getHeight(), 500);
        EXPECT_LE (bounds.getWidth(), 1640);
        EXPECT_LE (bounds.getHeight(), 1252);
        // The tolerance allows for rounding the height to whole pixels.
        EXPECT_NEAR (820.0 / 626.0, (double) bounds.getWidth() / bounds.getHeight(), 0.01);
    }
}

TEST (Editor, LayoutAtTheDesignSizeGivesEveryChildItsDesignBounds)
{
    OpenEditor e;
    using R = juce::Rectangle<int>;

    expectBounds (e, {
        { "makerLabel", R (34, 0, 180, 78) },        { "bypassButton", R (708, 24, 78, 30) },
        { "abButton", R (626, 24, 70, 30) },         { "versionLabel", R (544, 0, 70, 78) },
        { "titleLabel", R (30, 90, 610, 40) },       { "subtitleLabel", R (30, 132, 610, 18) },
        { "guitarButton", R (338, 112, 69, 25) },    { "bassButton", R (413, 112, 69, 25) },
        { "monitorLabel", R (640, 90, 150, 14) },    { "normalButton", R (643, 112, 69, 25) },
        { "deltaButton", R (718, 112, 69, 25) },     { "stringAgeLabel", R (42, 186, 281, 26) },
        { "macroControlLabel", R (323, 186, 281, 26) }, { "revivalLabel", R (243, 247, 160, 16) },
        { "stringAgeValueLabel", R (243, 263, 160, 42) }, { "stringAgeSlider", R (42, 340, 562, 42) },
        { "deadLabel", R (42, 389, 187, 15) },       { "freshLabel", R (417, 389, 187, 15) },
        { "balancedLabel", R (229, 389, 188, 15) },  { "ioLabel", R (652, 184, 136, 22) },
        { "inputMeter", R (677, 206, 19, 82) },      { "inLabel", R (652, 293, 68, 14) },
        { "outputMeter", R (745, 206, 19, 82) },     { "outLabel", R (720, 293, 68, 14) },
        { "mixLabel", R (652, 324, 136, 14) },       { "mixKnob", R (694, 342, 52, 52) },
        { "mixValueLabel", R (691, 398, 58, 27) },   { "sparkLabel", R (28, 462, 169, 14) },
        { "sparkKnob", R (82, 477, 60, 60) },        { "sparkValueLabel", R (86, 538, 53, 21) },
        { "biteLabel", R (226, 462, 169, 14) },      { "biteKnob", R (280, 477, 60, 60) },
        { "biteValueLabel", R (284, 538, 53, 21) },  { "shimmerLabel", R (424, 462, 169, 14) },
        { "shimmerKnob", R (478, 477, 60, 60) },     { "shimmerValueLabel", R (482, 538, 53, 21) },
        { "bloomLabel", R (622, 462, 170, 14) },     { "bloomKnob", R (677, 477, 60, 60) },
        { "bloomValueLabel", R (681, 538, 53, 21) },
    });
    EXPECT_EQ (R (42, 212, 562, 128), e.editor->getStringsArea());
    EXPECT_EQ (juce::Rectangle<float> (387.0f, 23.0f, 46.0f, 32.0f), e.editor->getLogoArea());

    // The instrument pair lies over the title labels; a click there reaches the button.
    e.editor->setVisible (true);
    for (const auto* name : { "guitarButton", "bassButton" })
    {
        auto& button = e.child (name);
        // The buttons overlap titleLabel and subtitleLabel, and come later in the child order, so
        // they sit on top and receive the click.
        EXPECT_EQ (&button, e.editor->getComponentAt (button.getBounds().getCentre())) << name;
    }
}

TEST (Editor, LayoutScalesWithTheWidthRoundingEachSinglePrecisionProduct)
{
    OpenEditor e;
    using R = juce::Rectangle<int>;
    using F = juce::Rectangle<float>;

    // Scale 1.25: halfway products go to the even neighbour (42.5 -> 42, 97.5 -> 98).
    e.editor->setSize (1025, 783);
    // makerLabel's 34 x 1.25 = 42.5 gives 42 and 78 x 1.25 = 97.5 gives 98. bypassButton's 78 x
    // 1.25 = 97.5 gives 98 and 30 x 1.25 = 37.5 gives 38.
    expectBounds (e, { { "makerLabel", R (42, 0, 225, 98) }, { "bypassButton", R (885, 30, 98, 38) } });
    EXPECT_EQ (F (483.5f, 29.0f, 58.0f, 40.0f), e.editor->getLogoArea());

    // The minimum size: the scale is the float just above 0.8.
    e.editor->setSize (656, 500);
    // At about 0.8, 34 gives 27.2 rounded to 27 and 78 gives 62.4 rounded to 62.
    expectBounds (e, { { "makerLabel", R (27, 0, 144, 62) },
                       { "sparkKnob", R (65, 380, 48, 48) },
                       { "bloomLabel", R (496, 368, 138, 11) } });
    EXPECT_EQ (R (33, 169, 451, 103), e.editor->getStringsArea());
    EXPECT_EQ (F (309.5f, 18.0f, 37.0f, 26.0f), e.editor->getLogoArea());
    // A font height is 33 x 0.8 = 26.4, not rounded to pixels.
    EXPECT_FLOAT_EQ (26.4f, e.label ("titleLabel").getFont().getHeight());

    // 82 x scale is exactly 66.5 in single precision at 665 and just below 107.5 at 1075.
    e.editor->setSize (665, 508);
    // Both meters get the tie 66.5, which goes to even, 66.
    EXPECT_EQ (66, e.child ("inputMeter").getHeight());
    EXPECT_EQ (66, e.child ("outputMeter").getHeight());
    e.editor->setSize (1075, 821);
    // Just below 107.5 rounds down to 107.
    EXPECT_EQ (107, e.child ("inputMeter").getHeight());
}

TEST (Editor, HeightMovesOnlyTheKnobRow)
{
    OpenEditor e;
    std::vector<juce::Rectangle<int>> atDesignHeight;
    for (int i = 0; i < 39; ++i)
        atDesignHeight.push_back (e.editor->getChildComponent (i)->getBounds());

    // The height grows by 74 while the width stays at 820, so the horizontal scale stays 1.
    e.editor->setSize (820, 700);

    const juce::StringArray knobRow { "sparkLabel", "sparkKnob", "sparkValueLabel", "biteLabel", "biteKnob",
                                      "biteValueLabel", "shimmerLabel", "shimmerKnob", "shimmerValueLabel",
                                      "bloomLabel", "bloomKnob", "bloomValueLabel" };
    for (int i = 0; i < 39; ++i)
    {
        const auto bounds = e.editor->getChildComponent (i)->getBounds();
        const juce::String name (childNames[i]);
        // Only the knob row moves, by 37, half the extra 74: labels 462 to 499, knobs 477 to 514,
        // readouts 538 to 575.
        const auto expectedY = ! knobRow.contains (name) ? atDesignHeight[(size_t) i].getY()
                               : name.endsWith ("Knob") ? 514
                               : name.endsWith ("ValueLabel") ? 575
                                                                : 499;
        EXPECT_EQ (atDesignHeight[(size_t) i].withY (expectedY), bounds) << childNames[i];
    }
    // The strings area and the logo keep their design positions too.
    EXPECT_EQ (juce::Rectangle<int> (42, 212, 562, 128), e.editor->getStringsArea());
    EXPECT_EQ (juce::Rectangle<float> (387.0f, 23.0f, 46.0f, 32.0f), e.editor->getLogoArea());
}

TEST (Editor, TooShortWindowCollapsesTheLowerStripsButKeepsCentredBoxes)
{
    OpenEditor e;
    // At a height of 60 the scale still comes from the width, 1.
    e.editor->setSize (820, 60);
    // Bypass and A / B shrink from 30 to 12 pixels high; the title rows and monitor pair go to
    // height 0.
    EXPECT_EQ (12, e.child ("bypassButton").getHeight());
    EXPECT_EQ (12, e.child ("abButton").getHeight());
    for (const auto* name : { "titleLabel", "subtitleLabel", "monitorLabel", "normalButton", "deltaButton" })
        EXPECT_EQ (0, e.child (name).getHeight()) << name;
    // guitarButton keeps its 69 x 25 size and x, and only moves up from y 112 to 48.
    EXPECT_EQ (juce::Rectangle<int> (338, 48, 69, 25), e.child ("guitarButton").getBounds());
}

TEST (Editor, EveryLabelGetsItsFaceAtTheDesignHeightTimesTheScale)
{
    OpenEditor e;
    using LAF = CorvalentaLookAndFeel;
    const auto oxanium = LAF::getOxaniumFont (1.0f), light = LAF::getBarlowCondensedLightFont (1.0f),
               medium = LAF::getBarlowCondensedMediumFont (1.0f), rajdhani = LAF::getRajdhaniMediumFont (1.0f);

    const struct
    {
        const char* name;
        const juce::Font& face;
        float height;
    } cases[] = {
        { "makerLabel", light, 12.0f },          { "titleLabel", oxanium, 33.0f },
        { "subtitleLabel", light, 11.0f },       { "versionLabel", light, 11.0f },
        { "stringAgeLabel", oxanium, 13.0f },    { "macroControlLabel", medium, 9.5f },
        { "revivalLabel", medium, 9.5f },        { "stringAgeValueLabel", rajdhani, 32.0f },
        { "deadLabel", medium, 10.0f },          { "balancedLabel", medium, 10.0f },
        { "freshLabel", medium, 10.0f },         { "sparkLabel", medium, 10.0f },
        { "biteLabel", medium, 10.0f },          { "shimmerLabel", medium, 10.0f },
        { "bloomLabel", medium, 10.0f },         { "sparkValueLabel", rajdhani, 12.5f },
        { "biteValueLabel", rajdhani, 12.5f },   { "shimmerValueLabel", rajdhani, 12.5f },
        { "bloomValueLabel", rajdhani, 12.5f },  { "ioLabel", oxanium, 13.0f },
        { "inLabel", medium, 9.5f },             { "outLabel", medium, 9.5f },
        { "monitorLabel", medium, 9.5f },        { "mixLabel", medium, 9.5f },
        { "mixValueLabel", rajdhani, 14.5f },
    };

    for (const auto width : { 820, 1025, 656 })
    {
        // The height follows the design ratio in integer maths, for example 1025 gives 782, but
        // the scale comes from the width alone.
        e.editor->setSize (width, width * 626 / 820);
        const auto scale = (float) width / 820.0f;

        for (const auto& c : cases)
        {
            const auto font = e.label (c.name).getFont();
            EXPECT_EQ (c.face.getTypefaceName(), font.getTypefaceName()) << c.name;
            EXPECT_EQ (c.face.getTypefaceStyle(), font.getTypefaceStyle()) << c.name;
            // Exact equality: the editor must compute each height as the same float product of
            // design height and scale.
            EXPECT_EQ (c.height * scale, font.getHeight()) << c.name << " at " << width;
        }
    }
}

TEST (Editor, ReadoutsStayEmptyUntilTheFirstTickThenShowRoundedPercentages)
{
    OpenEditor e;
    // Nothing fills the readouts until the first refresh.
    for (const auto* name : readoutNames)
        EXPECT_TRUE (e.label (name).getText().isEmpty()) << name;

    e.tick();
    for (const auto* name : readoutNames)
        EXPECT_EQ (juce::String (juce::String (name) == "mixValueLabel" ? "100%" : "50%"), e.label (name).getText()) << name;

    // Ties go to the even integer.
    e.set ("stringAge", 0.125f);
    e.slider ("sparkKnob").setValue (0.125, juce::sendNotificationSync);
    // 37.5% rounds to 38, the even neighbour.
    e.slider ("biteKnob").setValue (0.375, juce::sendNotificationSync);
    e.slider ("shimmerKnob").setValue (0.0, juce::sendNotificationSync);
    e.slider ("bloomKnob").setValue (1.0, juce::sendNotificationSync);
    e.slider ("mixKnob").setValue (12.5, juce::sendNotificationSync);
    e.tick();
    EXPECT_EQ (juce::String ("12%"), e.label ("stringAgeValueLabel").getText());
    EXPECT_EQ (juce::String ("12%"), e.label ("sparkValueLabel").getText());
    EXPECT_EQ (juce::String ("38%"), e.label ("biteValueLabel").getText());
    EXPECT_EQ (juce::String ("0%"), e.label ("shimmerValueLabel").getText());
    EXPECT_EQ (juce::String ("100%"), e.label ("bloomValueLabel").getText());
    EXPECT_EQ (juce::String ("12%"), e.label ("mixValueLabel").getText());

    // 13.5 rounds up to 14, the even neighbour, so ties do not simply round down.
    e.slider ("mixKnob").setValue (13.5, juce::sendNotificationSync);
    e.tick();
    EXPECT_EQ (juce::String ("14%"), e.label ("mixValueLabel").getText());
}

TEST (Editor, RefreshLightsThePairsAndDimsWhatDeltaAndBypassDisable)
{
    const struct
    {
        float instrument, monitorMode, bypass;
        bool mixActive, pairsActive;
    } cases[] = {
        { 0.0f, 0.0f, 0.0f, true, true },
        { 1.0f, 1.0f, 0.0f, false, true },
        { 0.0f, 0.0f, 1.0f, false, false },
        { 1.0f, 1.0f, 1.0f, false, false },
    };

    OpenEditor e;
    for (const auto& c : cases)
    {
        // Set as a host would, without touching the editor.
        e.set ("instrument", c.instrument);
        e.set ("monitorMode", c.monitorMode);
        e.set ("bypass", c.bypass);
        e.tick();

        // Values above 0.5 count as on, for both pair parameters.
        const auto bass = c.instrument > 0.5f, delta = c.monitorMode > 0.5f;
        EXPECT_EQ (! bass, e.button ("guitarButton").getToggleState());
        EXPECT_EQ (bass, e.button ("bassButton").getToggleState());
        EXPECT_EQ (! delta, e.button ("normalButton").getToggleState());
        EXPECT_EQ (delta, e.button ("deltaButton").getToggleState());

        for (const auto* name : { "mixKnob", "mixLabel" })
        {
            EXPECT_EQ (c.mixActive, e.child (name).isEnabled()) << name;
            // Component alpha is held in 8 bits, so 0.7 comes back only to within 1/255.
            EXPECT_NEAR (c.mixActive ? 1.0f : 0.7f, e.child (name).getAlpha(), 1.0f / 255.0f) << name;
        }
        // Bypass disables the monitor pair and A / B; Delta alone leaves them enabled.
        for (const auto* name : { "normalButton", "deltaButton", "abButton" })
            EXPECT_EQ (c.pairsActive, e.child (name).isEnabled()) << name;

        // These stay fully enabled and opaque in every case, including the mix readout next to the
        // dimmed mix knob.
        for (const auto* name : { "bypassButton", "guitarButton", "bassButton", "stringAgeSlider", "sparkKnob",
                                  "biteKnob", "shimmerKnob", "bloomKnob", "mixValueLabel" })
        {
            EXPECT_TRUE (e.child (name).isEnabled()) << name;
            EXPECT_EQ (1.0f, e.child (name).getAlpha()) << name;
        }
    }
}

TEST (Editor, ConstructionAlreadyReflectsThePairsAndEnableStates)
{
    CorvalentaAudioProcessor processor;
    // All three are set before any editor exists, so the constructor alone must show them.
    for (const auto* id : { "instrument", "monitorMode", "bypass" })
        processor.apvts.getParameter (id)->setValueNotifyingHost (1.0f);

    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
    // Index 4 in childNames is bassButton.
    EXPECT_TRUE (dynamic_cast<juce::Button&> (*editor->getChildComponent (4)).getToggleState()); // BASS
    EXPECT_TRUE (dynamic_cast<juce::Button&> (*editor->getChildComponent (7)).getToggleState()); // DELTA
    // Index 9 is abButton and index 35 is mixKnob. Both are disabled straight away because bypass
    // is on.
    EXPECT_FALSE (editor->getChildComponent (9)->isEnabled());                                   // A / B
    EXPECT_FALSE (editor->getChildComponent (35)->isEnabled());                                  // MIX knob
    // The processor is told before the unique_ptr deletes the editor at the end of scope.
    processor.editorBeingDeleted (editor.get());
}

namespace
{
// Counts value and gesture notifications from one parameter.
struct GestureCounter : juce::AudioProcessorParameter::Listener
{
    void parameterValueChanged (int, float) override { ++changes; }
    void parameterGestureChanged (int, bool) override { ++gestures; }
    int changes = 0, gestures = 0;
};
}

TEST (Editor, PairButtonsSetTheirParameterWithoutGestureAndLightAtTheNextTick)
{
    OpenEditor e;
    GestureCounter counter;
    auto* instrument = e.processor.apvts.getParameter ("instrument");
    instrument->addListener (&counter);

    click (e.button ("bassButton"));
    EXPECT_EQ (1.0f, e.raw ("instrument"));
    // The parameter changes at once, but the button lights only at the next refresh.
    EXPECT_FALSE (e.button ("bassButton").getToggleState());
    e.tick();
    EXPECT_TRUE (e.button ("bassButton").getToggleState());
    EXPECT_FALSE (e.button ("guitarButton").getToggleState());

    click (e.button ("guitarButton"));
    click (e.button ("guitarButton"));
    EXPECT_EQ (0.0f, e.raw ("instrument"));
    // Three changes: bass, then guitar twice. The second guitar click sets 0 again and still
    // notifies.
    EXPECT_EQ (3, counter.changes);
    // The pair buttons never begin or end a gesture.
    EXPECT_EQ (0, counter.gestures);
    instrument->removeListener (&counter);

    click (e.button ("deltaButton"));
    EXPECT_EQ (1.0f, e.raw ("monitorMode"));
    click (e.button ("normalButton"));
    EXPECT_EQ (0.0f, e.raw ("monitorMode"));

    // Bypassed: the monitor pair is disabled and ignores clicks.
    click (e.button ("bypassButton"));
    // The tick applies the bypass, disabling the monitor pair.
    e.tick();
    click (e.button ("deltaButton"));
    EXPECT_EQ (0.0f, e.raw ("monitorMode"));
    click (e.button ("bassButton"));
    // The instrument pair stays active while bypassed, so its click still takes effect.
    EXPECT_EQ (1.0f, e.raw ("instrument"));
}

TEST (Editor, OpensAndClosesRepeatedlyAndPaintsAtEverySize)
{
    CorvalentaAudioProcessor processor;

    for (int i = 0; i < 4; ++i)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
        ASSERT_NE (nullptr, editor);
        EXPECT_EQ (editor.get(), processor.getActiveEditor());
        // One refresh before painting fills the readouts and states that a paint would show.
        static_cast<juce::Timer&> (dynamic_cast<CorvalentaAudioProcessorEditor&> (*editor)).timerCallback();

        // The widths are 656, 984, 1312 and 1640, from the minimum to the maximum size.
        const int width = 656 + i * 328;
        editor->setSize (width, juce::roundToInt (width * 626.0 / 820.0));
        // The snapshot paints the whole editor and its children at this size.
        const auto snapshot = editor->createComponentSnapshot (editor->getLocalBounds());
        EXPECT_EQ (width, snapshot.getWidth());

        processor.editorBeingDeleted (editor.get());
        editor.reset();
        // Once told, the processor no longer reports an active editor, so the next pass creates a
        // new one.
        EXPECT_EQ (nullptr, processor.getActiveEditor());
    }
}
