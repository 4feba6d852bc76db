#include "StringAgeMacro.h"

#include <limits>

thread_local StringAgeMacro::ScopedActivity::Marking StringAgeMacro::ScopedActivity::current { nullptr, Activity::none,
                                                                                              false };

StringAgeMacro::ScopedActivity::ScopedActivity (const StringAgeMacro& macro, Activity activity) noexcept
    : outer (current)
{
    const auto insideRestore = outer.macro == &macro && outer.restoring;
    current = { &macro, activity, insideRestore || activity == Activity::restoring };
}

StringAgeMacro::ScopedActivity::~ScopedActivity()
{
    current = outer;
}

StringAgeMacro::Announcements::Announcements() noexcept
{
    for (auto& value : values)
        value = std::numeric_limits<float>::quiet_NaN(); // equal to no value
}

StringAgeMacro::StringAgeMacro (juce::AudioProcessorValueTreeState& apvts)
    : parameters (apvts.processor.getParameters()),
      stringAge (apvts.getRawParameterValue ("stringAge"))
{
    jassert (parameters.size() <= 32); // one bit each in pendingAnnouncements

    for (size_t index = 0; index < numAmounts; ++index)
        if ((amountParameters[index] = apvts.getParameter (amountIds[index])) != nullptr)
            amountsMask |= bitOf (*amountParameters[index]);
}

void StringAgeMacro::stringAgeChanged (float stringAgeValue)
{
    applyMacro (stringAgeValue);
    announceLater (amountsMask);
}

void StringAgeMacro::amountChanged (const juce::String& parameterID, float newValue)
{
    const auto found = amountIndexOf (parameterID);

    if (found < 0)
        return;

    const auto index = (size_t) found;

    switch (activityOnThisThread())
    {
        case Activity::applyingMacro:
            return; // the macro's own setting leaves the trim as it is

        case Activity::flipping:
        case Activity::restoring:
            break;

        case Activity::none:
            if (takeHandBack (index, newValue))
            {
                returnToMacro (index);
                return;
            }
            break;
    }

    macroOffsets[index].store (newValue - stringAge->load());
}

void StringAgeMacro::applyMacro (float stringAgeValue)
{
    const ScopedActivity applying (*this, Activity::applyingMacro);

    for (size_t index = 0; index < numAmounts; ++index)
        setAmount (index, stringAgeValue);
}

// Sent without a change gesture: the host updates its view and its saved
// project without recording an edit of its own.
void StringAgeMacro::announcePending() noexcept
{
    const auto mask = pendingAnnouncements.exchange (0);

    if (mask == 0)
        return;

    for (auto* parameter : parameters)
    {
        if ((mask & bitOf (*parameter)) == 0)
            continue;

        // Remembered first: whoever hears of it may hand it back at once.
        const auto value = parameter->getValue();

        for (size_t index = 0; index < numAmounts; ++index)
            if (parameter == amountParameters[index])
            {
                auto& told = announcements[index];
                told.values[told.next++ % announcementsRemembered] = value;
            }

        parameter->sendValueChangedMessageToListeners (value);
    }
}

StringAgeMacro::Activity StringAgeMacro::activityOnThisThread() const noexcept
{
    const auto& marking = ScopedActivity::current;
    return marking.macro == this ? marking.activity : Activity::none;
}

bool StringAgeMacro::restoringOnThisThread() const noexcept
{
    const auto& marking = ScopedActivity::current;
    return marking.macro == this && marking.restoring;
}

void StringAgeMacro::setAmount (size_t index, float stringAgeValue)
{
    const auto target = juce::jlimit (0.0f, 1.0f, macroOffsets[index].load() + stringAgeValue);

    if (auto* parameter = amountParameters[index])
        parameter->setValueNotifyingHost (target);
}

void StringAgeMacro::returnToMacro (size_t index)
{
    {
        const ScopedActivity applying (*this, Activity::applyingMacro);
        setAmount (index, stringAge->load());
    }

    announceLater (bitOf (*amountParameters[index]));
}

// Only announcePending adds to the ring, and only at the newest end, so what
// is older than a match stays older while it is cleared.
bool StringAgeMacro::takeHandBack (size_t index, float value) noexcept
{
    auto& told = announcements[index];
    const auto newest = told.next.load() + announcementsRemembered - 1;
    auto isHandBack = false;

    for (size_t age = 0; age < announcementsRemembered; ++age)
    {
        auto& announced = told.values[(newest - age) % announcementsRemembered];
        isHandBack = isHandBack || announced.load() == value;

        if (isHandBack)
            announced = std::numeric_limits<float>::quiet_NaN();
    }

    return isHandBack;
}

int StringAgeMacro::amountIndexOf (const juce::String& parameterID) const noexcept
{
    for (size_t index = 0; index < numAmounts; ++index)
        if (parameterID == amountIds[index])
            return (int) index;

    return -1;
}

juce::uint32 StringAgeMacro::bitOf (const juce::AudioProcessorParameter& parameter) noexcept
{
    return 1u << parameter.getParameterIndex();
}

void StringAgeMacro::announceLater (juce::uint32 mask) noexcept
{
    if (! restoringOnThisThread())
        pendingAnnouncements.fetch_or (mask);
}
