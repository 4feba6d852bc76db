#include "ToldValues.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace
{
// A log holding as many values as it can, all within the echo window, as
// after String Age automated every 32 samples, one block after each.
void fillWithRecentTellings (ToldValues& told)
{
    for (size_t i = 0; i < ToldValues::capacity; ++i)
    {
        told.remember (0.25f + 0.0001f * (float) i);
        told.blockStarted (1000);
    }
}

// The costliest check an outside change of an amount makes on the audio
// thread when it is a hand move: no telling matches, against a full log.
void handMoveAgainstAFullLog (benchmark::State& state)
{
    ToldValues told;
    fillWithRecentTellings (told);

    for (auto _ : state)
        benchmark::DoNotOptimize (told.takeEcho (0.9f, 1500));
}

// The costliest echo: the newest telling of a full log matches, and uses up
// everything told before it. The log is filled again before each check, off
// the clock; a set number of checks keeps the refills from taking minutes.
void echoOfTheNewestTellingOfAFullLog (benchmark::State& state)
{
    ToldValues told;
    const auto newest = 0.25f + 0.0001f * (float) (ToldValues::capacity - 1);

    for (auto _ : state)
    {
        fillWithRecentTellings (told);

        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize (told.takeEcho (newest, 1500));
        state.SetIterationTime (std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count());
    }
}

// What the effect adds to each value it writes.
void rememberATelling (benchmark::State& state)
{
    ToldValues told;
    auto value = 0.0f;

    for (auto _ : state)
    {
        told.remember (value);
        value = value < 1.0f ? value + 0.0001f : 0.0f;
    }
}
} // namespace

BENCHMARK (handMoveAgainstAFullLog);
BENCHMARK (echoOfTheNewestTellingOfAFullLog)->UseManualTime()->Iterations (20000);
BENCHMARK (rememberATelling);
