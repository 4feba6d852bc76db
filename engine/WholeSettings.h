#pragma once

#include "StoredSetting.h"

// What a save writes of A/B compare, taken together: which setting is live,
// that setting's values and trims as they stand, and both slots.
struct WholeSettings
{
    bool bLive = false;
    StoredSetting live, snapA, snapB;
};
