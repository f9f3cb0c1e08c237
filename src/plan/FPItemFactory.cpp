/*
 * Turns saved item dictionaries into plan items. The class name picks a constructor from a static
 * table. Outlines with too many corners are refused before anything is built, and the built item
 * is then checked for unusable geometry. An outline that loading only rounded is put back to the
 * saved one. Each failure returns null and, when asked, a reason for the caller to report.
 */
#include "plan/FPItemFactory.hpp"

#include "plan/FPFitout.hpp"
#include "plan/FPFreedrawLine.hpp"
#include "plan/FPFreedrawShapeBox.hpp"
#include "plan/FPFreedrawShapeBoxLand.hpp"
#include "plan/FPFreedrawShapeCircle.hpp"
#include "plan/FPFreedrawShapeCircleOval.hpp"
#include "plan/FPFreedrawText.hpp"
#include "plan/FPOpening.hpp"
#include "plan/FPRoom.hpp"
#include "plan/FPRoomGarage.hpp"
#include "plan/FPSketch.hpp"

#include <bit>
#include <cmath>
#include <cstdint>

namespace FPItemFactory {

namespace {

template <typename Item>
Constructor row()
{
    // Each row builds its class through that class's dictionary constructor and returns it as the
    // FPPolygon base.
    return [](const KTPlistDictionary& d, FPFloor* f) -> std::shared_ptr<FPPolygon> { return std::make_shared<Item>(d, f); };
}

} // namespace

const std::map<std::string, Constructor, std::less<>>& classTable()
{
    // The table is built once, on the first call. std::less<> lets find take a string_view without
    // making a std::string.
    static const std::map<std::string, Constructor, std::less<>> table = {
        {"FPRoom", row<FPRoom>()},
        {"FPRoomGarage", row<FPRoomGarage>()},
        {"FPOpening", row<FPOpening>()},
        {"FPFitout", row<FPFitout>()},
        {"FPFreedrawLine", row<FPFreedrawLine>()},
        {"FPFreedrawText", row<FPFreedrawText>()},
        {"FPFreedrawShapeBox", row<FPFreedrawShapeBox>()},
        {"FPFreedrawShapeBoxLand", row<FPFreedrawShapeBoxLand>()},
        {"FPFreedrawShapeCircle", row<FPFreedrawShapeCircle>()},
        {"FPFreedrawShapeCircleOval", row<FPFreedrawShapeCircleOval>()},
        {"FPSketch", row<FPSketch>()},
    };
    return table;
}

namespace {

std::shared_ptr<FPPolygon> dropped(std::string* whyDropped, std::string reason)
{
    // whyDropped may be null; then the reason is discarded and only the null result tells the
    // caller.
    if (whyDropped)
        *whyDropped = std::move(reason);
    return nullptr;
}

std::string tooManyCorners(std::size_t corners)
{
    return std::to_string(corners) + " corners, more than the " + std::to_string(FPPolygon::kMaximumNumberOfVertices) +
           " allowed";
}

} // namespace

std::string shortenedForMessage(std::string_view text)
{
    // Length is counted in bytes. Example: a 50-byte name becomes its first 40 bytes plus "...",
    // 43 in all; 40 bytes or fewer pass unchanged.
    constexpr std::size_t kLongest = 40;
    return text.size() <= kLongest ? std::string(text) : std::string(text.substr(0, kLongest)) + "...";
}

std::shared_ptr<FPPolygon> loadFPObjectFromDictionary(const KTPlistDictionary* dictionary, FPFloor* parentFloor,
                                                      std::string* whyDropped)
{
    if (!dictionary)
        return dropped(whyDropped, "not a dictionary");
    const std::string* className = dictionary->string("ClassString");
    if (!className)
        return dropped(whyDropped, "no class name");
    return loadFPObjectFromDictionaryAsClass(dictionary, *className, parentFloor, whyDropped);
}

std::shared_ptr<FPPolygon> loadFPObjectFromDictionaryAsClass(const KTPlistDictionary* dictionary,
                                                             std::string_view className, FPFloor* parentFloor,
                                                             std::string* whyDropped)
{
    if (!dictionary)
        return dropped(whyDropped, "not a dictionary");
    const auto& table = classTable();
    auto found = table.find(className);
    if (found == table.end())
        return dropped(whyDropped, "'" + shortenedForMessage(className) + "' is not a kind of item");
    // Too many corners are refused before the item is built (and its outline triangulated).
    const KTPlistDictionary* polygon = dictionary->dictionary("Polygon");
    // Only the entries under Polygon and then PolygonVertices are counted. A dictionary without
    // them passes this check, and the item's own geometry check decides.
    const KTPlistArray* vertices = polygon ? polygon->array("PolygonVertices") : nullptr;
    if (vertices && vertices->size() > FPPolygon::kMaximumNumberOfVertices)
        return dropped(whyDropped, tooManyCorners(vertices->size()));
    // An outline that cannot be plan geometry (too few points, not finite) cannot be made.
    auto item = found->second(*dictionary, parentFloor);
    if (auto reason = item->unusableGeometryReason())
        return dropped(whyDropped, *reason);
    // The comparison is against the outline as it was saved, rebuilt from the same Polygon
    // dictionary the item was read from.
    keepSavedOutlineIfOnlyRounded(*item, KTPolygon(polygon));
    return item;
}

std::optional<std::string> unusableOutlineReason(std::span<const KTVector2> vertices, std::size_t minimumCorners)
{
    if (vertices.size() < minimumCorners)
        return std::to_string(vertices.size()) + " corners, fewer than " + std::to_string(minimumCorners);
    if (vertices.size() > FPPolygon::kMaximumNumberOfVertices)
        return tooManyCorners(vertices.size());
    // The finite check must come before the distance check. A NaN corner gives a NaN hypot, and
    // comparing NaN with > is false, so it would otherwise slip through.
    for (const KTVector2& v : vertices)
        if (!std::isfinite(v.x()) || !std::isfinite(v.y()))
            return "corners that are not finite numbers";
    for (const KTVector2& v : vertices)
        if (std::hypot(v.x(), v.y()) > FPPolygon::kMaximumDistanceFromOrigin)
            return "corners more than " + std::to_string(static_cast<int>(FPPolygon::kMaximumDistanceFromOrigin / 1000)) +
                   " km from the origin";
    return std::nullopt;
}

void keepSavedOutlineIfOnlyRounded(FPPolygon& item, const KTPolygon& savedOutline)
{
    const auto& now = item.polygon().polygonVertices();
    const auto& saved = savedOutline.polygonVertices();
    // A different corner count means the item rebuilt its outline rather than only rounding it, so
    // the item keeps its new outline.
    if (now.size() != saved.size())
        return;
    bool identical = true;
    // This compares bit patterns, not values. Unlike ==, it tells 0.0 from -0.0, so a sign change
    // alone still brings back the saved outline and keeps the file byte for byte.
    auto same = [](double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); };
    for (std::size_t i = 0; i < now.size(); ++i) {
        // A corner that moved more than the tolerance in x or y means a real change, and the
        // item's outline stands. Example: a saved x of 1.0 against 1.0000004 now is within 1e-6,
        // so the check goes on. Because the test is negated, a NaN difference also returns here.
        if (!(std::fabs(now[i].x() - saved[i].x()) <= kReloadedOutlineTolerance &&
              std::fabs(now[i].y() - saved[i].y()) <= kReloadedOutlineTolerance))
            return;
        identical = identical && same(now[i].x(), saved[i].x()) && same(now[i].y(), saved[i].y());
    }
    // Nothing differs, so nothing is restored and the vertices are not regenerated.
    if (identical)
        return;
    // The saved outline is put back, and the drawn vertices are regenerated from it so that
    // drawing matches.
    item.polygon() = savedOutline;
    item.generateFPPolygonVerts();
}

} // namespace FPItemFactory
