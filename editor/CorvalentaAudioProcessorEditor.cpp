/*
 * Builds and runs the effect's editor window. The constructor styles every label, button, knob and
 * meter, binds the knobs, the String Age slider and the bypass and A/B toggles to their parameters
 * through attachments, and makes the window resizable at the fixed ratio of 820 by 626. paint
 * draws the panel, the decorative strings and the logo beneath the children. resized places
 * everything from design lengths scaled by width. A 33 ms timer refreshes the read-outs and lights
 * the instrument and monitor pairs from the parameter values. Clicking a pair button only writes
 * its parameter; the button's lit state comes from the refresh.
 */
#include "CorvalentaAudioProcessorEditor.h"

#include "BinaryData.h"

namespace
{
constexpr int designWidth = 820;
constexpr int designHeight = 626;
}

// The meters call these lambdas to read the processor's atomic levels, so they hold a reference to
// p and read live values each time.
CorvalentaAudioProcessorEditor::CorvalentaAudioProcessorEditor (CorvalentaAudioProcessor& p)
    : AudioProcessorEditor (p),
      apvts (p.apvts),
      inputMeter ([&p] { return p.inputLevelDb.load(); }),
      outputMeter ([&p] { return p.outputLevelDb.load(); })
{
    // Cleared again in the destructor, before the lookAndFeel member is destroyed.
    setLookAndFeel (&lookAndFeel);

    const auto captionGrey = juce::Colours::grey;
    const auto captionLight = juce::Colour (0xffd6d9df);
    const auto scaleCaptionColour = juce::Colours::white.withAlpha (0.7f);
    const auto fieldValueColour = juce::Colours::white.withAlpha (0.92f);

    // Either image may come back invalid. drawPanel and drawLogo check isValid, and drawPanel
    // falls back to vector drawing.
    panelImage = CorvalentaLookAndFeel::imageFromMemory (BinaryData::background_panel_png, BinaryData::background_panel_pngSize);
    logoImage = CorvalentaLookAndFeel::imageFromMemory (BinaryData::brindlewick_logo_png, BinaryData::brindlewick_logo_pngSize);

    const auto setText = [] (juce::Label& label, const juce::String& text)
    {
        label.setText (text, juce::dontSendNotification);
    };
    const auto setTextColour = [] (juce::Label& label, juce::Colour colour)
    {
        label.setColour (juce::Label::textColourId, colour);
    };

    setText (makerLabel, letterSpaced ("BRINDLEWICK"));
    setTextColour (makerLabel, captionGrey);
    addAndMakeVisible (makerLabel);
    setText (titleLabel, "Corvalenta");
    setTextColour (titleLabel, juce::Colours::white.withAlpha (0.95f));
    addAndMakeVisible (titleLabel);
    setText (subtitleLabel, letterSpaced ("RESTORE TIRED STRINGS"));
    setTextColour (subtitleLabel, captionGrey.withAlpha (0.85f));
    addAndMakeVisible (subtitleLabel);

    // The two pairs light from their parameters at each refresh, never from a click.
    const auto setUpPair = [this] (juce::Button& first, juce::Button& second)
    {
        for (auto* button : { &first, &second })
        {
            // With clicking not toggling, a click leaves the button's state alone. The state
            // changes only in updateInstrumentButtons and updateMonitorAndBypassState.
            button->setClickingTogglesState (false);
            markInstrumentButton (*button);
        }
        addAndMakeVisible (first);
        addAndMakeVisible (second);
    };

    guitarButton.onClick = [this] { guitarClicked(); };
    bassButton.onClick = [this] { bassClicked(); };
    setUpPair (guitarButton, bassButton);

    setText (monitorLabel, letterSpaced ("MONITOR"));
    monitorLabel.setJustificationType (juce::Justification::centredRight);
    setTextColour (monitorLabel, captionGrey);
    addAndMakeVisible (monitorLabel);

    normalButton.onClick = [this] { normalClicked(); };
    deltaButton.onClick = [this] { deltaClicked(); };
    setUpPair (normalButton, deltaButton);

    // Unlike the pairs, bypass and A/B toggle on click, and their ButtonAttachments keep each
    // button and its parameter in step in both directions.
    bypassButton.setClickingTogglesState (true);
    addAndMakeVisible (bypassButton);
    bypassAttachment = std::make_unique<ButtonAttachment> (apvts, "bypass", bypassButton);

    abButton.setClickingTogglesState (true);
    abButton.getProperties().set ("corvalentaAlwaysActive", true);
    addAndMakeVisible (abButton);
    abAttachment = std::make_unique<ButtonAttachment> (apvts, "abCompare", abButton);

    setText (stringAgeLabel, letterSpaced ("STRING AGE"));
    setTextColour (stringAgeLabel, captionLight);
    addAndMakeVisible (stringAgeLabel);
    setText (macroControlLabel, letterSpaced ("MACRO CONTROL"));
    macroControlLabel.setJustificationType (juce::Justification::centredRight);
    setTextColour (macroControlLabel, captionGrey);
    addAndMakeVisible (macroControlLabel);
    setText (revivalLabel, letterSpaced ("REVIVAL"));
    revivalLabel.setJustificationType (juce::Justification::centred);
    setTextColour (revivalLabel, CorvalentaLookAndFeel::accentColour);
    addAndMakeVisible (revivalLabel);
    stringAgeValueLabel.setJustificationType (juce::Justification::centred);
    setTextColour (stringAgeValueLabel, juce::Colour (0xffb5ffe9));
    addAndMakeVisible (stringAgeValueLabel);

    setText (deadLabel, letterSpaced ("DEAD"));
    setText (balancedLabel, letterSpaced ("BALANCED"));
    balancedLabel.setJustificationType (juce::Justification::centred);
    setText (freshLabel, letterSpaced ("FRESH"));
    freshLabel.setJustificationType (juce::Justification::centredRight);
    for (auto* label : { &deadLabel, &balancedLabel, &freshLabel })
    {
        setTextColour (*label, scaleCaptionColour);
        addAndMakeVisible (*label);
    }

    const auto setUpSlider = [this] (juce::Slider& slider, juce::Slider::SliderStyle style)
    {
        slider.setSliderStyle (style);
        slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
        addAndMakeVisible (slider);
    };

    setUpSlider (stringAgeSlider, juce::Slider::LinearHorizontal);
    // The attachment takes its range and value from the parameter, so it is created after the
    // style is set.
    stringAgeAttachment = std::make_unique<SliderAttachment> (apvts, "stringAge", stringAgeSlider);

    const auto setupKnob = [&, this] (juce::Slider& knob, juce::Label& nameLabel, juce::Label& valueLabel,
                                      const juce::String& caption)
    {
        setUpSlider (knob, juce::Slider::RotaryHorizontalVerticalDrag);

        setText (nameLabel, letterSpaced (caption));
        nameLabel.setJustificationType (juce::Justification::centred);
        setTextColour (nameLabel, CorvalentaLookAndFeel::accentColour);
        addAndMakeVisible (nameLabel);

        valueLabel.setJustificationType (juce::Justification::centred);
        setTextColour (valueLabel, fieldValueColour);
        markFieldValueLabel (valueLabel);
        addAndMakeVisible (valueLabel);
    };

    setupKnob (sparkKnob, sparkLabel, sparkValueLabel, "SPARK");
    setupKnob (biteKnob, biteLabel, biteValueLabel, "BITE");
    setupKnob (shimmerKnob, shimmerLabel, shimmerValueLabel, "SHIMMER");
    setupKnob (bloomKnob, bloomLabel, bloomValueLabel, "BLOOM");
    sparkAttachment = std::make_unique<SliderAttachment> (apvts, "presenceAmount", sparkKnob);
    biteAttachment = std::make_unique<SliderAttachment> (apvts, "attackRestore", biteKnob);
    shimmerAttachment = std::make_unique<SliderAttachment> (apvts, "harmonicExcite", shimmerKnob);
    bloomAttachment = std::make_unique<SliderAttachment> (apvts, "sustainShape", bloomKnob);

    setText (ioLabel, letterSpaced ("INPUT / OUTPUT"));
    setTextColour (ioLabel, captionLight);
    addAndMakeVisible (ioLabel);
    setText (inLabel, letterSpaced ("IN"));
    setText (outLabel, letterSpaced ("OUT"));
    for (auto* label : { &inLabel, &outLabel })
    {
        label->setJustificationType (juce::Justification::centred);
        setTextColour (*label, captionGrey);
        addAndMakeVisible (*label);
    }

    addAndMakeVisible (inputMeter);
    addAndMakeVisible (outputMeter);

    setUpSlider (mixKnob, juce::Slider::RotaryHorizontalVerticalDrag);
    mixAttachment = std::make_unique<SliderAttachment> (apvts, "wetDryMix", mixKnob);
    setText (mixLabel, letterSpaced ("MIX"));
    mixLabel.setJustificationType (juce::Justification::centred);
    setTextColour (mixLabel, captionGrey);
    addAndMakeVisible (mixLabel);
    mixValueLabel.setJustificationType (juce::Justification::centred);
    setTextColour (mixValueLabel, fieldValueColour);
    markFieldValueLabel (mixValueLabel);
    addAndMakeVisible (mixValueLabel);

    // The literal "v" and the version macro join at compile time into one string.
    setText (versionLabel, "v" JucePlugin_VersionString);
    setTextColour (versionLabel, captionGrey.withAlpha (0.6f));
    versionLabel.setJustificationType (juce::Justification::centredRight);
    addAndMakeVisible (versionLabel);

    // Lights the pairs and sets the mix enablement before the first timer tick, so the window
    // never opens showing the wrong state.
    updateInstrumentButtons();
    updateMonitorAndBypassState();

    setResizable (true, true);
    // Widths run from 0.8 to 2 times 820. Heights run from 626 × 0.8 = 500.8, rounded down to 500,
    // up to 2 × 626 = 1252.
    setResizeLimits (656, 500, 1640, 1252);
    // Locking the ratio makes the height follow the width, which lets resized scale every length
    // by width alone.
    getConstrainer()->setFixedAspectRatio ((double) designWidth / (double) designHeight);
    setSize (designWidth, designHeight);
    // About 30 refreshes a second.
    startTimer (33);
}

