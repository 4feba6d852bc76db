#include "StringAgeMacro.h"

thread_local const StringAgeMacro* StringAgeMacro::ScopedRestore::restoringOnThisThread = nullptr;

StringAgeMacro::ScopedRestore::ScopedRestore (const StringAgeMacro& macro) noexcept
    : outer (restoringOnThisThread)
{
    restoringOnThisThread = &macro;
}

StringAgeMacro::ScopedRestore::~ScopedRestore()
{
    restoringOnThisThread = outer;
}

StringAgeMacro::StringAgeMacro (juce::AudioProcessorValueTreeState& apvts, Clock clockToUse)
    : parameters (apvts.processor.getParameters()),
      stringAge (apvts.getRawParameterValue ("stringAge")),
      clock (std::move (clockToUse))
{
    jassert (parameters.size() <= 32); // one bit each in pendingAnnouncements
    static_assert (std::atomic<LatestWrite>::is_always_lock_free);

    for (size_t index = 0; index < numAmounts; ++index)
    {
        latestWrites[index] = LatestWrite { 0.0f, Writer::nobody };

        if ((amountParameters[index] = apvts.getParameter (amountIds[index])) != nullptr)
            amountsMask |= bitOf (*amountParameters[index]);
    }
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
    auto latest = latestWrites[index].load();

    if (latest.isOf (newValue))
    {
        // The macro's own setting leaves the trim as it is; a flip's brings
        // its setting's trim back.
        if (latest.writer == Writer::flip)
            storeTrim (index, newValue);

        return;
    }

    // Something else changed the amount: the effect's latest write no longer
    // stands for it, unless the effect has just written again.
    latestWrites[index].compare_exchange_strong (latest, { newValue, Writer::nobody });

    if (! isRestoringOnThisThread() && told[index].takeEcho (newValue, clock()))
        returnToMacro (index);
    else
        storeTrim (index, newValue);
}

void StringAgeMacro::applyMacro (float stringAgeValue)
{
    for (size_t index = 0; index < numAmounts; ++index)
        write (index, juce::jlimit (0.0f, 1.0f, macroOffsets[index].load() + stringAgeValue), Writer::macro);
}

void StringAgeMacro::setAmountForFlip (size_t index, float value)
{
    write (index, value, Writer::flip);
}

// Sent without a change gesture: the host updates its view and its saved
// project without recording an edit of its own.
void StringAgeMacro::announcePending() noexcept
{
    if (pendingAnnouncements.load() == 0 || ! restoreGate.tryBeginReport())
        return;

    const auto mask = pendingAnnouncements.exchange (0);

    for (auto* parameter : parameters)
    {
        if ((mask & bitOf (*parameter)) == 0)
            continue;

        if (restoreGate.isRestoreWaiting())
            break; // what is left would tell of values the restore replaces

        const auto value = parameter->getValue();

        // Told again, so remembered again, if it is still the effect's own;
        // before the report, since whoever hears of it may hand it back at once.
        for (size_t index = 0; index < numAmounts; ++index)
            if (parameter == amountParameters[index] && latestWrites[index].load().isOf (value))
                told[index].remember (value, clock());

        parameter->sendValueChangedMessageToListeners (value);
    }

    restoreGate.endReport();
}

// Remembered as told before it is set: the host may hear of it, and hand it
// back, from inside the call that sets it.
void StringAgeMacro::write (size_t index, float value, Writer writer)
{
    auto* parameter = amountParameters[index];

    if (parameter == nullptr)
        return;

    latestWrites[index] = LatestWrite { value, writer };
    told[index].remember (value, clock());
    parameter->setValueNotifyingHost (value);
}

void StringAgeMacro::returnToMacro (size_t index)
{
    write (index, juce::jlimit (0.0f, 1.0f, macroOffsets[index].load() + stringAge->load()), Writer::macro);
    announceLater (bitOf (*amountParameters[index]));
}

void StringAgeMacro::storeTrim (size_t index, float amount) noexcept
{
    macroOffsets[index].store (amount - stringAge->load());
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
    pendingAnnouncements.fetch_or (mask);
}
