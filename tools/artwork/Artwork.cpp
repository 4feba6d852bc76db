/*
 * Paints the faceplate, button plates, knob face, slider thumb and logo procedurally into ARGB
 * images. A Canvas maps design units onto a pixel grid that may be stretched differently per axis.
 * Shapes are drawn with Graphics into coverage Fields, built per pixel, blurred, and composited
 * layer by layer with paintOver, so each layer lies over the ones painted before it. Every Random
 * gets a fixed seed, and each one is drawn from in a fixed order, so the same pictures come out on
 * each run.
 */
#include "Artwork.h"

#include "Field.h"

#include <cmath>
#include <functional>

using namespace juce;

namespace
{
const Colour accent (0xff80d7be);
const Colour glowCore (0xffd6fff4);
constexpr float pi = MathConstants<float>::pi;

float smoothStep (float edge0, float edge1, float x)
{
    const auto t = jlimit (0.0f, 1.0f, (x - edge0) / (edge1 - edge0));
    // Hermite ramp: 0 at or below edge0, 1 at or above edge1, and 0.5 halfway between them.
    return t * t * (3.0f - 2.0f * t);
}

float bump (float x, float centre, float width)
{
    const auto d = (x - centre) / width;
    // Gaussian: 1 at the centre, and about 0.368 one width away.
    return std::exp (-d * d);
}

// Dark steel reads slightly cool; shade is the lightness from 0 to 1.
Colour metal (float shade)
{
    shade = jlimit (0.0f, 1.0f, shade);
    // The blue channel is capped at 1. For example, shade 0.2 gives RGB (0.19, 0.197, 0.21).
    return Colour::fromFloatRGBA (shade * 0.95f, shade * 0.985f, jmin (1.0f, shade * 1.05f), 1.0f);
}

// A picture drawn in design units (the size it is seen at in the editor) and
// stored at its larger pixel size, possibly stretched differently in x and y.
struct Canvas
{
    // Pixel size of the stored picture.
    int width, height;
    // Size in design units, the coordinates all drawing code uses.
    float designWidth, designHeight;

    AffineTransform toPixels() const
    {
        // The per-axis scale can differ. The lit button plate maps 76 × 28 design units to 1325 ×
        // 499 pixels, about 17.43 in x and 17.82 in y.
        return AffineTransform::scale ((float) width / designWidth, (float) height / designHeight);
    }

    Point<float> designPoint (int x, int y) const
    {
        // Returns the design position of a pixel's centre, hence the +0.5. At 1:1, pixel 0 maps to
        // 0.5.
        return { ((float) x + 0.5f) * designWidth / (float) width, ((float) y + 0.5f) * designHeight / (float) height };
    }

    Field coverage (const std::function<void (Graphics&)>& draw) const
    {
        return Field::draw (width, height, [&] (Graphics& g)
        {
            // The transform goes on first, so the callback draws in design units.
            g.addTransform (toPixels());
            draw (g);
        });
    }

    Field blurred (const Field& field, float designSigma) const
    {
        // A design-unit sigma becomes a separate pixel sigma per axis, so blurs keep their look on
        // stretched canvases.
        return field.blurred (designSigma * (float) width / designWidth, designSigma * (float) height / designHeight);
    }

