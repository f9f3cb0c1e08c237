#pragma once

// Two single-precision floats, the form in which the renderer takes points. Plan geometry itself is
// kept in doubles (QVVector2); this record only carries values to and from vertex data.
struct GLKVector2 {
    float x = 0;
    float y = 0;

    bool operator==(const GLKVector2&) const = default;
};
