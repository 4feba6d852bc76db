#include "StringAgeMacro.h"

#include <limits>
#include <optional>

namespace
{
constexpr float noOwnWrite = std::numeric_limits<float>::quiet_NaN();
} // namespace

StringAgeMacro::StringAgeMacro (juce::AudioProcessorValueTreeState& apvts, Clock clockToUse)
    : parameters (apvts.processor.getParameters()),
      stringAge (apvts.getRawParameterValue ("stringAge")),
      clock (std::move (clockToUse))
{
    jassert (parameters.size() <= 32); // one bit each in pendingAnnouncements

    for (size_t index = 0; index < numAmounts; ++index)
    {
        amountParameters[index] = apvts.getParameter (amountIds[index]);
        lastOwnWrites[index] = noOwnWrite;
    }
}

ToldValues::Milliseconds StringAgeMacro::steadyMilliseconds() noexcept
{
    return (ToldValues::Milliseconds) juce::Time::getMillisecondCounterHiRes();
}

void StringAgeMacro::amountChanged (const juce::String& parameterID, float newValue)
{
    const auto found = amountIndexOf (parameterID);

    if (found < 0)
        return;

    const auto index = (size_t) found;

    if (writesInFlight[index].contains (newValue))
        return; // the effect's own write, which its writer settles

    // Something else set the amount: the effect's last write no longer
    // stands for it, unless the effect has just written again.
    auto lastOwn = lastOwnWrites[index].load();
    lastOwnWrites[index].compare_exchange_strong (lastOwn, noOwnWrite);

    if (restoreGate.isRestoringOnThisThread())
    {
        told[index].remember (newValue); // the saved state's value, as the host is told it; the restore sets the trims
        return;
    }

    if (! told[index].takeEcho (newValue, clock()))
        trims.storeHandMove (index, [&] { return newValue - stringAge->load(); });

    settle (index);
}

void StringAgeMacro::applyMacro (float stringAgeValue)
{
    for (size_t index = 0; index < numAmounts; ++index)
    {
        write (index, Trims::amountOf (stringAgeValue, trims[index]));
        settle (index);
    }
}

float StringAgeMacro::settledAmount (size_t index, float stringAgeValue, float trim) const noexcept
{
    const auto target = Trims::amountOf (stringAgeValue, trim);
    const auto value = amountParameters[index] != nullptr ? amountParameters[index]->getValue() : target;
    return Trims::isSameAmount (value, target) ? value : target;
}

void StringAgeMacro::setAmountForFlip (size_t index, float value)
{
    write (index, value);
    settle (index);
}

// The clock is read only when something was told since the last block.
void StringAgeMacro::blockStarted() noexcept
{
    std::optional<ToldValues::Milliseconds> now;

    for (auto& toldValues : told)
    {
        if (! toldValues.isWaitingForABlock())
            continue;

        if (! now.has_value())
            now = clock();

        toldValues.blockStarted (*now);
    }

    announcePending();
}

// Sent without a change gesture: the host updates its view and its saved
// project without recording an edit of its own.
void StringAgeMacro::announcePending() noexcept
{
    if (pendingAnnouncements.load() == 0)
        return;

    const RestoreGate::ScopedReport reporting (restoreGate);

    if (! reporting.isAllowed())
        return;

    const auto mask = pendingAnnouncements.exchange (0);

    for (auto* parameter : parameters)
    {
        if ((mask & bitOf (*parameter)) == 0)
            continue;

        if (reporting.shouldStop())
            break; // what is left would tell of values a restore replaces

        const auto value = parameter->getValue();

        // Told again, so remembered again, if it is still the effect's own;
        // before the report, since whoever hears of it may hand it back at once.
        for (size_t index = 0; index < numAmounts; ++index)
            if (parameter == amountParameters[index] && lastOwnWrites[index].load() == value)
                told[index].remember (value);

        parameter->sendValueChangedMessageToListeners (value);
    }
}

// Writes the amount until String Age, its trim and its value agree. Another
// thread's change after the reads below is followed by that thread's settle.
void StringAgeMacro::settle (size_t index)
{
    auto* parameter = amountParameters[index];

    if (parameter == nullptr)
        return;

    for (;;)
    {
        const auto target = Trims::amountOf (stringAge->load(), trims[index]);

        if (Trims::isSameAmount (parameter->getValue(), target))
            return;

        write (index, target);
    }
}

// In flight and remembered as told before it is set: whoever reports the
// value, or hears of it and hands it back, may do so from inside the call
// that sets it.
void StringAgeMacro::write (size_t index, float value)
{
    auto* parameter = amountParameters[index];

    if (parameter == nullptr)
        return;

    const WritesInFlight::Scope inFlight (writesInFlight[index], value);
    lastOwnWrites[index] = value;
    told[index].remember (value);
    parameter->setValueNotifyingHost (value);
    announceLater (bitOf (*parameter));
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
