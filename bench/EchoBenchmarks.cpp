#include "ToldValues.h"

#include <benchmark/benchmark.h>

namespace
{
// A log holding as many values as it can, all told within the echo window, as
// after String Age automated every 32 samples.
void fillWithRecentTellings (ToldValues& told)
{
    for (size_t i = 0; i < ToldValues::capacity; ++i)
        told.remember (0.25f + 0.0001f * (float) i, 1000);
}

// The costliest check an outside change of an amount makes on the audio
// thread: a hand move, which no telling matches, against a full log.
void handMoveAgainstAFullLog (benchmark::State& state)
{
    ToldValues told;
    fillWithRecentTellings (told);

    for (auto _ : state)
        benchmark::DoNotOptimize (told.takeEcho (0.9f, 1500));
}

// What the macro adds to each amount it writes.
void rememberATelling (benchmark::State& state)
{
    ToldValues told;
    auto value = 0.0f;

    for (auto _ : state)
    {
        told.remember (value, 1000);
        value = value < 1.0f ? value + 0.0001f : 0.0f;
    }
}
} // namespace

BENCHMARK (handMoveAgainstAFullLog);
BENCHMARK (rememberATelling);
