#pragma once

#include "rendering/SHInputEvent.hpp"

#include <string>

// Receives what the window reports while its events are processed.
class SHViewDelegate {
public:
    virtual ~SHViewDelegate() = default;
    virtual void viewWindowEvent(SHWindowEvent event) {}
    virtual void viewTextInput(const std::string& text) {}
    virtual void viewKeyDown(SHKey key, SHKeyModifiers modifiers) {}
    virtual void viewPointerEvent(const SHPointerEvent& event) {}
    // A file dropped onto the window at the view point (origin bottom left).
    virtual void viewFileDropped(const std::string& path, CGPoint point) {}
};