CorvalentaAudioProcessorEditor::~CorvalentaAudioProcessorEditor()
{
    // Stops the timer first, so no refresh runs while members are being torn down.
    stopTimer();
    setLookAndFeel (nullptr);
}

// Puts one space between characters and none at the ends. "MIX" becomes "M I X"; an empty or
// one-character text comes back unchanged.
juce::String CorvalentaAudioProcessorEditor::letterSpaced (const juce::String& text)
{
    juce::String spaced;
    const auto length = text.length();

    for (int i = 0; i < length; ++i)
    {
        spaced << juce::String::charToString (text[i]);

        if (i < length - 1)
            spaced << " ";
    }

    return spaced;
}

void CorvalentaAudioProcessorEditor::markInstrumentButton (juce::Button& button)
{
    button.getProperties().set ("corvalentaInstrumentButton", true);
}

void CorvalentaAudioProcessorEditor::markFieldValueLabel (juce::Label& label)
{
    label.getProperties().set ("corvalentaFieldValue", true);
}

//==============================================================================
// Painting, under all children: the panel, the decorative strings behind the
// String Age read-out, and the maker's logo.

namespace
{
// Seeded afresh on every paint, so the strings never change between paints.
constexpr juce::int64 stringsRandomSeed = 0x4372766C;
}

