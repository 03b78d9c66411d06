// A script world made of plain functions: how a frame passes, how a picture is taken, and
// whether to stop.
#pragma once

#include "app/ScriptWorld.h"

#include <functional>
#include <string>
#include <utility>

class FunctionScriptWorld : public ScriptWorld {
public:
    using Frame = std::function<void()>;
    using Shot = std::function<bool(const std::string& fileName, std::string& error)>;
    using Stop = std::function<bool()>;

    FunctionScriptWorld(Frame frame, Shot shot, Stop stop = {})
        : m_frame(std::move(frame)), m_shot(std::move(shot)), m_stop(std::move(stop)) {}

    void runFrame() override {
        if (m_frame) {
            m_frame();
        }
    }
    bool writeScreenshot(const std::string& fileName, std::string& error) override {
        if (!m_shot) {
            error = "this run takes no pictures";
            return false;
        }
        return m_shot(fileName, error);
    }
    bool stopRequested() const override { return m_stop && m_stop(); }

private:
    Frame m_frame;
    Shot m_shot;
    Stop m_stop;
};
