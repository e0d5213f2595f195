#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <optional>

namespace tindra
{
// A numeric value field drawn in code: its value, read through getValue and shown through formatValue,
// in the editor's green, in a dark box unless drawBox is off. What the value is comes from its owner.
//
// A vertical drag moves the value (200 pixels cover the range, upwards increases), the wheel moves it by
// 5 % of the range per unit, and a double-click opens an inline text editor, which shows the field's own
// bold text, made small enough for its area. Return, a press anywhere else in the process or the loss of
// keyboard focus commits the typed value; Escape drops it. Every new value is clamped to
// [minValue, maxValue] before setValue hears of it, and a typed text that holds no finite number is
// dropped, so setValue only ever receives a number within the bounds.
//
// Message thread only. The desktop-wide click watcher is registered only while the field is editing.
class GreenField : public juce::Component
{
public:
    GreenField();
    ~GreenField() override;

    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseDoubleClick(const juce::MouseEvent& event) override;
    void mouseWheelMove(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;
    void paint(juce::Graphics& g) override;

    // Ends an open edit, setting the typed value when commit is true; does nothing when not editing.
    void closeEditor(bool commit);
    void onEditorCommit();
    void onEditorCancel();

    bool isEditing() const noexcept { return inlineEditor != nullptr; }

    // The number a typed text starts with (after white space: an optional sign, then digits with an
    // optional point and exponent; "7 dB" reads as 7), or nothing when the text does not start with a
    // number or reads as infinite ("abc", "nan", "inf", "1e999").
    static std::optional<double> readTypedNumber(const juce::String& text);

    // Sees every mouse press in the process while the owner edits; a press outside the inline editor
    // commits the edit.
    class OutsideClickDismisser : public juce::MouseListener
    {
    public:
        explicit OutsideClickDismisser(GreenField& field) : owner(field) {}
        void mouseDown(const juce::MouseEvent& event) override;

        GreenField& owner;
    };

    std::function<float()> getValue;
    std::function<void(float)> setValue;
    std::function<juce::String(float)> formatValue;
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool drawBox = true;
    OutsideClickDismisser dismisser{*this};
    std::unique_ptr<juce::TextEditor> inlineEditor;
    // Whole pixels of the current drag already applied, counted from the press point.
    int lastDragDistance = 0;

private:
    bool hasCallbacks() const { return getValue && setValue; }
    void applyValue(float newValue);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(GreenField)
};
} // namespace tindra
