/*
 * Command-line tool that renders each skin picture and writes it as a PNG into the folder named by
 * its single argument, resolved against the working directory. barePng re-encodes each image down
 * to its essential chunks, and write saves the result and reports its size, or reports the
 * failure. The writes are chained with &&, so the first failure skips the rest and exits with 1,
 * while a wrong argument count exits with 2.
 */
#include "Artwork.h"

#include <iostream>

namespace
{
// JUCE's PNG writer adds an sBIT chunk; the skins carry only the header, the
// image data and the end chunk, so nothing but pixels reaches the decoder.
juce::MemoryBlock barePng (const juce::Image& image)
{
    juce::MemoryOutputStream encoded;
    juce::PNGImageFormat().writeImageToStream (image, encoded);

    const auto* data = static_cast<const char*> (encoded.getData());
    const auto size = encoded.getDataSize();

    juce::MemoryOutputStream bare;
    // The first 8 bytes are the PNG signature, copied unchanged.
    bare.write (data, 8);

    // Each chunk is a 4-byte big-endian data length, a 4-byte type, the data and a 4-byte CRC,
    // hence 12 plus the length; for example, an empty IEND takes 12 bytes. The loop stops once
    // fewer than 12 bytes remain.
    for (size_t pos = 8; pos + 12 <= size;)
    {
        const auto chunkSize = 12 + (size_t) juce::ByteOrder::bigEndianInt (data + pos);
        const juce::String type (data + pos + 4, 4);

        if (type == "IHDR" || type == "IDAT" || type == "IEND")
            bare.write (data + pos, chunkSize);

        pos += chunkSize;
    }

    return bare.getMemoryBlock();
}

bool write (const juce::File& folder, const char* name, const juce::Image& image)
{
    const auto file = folder.getChildFile (name);
    const auto png = barePng (image);

    if (! file.replaceWithData (png.getData(), png.getSize()))
    {
        std::cerr << "cannot write " << file.getFullPathName() << "\n";
        return false;
    }

    std::cout << name << ": " << image.getWidth() << " x " << image.getHeight() << ", "
              << png.getSize() << " bytes\n";
    return true;
}
} // namespace

int main (int argc, char* argv[])
{
    if (argc != 2)
    {
        std::cerr << "usage: CorvalentaArtwork <resources folder>\n";
        return 2;
    }

    // Text and images use JUCE's shared caches, which only its shutdown releases.
    const juce::ScopedJuceInitialiser_GUI juce;
    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);

    // The background panel is converted to RGB so that its PNG has no alpha channel.
    const auto ok = write (folder, "background_panel.png", Artwork::backgroundPanel().convertedToFormat (juce::Image::RGB))
                  && write (folder, "button_on.png", Artwork::buttonPlate (true))
                  && write (folder, "button_off.png", Artwork::buttonPlate (false))
                  && write (folder, "guitarbass_on.png", Artwork::instrumentPlate (true))
                  && write (folder, "guitarbass_off.png", Artwork::instrumentPlate (false))
                  && write (folder, "knob_face.png", Artwork::knobFace())
                  && write (folder, "slider_thumb.png", Artwork::sliderThumb())
                  && write (folder, "brindlewick_logo.png", Artwork::makerLogo());

    return ok ? 0 : 1;
}
