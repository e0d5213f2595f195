#pragma once

#include "EditorTestHelpers.h"
#include "RecordingRenderer.h"
#include "editor/FilmStrip.h"

#include <gtest/gtest.h>

#include <functional>

namespace tindra::test
{
// Film strips whose frames say which frame they are: frame k of the 128-frame quarter strip is solid
// with red k, frame k of the single-image strips is solid with red 200 + k.
class NumberedStrips
{
public:
    NumberedStrips()
    {
        for (int q = 0; q < 4; ++q)
        {
            juce::Image quarter(juce::Image::ARGB, 32 * 2, 2, true);
            for (int column = 0; column < 32; ++column)
                quarter.clear({column * 2, 0, 2, 2}, frameColour(q * 32 + column + 1));
            writePng(quarter, folder.get().getChildFile("Numbered_q" + juce::String(q + 1) + ".png"));
        }
        quarters.loadQuarters(folder.get(), "Numbered");

        juce::Image pair(juce::Image::ARGB, 2 * 2, 2, true);
        for (int frame = 0; frame < 2; ++frame)
            pair.clear({frame * 2, 0, 2, 2}, frameColour(200 + frame));
        writePng(pair, folder.get().getChildFile("Pair.png"));
        twoFrames.load(folder.get(), "Pair.png", 2);
    }

    static juce::Colour frameColour(int number) { return juce::Colour::fromRGB(juce::uint8(number), 90, 30); }

    TemporaryFolder folder;
    tindra::FilmStrip quarters;
    tindra::FilmStrip twoFrames;
};

// Paints a component the way its window would, into an image of its own size.
inline juce::Image paintedImage(juce::Component& c)
{
    juce::Image canvas(juce::Image::ARGB, juce::jmax(1, c.getWidth()), juce::jmax(1, c.getHeight()), true);
    juce::Graphics g(canvas);
    c.paintEntireComponent(g, false);
    return canvas;
}

// The number of the numbered frame a component shows at its centre; -1 when it shows none.
inline int frameShown(juce::Component& c)
{
    const auto pixel = paintedImage(c).getPixelAt(c.getWidth() / 2, c.getHeight() / 2);
    if (pixel.getAlpha() != 255 || pixel.getGreen() != 90 || pixel.getBlue() != 30)
        return -1;
    return pixel.getRed();
}

// The glyphs a paint call draws.
inline std::vector<RecordingRenderer::Glyph> glyphsDrawnBy(int width, int height,
                                                           const std::function<void(juce::Graphics&)>& paint)
{
    juce::Image canvas(juce::Image::ARGB, juce::jmax(1, width), juce::jmax(1, height), true);
    RecordingRenderer renderer(canvas);
    juce::Graphics g(renderer);
    paint(g);
    return renderer.glyphs;
}

// Whether the glyphs spell exactly this text in the font they were drawn in (no ellipsis, nothing cut).
inline bool spell(const std::vector<RecordingRenderer::Glyph>& glyphs, const juce::String& text)
{
    if (glyphs.empty())
        return text.trim().isEmpty();
    return glyphNumbers(glyphs) == visibleGlyphNumbers(glyphs.front().font, text);
}

// The popup menu that is open now, if any.
inline juce::Component* openMenu()
{
    auto& modal = *juce::ModalComponentManager::getInstance();
    for (int i = 0; i < modal.getNumModalComponents(); ++i)
        if (auto* c = modal.getModalComponent(i); c != nullptr && c->getName() == "menu")
            return c;
    return nullptr;
}

struct MenuRow
{
    juce::String text;
    bool ticked;
};

// The rows of the open menu as its items describe themselves.
inline std::vector<MenuRow> menuRows(juce::Component& menu)
{
    std::vector<MenuRow> rows;
    for (auto* child : menu.getChildren())
        if (auto* handler = child->getAccessibilityHandler())
            rows.push_back({handler->getTitle(), handler->getCurrentState().isChecked()});
    return rows;
}

inline void pressKey(juce::Component& c, int keyCode)
{
    c.keyPressed(juce::KeyPress(keyCode));
}

// Runs the message loop until done() holds or about timeoutMs have passed; whether it held. Tests wait
// for what they look for rather than for a fixed time, since a loaded machine may take long to paint.
inline bool pumpUntil(const std::function<bool()>& done, int timeoutMs = 5000)
{
    const auto end = juce::Time::getMillisecondCounter() + juce::uint32(timeoutMs);
    while (!done())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;
        if (!juce::dispatchNextMessageOnSystemQueue(true))
            juce::Thread::sleep(1);
    }
    return true;
}

// Runs the message loop until a closing menu's window has gone. JUCE deletes it in the same message in
// which it calls the menu's result callbacks, so they have run by then.
inline bool waitForMenuToClose(juce::Component& menu)
{
    const juce::Component::SafePointer<juce::Component> watched(&menu);
    return pumpUntil([&watched] { return watched == nullptr; });
}

// Picks the menu's item at this index with the keyboard, as a user does with the arrow keys and Return,
// and waits for the result.
inline void chooseMenuItem(juce::Component& menu, int index)
{
    for (int i = 0; i <= index; ++i)
        pressKey(menu, juce::KeyPress::downKey);
    pressKey(menu, juce::KeyPress::returnKey);
    EXPECT_TRUE(waitForMenuToClose(menu));
}

// Dismisses the menu with Escape and waits for the result.
inline void dismissMenu(juce::Component& menu)
{
    pressKey(menu, juce::KeyPress::escapeKey);
    EXPECT_TRUE(waitForMenuToClose(menu));
}

// Replaces a text editor's text as a user does: select all, delete, type key by key.
inline void retype(juce::TextEditor& editor, const juce::String& text)
{
    editor.selectAll();
    editor.keyPressed(juce::KeyPress(juce::KeyPress::backspaceKey));
    for (auto c : text)
        editor.keyPressed(juce::KeyPress(0, {}, c));
}

// Records what a parameter hears: gesture starts and ends, and values, in order.
class ParameterRecorder : public juce::AudioProcessorParameter::Listener
{
public:
    explicit ParameterRecorder(juce::AudioProcessorParameter& p) : parameter(p)
    {
        parameter.addListener(this);
    }
    ~ParameterRecorder() override { parameter.removeListener(this); }

    void parameterValueChanged(int, float newValue) override { events.push_back({Kind::value, newValue}); }
    void parameterGestureChanged(int, bool starting) override
    {
        events.push_back({starting ? Kind::begin : Kind::end, 0.0f});
    }

    enum class Kind
    {
        begin,
        value,
        end
    };
    struct Event
    {
        Kind kind;
        float value;
    };

    int count(Kind kind) const
    {
        int n = 0;
        for (const auto& e : events)
            n += e.kind == kind ? 1 : 0;
        return n;
    }

    juce::AudioProcessorParameter& parameter;
    std::vector<Event> events;
};
} // namespace tindra::test