// Panel first, strings over it, logo last; child components paint on top of all three.
void CorvalentaAudioProcessorEditor::paint (juce::Graphics& g)
{
    drawPanel (g);
    drawDecorativeStrings (g, stringsArea);
    drawLogo (g, logoArea);
}

void CorvalentaAudioProcessorEditor::drawPanel (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();

    // When the image loaded, it is stretched over the whole window, and the gradient, border and
    // screws are skipped.
    if (panelImage.isValid())
    {
        g.drawImage (panelImage, bounds, juce::RectanglePlacement::stretchToFit);
        return;
    }

    const auto width = bounds.getWidth();
    const auto height = bounds.getHeight();
    constexpr float corner = 10.0f;

    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff2a2d32), 0.0f, 0.0f,
                                             juce::Colour (0xff0e0f11), 0.0f, height, false));
    g.fillRoundedRectangle (bounds, corner);
    g.setColour (juce::Colours::white.withAlpha (0.07f));
    // Two rounded outlines, a faint light one just inside a dark one, give the edge a bevel.
    g.drawRoundedRectangle (bounds.reduced (1.0f), corner, 1.0f);
    g.setColour (juce::Colours::black.withAlpha (0.7f));
    g.drawRoundedRectangle (bounds.reduced (0.5f), corner, 1.0f);

    // Screws keep their size and distance from the corners at any window size.
    const auto drawScrew = [&g] (juce::Point<float> centre)
    {
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xff6a6d73), centre.x - 4.5f, centre.y - 4.5f,
                                                 juce::Colour (0xff1c1e21), centre.x + 4.5f, centre.y + 4.5f, false));
        // A 9-pixel disc lit from top-left to bottom-right, in unscaled pixels 15 from each edge.
        g.fillEllipse (centre.x - 4.5f, centre.y - 4.5f, 9.0f, 9.0f);
        g.setColour (juce::Colours::black.withAlpha (0.7f));
        // The slot runs diagonally, 5.4 pixels wide and 2.7 tall, through the screw's centre.
        g.drawLine (centre.x - 2.7f, centre.y + 1.35f, centre.x + 2.7f, centre.y - 1.35f, 1.2f);
    };

    drawScrew ({ 15.0f, 15.0f });
    drawScrew ({ width - 15.0f, 15.0f });
    drawScrew ({ 15.0f, height - 15.0f });
    drawScrew ({ width - 15.0f, height - 15.0f });
}

