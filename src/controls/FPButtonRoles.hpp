#pragma once

#include "plan/FPButtonIDs.hpp"

#include <cstdint>
#include <span>
#include <string_view>

// The fixed meaning of every button ID the code acts on: what a tap on it does (read by the design
// scene's tap dispatcher), which button groups collect it (read by the button manager when it
// builds its groups, in table order), and the undo names its edits record under (read wherever
// the edit is made). The IDs are the constants of FPButtonIDs.hpp; the labels and the layout of
// the buttons are not here: they are the data of "ButtonsData.plist", written with those constants.
//
// The catalogue buttons (FPItemCatalogue) are rows of their own kind, FPButtonActionCreateItem.

// The button groups a button can belong to, as bits.
enum FPButtonGroupFlag : std::uint32_t {
    FPButtonGroupNone = 0,
    FPButtonGroupCOPY = 1u << 0,
    FPButtonGroupROTATE = 1u << 1,
    FPButtonGroupSTRETCH = 1u << 2,
    FPButtonGroupSPLIT = 1u << 3,
    FPButtonGroupROOMLABELMOVE = 1u << 4,
    FPButtonGroupVISIBILITY = 1u << 5,
    FPButtonGroupDELETE = 1u << 6,
    FPButtonGroupTHICKNESS = 1u << 7,
    FPButtonGroupCOLOUR = 1u << 8,
    FPButtonGroupFLIPHORIZONTAL = 1u << 9,
    FPButtonGroupFLIPVERTICAL = 1u << 10,
    FPButtonGroupSNAP = 1u << 11,
    FPButtonGroupTEXT = 1u << 12,
    FPButtonGroupEXPORT = 1u << 13,
    FPButtonGroupFLOORSELECTION = 1u << 14,
    FPButtonGroupFLOORINFO = 1u << 15,
    FPButtonGroupHINTLABEL = 1u << 16,
    FPButtonGroupEnablesUndoRedo = 1u << 17,
    FPButtonGroupDisablesUndoRedo = 1u << 18,
};

// What a tap that selects the button does. Tools act while selected; the others act at once.
enum class FPButtonAction {
    None,                 // a container or a tool known only by its group
    HomeMenu,             // 10
    EditMenu,             // 20 to 90: the menu of the selected item
    ShowAbout,            // 102
    CatalogueMenu,        // 103 to 107, and the pages of the furniture menu
    FloorsMenu,           // 108
    ExitToMenu,           // 200
    ToggleUnits,          // 300
    ToggleHints,          // 301
    Slider,               // a width slider (Part of the THICKNESS group)
    ColourWheel,          // a colour wheel (the COLOUR group)
    CreateItem,           // pannable catalogue button: dragging it out makes an item
    ImportSketch,         // 470
    SelectFloor,          // 600 to 605, 607
    NewFloor,             // 606
    CopyFloor,            // 700
    MoveFloor,            // 701
    MirrorFloorVertical,  // 702: about a line at pi / 2
    MirrorFloorHorizontal, // 703: about a line at 0
    DeleteFloor,          // 706
    ToggleExportOption,   // 800 to 804, 806, 807
    StartExport,          // 805
    Undo,                 // 1500
    Redo,                 // 1501
    CopyTool,
    RotateTool,
    StretchTool,
    SplitTool,
    VisibilityTool,
    LabelMenu,            // 1005
    CycleRoomSurface,     // 1006
    DeleteItem,
    MoveLabelTool,        // 1700
    ToggleRoomName,       // 1701
    RenameRoom,           // 1702
    ToggleRoomSize,       // 1703
    FlipHorizontal,       // 29003: left to right, about the vertical axis
    FlipVertical,         // 29004: top to bottom, about the horizontal axis
    ToggleSnap,
    FlipParallel,         // 40003
    FlipPerpendicular,    // 40004
    ToggleFill,
    ToggleArrowheadFront, // 70005
    ToggleArrowheadBack,  // 70006
    EditText,             // 80001
};

struct FPButtonRole {
    std::int64_t buttonID;
    FPButtonAction action;
    std::uint32_t groups; // FPButtonGroupFlag bits
    // The undo record's action name ("COPY"); for a toggle, the name when it turns the setting on
    // ("SHOW", "FILL"), and undoActionOff the name when it turns it off ("HIDE", "UNFILL").
    std::string_view undoAction = {};
    std::string_view undoActionOff = {};
    // The undo record's object name ("ROOM SURFACE"), when the item's kind does not name it.
    std::string_view undoObject = {};

    bool isInGroup(FPButtonGroupFlag group) const { return (groups & group) != 0; }
    // The action name of an edit that turns the setting on, or off.
    std::string_view undoActionTurning(bool on) const { return on || undoActionOff.empty() ? undoAction : undoActionOff; }
};

namespace FPButtonRoles {

// Undo names of edits that no one button starts: dragging an item, taking a split away with a tap,
// deleting from the menu of any item or from the keyboard.
inline constexpr std::string_view kMoveUndoAction = "MOVE";
inline constexpr std::string_view kRemoveSplitUndoAction = "REMOVE SPLIT";
inline constexpr std::string_view kDeleteUndoAction = "DELETE";

// Every row, the menus first (main menu, room menu, item menus), then the catalogue.
std::span<const FPButtonRole> allRoles();
// The row of the ID, or none for an ID without a role.
const FPButtonRole* roleOfButtonID(std::int64_t buttonID);
// The IDs of a group, in table order.
std::span<const std::int64_t> buttonIDsInGroup(FPButtonGroupFlag group);

// The floor buttons: the floor slot (FPFloorSlot) a button selects, or FPFloorSlotNone; and the
// button of a slot, or 0.
std::int64_t floorSlotOfButtonID(std::int64_t buttonID);
std::int64_t buttonIDOfFloorSlot(std::int64_t slot);

} // namespace FPButtonRoles
