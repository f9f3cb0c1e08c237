#pragma once

#include "editing/FPEditorState.hpp"
#include "library/geometry/GeometryExpect.hpp"
#include "library/storage/KTPlistXML.hpp"
#include "plan/FPBlock.hpp"
#include "plan/FPFloor.hpp"
#include "plan/FPRoom.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

// The editor's state with viewport points equal to plan points, so guides read in metres.
struct PlainViewEditorState : FPEditorState {
    std::optional<QVVector2> viewportPointFromOpenGLPoint(const QVVector2& point) const override { return point; }
};

// A block edited through the editor's state (which outlives it), with rooms added by rectangle.
struct MoveFixture {
    PlainViewEditorState editor;
    std::unique_ptr<FPBlock> block = std::make_unique<FPBlock>(&editor);

    FPFloor& floor() const { return *block->floorBeingEdited(); }

    std::shared_ptr<FPRoom> addRect(double x, double y, double w, double h, const std::string& name = "ROOM")
    {
        auto room = std::make_shared<FPRoom>(CGRect {{x, y}, {w, h}}, &floor(), name);
        floor().rooms().push_back(room);
        return room;
    }
    // As the editor leaves a floor after every edit: T-junctions in place, walls and bounds fresh.
    void settle() const
    {
        FPFloor::removeAllRedundantPolygonVerticesFromGroup(floor().rooms());
        for (const auto& room : floor().rooms())
            room->addRequiredVerticesToParentLand();
        floor().generateAllWallVerts();
        floor().sourceBoundingRectsHaveChanged();
    }
    std::string savedFloor() const { return KTPlistXML::serialize(KTPlistValue(floor().dictionaryCopy())); }
};

// One whole drag: begin, a pan update, lift.
template <typename Item>
void drag(Item& item, const QVVector2& translation)
{
    item.beginMove();
    item.progressMoveWithUserTranslation(translation);
    item.endMove();
}

// Two saved forms agree when every real is within the tolerance (rounding of single-precision
// storage after a turn and a turn back) and everything else is equal.
inline ::testing::AssertionResult plistsAgree(const KTPlistValue& a, const KTPlistValue& b, double tolerance,
                                              const std::string& path = "")
{
    if (a.kind() != b.kind())
        return ::testing::AssertionFailure() << path << ": kinds differ";
    if (const double* x = a.asReal()) {
        if (std::abs(*x - *b.asReal()) <= tolerance)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << path << ": " << *x << " vs " << *b.asReal();
    }
    if (const auto* da = a.asDictionary()) {
        const auto* db = b.asDictionary();
        if (da->size() != db->size())
            return ::testing::AssertionFailure() << path << ": dictionary sizes differ";
        for (std::size_t i = 0; i < da->entries().size(); ++i) {
            const auto& ea = da->entries()[i];
            const auto& eb = db->entries()[i];
            if (ea.key != eb.key)
                return ::testing::AssertionFailure() << path << ": key " << ea.key << " vs " << eb.key;
            if (auto r = plistsAgree(ea.value, eb.value, tolerance, path + "/" + ea.key); !r)
                return r;
        }
        return ::testing::AssertionSuccess();
    }
    if (const auto* aa = a.asArray()) {
        const auto* ab = b.asArray();
        if (aa->size() != ab->size())
            return ::testing::AssertionFailure() << path << ": array sizes " << aa->size() << " vs " << ab->size();
        for (std::size_t i = 0; i < aa->size(); ++i)
            if (auto r = plistsAgree((*aa)[i], (*ab)[i], tolerance, path + "[" + std::to_string(i) + "]"); !r)
                return r;
        return ::testing::AssertionSuccess();
    }
    if (a == b)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << path << ": values differ";
}

inline ::testing::AssertionResult floorsAgree(const KTPlistDictionary& a, const KTPlistDictionary& b)
{
    return plistsAgree(KTPlistValue(a), KTPlistValue(b), 1e-5);
}

// Two saved texts are the same, byte for byte; otherwise the lines around the first difference.
inline ::testing::AssertionResult sameText(const std::string& actual, const std::string& expected)
{
    if (actual == expected)
        return ::testing::AssertionSuccess();
    std::size_t at = 0;
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at])
        ++at;
    const std::size_t from = at > 300 ? at - 300 : 0;
    return ::testing::AssertionFailure() << "first difference at byte " << at << "\n--- actual:\n"
                                         << actual.substr(from, 400) << "\n--- expected:\n"
                                         << expected.substr(from, 400);
}