void CorvalentaAudioProcessorEditor::drawDecorativeStrings (juce::Graphics& g, juce::Rectangle<int> area)
{
    // Skips drawing when stringsArea has no size, as before the first layout.
    if (area.getWidth() < 1 || area.getHeight() < 1)
        return;

    const auto r = area.toFloat();
    const auto colour = CorvalentaLookAndFeel::accentColour;

    // The clip is reduced between saveState and restoreState, so it cannot cut the logo drawn
    // afterwards.
    g.saveState();
    juce::Path clip;
    clip.addRectangle (r);
    g.reduceClipRegion (clip);

    // A fresh generator with the same seed yields the same sequence on every paint.
    juce::Random rng (stringsRandomSeed);

    for (int i = 0; i < 5; ++i)
    {
        // The five strings rest at 0.16, 0.33, 0.50, 0.67 and 0.84 of the area's height.
        const auto baseY = ((float) i * 0.17f + 0.16f) * r.getHeight() + r.getY();
        // Each string sways by 5 to 10 percent of the area's height.
        const auto amplitude = (rng.nextFloat() * 0.05f + 0.05f) * r.getHeight();

        juce::Path string;
        string.startNewSubPath (r.getX(), baseY);

        for (int k = 0; k < 4; ++k)
        {
            // Two separate statements keep the draws in a fixed order.
            const auto controlDraw = rng.nextFloat();
            const auto endDraw = rng.nextFloat();
            // Each of four curves spans a quarter of the width, with its control point at the
            // quarter's middle. Each draw d maps from [0, 1) to [-1, 1) by d + d - 1, then scales
            // by the amplitude around baseY.
            string.quadraticTo (((float) k + 0.5f) * r.getWidth() * 0.25f + r.getX(),
                                (controlDraw + controlDraw - 1.0f) * amplitude + baseY,
                                ((float) k + 1.0f) * r.getWidth() * 0.25f + r.getX(),
                                (endDraw + endDraw - 1.0f) * amplitude + baseY);
        }

        // Alpha steps from 0.16 for the top string down to 0.10 for the bottom one.
        g.setColour (colour.withAlpha (0.1f + 0.015f * (float) (4 - i)));
        g.strokePath (string, juce::PathStrokeType (1.2f));
    }

    // Each highlight is a straight line from 8 to 92 percent of the width, turned about the area's
    // centre by the given angle.
    const auto drawStringHighlight = [r, &g, colour] (float heightFraction, float angleDegrees)
    {
        const auto y = r.getY() + heightFraction * r.getHeight();
        juce::Path line;
        line.startNewSubPath (r.getX() + 0.08f * r.getWidth(), y);
        line.lineTo (r.getX() + 0.92f * r.getWidth(), y);
        line.applyTransform (juce::AffineTransform::rotation (juce::degreesToRadians (angleDegrees),
                                                              r.getCentreX(), r.getCentreY()));

        // The glow goes from wide and faint to narrow and brighter: widths 7, 5 and 3 with alphas
        // about 0.017, 0.025 and 0.05. A 1-pixel line at 0.55 sits on top.
        for (int n = 3; n >= 1; --n)
        {
            g.setColour (colour.withAlpha (0.05f / (float) n));
            g.strokePath (line, juce::PathStrokeType (2.0f * (float) n + 1.0f));
        }

        g.setColour (colour.withAlpha (0.55f));
        g.strokePath (line, juce::PathStrokeType (1.0f));
    };

    drawStringHighlight (0.39f, -3.0f);
    drawStringHighlight (0.58f, 2.0f);

    g.restoreState();
}

