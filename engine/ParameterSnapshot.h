#pragma once

// One complete A/B setting: the plain values of the seven sound-shaping
// parameters. Monitor Mode, Bypass and A/B Compare itself are not part of it.
struct ParameterSnapshot
{
    float stringAge = 0.5f;
    float instrument = 0.0f; // choice index: 0 Guitar, 1 Bass
    float presence = 0.5f;
    float attack = 0.5f;
    float harmonic = 0.5f;
    float sustain = 0.5f;
    float wetDry = 100.0f; // percent
};
