// Renders the editor window at its design size, as a freshly opened plug-in
// shows it after its first refresh, into a PNG file:
//     CorvalentaScreenshot docs/screenshot.png

#include "CorvalentaAudioProcessorEditor.h"

#include <iostream>

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: CorvalentaScreenshot <output.png>\n";
        return 2;
    }

    const juce::ScopedJuceInitialiser_GUI juce;
    const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);

    CorvalentaAudioProcessor processor;
    auto editor = std::make_unique<CorvalentaAudioProcessorEditor> (processor);
    editor->setSize (820, 626);
    // The read-outs fill in on the editor's first timer tick.
    static_cast<juce::Timer&> (*editor).timerCallback();
    const auto image = editor->createComponentSnapshot (editor->getLocalBounds());
    processor.editorBeingDeleted (editor.get());
    editor.reset();

    file.getParentDirectory().createDirectory();
    file.deleteFile();
    juce::FileOutputStream stream (file);
    juce::PNGImageFormat png;

    if (! stream.openedOk() || ! png.writeImageToStream (image, stream))
    {
        std::cerr << "cannot write " << file.getFullPathName() << "\n";
        return 1;
    }

    return 0;
}
