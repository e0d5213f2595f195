#pragma once

#include "MessagePump.h"
#include "editor/HFTindraAudioProcessorEditor.h"
#include "engine/HFTindraAudioProcessor.h"

#include <gtest/gtest.h>

#include <memory>

namespace tindra::test
{
// An editor opened over a processor the way a plug-in client opens it, and closed the same way: the
// processor hears that its active editor goes before the editor is deleted.
class OpenEditor
{
public:
    explicit OpenEditor(HFTindraAudioProcessor& p) : processor(p)
    {
        editor.reset(dynamic_cast<HFTindraAudioProcessorEditor*>(processor.createEditorIfNeeded()));
    }

    ~OpenEditor() { close(); }

    void close()
    {
        if (editor != nullptr)
        {
            processor.editorBeingDeleted(editor.get());
            editor.reset();
        }
    }

    HFTindraAudioProcessorEditor& operator*() const { return *editor; }
    HFTindraAudioProcessorEditor* operator->() const { return editor.get(); }
    HFTindraAudioProcessorEditor* get() const { return editor.get(); }

private:
    HFTindraAudioProcessor& processor;
    std::unique_ptr<HFTindraAudioProcessorEditor> editor;
};

// A folder of its own under the system's temporary folder, removed with everything in it at the end.
// Its name is random: tests run as parallel processes, and two of them looking for the same free name
// at the same moment would share one folder and delete it under each other.
class TemporaryFolder
{
public:
    TemporaryFolder()
        : folder(
              juce::File::getSpecialLocation(juce::File::tempDirectory)
                  .getNonexistentChildFile(
                      "tindra-test-" + juce::String::toHexString(juce::Random::getSystemRandom().nextInt64()),
                      {}, false))
    {
        folder.createDirectory();
    }

    ~TemporaryFolder() { folder.deleteRecursively(); }

    const juce::File& get() const { return folder; }

private:
    juce::File folder;
};

// Writes a picture as PNG; the test fails when it cannot.
inline void writePng(const juce::Image& image, const juce::File& file)
{
    ASSERT_TRUE(file.getParentDirectory().createDirectory());
    file.deleteFile();
    juce::FileOutputStream out(file);
    ASSERT_TRUE(out.openedOk()) << file.getFullPathName();
    juce::PNGImageFormat png;
    ASSERT_TRUE(png.writeImageToStream(image, out));
}

// A picture filled with one colour.
inline juce::Image solidImage(int width, int height, juce::Colour colour)
{
    juce::Image image(juce::Image::ARGB, width, height, true);
    image.clear(image.getBounds(), colour);
    return image;
}
} // namespace tindra::test
