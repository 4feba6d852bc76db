#include "SettingsBeforeFlip.h"

SettingsBeforeFlip::Scope::Scope (SettingsBeforeFlip& owner, const WholeSettings& before) noexcept : settings (owner)
{
    if (settings.depth++ == 0)
        settings.publish (before);
}

SettingsBeforeFlip::Scope::~Scope()
{
    if (--settings.depth == 0)
        ++settings.flips;
}

void SettingsBeforeFlip::publish (const WholeSettings& before) noexcept
{
    const auto flipsBefore = flips.load();

    // The copy last published two flips ago: a save that still reads it and
    // reads any word written below then sees the count moved on.
    std::atomic_thread_fence (std::memory_order_release);
    published[(flipsBefore / 2) % 2].store (before);
    flips.store (flipsBefore + 1);
}

std::optional<WholeSettings> SettingsBeforeFlip::readPublished (juce::uint32 flipsSeen) const noexcept
{
    const auto begun = flipsSeen - 1;
    const auto before = published[(begun / 2) % 2].load();
    std::atomic_thread_fence (std::memory_order_acquire);

    // The next flip writes the other copy; this one is written again only by
    // the flip after it, once the count has moved on by 4.
    if (flips.load (std::memory_order_relaxed) - begun > 3)
        return std::nullopt;

    return before;
}
