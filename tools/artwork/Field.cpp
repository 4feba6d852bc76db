#include "Field.h"

#include <cmath>

namespace
{
// Box radius whose three passes give about the requested standard deviation.
int boxRadiusFor (float sigma)
{
    return juce::jmax (0, juce::roundToInt ((std::sqrt (4.0f * sigma * sigma + 1.0f) - 1.0f) * 0.5f));
}

// Running-sum box blur of one line; samples beyond the ends count as zero so
// that masks fade out at the picture's border instead of smearing.
void boxBlurLine (float* line, int length, int stride, int radius, std::vector<float>& scratch)
{
    if (radius <= 0)
        return;

    scratch.resize ((size_t) length);
    for (int i = 0; i < length; ++i)
        scratch[(size_t) i] = line[i * stride];

    const auto window = (float) (2 * radius + 1);
    float sum = 0.0f;

    for (int i = 0; i <= juce::jmin (radius, length - 1); ++i)
        sum += scratch[(size_t) i];

    for (int i = 0; i < length; ++i)
    {
        line[i * stride] = sum / window;

        if (i + radius + 1 < length)
            sum += scratch[(size_t) (i + radius + 1)];
        if (i - radius >= 0)
            sum -= scratch[(size_t) (i - radius)];
    }
}
} // namespace

Field::Field (int w, int h, float initialValue)
    : width (w), height (h), values ((size_t) (w * h), initialValue)
{
}

void Field::boxBlurRows (int radius)
{
    std::vector<float> scratch;
    for (int y = 0; y < height; ++y)
        boxBlurLine (&at (0, y), width, 1, radius, scratch);
}

void Field::boxBlurColumns (int radius)
{
    std::vector<float> scratch;
    for (int x = 0; x < width; ++x)
        boxBlurLine (&at (x, 0), height, width, radius, scratch);
}

Field Field::blurred (float sigmaX, float sigmaY) const
{
    Field result (*this);

    for (int pass = 0; pass < 3; ++pass)
    {
        result.boxBlurRows (boxRadiusFor (sigmaX));
        result.boxBlurColumns (boxRadiusFor (sigmaY));
    }

    return result;
}

Field Field::shifted (int dx, int dy, float fillValue) const
{
    Field result (width, height, fillValue);

    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const auto sx = x - dx, sy = y - dy;
            if (sx >= 0 && sx < width && sy >= 0 && sy < height)
                result.at (x, y) = at (sx, sy);
        }

    return result;
}

void Field::normalise()
{
    double sum = 0.0, sumOfSquares = 0.0;
    for (auto v : values)
    {
        sum += v;
        sumOfSquares += (double) v * v;
    }

    const auto count = (double) values.size();
    const auto mean = sum / count;
    const auto deviation = std::sqrt (juce::jmax (1.0e-12, sumOfSquares / count - mean * mean));

    for (auto& v : values)
        v = (float) ((v - mean) / deviation);
}

Field Field::draw (int w, int h, const std::function<void (juce::Graphics&)>& drawCoverage)
{
    juce::Image mask (juce::Image::SingleChannel, w, h, true);
    {
        juce::Graphics g (mask);
        g.setColour (juce::Colours::white);
        drawCoverage (g);
    }

    Field result (w, h);
    const juce::Image::BitmapData pixels (mask, juce::Image::BitmapData::readOnly);

    for (int y = 0; y < h; ++y)
    {
        const auto* line = pixels.getLinePointer (y);
        for (int x = 0; x < w; ++x)
            result.at (x, y) = line[x * pixels.pixelStride] / 255.0f;
    }

    return result;
}

Field Field::brushed (int w, int h, juce::Random& random, float streakLength)
{
    Field streaks (w, h);
    for (auto& v : streaks.values)
        v = random.nextFloat() - 0.5f;

    // Long, thin scratches: the grain is smeared along x only.
    streaks = streaks.blurred (streakLength * 0.3f, 0.0f);
    streaks.normalise();

    // Each row also runs slightly lighter or darker as a whole, like real brushing.
    std::vector<float> rowTone ((size_t) h);
    for (auto& tone : rowTone)
        tone = random.nextFloat() - 0.5f;

    Field grain (w, h);
    for (auto& v : grain.values)
        v = random.nextFloat() - 0.5f;
    grain.normalise();

    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            streaks.at (x, y) = streaks.at (x, y) + 0.45f * rowTone[(size_t) y] + 0.25f * grain.at (x, y);

    streaks.normalise();
    return streaks;
}

namespace
{
// Noise around a circle of the given number of steps, smoothed with wrap-around
// so that no seam shows where the angle jumps from pi to -pi.
std::vector<float> ringNoise (int steps, float sigma, juce::Random& random)
{
    const auto pad = juce::roundToInt (sigma * 4.0f) + 2;
    Field extended (steps + 2 * pad, 1);
    std::vector<float> base ((size_t) steps);

    for (auto& v : base)
        v = random.nextFloat() - 0.5f;
    for (int i = 0; i < extended.getWidth(); ++i)
        extended.at (i, 0) = base[(size_t) ((i - pad + steps) % steps)];

    extended = extended.blurred (sigma, 0.0f);
    extended.normalise();

    for (int i = 0; i < steps; ++i)
        base[(size_t) i] = extended.at (i + pad, 0);
    return base;
}
} // namespace

Field Field::conical (int w, int h, juce::Point<float> centre, juce::Random& random)
{
    // About one step per pixel at the rim of the pictures drawn with it; finer
    // steps would only alias.
    constexpr int steps = 1536;
    const auto fine = ringNoise (steps, 0.7f, random);
    const auto broad = ringNoise (steps, 4.0f, random);

    Field grain (w, h);
    for (auto& v : grain.values)
        v = random.nextFloat() - 0.5f;
    grain.normalise();

    const auto interpolate = [] (const std::vector<float>& ring, float position)
    {
        const auto index = (int) position;
        const auto fraction = position - (float) index;
        const auto a = ring[(size_t) (index % steps)], b = ring[(size_t) ((index + 1) % steps)];
        return a + fraction * (b - a);
    };

    Field result (w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const auto angle = std::atan2 ((float) x + 0.5f - centre.x, centre.y - ((float) y + 0.5f));
            const auto position = (angle / juce::MathConstants<float>::twoPi + 0.5f) * (float) steps;
            // Towards the centre the streaks crowd together and blend into an even tone.
            const auto distance = centre.getDistanceFrom ({ (float) x + 0.5f, (float) y + 0.5f });
            const auto streakiness = juce::jmin (1.0f, distance / ((float) juce::jmin (w, h) * 0.2f));
            result.at (x, y) = streakiness * (interpolate (fine, position) + 0.6f * interpolate (broad, position))
                             + 0.3f * grain.at (x, y);
        }

    result.normalise();
    return result;
}
