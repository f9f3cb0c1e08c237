#include "controls/FPButtonRoles.hpp"

#include "controls/FPItemCatalogue.hpp"

#include <algorithm>
#include <array>
#include <map>
#include <vector>

namespace FPButtonRoles {

namespace {

using A = FPButtonAction;

constexpr std::uint32_t COPY = FPButtonGroupCOPY, ROTATE = FPButtonGroupROTATE, STRETCH = FPButtonGroupSTRETCH,
                        SPLIT = FPButtonGroupSPLIT, LABELMOVE = FPButtonGroupROOMLABELMOVE,
                        VISIBILITY = FPButtonGroupVISIBILITY, DELETE = FPButtonGroupDELETE,
                        THICKNESS = FPButtonGroupTHICKNESS, COLOUR = FPButtonGroupCOLOUR,
                        FLIPH = FPButtonGroupFLIPHORIZONTAL, FLIPV = FPButtonGroupFLIPVERTICAL, SNAP = FPButtonGroupSNAP,
                        TEXT = FPButtonGroupTEXT, EXPORT = FPButtonGroupEXPORT,
                        FLOORSELECTION = FPButtonGroupFLOORSELECTION, FLOORINFO = FPButtonGroupFLOORINFO,
                        HINT = FPButtonGroupHINTLABEL, UNDO_ON = FPButtonGroupEnablesUndoRedo,
                        UNDO_OFF = FPButtonGroupDisablesUndoRedo;

// Colour wheels, sliders and the keyboard's text tools cover the undo buttons' place.
constexpr std::uint32_t SLIDER = THICKNESS | UNDO_OFF;
constexpr std::uint32_t WHEEL = COLOUR | UNDO_OFF;
constexpr std::uint32_t KEYBOARD = TEXT | UNDO_OFF;
constexpr std::string_view kSnapUndo = "TURN %@ SNAP";

constexpr FPButtonRole kMenuRoles[] = {
    // ---- Main menu ----
    {1, A::None, UNDO_OFF, "", ""},
    {10, A::HomeMenu, UNDO_ON, "", ""},
    {20, A::EditMenu, UNDO_ON, "", ""},
    {30, A::EditMenu, UNDO_ON, "", ""},
    {40, A::EditMenu, UNDO_ON, "", ""},
    {50, A::EditMenu, UNDO_ON, "", ""},
    {60, A::EditMenu, UNDO_ON, "", ""},
    {70, A::EditMenu, UNDO_ON, "", ""},
    {80, A::EditMenu, UNDO_ON, "", ""},
    {90, A::EditMenu, UNDO_ON, "", ""},
    {100, A::None, HINT | UNDO_OFF, "", ""},
    {101, A::None, UNDO_OFF, "", ""},
    {102, A::ShowAbout, UNDO_OFF, "", ""},
    {103, A::CatalogueMenu, HINT | UNDO_OFF, "", ""},
    {104, A::CatalogueMenu, HINT | UNDO_OFF, "", ""},
    {105, A::CatalogueMenu, HINT | UNDO_OFF, "", ""},
    {106, A::CatalogueMenu, HINT | UNDO_OFF, "", ""},
    {107, A::CatalogueMenu, HINT | UNDO_OFF, "", ""},
    {108, A::FloorsMenu, FLOORSELECTION, "", ""},
    {200, A::ExitToMenu, 0, "", ""},
    {300, A::ToggleUnits, 0, "", ""},
    {301, A::ToggleHints, 0, "", ""},
    {302, A::Slider, SLIDER, "", ""},
    {303, A::Slider, SLIDER, "", ""},
    {304, A::Slider, SLIDER, "", ""},
    {305, A::Slider, SLIDER, "", ""},
    {306, A::ColourWheel, WHEEL, "", ""},
    {470, A::ImportSketch, 0, "", ""},
    {600, A::SelectFloor, FLOORSELECTION, "", ""},
    {601, A::SelectFloor, FLOORSELECTION | FLOORINFO, "", ""},
    {602, A::SelectFloor, FLOORSELECTION | FLOORINFO, "", ""},
    {603, A::SelectFloor, FLOORSELECTION | FLOORINFO, "", ""},
    {604, A::SelectFloor, FLOORSELECTION | FLOORINFO, "", ""},
    {605, A::SelectFloor, FLOORSELECTION | FLOORINFO, "", ""},
    {606, A::NewFloor, FLOORSELECTION, "", ""},
    {607, A::SelectFloor, FLOORSELECTION, "", ""},
    {700, A::CopyFloor, 0, "COPY", ""},
    {701, A::MoveFloor, HINT, "", ""},
    {702, A::MirrorFloorVertical, 0, "MIRROR", ""},
    {703, A::MirrorFloorHorizontal, 0, "MIRROR", ""},
    {704, A::ColourWheel, WHEEL, "", ""},
    {705, A::Slider, SLIDER, "", ""},
    {706, A::DeleteFloor, DELETE, "", ""},
    {800, A::ToggleExportOption, EXPORT, "", ""},
    {801, A::ToggleExportOption, EXPORT, "", ""},
    {802, A::ToggleExportOption, EXPORT, "", ""},
    {803, A::ToggleExportOption, EXPORT, "", ""},
    {804, A::ToggleExportOption, EXPORT, "", ""},
    {805, A::StartExport, EXPORT, "", ""},
    {806, A::ToggleExportOption, EXPORT, "", ""},
    {807, A::ToggleExportOption, EXPORT, "", ""},
    {1500, A::Undo, 0, "", ""},
    {1501, A::Redo, 0, "", ""},
    {30010, A::None, 0, "", ""},
    // The pages of the furniture menu.
    {10400, A::CatalogueMenu, 0, "", ""},
    {10401, A::CatalogueMenu, 0, "", ""},
    {10402, A::CatalogueMenu, 0, "", ""},
    {10403, A::CatalogueMenu, 0, "", ""},
    {10404, A::CatalogueMenu, 0, "", ""},
    {10405, A::CatalogueMenu, 0, "", ""},
    {10406, A::CatalogueMenu, 0, "", ""},
    {10407, A::CatalogueMenu, 0, "", ""},

    // ---- Room menu (20) ----
    {1000, A::CopyTool, COPY, "", ""},
    {1001, A::RotateTool, ROTATE, "", ""},
    {1002, A::StretchTool, STRETCH, "", ""},
    {1003, A::SplitTool, SPLIT, "", ""},
    {1004, A::VisibilityTool, VISIBILITY, "", ""},
    {1005, A::LabelMenu, 0, "", ""},
    {1006, A::CycleRoomSurface, 0, "CHANGE", "ROOM SURFACE"},
    {1007, A::DeleteItem, DELETE, "", ""},
    {1700, A::MoveLabelTool, LABELMOVE, "", ""},
    {1701, A::ToggleRoomName, 0, "", "ROOM NAME"},
    {1702, A::RenameRoom, KEYBOARD, "RENAME", ""},
    {1703, A::ToggleRoomSize, 0, "", "ROOM SIZE"},
    {1704, A::Slider, SLIDER, "", ""},

    // ---- Fitout menu (30) ----
    {29000, A::CopyTool, COPY, "", ""},
    {29001, A::RotateTool, ROTATE, "", ""},
    {29002, A::ColourWheel, WHEEL, "", ""},
    {29003, A::FlipHorizontal, FLIPH, "MIRROR", ""},
    {29004, A::FlipVertical, FLIPV, "MIRROR", ""},
    {29005, A::ToggleSnap, SNAP, kSnapUndo, ""},
    {29006, A::DeleteItem, DELETE, "", ""},
    {29007, A::StretchTool, STRETCH, "", ""},

    // ---- Opening menu (40) ----
    {40000, A::CopyTool, COPY, "", ""},
    {40001, A::StretchTool, STRETCH, "", ""},
    {40002, A::ColourWheel, WHEEL, "", ""},
    {40003, A::FlipParallel, 0, "FLIP", ""},
    {40004, A::FlipPerpendicular, 0, "FLIP", ""},
    {40005, A::DeleteItem, DELETE, "", ""},

    // ---- Box shape menu (50) ----
    {50000, A::CopyTool, COPY, "", ""},
    {50001, A::RotateTool, ROTATE, "", ""},
    {50002, A::StretchTool, STRETCH, "", ""},
    {50003, A::SplitTool, SPLIT, "", ""},
    {50004, A::Slider, SLIDER, "", ""},
    {50005, A::ToggleFill, 0, "", ""},
    {50006, A::ColourWheel, WHEEL, "", ""},
    {50007, A::ColourWheel, WHEEL, "", ""},
    {50008, A::ToggleSnap, SNAP, kSnapUndo, ""},
    {50009, A::DeleteItem, DELETE, "", ""},

    // ---- Circle shape menu (60) ----
    {60000, A::CopyTool, COPY, "", ""},
    {60001, A::RotateTool, ROTATE, "", ""},
    {60002, A::StretchTool, STRETCH, "", ""},
    {60003, A::Slider, SLIDER, "", ""},
    {60004, A::ToggleFill, 0, "", ""},
    {60005, A::ColourWheel, WHEEL, "", ""},
    {60006, A::ColourWheel, WHEEL, "", ""},
    {60007, A::ToggleSnap, SNAP, kSnapUndo, ""},
    {60008, A::DeleteItem, DELETE, "", ""},

    // ---- Line menu (70) ----
    {70000, A::CopyTool, COPY, "", ""},
    {70001, A::RotateTool, ROTATE, "", ""},
    {70002, A::StretchTool, STRETCH, "", ""},
    {70003, A::Slider, SLIDER, "", ""},
    {70004, A::ColourWheel, WHEEL, "", ""},
    {70005, A::ToggleArrowheadFront, 0, "", "ARROWHEAD"},
    {70006, A::ToggleArrowheadBack, 0, "", "ARROWHEAD"},
    {70007, A::ToggleSnap, SNAP, kSnapUndo, ""},
    {70008, A::DeleteItem, DELETE, "", ""},

    // ---- Text menu (80) ----
    {80000, A::CopyTool, COPY, "", ""},
    {80001, A::EditText, KEYBOARD, "EDIT", ""},
    {80002, A::Slider, SLIDER, "", ""},
    {80003, A::ColourWheel, WHEEL, "", ""},
    {80004, A::ToggleSnap, SNAP, kSnapUndo, ""},
    {80005, A::DeleteItem, DELETE, "", ""},

    // ---- Sketch menu (90) ----
    {90000, A::RotateTool, ROTATE, "", ""},
    {90001, A::StretchTool, STRETCH, "", ""},
    {90002, A::Slider, SLIDER, "", ""},
    {90003, A::DeleteItem, DELETE, "", ""},
};

const std::vector<FPButtonRole>& table()
{
    static const std::vector<FPButtonRole> all = [] {
        std::vector<FPButtonRole> rows(std::begin(kMenuRoles), std::end(kMenuRoles));
        for (std::int64_t id : FPItemCatalogue::allButtonIDs())
            rows.push_back({id, A::CreateItem, 0, "", ""});
        return rows;
    }();
    return all;
}

} // namespace

std::span<const FPButtonRole> allRoles() { return table(); }

const FPButtonRole* roleOfButtonID(std::int64_t buttonID)
{
    static const std::map<std::int64_t, const FPButtonRole*> byID = [] {
        std::map<std::int64_t, const FPButtonRole*> map;
        for (const FPButtonRole& role : table())
            map.emplace(role.buttonID, &role);
        return map;
    }();
    auto it = byID.find(buttonID);
    return it == byID.end() ? nullptr : it->second;
}

std::span<const std::int64_t> buttonIDsInGroup(FPButtonGroupFlag group)
{
    static const std::map<std::uint32_t, std::vector<std::int64_t>> groups = [] {
        std::map<std::uint32_t, std::vector<std::int64_t>> map;
        for (std::uint32_t bit = 1; bit != 0 && bit <= FPButtonGroupDisablesUndoRedo; bit <<= 1) {
            std::vector<std::int64_t>& ids = map[bit];
            for (const FPButtonRole& role : table())
                if (role.groups & bit)
                    ids.push_back(role.buttonID);
        }
        return map;
    }();
    auto it = groups.find(group);
    if (it == groups.end())
        return {};
    return it->second;
}

} // namespace FPButtonRoles
