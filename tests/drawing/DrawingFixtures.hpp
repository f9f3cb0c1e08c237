#pragma once

#include "drawing/FPDrawingList.hpp"
#include "library/storage/KTStorage.hpp"
#include "plan/FPBlock.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// A fixture plan of tests/fixtures/plans, loaded as the program loads it (walls generated).
inline std::unique_ptr<FPBlock> loadFixturePlan(const std::string& name)
{
    auto plan = KTStorage::readPlistAtFilePath(std::string(TESSALY_TEST_FIXTURES_DIR) + "/plans/" + name);
    EXPECT_TRUE(plan) << name;
    return std::make_unique<FPBlock>(plan ? *plan : KTPlistDictionary(), nullptr);
}

// The paths of one layer of a drawing, in order.
inline std::vector<FPDrawingPath> pathsOfLayer(const FPDrawingList& drawing, FPDrawingLayer layer)
{
    std::vector<FPDrawingPath> paths;
    for (const FPDrawingPath& path : drawing.paths())
        if (path.layer == layer)
            paths.push_back(path);
    return paths;
}