    Field build (const std::function<float (int, int)>& valueAt) const
    {
        Field result (width, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                result.at (x, y) = valueAt (x, y);
        // The callback gets pixel coordinates, not design units.
        return result;
    }

    // Cleared to fully transparent, so untouched pixels stay clear.
    Image emptyImage() const { return Image (Image::ARGB, width, height, true); }
};

// Composites colourAt(x, y) over the image, weighted by the coverage (0 to 1).
void paintOver (Image& image, const Field& coverage, const std::function<Colour (int, int)>& colourAt)
{
    // Coverage is read at the image's own pixel coordinates, so it must come from a Canvas of the
    // same size.
    Image::BitmapData pixels (image, Image::BitmapData::readWrite);

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto amount = jlimit (0.0f, 1.0f, coverage.at (x, y));
            // Pixels with zero or negative coverage keep their colour exactly and skip the colour
            // callback.
            if (amount <= 0.0f)
                continue;

            const auto source = colourAt (x, y).withMultipliedAlpha (amount);
            pixels.setPixelColour (x, y, pixels.getPixelColour (x, y).overlaidWith (source));
        }
}

void paintOver (Image& image, const Field& coverage, Colour colour)
{
    paintOver (image, coverage, [colour] (int, int) { return colour; });
}

// Light that spreads from a thin shape: a tight halo and a wide, faint one,
// kept inside the clip field.
void paintGlow (Image& image, const Canvas& canvas, const Field& shape, const Field& clip,
                float nearSigma, float farSigma, float strength)
{
    const auto nearHalo = canvas.blurred (shape, nearSigma);
    const auto farHalo = canvas.blurred (shape, farSigma);

    paintOver (image, canvas.build ([&] (int x, int y)
    {
        // The far halo weighs more than the near one, and the sum is capped at full opacity before
        // the clip mask applies.
        return clip.at (x, y) * jmin (1.0f, strength * (1.2f * nearHalo.at (x, y) + 1.8f * farHalo.at (x, y)));
    }), accent);
}

//==============================================================================
// The faceplate's pieces, all drawn at 1:1.

void recessedPanel (Image& image, const Canvas& canvas, Rectangle<float> area, const Field& grain)
{
    constexpr float corner = 6.0f;
    const auto inside = canvas.coverage ([&] (Graphics& g) { g.fillRoundedRectangle (area, corner); });

    paintOver (image, inside, [&] (int x, int y)
    {
        // Pixel y is measured against a rectangle in design units, which only lines up on a 1:1
        // canvas. Depth runs 0 at the top to 1 at the bottom, so the floor darkens from 0.062 to
        // 0.084 with grain.
        const auto depth = ((float) y - area.getY()) / area.getHeight();
        return metal (0.062f + 0.022f * depth + 0.006f * grain.at (x, y));
    });

    // The lip above casts a shadow on the top and left walls of the recess.
    const auto lip = inside.shifted (2, 4, 0.0f);
    // The complement of the moved coverage is blurred, so the shadow is darkest near the walls it
    // was moved away from and fades over a few units.
    const auto shadow = canvas.blurred (canvas.build ([&] (int x, int y) { return 1.0f - lip.at (x, y); }), 3.5f);
    // Masked to the recess interior, at most 85% black.
    paintOver (image, canvas.build ([&] (int x, int y) { return inside.at (x, y) * shadow.at (x, y) * 0.85f; }),
               Colours::black);

    // The machined edge: dark at the top where it faces away, catching light below.
    Graphics g (image);
    // Black at 70% at the top, 25% at 55% of the height, then faint white at the bottom.
    ColourGradient edge (Colours::black.withAlpha (0.7f), 0.0f, area.getY(),
                         Colours::white.withAlpha (0.13f), 0.0f, area.getBottom(), false);
    edge.addColour (0.55, Colours::black.withAlpha (0.25f));
    g.setGradientFill (edge);
    // Stroked half a unit outside the area so it sits on the recess border rather than inside it.
    g.drawRoundedRectangle (area.expanded (0.5f), corner + 0.5f, 1.0f);
}

void accentStrip (Image& image, const Canvas& canvas, Rectangle<float> panel)
{
    // The strip is 2 units wide, 3 units in from the panel's left edge, and 14 units short of the
    // top and bottom.
    const auto line = Rectangle<float> (panel.getX() + 3.0f, panel.getY() + 14.0f, 2.0f, panel.getHeight() - 28.0f);
    const auto clip = canvas.coverage ([&] (Graphics& g) { g.fillRoundedRectangle (panel, 6.0f); });
    const auto taper = [&] (int y)
    {
        // Rises over the first 40 units and falls over the last 40, so the strip fades toward both
        // ends.
        return smoothStep (line.getY(), line.getY() + 40.0f, (float) y)
             * (1.0f - smoothStep (line.getBottom() - 40.0f, line.getBottom(), (float) y));
    };

    const auto core = canvas.coverage ([&] (Graphics& g) { g.fillRoundedRectangle (line, 1.0f); });
    // The ends keep 35% of full strength; the middle reaches 100%.
    const auto tapered = canvas.build ([&] (int x, int y) { return core.at (x, y) * (0.35f + 0.65f * taper (y)); });

    paintGlow (image, canvas, tapered, clip, 2.5f, 10.0f, 1.7f);
    paintOver (image, tapered, accent);
    // The layer order is glow, then the strip in the accent colour, then a brighter core weighted
    // by the taper again, so only the middle gets the pale centre.
    paintOver (image, canvas.build ([&] (int x, int y) { return 0.45f * tapered.at (x, y) * taper (y); }), glowCore);
}

// A faint wash of the accent colour behind the String Age read-out, as if lit
// from under the faceplate.
void backlight (Image& image, const Canvas& canvas, Rectangle<float> panel)
{
    const auto clip = canvas.coverage ([&] (Graphics& g) { g.fillRoundedRectangle (panel.reduced (1.0f), 6.0f); });
    // The centre is moved 20 units above the panel's centre.
    const auto centre = panel.getCentre().translated (0.0f, -20.0f);

    paintOver (image, canvas.build ([&] (int x, int y)
    {
        const auto dx = ((float) x - centre.x) / (panel.getWidth() * 0.42f);
        const auto dy = ((float) y - centre.y) / (panel.getHeight() * 0.42f);
        // Peaks at 7% opacity and falls to e^-1 of that 0.42 of the panel's width or height away.
        return clip.at (x, y) * 0.07f * std::exp (-(dx * dx + dy * dy));
    }), accent);
}

void ventGrille (Graphics& g, Rectangle<float> area, int slots)
{
    // With 112 units and 12 slots, the pitch is about 9.33 and each slot about 3.92 wide, centred
    // in its pitch.
    const auto pitch = area.getWidth() / (float) slots;
    const auto slotWidth = pitch * 0.42f;

    for (int i = 0; i < slots; ++i)
    {
        const auto slot = Rectangle<float> (area.getX() + (float) i * pitch + (pitch - slotWidth) * 0.5f,
                                             area.getY(), slotWidth, area.getHeight());
        // A corner of half the width rounds the slot ends into semicircles.
        const auto corner = slotWidth * 0.5f;

        g.setColour (Colours::white.withAlpha (0.09f));   // lower lip catching the light
        g.fillRoundedRectangle (slot.translated (0.0f, 1.0f), corner);

        g.setGradientFill (ColourGradient (Colour (0xff010102), 0.0f, slot.getY(),
                                           Colour (0xff16181b), 0.0f, slot.getBottom(), false));
        // The dark slot covers the light copy drawn 1 unit lower, except for its bottom strip.
        g.fillRoundedRectangle (slot, corner);
    }
}

void screw (Graphics& g, Point<float> centre, float angle)
{
    constexpr float radius = 6.0f;
    const auto circle = [&] (float r, Point<float> c) { return Rectangle<float> (2.0f * r, 2.0f * r).withCentre (c); };

    // Counterbore and the shadow the head throws into it.
    g.setColour (Colours::black.withAlpha (0.35f));
    // Counterbore: radius 8, 35% black.
    g.fillEllipse (circle (radius + 2.0f, centre));
    g.setColour (Colours::black.withAlpha (0.5f));
    // Head shadow, moved down and right so it shows mostly on that side.
    g.fillEllipse (circle (radius + 0.6f, centre.translated (0.5f, 1.0f)));

    // Light at the upper left to dark at the lower right, matching the faceplate's top-left light.
    ColourGradient head (Colour (0xffa4a9b0), centre.x - radius * 0.55f, centre.y - radius * 0.85f,
                         Colour (0xff1d1f23), centre.x + radius * 0.55f, centre.y + radius * 0.9f, false);
    head.addColour (0.45, Colour (0xff5b5f66));
    g.setGradientFill (head);
    g.fillEllipse (circle (radius, centre));

    g.setColour (Colours::black.withAlpha (0.55f));
    g.drawEllipse (circle (radius - 0.3f, centre), 0.6f);

    Path recess;
    // Two crossed bars, each about 7.44 long and 1.6 wide, centred on the origin before rotation.
    recess.addRoundedRectangle (-radius * 0.62f, -0.8f, radius * 1.24f, 1.6f, 0.5f);
    recess.addRoundedRectangle (-0.8f, -radius * 0.62f, 1.6f, radius * 1.24f, 0.5f);
    // Rotates about the origin and then moves to the centre, so each screw's slot angle differs.
    recess.applyTransform (AffineTransform::rotation (angle).translated (centre));

    g.setColour (Colours::white.withAlpha (0.22f));
    // A light copy moved down and right is drawn first; the dark recess on top leaves only a
    // sliver of it on the lower edges.
    g.fillPath (recess, AffineTransform::translation (0.35f, 0.7f));
    g.setColour (Colour (0xf20a0b0d));
    g.fillPath (recess);
}

//==============================================================================
// Button plates: brushed metal with rounded corners inside a margin that the
// lit frame's glow spreads into.

struct PlateStyle
{
    // Pixel size of the picture.
    int width, height;
    // Design size, the plate's size as seen in the editor.
    float designWidth, designHeight;
    // Seed for the brushing noise.
    int seed;
    // Lit plates get the glowing accent frame; unlit ones get drawn dark frame lines and return
    // early.
    bool lit;
    // Selects the thinner outer frame plus an inner frame.
    bool doubleFrame;
};

Image plate (const PlateStyle& style)
{
    const Canvas canvas { style.width, style.height, style.designWidth, style.designHeight };
    Random random (style.seed);
    auto image = canvas.emptyImage();

    // The margin leaves room around the body for the lit frame's glow.
    constexpr float margin = 2.2f, corner = 4.0f;
    const auto body = Rectangle<float> (style.designWidth, style.designHeight).reduced (margin);
    const auto bodyCoverage = canvas.coverage ([&] (Graphics& g) { g.fillRoundedRectangle (body, corner); });
    const auto brushing = Field::brushed (style.width, style.height, random, (float) style.width * 0.2f);

    paintOver (image, bodyCoverage, [&] (int x, int y)
    {
        const auto p = canvas.designPoint (x, y);
        const auto across = (p.x - body.getX()) / body.getWidth();
        const auto down = (p.y - body.getY()) / body.getHeight();
        // A diagonal band of sheen, brightest where across + 0.5 * down is 0.38.
        const auto sheen = bump (across + 0.5f * down, 0.38f, 0.22f);
        // Darkens from about 0.175 at the top to 0.1 at the bottom before sheen and brushing.
        return metal (0.175f - 0.075f * down + 0.035f * sheen + 0.014f * brushing.at (x, y));
    });

    {
        Graphics g (image);
        g.addTransform (canvas.toPixels());
        ColourGradient bevel (Colours::white.withAlpha (0.2f), 0.0f, body.getY(),
                              Colours::black.withAlpha (0.45f), 0.0f, body.getBottom(), false);
        bevel.addColour (0.45, Colours::transparentWhite);
        g.setGradientFill (bevel);
        // The bevel runs white at the top edge, clear at 45%, and dark at the bottom.
        g.drawRoundedRectangle (body.reduced (0.3f), corner - 0.3f, 0.6f);
    }

    if (! style.lit)
    {
        Graphics g (image);
        g.addTransform (canvas.toPixels());

        if (style.doubleFrame)
        {
            g.setColour (Colour (0xff3c4047).withAlpha (0.8f));
            g.drawRoundedRectangle (body.reduced (0.7f), corner - 0.7f, 0.45f);
        }
        else
        {
            g.setColour (Colour (0xff08090b).withAlpha (0.92f));
            g.drawRoundedRectangle (body.reduced (0.6f), corner - 0.6f, 0.75f);
            g.setColour (Colours::white.withAlpha (0.05f));
            g.drawRoundedRectangle (body.reduced (1.2f), corner - 1.2f, 0.35f);
        }

        return image;
    }

    const auto outerFrame = canvas.coverage ([&] (Graphics& g)
    {
        g.drawRoundedRectangle (body.reduced (0.55f), corner - 0.55f, style.doubleFrame ? 0.6f : 0.8f);
    });
    const auto innerFrame = canvas.coverage ([&] (Graphics& g)
    {
        // Without the inner frame this draws nothing, so frames equals the outer frame alone.
        if (style.doubleFrame)
            g.drawRoundedRectangle (body.reduced (2.0f), corner - 1.8f, 0.4f);
    });
    const auto frames = canvas.build ([&] (int x, int y) { return outerFrame.at (x, y) + 0.8f * innerFrame.at (x, y); });

    // The glow dies out before the picture's border so that no edge of it shows.
    const auto insidePicture = canvas.build ([&] (int x, int y)
    {
        const auto p = canvas.designPoint (x, y);
        // Distance in design units from this pixel to the nearest picture edge.
        const auto border = jmin (jmin (p.x, style.designWidth - p.x), jmin (p.y, style.designHeight - p.y));
        // Ramps from 0 at the edge to 1 at the margin, 2.2 units in.
        return smoothStep (0.0f, margin, border);
    });

    // A 6% accent tint over the whole body.
    paintOver (image, canvas.build ([&] (int x, int y) { return 0.06f * bodyCoverage.at (x, y); }), accent);
    // The tight sigmas keep the glow within the margin. Double frames glow at 70% strength because
    // their two lines add up.
    paintGlow (image, canvas, frames, insidePicture, 0.4f, 1.0f, style.doubleFrame ? 0.7f : 1.0f);
    // The frame lines themselves, 55% of the way from the accent colour to the pale core colour.
    paintOver (image, frames, accent.interpolatedWith (glowCore, 0.55f));

    return image;
}

//==============================================================================
// Round parts, drawn in a 100 x 100 design square about (50, 50).

struct Polar
{
    // Radius in design units from the centre (50, 50).
    float radius, angle;   // angle 0 at 12 o'clock, clockwise
};

Polar polarAt (const Canvas& canvas, int x, int y)
{
    const auto p = canvas.designPoint (x, y) - Point<float> (50.0f, 50.0f);
    // With y pointing down, a point straight above the centre gives atan2(0, positive) = 0, and
    // one to the right gives π/2. Results lie in -π to π.
    return { p.getDistanceFromOrigin(), std::atan2 (p.x, -p.y) };
}

// Conical brushing throws two opposite bright wedges towards a light from the top left.
float spunShade (const Polar& at, float spun, float base)
{
    // cos(2(angle + π/4)) peaks at -π/4 and 3π/4, upper left and lower right. Cubing narrows those
    // peaks into wedges.
    const auto wedges = std::pow (0.5f + 0.5f * std::cos (2.0f * (at.angle + pi * 0.25f)), 3.0f);
    // Brightest at -0.2π, a little left of the top.
    const auto fromAbove = 0.5f + 0.5f * std::cos (at.angle + pi * 0.2f);
    return base + 0.15f * wedges + 0.04f * fromAbove + 0.014f * spun;
}

Field disc (const Canvas& canvas, float radius)
{
    // Centred at (50, 50), the middle of the 100 × 100 design square.
    return canvas.coverage ([radius] (Graphics& g) { g.fillEllipse (50.0f - radius, 50.0f - radius, 2.0f * radius, 2.0f * radius); });
}
} // namespace