void CorvalentaAudioProcessorEditor::drawLogo (juce::Graphics& g, juce::Rectangle<float> area)
{
    if (! logoImage.isValid())
        return;

    // The vector panel leaves a translucent colour behind, which would dim the image.
    g.setOpacity (1.0f);
    g.drawImage (logoImage, area, juce::RectanglePlacement::centred);
}

//==============================================================================
// Layout: every design length (pixels at width 820) is scaled by width / 820
// and rounded on its own; the height only changes the knob row.

void CorvalentaAudioProcessorEditor::updateFonts (float scale)
{
    using LAF = CorvalentaLookAndFeel;

    // Every size is its design point size times the width scale. At width 1640, the title is drawn
    // at 66.
    makerLabel.setFont (LAF::getBarlowCondensedLightFont (12.0f * scale));
    titleLabel.setFont (LAF::getOxaniumFont (33.0f * scale));
    subtitleLabel.setFont (LAF::getBarlowCondensedLightFont (11.0f * scale));
    versionLabel.setFont (LAF::getBarlowCondensedLightFont (11.0f * scale));
    stringAgeLabel.setFont (LAF::getOxaniumFont (13.0f * scale));
    macroControlLabel.setFont (LAF::getBarlowCondensedMediumFont (9.5f * scale));
    revivalLabel.setFont (LAF::getBarlowCondensedMediumFont (9.5f * scale));
    stringAgeValueLabel.setFont (LAF::getRajdhaniMediumFont (32.0f * scale));

    for (auto* label : { &deadLabel, &balancedLabel, &freshLabel, &sparkLabel, &biteLabel, &shimmerLabel, &bloomLabel })
        label->setFont (LAF::getBarlowCondensedMediumFont (10.0f * scale));

    for (auto* label : { &sparkValueLabel, &biteValueLabel, &shimmerValueLabel, &bloomValueLabel })
        label->setFont (LAF::getRajdhaniMediumFont (12.5f * scale));

    ioLabel.setFont (LAF::getOxaniumFont (13.0f * scale));

    for (auto* label : { &inLabel, &outLabel, &monitorLabel, &mixLabel })
        label->setFont (LAF::getBarlowCondensedMediumFont (9.5f * scale));

    mixValueLabel.setFont (LAF::getRajdhaniMediumFont (14.5f * scale));
}

