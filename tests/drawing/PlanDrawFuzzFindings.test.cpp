// The plan drawing fuzz target's seeds and findings (fuzz/corpus/plan_draw), with the plan
// fixtures, replayed as the target runs them: each loads and every floor draws, without a crash.
#include "PlanDrawing.hpp"

#include "rendering/SceneHostTestSupport.hpp"
#include "TestHome.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

class PlanDrawFuzzFindings : public OffscreenDrawingTest {};

TEST_F(PlanDrawFuzzFindings, EveryInputLoadsAndDraws)
{
    int replayed = 0;
    for (const std::string& folder : {std::string(TESSALY_FUZZ_CORPUS_DIR) + "/plan_draw",
                                     std::string(TESSALY_TEST_FIXTURES_DIR) + "/plans"})
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            SCOPED_TRACE(entry.path().string());
            captureStdout([&] { PlanDrawing::loadAndDraw(TestHome::readText(entry.path().string())); });
            ++replayed;
        }
    EXPECT_GE(replayed, 3);
}

} // namespace
