// What a progress action drives: anything with a percentage from 0 to 100.
#pragma once

namespace engine {

class ProgressTarget {
public:
    virtual ~ProgressTarget() = default;
    virtual float getPercentage() const = 0;
    virtual void setPercentage(float) = 0;
};

} // namespace engine