void CorvalentaAudioProcessorEditor::resized()
{
    // For example, width 1640 gives 2.0 and the smallest width, 656, gives 0.8.
    const auto scale = (float) getWidth() / (float) designWidth;
    updateFonts (scale);

    // Each length is rounded on its own, so a row of rounded pieces can differ by a pixel from the
    // rounded whole. At scale 0.8, the header's 78 becomes 62.
    const auto scaled = [&scale] (float designLength) { return juce::roundToInt (designLength * scale); };

    const auto centredBox = [] (juce::Rectangle<int> area, int width, int height)
    {
        return juce::Rectangle<int> (width, height).withCentre (area.getCentre());
    };

    // Header.
    auto bounds = getLocalBounds();
    // Each removeFrom call shrinks the rectangle it is called on, so the order of calls decides
    // which area each child gets.
    const auto header = bounds.removeFromTop (scaled (78));
    auto headerRow = header.reduced (scaled (34), 0);
    makerLabel.setBounds (headerRow.removeFromLeft (scaled (180)));

    // Carved from the right: bypass, gap, A/B, gap, version, 242 of the block's 250. The left edge
    // stays empty.
    auto rightBlock = headerRow.removeFromRight (scaled (250));
    bypassButton.setBounds (rightBlock.removeFromRight (scaled (78)).reduced (0, scaled (24)));
    rightBlock.removeFromRight (scaled (12));
    abButton.setBounds (rightBlock.removeFromRight (scaled (70)).reduced (0, scaled (24)));
    rightBlock.removeFromRight (scaled (12));
    versionLabel.setBounds (rightBlock.removeFromRight (scaled (70)));

    const auto logoWidth = (float) scaled (46);
    const auto logoHeight = (float) scaled (32);
    // The logo is centred on the whole header, not on headerRow, so it stays mid-window whatever
    // the side blocks take.
    logoArea = juce::Rectangle<float> (logoWidth, logoHeight).withCentre (header.toFloat().getCentre());

    // Body.
    auto body = bounds.reduced (scaled (18), 0);
    body.removeFromTop (scaled (12));
    body.removeFromBottom (scaled (56));
    const auto titleRow = body.removeFromTop (scaled (68));
    body.removeFromTop (scaled (10));
    auto mainArea = body.removeFromTop (scaled (272));
    body.removeFromTop (scaled (10));
    auto knobRow = body;

    // Title row.
    auto innerRow = titleRow.reduced (scaled (12), 0);
    auto monitorBlock = innerRow.removeFromRight (scaled (150));
    titleLabel.setBounds (innerRow.removeFromTop (scaled (40)));
    innerRow.removeFromTop (scaled (2));
    subtitleLabel.setBounds (innerRow.removeFromTop (scaled (18)));

    const auto layoutButtonPair = [&scaled] (juce::Rectangle<int> pair, juce::Button& left, juce::Button& right)
    {
        // The left button gets half the width rounded down, so an odd width leaves the extra pixel
        // to the right one.
        left.setBounds (pair.removeFromLeft (pair.getWidth() / 2).reduced (scaled (3)));
        right.setBounds (pair.reduced (scaled (3)));
    };

    // The instrument pair is centred on the full title row, not on innerRow, so it sits mid-row
    // over the carved title and monitor areas.
    layoutButtonPair (centredBox (titleRow, scaled (150), scaled (31)), guitarButton, bassButton);

    monitorLabel.setBounds (monitorBlock.removeFromTop (scaled (14)));
    monitorBlock.removeFromTop (scaled (5));
    layoutButtonPair (monitorBlock.removeFromTop (scaled (31)), normalButton, deltaButton);

    // String Age block.
    auto rightColumn = mainArea.removeFromRight (scaled (164));
    mainArea.removeFromRight (scaled (10));
    auto ageArea = mainArea.reduced (scaled (24), scaled (18));

    auto captionRow = ageArea.removeFromTop (scaled (26));
    stringAgeLabel.setBounds (captionRow.removeFromLeft (captionRow.getWidth() / 2));
    macroControlLabel.setBounds (captionRow);

    auto sliderArea = ageArea.removeFromBottom (scaled (82));
    // Kept for paint: the space between the caption row and the slider, where the strings and the
    // read-out go.
    stringsArea = ageArea;

    auto readout = centredBox (stringsArea, scaled (160), scaled (58));
    revivalLabel.setBounds (readout.removeFromTop (scaled (16)));
    stringAgeValueLabel.setBounds (readout);

    stringAgeSlider.setBounds (sliderArea.removeFromTop (scaled (42)));
    sliderArea.removeFromTop (scaled (7));
    auto scaleRow = sliderArea.removeFromTop (scaled (15));
    // Dead and Fresh get a third each, rounded down, and Balanced takes the rest.
    const auto third = scaleRow.getWidth() / 3;
    deadLabel.setBounds (scaleRow.removeFromLeft (third));
    freshLabel.setBounds (scaleRow.removeFromRight (third));
    balancedLabel.setBounds (scaleRow);

    // Right column: meters and Mix.
    auto ioArea = rightColumn.reduced (scaled (14), scaled (16));
    ioLabel.setBounds (ioArea.removeFromTop (scaled (22)));
    auto mixArea = ioArea.removeFromBottom (scaled (100));
    auto meterArea = ioArea;

    const auto layoutMeterColumn = [&scaled] (juce::Rectangle<int> area, LevelMeter& meter, juce::Label& caption)
    {
        // The meter is a fixed scaled 19 by 82, centred across its half; its caption sits 5 below
        // it at the half's full width.
        meter.setBounds (area.getCentreX() - scaled (19) / 2, area.getY(), scaled (19), scaled (82));
        caption.setBounds (area.getX(), area.getY() + scaled (82) + scaled (5), area.getWidth(), scaled (14));
    };

    layoutMeterColumn (meterArea.removeFromLeft (meterArea.getWidth() / 2), inputMeter, inLabel);
    layoutMeterColumn (meterArea, outputMeter, outLabel);

    mixLabel.setBounds (mixArea.removeFromTop (scaled (14)));
    mixArea.removeFromTop (scaled (4));
    mixKnob.setBounds (centredBox (mixArea.removeFromTop (scaled (52)), scaled (52), scaled (52)));
    mixArea.removeFromTop (scaled (4));
    mixValueLabel.setBounds (centredBox (mixArea, scaled (58), scaled (27)));

    // Knob row: four columns, the last one taking the remainder.
    const auto layoutKnobColumn = [&scaled, &centredBox] (juce::Rectangle<int> column, juce::Label& nameLabel,
                                                         juce::Slider& knob, juce::Label& valueLabel)
    {
        const auto inner = column.reduced (scaled (10), scaled (9));
        // The block is 14 + 1 + 60 + 1 + 21 = 97 tall and centred vertically, so extra row height
        // becomes space above and below.
        auto block = inner.withHeight (scaled (97)).withCentre (inner.getCentre());
        nameLabel.setBounds (block.removeFromTop (scaled (14)));
        block.removeFromTop (scaled (1));
        knob.setBounds (centredBox (block.removeFromTop (scaled (60)), scaled (60), scaled (60)));
        block.removeFromTop (scaled (1));
        valueLabel.setBounds (centredBox (block, scaled (53), scaled (21)));
    };

    const auto gap = scaled (9);
    // At design size the row is 820 − 36 = 784 wide. That gives (784 − 27) / 4 = 189 per column,
    // and Bloom's column takes the remaining 190.
    const auto columnWidth = (knobRow.getWidth() - 3 * gap) / 4;
    layoutKnobColumn (knobRow.removeFromLeft (columnWidth), sparkLabel, sparkKnob, sparkValueLabel);
    knobRow.removeFromLeft (gap);
    layoutKnobColumn (knobRow.removeFromLeft (columnWidth), biteLabel, biteKnob, biteValueLabel);
    knobRow.removeFromLeft (gap);
    layoutKnobColumn (knobRow.removeFromLeft (columnWidth), shimmerLabel, shimmerKnob, shimmerValueLabel);
    knobRow.removeFromLeft (gap);
    layoutKnobColumn (knobRow, bloomLabel, bloomKnob, bloomValueLabel);
}