//==============================================================================
Image Artwork::backgroundPanel()
{
    // The pixel size equals the design size, matching the 1:1 rule the recess and strip code
    // relies on.
    const Canvas canvas { 820, 626, 820.0f, 626.0f };
    Random random (0x43766c50);
    auto image = canvas.emptyImage();

    {
        Graphics g (image);
        // The near-black fill shows in the corners outside the face's rounded edge.
        g.fillAll (Colour (0xff050607));
    }

    const auto face = canvas.coverage ([] (Graphics& g) { g.fillRoundedRectangle (0.0f, 0.0f, 820.0f, 626.0f, 12.0f); });
    // Brushing and then recess grain both draw from this Random, so their order fixes both
    // patterns.
    const auto brushing = Field::brushed (820, 626, random, 220.0f);

    paintOver (image, face, [&] (int x, int y)
    {
        const auto across = (float) x / 820.0f, down = (float) y / 626.0f;
        const auto sheen = bump (across + 0.55f * down, 0.32f, 0.3f);
        // A squared distance from a point just above the middle, which darkens the edges and
        // corners.
        const auto vignette = (across - 0.5f) * (across - 0.5f) + (down - 0.45f) * (down - 0.45f);
        // Rows above the rule at 77 get up to 0.018 extra lightness at the top, falling to about
        // 0.006 just above the rule.
        const auto headerLift = y < 77 ? 0.018f - 0.012f * (float) y / 77.0f : 0.0f;
        return metal (0.168f - 0.05f * down + 0.04f * sheen - 0.06f * vignette + headerLift
                      + 0.012f * brushing.at (x, y));
    });

    // Engraved rule under the header: a cut whose lower wall catches the light.
    {
        Graphics g (image);
        g.setColour (Colours::black.withAlpha (0.6f));
        // Two dark rows for the cut, then a faint light row for its lower wall.
        g.fillRect (0, 77, 820, 1);
        g.setColour (Colours::black.withAlpha (0.35f));
        g.fillRect (0, 78, 820, 1);
        g.setColour (Colours::white.withAlpha (0.08f));
        g.fillRect (0, 79, 820, 1);
    }

    const auto recessGrain = Field::brushed (820, 626, random, 120.0f);
    const Rectangle<float> ageArea (18.0f, 168.0f, 610.0f, 272.0f);
    const Rectangle<float> recesses[] = {
        ageArea,
        { 638.0f, 168.0f, 164.0f, 272.0f },
        { 18.0f, 450.0f, 189.0f, 120.0f },
        { 216.0f, 450.0f, 189.0f, 120.0f },
        { 414.0f, 450.0f, 189.0f, 120.0f },
        { 612.0f, 450.0f, 190.0f, 120.0f },
    };

    // All recesses are drawn before the strip and backlight, so those lie on top of the String Age
    // recess.
    for (const auto& area : recesses)
        recessedPanel (image, canvas, area, recessGrain);

    accentStrip (image, canvas, ageArea);
    backlight (image, canvas, ageArea);

    Graphics g (image);
    ventGrille (g, { 44.0f, 589.0f, 112.0f, 20.0f }, 12);
    ventGrille (g, { 664.0f, 589.0f, 112.0f, 20.0f }, 12);

    // Screws sit 15 units in from each corner at different slot angles.
    screw (g, { 15.0f, 15.0f }, 0.35f);
    screw (g, { 805.0f, 15.0f }, 1.1f);
    screw (g, { 15.0f, 611.0f }, 0.8f);
    screw (g, { 805.0f, 611.0f }, 0.15f);

    // The faceplate's edge: a dark outline and a bright chamfer along the top.
    g.setColour (Colours::black.withAlpha (0.85f));
    // Half-unit offsets centre the 1-unit strokes on pixel rows at 1:1.
    g.drawRoundedRectangle (0.5f, 0.5f, 819.0f, 625.0f, 12.0f, 1.0f);
    ColourGradient chamfer (Colours::white.withAlpha (0.14f), 0.0f, 0.0f,
                            Colours::white.withAlpha (0.02f), 0.0f, 626.0f, false);
    g.setGradientFill (chamfer);
    g.drawRoundedRectangle (1.5f, 1.5f, 817.0f, 623.0f, 11.0f, 1.0f);

    return image;
}

