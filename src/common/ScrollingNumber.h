// A timed action that makes a text node count from one integer to another, with an optional
// callback when the count reaches a chosen value (the score overlay and the result popup).
#pragma once

#include "engine/actions/ActionInterval.h"

#include <functional>

class ScrollingNumber : public engine::ActionInterval {
public:
    // Receives the end value and the seconds the count still needs after the trigger value.
    using TriggerCallback = std::function<void(int toValue, float remaining)>;

    static constexpr int kNoTrigger = -1;

    // Public for createObject; build through create().
    ScrollingNumber() = default;

    // Autoreleased; null for a negative duration.
    static ScrollingNumber* create(int from, int to, float duration);
    // The same; `onTrigger` is called once, on the first update whose number reaches `trigger`.
    static ScrollingNumber* create(int from, int to, float duration, int trigger,
                                   TriggerCallback onTrigger);

    bool init(int from, int to, float duration, int trigger, TriggerCallback onTrigger);

    // The count cannot be copied or played backwards: both give null (a sequence or spawn
    // copied around it leaves the count out).
    ScrollingNumber* clone() const override;
    ScrollingNumber* reverse() const { return nullptr; }

    // Shows fromValue + (toValue - fromValue) x t, truncated towards zero, on a text node or a
    // bitmap-font text node; any other target only counts (the trigger still fires).
    void update(float t) override;

    int getFromValue() const { return fromValue; }
    int getToValue() const { return toValue; }
    int getTriggerValue() const { return triggerValue; }
    bool isTriggered() const { return triggered; }

private:
    long long numberAt(float t) const;
    bool shouldTrigger(long long number) const;
    void fireTrigger();
    static void showNumber(engine::Node* target, long long number);

    int fromValue = 0;
    int toValue = 0;
    int triggerValue = kNoTrigger;
    bool triggered = false;
    TriggerCallback onTrigger;
};
