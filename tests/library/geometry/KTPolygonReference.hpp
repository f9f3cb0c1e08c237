#pragma once

#include "library/geometry/KTPolygon.hpp"

#include <cmath>
#include <optional>
#include <vector>

// The straightforward forms the kernel's fast paths are checked against (tests) and measured
// beside (benchmarks).
namespace KTPolygonReference {

// Ear clipping exactly as the rule reads: every pass classifies every vertex afresh and the
// acceptance compares every pair of ears. The kernel reclassifies only the clipped vertex's
// neighbours and skips pairs whose rectangles are apart; the answers must not change.
enum class Corner { Convex, Reflex, Degenerate };

inline Corner literalCorner(const QVVector2& a, const QVVector2& b, const QVVector2& c)
{
    double turn = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    if (std::fabs(turn) > 0.001)
        return turn > 0 ? Corner::Convex : Corner::Reflex;
    QVVector2 turned {b.x + b.y - a.y, a.x + b.y - b.x};
    double turnedTurn = (b.x - turned.x) * (c.y - turned.y) - (b.y - turned.y) * (c.x - turned.x);
    if (std::fabs(turnedTurn) <= 0.001)
        return Corner::Degenerate;
    return turnedTurn > 0 ? Corner::Convex : Corner::Reflex;
}

inline std::optional<std::vector<KTTriangle>> literalEars(const std::vector<KTVector2>& vertices)
{
    if (vertices.size() < 3)
        return std::nullopt;
    std::vector<QVVector2> w;
    for (const KTVector2& v : vertices)
        w.push_back(v);
    std::vector<KTTriangle> ears;
    while (w.size() > 3) {
        std::size_t m = w.size();
        std::vector<Corner> kinds;
        for (std::size_t k = 0; k < m; ++k)
            kinds.push_back(literalCorner(w[(k + m - 1) % m], w[k], w[(k + 1) % m]));
        bool found = false;
        for (std::size_t k = 0; k < m && !found; ++k) {
            if (kinds[k] != Corner::Convex)
                continue;
            KTTriangle candidate(w[(k + m - 1) % m], w[k], w[(k + 1) % m]);
            found = true;
            for (std::size_t j = 0; j < m; ++j) {
                bool neighbour = j == k || j == (k + 1) % m || j == (k + m - 1) % m;
                if (!neighbour && kinds[j] == Corner::Reflex && candidate.containsPointIncludingEdges(w[j]))
                    found = false;
            }
            if (found) {
                ears.push_back(candidate);
                w.erase(w.begin() + static_cast<std::ptrdiff_t>(k));
            }
        }
        if (!found)
            return std::nullopt;
    }
    ears.emplace_back(w[0], w[1], w[2]);
    for (const KTTriangle& ear : ears)
        if (ear.verticesAreCollinear())
            return std::nullopt;
    for (std::size_t i = 0; i < ears.size(); ++i)
        for (std::size_t j = i + 1; j < ears.size(); ++j)
            if (ears[i].overlapsTriangle(ears[j], true))
                return std::nullopt;
    return ears;
}

} // namespace KTPolygonReference
