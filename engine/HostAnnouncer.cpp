#include "HostAnnouncer.h"

#include <limits>

namespace
{
constexpr auto nothingAnnounced = std::numeric_limits<float>::quiet_NaN(); // equal to no value
}

HostAnnouncer::HostAnnouncer (juce::AudioProcessor& processor)
{
    for (auto* parameter : processor.getParameters())
        if (auto* withID = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameter))
            parameters.push_back (withID);

    jassert (parameters.size() <= announced.size()); // one slot each, and one bit each in pending
    forgetAnnouncements();

    // Well within the tenth of a second that a host's display may lag by.
    startTimer (30);
}

HostAnnouncer::~HostAnnouncer()
{
    // A host may delete the effect on another thread while the message thread
    // is announcing; holding the message thread's lock waits for that to end,
    // and the timer stops before it could fire again.
    const juce::MessageManagerLock messageThreadLock;
    stopTimer();
}

bool HostAnnouncer::isHandBack (juce::StringRef parameterID) noexcept
{
    const auto index = indexOf (parameterID);

    if (index < 0)
        return false;

    return parameters[(size_t) index]->getValue() == announced[(size_t) index].exchange (nothingAnnounced);
}

void HostAnnouncer::forgetAnnouncements() noexcept
{
    for (size_t index = 0; index < parameters.size(); ++index)
        announced[index] = nothingAnnounced;
}

void HostAnnouncer::markPending (juce::StringRef parameterID) noexcept
{
    const auto index = indexOf (parameterID);

    if (index >= 0)
        pending.fetch_or (1u << index);
}

int HostAnnouncer::indexOf (juce::StringRef parameterID) const noexcept
{
    for (size_t index = 0; index < parameters.size(); ++index)
        if (parameters[index]->paramID == parameterID)
            return (int) index;

    return -1;
}

// Reported outside any change gesture, so that a host updates its view and
// its saved session without recording an edit of its own.
void HostAnnouncer::timerCallback()
{
    const auto bits = pending.exchange (0);

    for (size_t index = 0; index < parameters.size(); ++index)
        if ((bits & (1u << index)) != 0)
        {
            // Remembered first: a listener that takes the report for a change
            // must already see it as the announcement it is.
            const auto value = parameters[index]->getValue();
            announced[index] = value;
            parameters[index]->sendValueChangedMessageToListeners (value);
        }
}
