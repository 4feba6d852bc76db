#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <vector>

// A single-channel float picture: coverage masks, glows and metal textures are
// built as fields and only turned into colours when composited.
class Field
{
public:
    Field (int width, int height, float initialValue = 0.0f);

    int getWidth() const noexcept { return width; }
    int getHeight() const noexcept { return height; }

    float& at (int x, int y) noexcept { return values[(size_t) (y * width + x)]; }
    float at (int x, int y) const noexcept { return values[(size_t) (y * width + x)]; }

    // Close to a Gaussian of the given standard deviations (three box passes per axis).
    Field blurred (float sigmaX, float sigmaY) const;

    // The field moved by (dx, dy); uncovered pixels take fillValue.
    Field shifted (int dx, int dy, float fillValue) const;

    // Rescales the values to zero mean and unit standard deviation.
    void normalise();

    // Coverage of whatever draw paints, antialiased, from 0 to 1.
    static Field draw (int width, int height, const std::function<void (juce::Graphics&)>& draw);

    // Grain stretched into horizontal streaks about streakLength pixels long.
    static Field brushed (int width, int height, juce::Random& random, float streakLength);

    // Streaks running out from the centre, as left by a conical brushed finish.
    static Field conical (int width, int height, juce::Point<float> centre, juce::Random& random);

private:
    void boxBlurRows (int radius);
    void boxBlurColumns (int radius);

    int width, height;
    std::vector<float> values;
};
