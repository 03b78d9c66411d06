// The counting number action: the value for a progress, the trigger and the text it sets.
#include "common/ScrollingNumber.h"

#include "engine/base/CreateObject.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/Label.h"
#include "engine/scene/Node.h"
#include "engine/services/Log.h"
#include "engine/ui/TextBMFont.h"

#include <cstdio>
#include <string>
#include <utility>

ScrollingNumber* ScrollingNumber::create(int from, int to, float duration) {
    return create(from, to, duration, kNoTrigger, nullptr);
}

ScrollingNumber* ScrollingNumber::create(int from, int to, float duration, int trigger,
                                         TriggerCallback onTrigger) {
    return engine::createObject<ScrollingNumber>(from, to, duration, trigger, std::move(onTrigger));
}

bool ScrollingNumber::init(int from, int to, float duration, int trigger,
                           TriggerCallback callback) {
    fromValue = from;
    toValue = to;
    triggerValue = trigger;
    triggered = false;
    onTrigger = std::move(callback);
    return initWithDuration(duration);
}

ScrollingNumber* ScrollingNumber::clone() const {
    // Whoever copies actions around it (a repeat) would silently lose the count: say so.
    engine::Log::print("ScrollingNumber cannot be copied: the copy is null");
    return nullptr;
}

void ScrollingNumber::update(float t) {
    if (getTarget() == nullptr) {
        return;
    }
    const long long number = numberAt(t);
    if (shouldTrigger(number)) {
        fireTrigger();
    }
    // The callback may have stopped this action, which forgets the target.
    if (engine::Node* target = getTarget()) {
        showNumber(target, number);
    }
}

long long ScrollingNumber::numberAt(float t) const {
    if (fromValue == toValue) {
        return toValue;
    }
    // In 64 bits and double so that counts across the whole int range cannot overflow.
    const double span = static_cast<double>(toValue) - static_cast<double>(fromValue);
    const auto delta = static_cast<long long>(span * static_cast<double>(t));
    return fromValue + delta;
}

bool ScrollingNumber::shouldTrigger(long long number) const {
    return fromValue != toValue && onTrigger && !triggered && number >= triggerValue;
}

void ScrollingNumber::fireTrigger() {
    triggered = true;
    const double span = static_cast<double>(toValue) - static_cast<double>(fromValue);
    const double rest = static_cast<double>(toValue) - static_cast<double>(triggerValue);
    const auto remaining = static_cast<float>(static_cast<double>(getDuration()) * rest / span);
    // The callback may stop this action or remove its node; both must outlive the call.
    const engine::RefPtr<ScrollingNumber> self(this);
    const engine::RefPtr<engine::Node> target(getTarget());
    const TriggerCallback callback = onTrigger;
    callback(toValue, remaining);
}

void ScrollingNumber::showNumber(engine::Node* target, long long number) {
    char text[24];
    std::snprintf(text, sizeof text, "%lld", number);
    if (auto* bitmapText = dynamic_cast<engine::TextBMFont*>(target)) {
        bitmapText->setString(text);
    } else if (auto* label = dynamic_cast<engine::Label*>(target)) {
        label->setString(text);
    }
}