//==============================================================================
// Instrument and monitor buttons set their parameters; the refresh lights them.

void CorvalentaAudioProcessorEditor::guitarClicked() { setParameterValue ("instrument", 0); }
void CorvalentaAudioProcessorEditor::bassClicked() { setParameterValue ("instrument", 1); }
void CorvalentaAudioProcessorEditor::normalClicked() { setParameterValue ("monitorMode", 0); }
void CorvalentaAudioProcessorEditor::deltaClicked() { setParameterValue ("monitorMode", 1); }

// An unknown ID does nothing. The plain value is converted to the normalised range before it is
// set, so the host hears the change.
void CorvalentaAudioProcessorEditor::setParameterValue (const juce::String& parameterId, int plainValue)
{
    if (auto* parameter = apvts.getParameter (parameterId))
        parameter->setValueNotifyingHost (parameter->convertTo0to1 ((float) plainValue));
}

void CorvalentaAudioProcessorEditor::timerCallback()
{
    const auto stringAge = apvts.getRawParameterValue ("stringAge")->load();
    // The value is shown times 100 and rounded, so 0.5 reads "50%".
    stringAgeValueLabel.setText (juce::String (juce::roundToInt (stringAge * 100.0f)) + "%", juce::dontSendNotification);

    updateValueLabel (sparkValueLabel, sparkKnob);
    updateValueLabel (biteValueLabel, biteKnob);
    updateValueLabel (shimmerValueLabel, shimmerKnob);
    updateValueLabel (bloomValueLabel, bloomKnob);

    // The mix value is shown as it is, only rounded, with no scaling by 100 as for the other
    // knobs.
    mixValueLabel.setText (juce::String (juce::roundToInt (mixKnob.getValue())) + "%", juce::dontSendNotification);

    updateInstrumentButtons();
    updateMonitorAndBypassState();
}

