#pragma once

#include "editing/tools/FPMoveTool.hpp"

#include <cstdint>

// A catalogue item dragged out of its button: a new item (with any items that come with it),
// selected alone and moving from where the pan began. Dropped where it may not go, it is deleted
// and leaves no undo step.
class FPNewItemTool : public FPMoveTool {
public:
    FPNewItemTool(FPEditorHost& host, std::int64_t buttonID) : FPMoveTool(host), buttonID_(buttonID) {}

    bool began(const FPPanStart& start) override;

private:
    std::int64_t buttonID_;
};
