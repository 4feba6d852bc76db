/*
 * Declares the effect's editor window, which is also a timer, and the skin that all of its labels,
 * sliders, buttons and two level meters draw through. Six sliders and two of the buttons are bound
 * to the processor's parameter tree by attachments held in unique_ptr. Two rectangles, stringsArea
 * and logoArea, are kept and exposed through getters. Member order matters because C++ destroys
 * members in reverse order of declaration.
 */
#pragma once

#include "CorvalentaAudioProcessor.h"
#include "CorvalentaLookAndFeel.h"
#include "LevelMeter.h"

// The effect's window: designed at 820 x 626 and scaled with its width.
class CorvalentaAudioProcessorEditor : public juce::AudioProcessorEditor,
                                       public juce::Timer
{
public:
    explicit CorvalentaAudioProcessorEditor (CorvalentaAudioProcessor&);
    ~CorvalentaAudioProcessorEditor() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    // "MIX" becomes "M I X": one space between neighbouring characters.
    static juce::String letterSpaced (const juce::String& text);

    // These return whatever was last stored in stringsArea and logoArea; both stay empty until
    // something assigns them.
    juce::Rectangle<int> getStringsArea() const noexcept { return stringsArea; }
    juce::Rectangle<float> getLogoArea() const noexcept { return logoArea; }

private:
    using SliderAttachment = juce::AudioProcessorValueTreeState::SliderAttachment;
    using ButtonAttachment = juce::AudioProcessorValueTreeState::ButtonAttachment;

    void timerCallback() override;
    void updateFonts (float scale);

    void guitarClicked();
    void bassClicked();
    void normalClicked();
    void deltaClicked();
    void setParameterValue (const juce::String& parameterId, int plainValue);

    static void updateValueLabel (juce::Label&, juce::Slider&);
    void updateInstrumentButtons();
    void updateMonitorAndBypassState();

    static void markInstrumentButton (juce::Button&);
    static void markFieldValueLabel (juce::Label&);

    void drawPanel (juce::Graphics&);
    static void drawDecorativeStrings (juce::Graphics&, juce::Rectangle<int> area);
    void drawLogo (juce::Graphics&, juce::Rectangle<float> area);

    // Lets the drawing tests swap in other artwork, or none.
    friend struct SkinTestAccess;

    // Declared before every child, so it is destroyed after all of them and no component is left
    // drawing through a look-and-feel that is gone.
    CorvalentaLookAndFeel lookAndFeel;
    juce::Image panelImage;
    juce::Image logoImage;
    // A reference, so the processor's parameter tree must outlive this editor.
    juce::AudioProcessorValueTreeState& apvts;

    juce::Label makerLabel, titleLabel, subtitleLabel;
    juce::TextButton guitarButton { "GUITAR" }, bassButton { "BASS" };
    juce::Label stringAgeLabel, macroControlLabel, revivalLabel, stringAgeValueLabel;
    juce::Slider stringAgeSlider;
    juce::Label deadLabel, balancedLabel, freshLabel;
    juce::Slider sparkKnob, biteKnob, shimmerKnob, bloomKnob;
    juce::Label sparkLabel, biteLabel, shimmerLabel, bloomLabel;
    juce::Label sparkValueLabel, biteValueLabel, shimmerValueLabel, bloomValueLabel;
    juce::Label monitorLabel;
    juce::TextButton normalButton { "NORMAL" }, deltaButton { "DELTA" }, bypassButton { "BYPASS" }, abButton { "A / B" };
    juce::Label ioLabel, inLabel, outLabel;
    LevelMeter inputMeter, outputMeter;
    juce::Slider mixKnob;
    juce::Label mixLabel, mixValueLabel;
    juce::Label versionLabel;

    juce::Rectangle<int> stringsArea;
    juce::Rectangle<float> logoArea;

    // Declared after the sliders and buttons they bind, so they are destroyed first and never
    // outlive the controls they point at.
    std::unique_ptr<SliderAttachment> stringAgeAttachment, sparkAttachment, biteAttachment, shimmerAttachment,
        bloomAttachment, mixAttachment;
    std::unique_ptr<ButtonAttachment> bypassAttachment, abAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CorvalentaAudioProcessorEditor)
};