void CorvalentaAudioProcessorEditor::updateValueLabel (juce::Label& label, juce::Slider& slider)
{
    label.setText (juce::String (juce::roundToInt (slider.getValue() * 100.0)) + "%", juce::dontSendNotification);
}

void CorvalentaAudioProcessorEditor::updateInstrumentButtons()
{
    // Any value above 0.5 counts as bass, so the pair always has exactly one button lit.
    const auto isBass = apvts.getRawParameterValue ("instrument")->load() > 0.5f;
    guitarButton.setToggleState (! isBass, juce::dontSendNotification);
    bassButton.setToggleState (isBass, juce::dontSendNotification);
}

void CorvalentaAudioProcessorEditor::updateMonitorAndBypassState()
{
    // The rounded mode lights normal at 0 and delta at 1; any other value lights neither.
    const auto mode = juce::roundToInt (apvts.getRawParameterValue ("monitorMode")->load());
    const auto bypassed = apvts.getRawParameterValue ("bypass")->load() > 0.5f;

    normalButton.setToggleState (mode == 0, juce::dontSendNotification);
    deltaButton.setToggleState (mode == 1, juce::dontSendNotification);

    // Mix is dimmed to alpha 0.7 and disabled in delta mode or while bypassed.
    const auto dim = mode != 0 || bypassed;
    mixKnob.setEnabled (! dim);
    mixLabel.setEnabled (! dim);
    mixKnob.setAlpha (dim ? 0.7f : 1.0f);
    mixLabel.setAlpha (dim ? 0.7f : 1.0f);

    // While bypassed, the monitor pair and A/B are disabled. The bypass button itself stays
    // enabled, so bypass can be turned off again.
    for (auto* button : { &normalButton, &deltaButton, &abButton })
        button->setEnabled (! bypassed);
}