Image Artwork::buttonPlate (bool lit)
{
    // Both states share the 76 × 28 design size but differ in pixel size and seed.
    return lit ? plate ({ 1325, 499, 76.0f, 28.0f, 0x42746e31, true, false })
               : plate ({ 1280, 441, 76.0f, 28.0f, 0x42746e30, false, false });
}

Image Artwork::instrumentPlate (bool lit)
{
    // Also differs from the button plate with the double frame turned on.
    return lit ? plate ({ 1305, 591, 67.0f, 23.0f, 0x496e7331, true, true })
               : plate ({ 1297, 572, 67.0f, 23.0f, 0x496e7330, false, true });
}

Image Artwork::knobFace()
{
    const Canvas canvas { 743, 748, 100.0f, 100.0f };
    Random random (0x4b6e6f62);
    auto image = canvas.emptyImage();

    // The editor turns this picture with the value while the light stays put, so
    // apart from the pointer it is shaded by the distance from the centre alone.
    constexpr float capRadius = 37.0f, outerRadius = 48.6f;
    const auto body = disc (canvas, outerRadius);
    // The conical centre is half the pixel size, the same point as the design centre (50, 50).
    const auto spun = Field::conical (743, 748, { 371.5f, 374.0f }, random);

    paintOver (image, body, [&] (int x, int y)
    {
        const auto at = polarAt (canvas, x, y);
        // The cap lightens slightly toward the middle: 0.23 at the centre and 0.2 at its edge
        // before grain.
        const auto cap = 0.2f + 0.03f * (1.0f - at.radius / capRadius) + 0.02f * spun.at (x, y);
        const auto bezel = 0.095f + 0.008f * spun.at (x, y);

        // Blends from cap to bezel over the unit just outside the cap radius.
        auto shade = cap + (bezel - cap) * smoothStep (capRadius, capRadius + 1.0f, at.radius);
        shade *= 1.0f - 0.65f * bump (at.radius, capRadius + 0.8f, 0.6f);   // groove
        shade += 0.08f * bump (at.radius, capRadius - 0.5f, 0.45f);         // lip
        shade += 0.03f * bump (at.radius, outerRadius - 0.9f, 0.5f);        // rim
        return metal (shade);
    });

    const auto pointer = canvas.coverage ([] (Graphics& g)
    {
        Path path;
        // The pointer runs from 34 to 16.5 units above the centre, at 12 o'clock.
        path.startNewSubPath (50.0f, 50.0f - 34.0f);
        path.lineTo (50.0f, 50.0f - 16.5f);
        g.strokePath (path, PathStrokeType (3.4f, PathStrokeType::curved, PathStrokeType::rounded));
    });
    // Clipped to the knob body, so no glow spills past its rim.
    paintGlow (image, canvas, pointer, body, 1.0f, 3.5f, 1.0f);
    paintOver (image, pointer, accent.interpolatedWith (glowCore, 0.6f));

    return image;
}

