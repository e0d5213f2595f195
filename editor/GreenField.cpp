#include "editor/GreenField.h"
#include "editor/EditorColours.h"
#include "editor/GreenText.h"

#include <cmath>

namespace tindra
{
GreenField::GreenField()
{
    setMouseCursor(juce::MouseCursor::PointingHandCursor);
}

GreenField::~GreenField()
{
    // The desktop must not keep calling a watcher that is about to go; the open text editor then goes
    // without a commit.
    if (isEditing())
        juce::Desktop::getInstance().removeGlobalMouseListener(&dismisser);
}

void GreenField::paint(juce::Graphics& g)
{
    const auto r = greenBoxArea(getWidth(), getHeight());
    if (drawBox)
    {
        g.setColour(fieldBoxColour);
        g.fillRoundedRectangle(r, 4.0f);
        g.setColour(accentGreen.withAlpha(0.6f));
        g.drawRoundedRectangle(r, 4.0f, 1.2f);
    }

    // While editing, the inline editor shows the value.
    if (isEditing())
        return;

    const float value = getValue ? getValue() : 0.0f;
    const auto text = formatValue ? formatValue(value) : juce::String(value, 2);
    g.setColour(accentGreen);
    g.setFont(greenTextFont(text, r));
    g.drawText(text, r, juce::Justification::centred, true);
}

void GreenField::mouseDown(const juce::MouseEvent&)
{
    lastDragDistance = 0;
}

// Each event applies only the distance not yet applied, starting from the current value, which the
// setter may have snapped or changed.
void GreenField::mouseDrag(const juce::MouseEvent& event)
{
    if (!hasCallbacks())
        return;

    const int distance = event.getDistanceFromDragStartY();
    const int step = distance - lastDragDistance;
    lastDragDistance = distance;

    applyValue(getValue() - float(step) * (maxValue - minValue) * 0.005f);
}

void GreenField::mouseWheelMove(const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    if (!hasCallbacks())
        return;

    applyValue((maxValue - minValue) * wheel.deltaY * 0.05f + getValue());
}

void GreenField::applyValue(float newValue)
{
    // A getter that returns a non-number would otherwise carry it past the clamp.
    if (std::isnan(newValue))
        return;

    setValue(juce::jlimit(minValue, maxValue, newValue));
    repaint();
}

void GreenField::mouseDoubleClick(const juce::MouseEvent&)
{
    if (!hasCallbacks())
        return;

    // A text editor still open is replaced without a commit; the watcher is registered again below.
    if (isEditing())
    {
        juce::Desktop::getInstance().removeGlobalMouseListener(&dismisser);
        inlineEditor.reset();
    }

    auto editor = std::make_unique<juce::TextEditor>();
    addAndMakeVisible(*editor);
    editor->setBounds(4, 3, juce::jmax(0, getWidth() - 8), juce::jmax(0, getHeight() - 6));
    editor->setJustification(juce::Justification::centred);
    editor->setColour(juce::TextEditor::backgroundColourId, fieldBoxColour);
    editor->setColour(juce::TextEditor::textColourId, accentGreen);
    editor->setColour(juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
    editor->setColour(juce::TextEditor::focusedOutlineColourId, juce::Colours::transparentBlack);
    // The raw value, not the formatted text: the morph field offers 50.00 rather than 50%.
    const juce::String text(getValue(), 2);
    // The field's own bold text, which the whole of the editor's area holds: JUCE's default indents and
    // border would leave a small window's 10-pixel area 4 pixels for its text.
    editor->setIndents(0, 0);
    editor->setBorder({});
    editor->setFont(
        greenTypingFont(text, greenBoxArea(getWidth(), getHeight()), editor->getLocalBounds().toFloat()));
    editor->setText(text, false);
    editor->moveCaretToEnd();
    editor->onReturnKey = [this] { onEditorCommit(); };
    editor->onEscapeKey = [this] { onEditorCancel(); };
    editor->onFocusLost = [this] { onEditorCommit(); };
    inlineEditor = std::move(editor);

    inlineEditor->grabKeyboardFocus();
    juce::Desktop::getInstance().addGlobalMouseListener(&dismisser);
    repaint();
}

void GreenField::onEditorCommit()
{
    closeEditor(true);
}

void GreenField::onEditorCancel()
{
    closeEditor(false);
}

void GreenField::closeEditor(bool commit)
{
    if (!isEditing())
        return;

    juce::Desktop::getInstance().removeGlobalMouseListener(&dismisser);

    if (commit && setValue)
    {
        // A not-a-number text changes nothing: the field shows the current value again.
        if (const auto typed = readTypedNumber(inlineEditor->getText()))
            setValue(float(juce::jlimit(double(minValue), double(maxValue), *typed)));
    }

    // Nothing reached while the text editor goes may see it as still open.
    auto closing = std::move(inlineEditor);
    closing.reset();
    repaint();
}

std::optional<double> GreenField::readTypedNumber(const juce::String& text)
{
    // JUCE's reader gives 0 for a text without a number and infinity for an overflow or the word, and the
    // clamp turns both into values within the bounds; not-a-number has no place there, so it is dropped.
    const double value = text.getDoubleValue();
    if (std::isnan(value))
        return std::nullopt;
    return value;
}

void GreenField::OutsideClickDismisser::mouseDown(const juce::MouseEvent& event)
{
    if (!owner.isEditing())
        return;

    // A press inside the text editor, or inside one of its own children, keeps editing.
    for (auto* c = event.eventComponent; c != nullptr; c = c->getParentComponent())
        if (c == owner.inlineEditor.get())
            return;

    owner.closeEditor(true);
}
} // namespace tindra
