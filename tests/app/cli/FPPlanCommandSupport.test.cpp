#include "app/AppTestSupport.hpp"
#include "app/cli/FPPlanCommandSupport.hpp"
#include "library/storage/KTPlistXML.hpp"
#include "measurement/FPUnits.hpp"
#include "plan/FPBlock.hpp"
#include "plan/FPFloor.hpp"
#include "plan/FPFreedrawShapeBoxLand.hpp"
#include "plan/FPRoom.hpp"
#include "rendering/SHLabel.hpp"

#include <gtest/gtest.h>

namespace {

class PlanCommandSupportTest : public TestHome {
protected:
    void TearDown() override
    {
        FPUserUnits::setSource(nullptr);
        TestHome::TearDown();
    }
};

// Every measuring text a page of the floor shows: the land's area and side lengths, the rooms'
// sizes, areas and ceilings.
std::vector<std::string> measuresOfFloor(const FPFloor& floor)
{
    std::vector<std::string> texts;
    auto add = [&](const std::shared_ptr<SHLabel>& label) {
        if (label && !label->string().empty())
            texts.push_back(label->string());
    };
    for (const auto& item : floor.allFPPolygonsInFloor()) {
        if (auto* land = dynamic_cast<FPFreedrawShapeBoxLand*>(item.get())) {
            add(land->areaLabel());
            for (const auto& side : land->sideLengthCCLabelTTFs())
                add(side);
        } else if (auto* room = dynamic_cast<FPRoom*>(item.get()); room && room->showLabelDimensions()) {
            add(room->roomLabel().dimensionsLabel());
            add(room->roomLabel().ceilingLabel());
        }
    }
    return texts;
}

// Metric measures end in m or m2 or the ceiling's "c"; imperial ones are in feet and inches, yards
// or square feet. Units set after a plan was loaded left its land in metres on an imperial page.
TEST_F(PlanCommandSupportTest, EveryMeasureOfEveryFloorFollowsThePagesUnits)
{
    const struct {
        const char* name;
        std::int64_t units;
        std::vector<std::string> foreign; // marks of the other system
    } systems[] = {
        {"metric", FPUnitsMetric, {"'", "\"", "yd", "ft"}},
        {"imperial", FPUnitsImperial, {"m2", "m ", " c"}},
    };
    for (const char* fixture : {"two-bedroom-flat.plist", "l-shaped-house.plist"}) {
        for (const auto& system : systems) {
            SCOPED_TRACE(std::string(fixture) + " in " + system.name);
            auto root = KTPlistXML::readFile(std::string(TESSALY_TEST_FIXTURES_DIR) + "/plans/" + fixture);
            ASSERT_TRUE(root);
            auto plan = FPPlanCommandSupport::loadPlanInUnits(std::move(*root), system.units);
            EXPECT_EQ(plan.units, system.units);
            std::size_t measures = 0;
            for (FPFloor* floor : plan.block->allFloorsInBlockExcludingEmptyFloors()) {
                for (const std::string& text : measuresOfFloor(*floor)) {
                    ++measures;
                    const std::string padded = text + " ";
                    for (const std::string& mark : system.foreign) {
                        EXPECT_EQ(padded.find(mark), std::string::npos) << "'" << text << "' on "
                                                                        << plan.block->floorAsText(floor);
                    }
                }
            }
            EXPECT_GT(measures, 0u);
        }
    }
}

} // namespace
