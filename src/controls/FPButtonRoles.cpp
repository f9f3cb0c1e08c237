/*
 * Defines what each button does: one row per button ID with its action, an OR of group flags,
 * optional undo names and a trailing word. table() joins the fixed menu rows with one CreateItem
 * row for each catalogue button ID. The lookups by ID and by group are maps built from that table
 * on their first call and kept for the rest of the run. Floor buttons map to and from floor slots
 * through their place in kFloorButtonIDs.
 */
#include "controls/FPButtonRoles.hpp"

#include "controls/FPItemCatalogue.hpp"
#include "plan/FPBlock.hpp"

#include <algorithm>
#include <array>
#include <map>
#include <vector>

namespace FPButtonRoles {

namespace {

using A = FPButtonAction;

// Short aliases so each table row fits on one line. A row's groups field ORs these together.
// buttonIDsInGroup finds only flags that are single bits no higher than
// FPButtonGroupDisablesUndoRedo.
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
// A row marked WHEEL appears both in buttonIDsInGroup(COLOUR) and in buttonIDsInGroup(UNDO_OFF),
// so a colour button joins both lists without being written twice.
constexpr std::uint32_t WHEEL = COLOUR | UNDO_OFF;
constexpr std::uint32_t KEYBOARD = TEXT | UNDO_OFF;

// The undo names, each written once.
constexpr std::string_view kCopy = "COPY", kMirror = "MIRROR", kFlip = "FLIP", kRotate = "ROTATE",
                           kStretch = "STRETCH", kSplit = "SPLIT", kDelete = kDeleteUndoAction, kCreate = "CREATE",
                           kMove = kMoveUndoAction, kRename = "RENAME", kEdit = "EDIT", kChange = "CHANGE",
                           kToggle = "TOGGLE", kShow = "SHOW", kHide = "HIDE", kFill = "FILL", kUnfill = "UNFILL",
                           kSnapOn = "TURN ON SNAP", kSnapOff = "TURN OFF SNAP";

using namespace FPButtonID;

// Row order matters. Within each group, buttonIDsInGroup lists IDs in this order. If an ID appears
// twice, roleOfButtonID keeps the first row. An empty {} in the fifth place leaves that name empty
// so a trailing word such as "WALL" can still go in the sixth. Fields a row leaves out are
// value-initialized.
constexpr FPButtonRole kMenuRoles[] = {
    // ---- Main menu ----
    {kMainMenu, A::None, UNDO_OFF},
    {kHomeMenu, A::HomeMenu, UNDO_ON},
    {kRoomMenu, A::EditMenu, UNDO_ON},
    {kFitoutMenu, A::EditMenu, UNDO_ON},
    {kOpeningMenu, A::EditMenu, UNDO_ON},
    {kBoxMenu, A::EditMenu, UNDO_ON},
    {kCircleMenu, A::EditMenu, UNDO_ON},
    {kLineMenu, A::EditMenu, UNDO_ON},
    {kTextMenu, A::EditMenu, UNDO_ON},
    {kSketchMenu, A::EditMenu, UNDO_ON},
    {kOptionsMenu, A::None, HINT | UNDO_OFF},
    {kExportMenu, A::None, UNDO_OFF},
    {kAbout, A::ShowAbout, UNDO_OFF},
    {kRoomCatalogue, A::CatalogueMenu, HINT | UNDO_OFF},
    {kFurnitureCatalogue, A::CatalogueMenu, HINT | UNDO_OFF},
    {kDrawCatalogue, A::CatalogueMenu, HINT | UNDO_OFF},
    {kLandCatalogue, A::CatalogueMenu, HINT | UNDO_OFF},
    {kSketchCatalogue, A::CatalogueMenu, HINT | UNDO_OFF},
    {kFloorsMenu, A::FloorsMenu, FLOORSELECTION},
    {kExitToProjects, A::ExitToMenu, 0},
    {kUnits, A::ToggleUnits, 0},
    {kHints, A::ToggleHints, 0},
    {kInternalThickness, A::Slider, SLIDER},
    {kExternalThickness, A::Slider, SLIDER},
    {kCeilingHeight, A::Slider, SLIDER},
    {kGridOpacity, A::Slider, SLIDER},
    {kDefaultFitoutColour, A::ColourWheel, WHEEL},
    {kImportSketch, A::ImportSketch, 0, kCreate},
    {kLandFloor, A::SelectFloor, FLOORSELECTION},
    {kFloor1, A::SelectFloor, FLOORSELECTION | FLOORINFO},
    {kFloor2, A::SelectFloor, FLOORSELECTION | FLOORINFO},
    {kFloor3, A::SelectFloor, FLOORSELECTION | FLOORINFO},
    {kFloor4, A::SelectFloor, FLOORSELECTION | FLOORINFO},
    {kFloor5, A::SelectFloor, FLOORSELECTION | FLOORINFO},
    {kNewFloor, A::NewFloor, FLOORSELECTION, kCreate},
    {kSketchFloor, A::SelectFloor, FLOORSELECTION},
    {kCopyFloor, A::CopyFloor, 0, kCopy},
    {kMoveFloor, A::MoveFloor, HINT, kMove},
    {kMirrorFloorVertical, A::MirrorFloorVertical, 0, kMirror},
    {kMirrorFloorHorizontal, A::MirrorFloorHorizontal, 0, kMirror},
    {kFloorWallColour, A::ColourWheel, WHEEL},
    {kFloorBelowOpacity, A::Slider, SLIDER},
    {kDeleteFloor, A::DeleteFloor, DELETE, kDelete},
    {kExportHighRes, A::ToggleExportOption, EXPORT},
    {kExportShowGrid, A::ToggleExportOption, EXPORT},
    {kExportShowSketches, A::ToggleExportOption, EXPORT},
    {kExportShowDimensions, A::ToggleExportOption, EXPORT},
    {kExportShowScaleBar, A::ToggleExportOption, EXPORT},
    {kStartExport, A::StartExport, EXPORT},
    {kExportCurrentFloorOnly, A::ToggleExportOption, EXPORT},
    {kExportAsPDF, A::ToggleExportOption, EXPORT},
    {kUndo, A::Undo, 0},
    {kRedo, A::Redo, 0},
    {kInfoTab, A::None, 0},
    // The pages of the furniture menu.
    {kFurnitureBedroom, A::CatalogueMenu, 0},
    {kFurnitureLiving, A::CatalogueMenu, 0},
    {kFurnitureDining, A::CatalogueMenu, 0},
    {kFurnitureKitchen, A::CatalogueMenu, 0},
    {kFurnitureBathroom, A::CatalogueMenu, 0},
    {kFurnitureStairsAndCar, A::CatalogueMenu, 0},
    {kFurnitureDoors, A::CatalogueMenu, 0},
    {kFurnitureWindows, A::CatalogueMenu, 0},

    // ---- Room menu ----
    {kRoomCopy, A::CopyTool, COPY, kCopy},
    {kRoomRotate, A::RotateTool, ROTATE, kRotate},
    {kRoomStretch, A::StretchTool, STRETCH, kStretch},
    {kRoomSplitWall, A::SplitTool, SPLIT, kSplit, {}, "WALL"},
    {kRoomWallVisibility, A::VisibilityTool, VISIBILITY, kToggle, {}, "WALL VISIBILITY"},
    {kRoomLabelMenu, A::LabelMenu, 0},
    {kRoomSurface, A::CycleRoomSurface, 0, kChange, {}, "ROOM SURFACE"},
    {kRoomDelete, A::DeleteItem, DELETE, kDelete},
    {kRoomMoveLabel, A::MoveLabelTool, LABELMOVE, kMove, {}, "LABEL"},
    {kRoomName, A::ToggleRoomName, 0, kShow, kHide, "ROOM NAME"},
    {kRoomRename, A::RenameRoom, KEYBOARD, kRename},
    {kRoomSize, A::ToggleRoomSize, 0, kShow, kHide, "ROOM SIZE"},
    {kRoomCeilingHeight, A::Slider, SLIDER},

    // ---- Fitout menu ----
    {kFitoutCopy, A::CopyTool, COPY, kCopy},
    {kFitoutRotate, A::RotateTool, ROTATE, kRotate},
    {kFitoutColour, A::ColourWheel, WHEEL},
    {kFitoutFlipHorizontal, A::FlipHorizontal, FLIPH, kMirror},
    {kFitoutFlipVertical, A::FlipVertical, FLIPV, kMirror},
    {kFitoutSnap, A::ToggleSnap, SNAP, kSnapOn, kSnapOff},
    {kFitoutDelete, A::DeleteItem, DELETE, kDelete},
    {kFitoutStretch, A::StretchTool, STRETCH, kStretch},

    // ---- Opening menu ----
    {kOpeningCopy, A::CopyTool, COPY, kCopy},
    {kOpeningStretch, A::StretchTool, STRETCH, kStretch},
    {kOpeningColour, A::ColourWheel, WHEEL},
    {kOpeningFlipParallel, A::FlipParallel, 0, kFlip},
    {kOpeningFlipPerpendicular, A::FlipPerpendicular, 0, kFlip},
    {kOpeningDelete, A::DeleteItem, DELETE, kDelete},

    // ---- Box shape menu ----
    {kBoxCopy, A::CopyTool, COPY, kCopy},
    {kBoxRotate, A::RotateTool, ROTATE, kRotate},
    {kBoxStretch, A::StretchTool, STRETCH, kStretch},
    {kBoxAddCorner, A::SplitTool, SPLIT, kSplit, {}, "WALL"},
    {kBoxLineWidth, A::Slider, SLIDER},
    {kBoxFill, A::ToggleFill, 0, kFill, kUnfill},
    {kBoxFillColour, A::ColourWheel, WHEEL},
    {kBoxLineColour, A::ColourWheel, WHEEL},
    {kBoxSnap, A::ToggleSnap, SNAP, kSnapOn, kSnapOff},
    {kBoxDelete, A::DeleteItem, DELETE, kDelete},

    // ---- Circle shape menu ----
    {kCircleCopy, A::CopyTool, COPY, kCopy},
    {kCircleRotate, A::RotateTool, ROTATE, kRotate},
    {kCircleStretch, A::StretchTool, STRETCH, kStretch},
    {kCircleLineWidth, A::Slider, SLIDER},
    {kCircleFill, A::ToggleFill, 0, kFill, kUnfill},
    {kCircleFillColour, A::ColourWheel, WHEEL},
    {kCircleLineColour, A::ColourWheel, WHEEL},
    {kCircleSnap, A::ToggleSnap, SNAP, kSnapOn, kSnapOff},
    {kCircleDelete, A::DeleteItem, DELETE, kDelete},

    // ---- Line menu ----
    {kLineCopy, A::CopyTool, COPY, kCopy},
    {kLineRotate, A::RotateTool, ROTATE, kRotate},
    {kLineStretch, A::StretchTool, STRETCH, kStretch},
    {kLineWidth, A::Slider, SLIDER},
    {kLineColour, A::ColourWheel, WHEEL},
    {kLineArrowheadFront, A::ToggleArrowheadFront, 0, kShow, kHide, "ARROWHEAD"},
    {kLineArrowheadBack, A::ToggleArrowheadBack, 0, kShow, kHide, "ARROWHEAD"},
    {kLineSnap, A::ToggleSnap, SNAP, kSnapOn, kSnapOff},
    {kLineDelete, A::DeleteItem, DELETE, kDelete},

    // ---- Text menu ----
    {kTextCopy, A::CopyTool, COPY, kCopy},
    {kTextEdit, A::EditText, KEYBOARD, kEdit},
    {kTextSize, A::Slider, SLIDER},
    {kTextColour, A::ColourWheel, WHEEL},
    {kTextSnap, A::ToggleSnap, SNAP, kSnapOn, kSnapOff},
    {kTextDelete, A::DeleteItem, DELETE, kDelete},

    // ---- Sketch menu ----
    {kSketchRotate, A::RotateTool, ROTATE, kRotate},
    {kSketchStretch, A::StretchTool, STRETCH, kStretch},
    {kSketchFade, A::Slider, SLIDER},
    {kSketchDelete, A::DeleteItem, DELETE, kDelete},
};

// The floor buttons in slot order, from the land floor (slot 1) to the sketch floor (slot 7).
constexpr std::int64_t kFloorButtonIDs[] = {kLandFloor, kFloor1, kFloor2, kFloor3, kFloor4, kFloor5, kSketchFloor};

// Returns the one combined table. Nothing changes the vector after it is built, so the row
// addresses kept by roleOfButtonID and the span from allRoles stay valid for the rest of the run.
const std::vector<FPButtonRole>& table()
{
    // A function-local static runs its initializer once, on the first call. C++11 makes that first
    // run safe when threads race.
    static const std::vector<FPButtonRole> all = [] {
        std::vector<FPButtonRole> rows(std::begin(kMenuRoles), std::end(kMenuRoles));
        // Catalogue rows come after every menu row. If a catalogue ID repeats a menu ID, the
        // lookup by ID returns the menu row, and the group lists are unaffected because catalogue
        // rows carry no groups.
        for (std::int64_t id : FPItemCatalogue::allButtonIDs())
            rows.push_back({id, A::CreateItem, 0, kCreate});
        return rows;
    }();
    return all;
}

} // namespace

// The span views the static vector, so callers can hold it as long as they like.
std::span<const FPButtonRole> allRoles() { return table(); }

// Returns nullptr for an ID with no row. Otherwise it returns a pointer into the static table that
// stays valid for the whole run.
const FPButtonRole* roleOfButtonID(std::int64_t buttonID)
{
    // Built once, so each call after the first costs only a map search.
    static const std::map<std::int64_t, const FPButtonRole*> byID = [] {
        std::map<std::int64_t, const FPButtonRole*> map;
        // emplace does not replace an existing key, so the first row for an ID wins.
        for (const FPButtonRole& role : table())
            map.emplace(role.buttonID, &role);
        return map;
    }();
    auto it = byID.find(buttonID);
    return it == byID.end() ? nullptr : it->second;
}

// Takes a single flag and returns that group's button IDs in table order.
std::span<const std::int64_t> buttonIDsInGroup(FPButtonGroupFlag group)
{
    static const std::map<std::uint32_t, std::vector<std::int64_t>> groups = [] {
        std::map<std::uint32_t, std::vector<std::int64_t>> map;
        // Visits 1, 2, 4, … up to FPButtonGroupDisablesUndoRedo. If that limit were the top bit of
        // the 32, the next shift gives 0, and the bit != 0 test ends the loop instead of letting
        // it run forever.
        for (std::uint32_t bit = 1; bit != 0 && bit <= FPButtonGroupDisablesUndoRedo; bit <<= 1) {
            // operator[] creates an entry even when no row carries the bit. Such a flag finds an
            // empty vector in the map and does not reach the end() branch below.
            std::vector<std::int64_t>& ids = map[bit];
            for (const FPButtonRole& role : table())
                if (role.groups & bit)
                    ids.push_back(role.buttonID);
        }
        return map;
    }();
    // A value that is not one of the looped single bits is not a key. For example, COLOUR |
    // UNDO_OFF (two bits) or 0 takes the end() branch and yields an empty span.
    auto it = groups.find(group);
    if (it == groups.end())
        return {};
    return it->second;
}

// Gives a button's floor slot from its index in kFloorButtonIDs, or FPFloorSlotNone for any other
// button.
std::int64_t floorSlotOfButtonID(std::int64_t buttonID)
{
    const auto* found = std::find(std::begin(kFloorButtonIDs), std::end(kFloorButtonIDs), buttonID);
    // The slot is FPFloorSlotLand plus the index. kLandFloor (index 0) gives FPFloorSlotLand, and
    // kFloor2 (index 2) gives FPFloorSlotLand + 2.
    return found == std::end(kFloorButtonIDs) ? FPFloorSlotNone : FPFloorSlotLand + (found - std::begin(kFloorButtonIDs));
}

// The inverse of floorSlotOfButtonID for slots from FPFloorSlotLand through FPFloorSlotSketch.
std::int64_t buttonIDOfFloorSlot(std::int64_t slot)
{
    // Any slot outside that range, FPFloorSlotNone included, returns 0 rather than indexing the
    // array.
    return slot >= FPFloorSlotLand && slot <= FPFloorSlotSketch ? kFloorButtonIDs[slot - FPFloorSlotLand] : 0;
}

} // namespace FPButtonRoles
