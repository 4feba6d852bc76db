#pragma once

#include <juce_graphics/juce_graphics.h>

// The skin's pictures, drawn at the pixel sizes the editor's resources have.
namespace Artwork
{
juce::Image backgroundPanel();   // 820 x 626, opaque
juce::Image buttonPlate (bool lit);       // 1325 x 499 lit, 1280 x 441 unlit
juce::Image instrumentPlate (bool lit);   // 1305 x 591 lit, 1297 x 572 unlit
juce::Image knobFace();          // 743 x 748
juce::Image sliderThumb();       // 599 x 603
juce::Image makerLogo();         // 592 x 380, pure white on transparency
} // namespace Artwork
