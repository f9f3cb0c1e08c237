#pragma once

#include "rendering/SHMatrix4.hpp"

#include <vector>

// The current-matrix stacks, one for the model-view matrix and one for the projection. Nodes
// push, multiply and pop the model-view matrix while they are visited; shader programs take their
// model-view-projection uniform from the tops of both stacks. Angles here are degrees
// counter-clockwise (callers holding radians convert).
class SHMatrixStack {
public:
    enum Mode { ModelView, Projection };

    static SHMatrixStack& shared();

    void matrixMode(Mode mode) { mode_ = mode; }
    Mode mode() const { return mode_; }
    void push();
    // Popping the last matrix of a stack is refused: the stack keeps its identity base.
    void pop();
    void loadIdentity();
    void load(const SHMatrix4& matrix);
    void multiply(const SHMatrix4& matrix);
    void translate(float x, float y, float z = 0);
    void rotateZ(float degrees);
    void scale(float x, float y, float z = 1);

    const SHMatrix4& top() const { return current().back(); }
    const SHMatrix4& modelView() const { return modelView_.back(); }
    const SHMatrix4& projection() const { return projection_.back(); }
    SHMatrix4 modelViewProjection() const { return projection_.back() * modelView_.back(); }
    std::size_t depth() const { return current().size(); }
    // Back to one identity matrix on each stack.
    void reset();

private:
    SHMatrixStack() { reset(); }
    std::vector<SHMatrix4>& current() { return mode_ == ModelView ? modelView_ : projection_; }
    const std::vector<SHMatrix4>& current() const { return mode_ == ModelView ? modelView_ : projection_; }

    Mode mode_ = ModelView;
    std::vector<SHMatrix4> modelView_;
    std::vector<SHMatrix4> projection_;
};
