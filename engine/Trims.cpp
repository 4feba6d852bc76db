/*
 * Swaps one trim atomically and bumps its setting number, so a concurrent hand move's
 * compare-exchange fails.
 */
#include "Trims.h"

float Trims::replace (size_t index, float trim) noexcept
{
    jassert (replacements.load() > 0);

    auto current = cells[index].load();
    while (! cells[index].compare_exchange_weak (current, { trim, current.setting + 1 }))
        ;

    return current.trim;
}
