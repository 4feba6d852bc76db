#pragma once

#include "ParameterSnapshot.h"

#include <array>
#include <cstddef>

// An A/B setting as its slot keeps it: the seven values, and the trims of the
// four amounts that follow String Age. A trim is what the amount less String
// Age was when set, which the values alone lose where String Age holds the
// amount against 0 or 1.
struct StoredSetting
{
    static constexpr std::size_t numAmounts = 4;

    // The amounts, in trim index order.
    static constexpr float ParameterSnapshot::*amountFields[numAmounts] = {
        &ParameterSnapshot::presence, &ParameterSnapshot::attack, &ParameterSnapshot::harmonic,
        &ParameterSnapshot::sustain
    };

    float& amount (std::size_t index) noexcept { return values.*amountFields[index]; }
    float amount (std::size_t index) const noexcept { return values.*amountFields[index]; }

    // The trim that the values carry: the amount less String Age.
    float trimOfValues (std::size_t index) const noexcept { return amount (index) - values.stringAge; }

    ParameterSnapshot values;
    std::array<float, numAmounts> trims {};
};