Image Artwork::sliderThumb()
{
    const Canvas canvas { 599, 603, 100.0f, 100.0f };
    Random random (0x5468756d);
    auto image = canvas.emptyImage();

    // About 44.64, leaving room for the soft shadow inside the 50-unit half-width.
    constexpr float radius = 100.0f / 2.24f;   // the editor draws the disc 2.24 radii across
    const auto spun = Field::conical (599, 603, { 299.5f, 301.5f }, random);

    // The soft edge: a shadow that fades out towards the picture's border.
    paintOver (image, canvas.build ([&] (int x, int y)
    {
        const auto at = polarAt (canvas, x, y);
        // 60% black inside the disc edge, fading to nothing at 49.5, just inside the picture's
        // border.
        return 0.6f * (1.0f - smoothStep (radius - 1.0f, 49.5f, at.radius));
    }), Colours::black);

    paintOver (image, disc (canvas, radius), [&] (int x, int y)
    {
        const auto at = polarAt (canvas, x, y);
        const auto face = spunShade (at, spun.at (x, y), 0.21f);
        // Brightest at angle -0.4, a little left of the top, and dimmest opposite it.
        const auto rim = 0.58f + 0.26f * std::cos (at.angle + 0.4f);

        // The lit rim band takes over within the last 2.6 to 1.9 units inside the edge.
        auto shade = face + (rim - face) * smoothStep (radius - 2.6f, radius - 1.9f, at.radius);
        // A dark groove just inside where the rim begins.
        shade *= 1.0f - 0.5f * bump (at.radius, radius - 2.8f, 0.5f);
        return metal (shade);
    });

    return image;
}

