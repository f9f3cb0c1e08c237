/*
 * Writes a vector as "(x, y)" using the stream's current formatting.
 */
#include "library/geometry/QVVector2.hpp"

#include <ostream>

std::ostream& operator<<(std::ostream& out, const QVVector2& v) { return out << "(" << v.x << ", " << v.y << ")"; }