Image Artwork::makerLogo()
{
    // Drawn directly in pixels, with no Canvas or design units.
    Image image (Image::ARGB, 592, 380, true);
    const Point<float> c (296.0f, 190.0f);

    const auto diamond = [c] (Path& path, float halfWidth, float halfHeight)
    {
        path.startNewSubPath (c.x, c.y - halfHeight);
        path.lineTo (c.x + halfWidth, c.y);
        path.lineTo (c.x, c.y + halfHeight);
        path.lineTo (c.x - halfWidth, c.y);
        path.closeSubPath();
    };

    // Chevrons either side, parallel to the diamond's edges.
    const auto chevrons = [c] (Path& path, float tipOffset, float reach, float slope)
    {
        for (const auto side : { -1.0f, 1.0f })
        {
            const auto tipX = c.x + side * tipOffset;
            // Each arm climbs reach vertically and runs reach / slope horizontally, so it is
            // parallel to the outer diamond's edges. Arms on both sides point back toward the
            // diamond.
            path.startNewSubPath (tipX - side * reach / slope, c.y - reach);
            path.lineTo (tipX, c.y);
            path.lineTo (tipX - side * reach / slope, c.y + reach);
        }
    };

    Path lines;
    // Slope is the outer diamond's rise over run, about 1.44.
    constexpr float halfWidth = 118.0f, halfHeight = 170.0f, slope = halfHeight / halfWidth;
    diamond (lines, halfWidth, halfHeight);
    diamond (lines, 50.0f, 72.0f);
    // Vertical spines join the inner diamond's tips to the outer one's.
    lines.startNewSubPath (c.x, c.y - halfHeight);
    lines.lineTo (c.x, c.y - 72.0f);
    lines.startNewSubPath (c.x, c.y + 72.0f);
    lines.lineTo (c.x, c.y + halfHeight);
    // Chevron tips lie 170 and 222 px from the centre, with the inner pair taller.
    chevrons (lines, halfWidth + 52.0f, 100.0f, slope);
    chevrons (lines, halfWidth + 104.0f, 56.0f, slope);

    {
        Graphics g (image);
        g.setColour (Colours::white);
        // Mitred joins and butt caps keep the stroke corners sharp.
        g.strokePath (lines, PathStrokeType (14.0f, PathStrokeType::mitered, PathStrokeType::butt));
    }

    // Hard edges only: every pixel ends up fully white or fully clear.
    Image::BitmapData pixels (image, Image::BitmapData::readWrite);
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            pixels.setPixelColour (x, y, pixels.getPixelColour (x, y).getAlpha() >= 128 ? Colours::white
                                                                                         : Colours::transparentBlack);

    return image;
}
