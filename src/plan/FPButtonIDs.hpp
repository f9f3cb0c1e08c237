// Written by tools/buttons/buttons_data.py from the same trees as resources/ButtonsData.plist:
// change the trees there and run it again. Do not edit.
#pragma once

#include <cstdint>

namespace FPButtonID {

inline constexpr std::int64_t kUnits = 300;
inline constexpr std::int64_t kHints = 301;
inline constexpr std::int64_t kGridOpacity = 305;
inline constexpr std::int64_t kInternalThickness = 302;
inline constexpr std::int64_t kExternalThickness = 303;
inline constexpr std::int64_t kCeilingHeight = 304;
inline constexpr std::int64_t kDefaultFitoutColour = 306;
inline constexpr std::int64_t kExportCurrentFloorOnly = 806;
inline constexpr std::int64_t kExportAsPDF = 807;
inline constexpr std::int64_t kExportHighRes = 800;
inline constexpr std::int64_t kExportShowGrid = 801;
inline constexpr std::int64_t kExportShowSketches = 802;
inline constexpr std::int64_t kExportShowDimensions = 803;
inline constexpr std::int64_t kExportShowScaleBar = 804;
inline constexpr std::int64_t kStartExport = 805;
inline constexpr std::int64_t kSketchFloor = 607;
inline constexpr std::int64_t kNewFloor = 606;
inline constexpr std::int64_t kFloor5 = 605;
inline constexpr std::int64_t kFloor4 = 604;
inline constexpr std::int64_t kFloor3 = 603;
inline constexpr std::int64_t kFloor2 = 602;
inline constexpr std::int64_t kFloor1 = 601;
inline constexpr std::int64_t kLandFloor = 600;
inline constexpr std::int64_t kExitToProjects = 200;
inline constexpr std::int64_t kAbout = 102;
inline constexpr std::int64_t kMainMenu = 1;
inline constexpr std::int64_t kOptionsMenu = 100;
inline constexpr std::int64_t kExportMenu = 101;
inline constexpr std::int64_t kNewLiving = 2001;
inline constexpr std::int64_t kNewDining = 20010;
inline constexpr std::int64_t kNewKitchen = 20011;
inline constexpr std::int64_t kNewBed1 = 2003;
inline constexpr std::int64_t kNewBed2 = 20030;
inline constexpr std::int64_t kNewBathroom = 2002;
inline constexpr std::int64_t kNewEnsuite = 20020;
inline constexpr std::int64_t kNewWc = 20021;
inline constexpr std::int64_t kNewLaundry = 20022;
inline constexpr std::int64_t kNewWalkInRobe = 20031;
inline constexpr std::int64_t kNewHall = 2005;
inline constexpr std::int64_t kNewRobe = 20032;
inline constexpr std::int64_t kNewRoom = 2007;
inline constexpr std::int64_t kNewGarage = 2004;
inline constexpr std::int64_t kNewDoubleGarage = 20040;
inline constexpr std::int64_t kRoomCatalogue = 103;
inline constexpr std::int64_t kNewKingBed = 33200;
inline constexpr std::int64_t kNewQueenBed = 33201;
inline constexpr std::int64_t kNewDoubleBed = 33202;
inline constexpr std::int64_t kNewSingleBed = 33203;
inline constexpr std::int64_t kNewBedside = 33242;
inline constexpr std::int64_t kNewKing1Side = 33210;
inline constexpr std::int64_t kNewQueen1Side = 33220;
inline constexpr std::int64_t kNewDouble1Side = 33230;
inline constexpr std::int64_t kNewSingle1Side = 33240;
inline constexpr std::int64_t kNewKing2Sides = 33211;
inline constexpr std::int64_t kNewQueen2Sides = 33221;
inline constexpr std::int64_t kNewDouble2Sides = 33231;
inline constexpr std::int64_t kNewSingle2Sides = 33241;
inline constexpr std::int64_t kFurnitureBedroom = 10400;
inline constexpr std::int64_t kNewArmchair = 33300;
inline constexpr std::int64_t kNew2Seater = 33301;
inline constexpr std::int64_t kNew3Seater = 33302;
inline constexpr std::int64_t kNewCornerSofa = 33303;
inline constexpr std::int64_t kNewModularLeft = 33330;
inline constexpr std::int64_t kNewModularRight = 33331;
inline constexpr std::int64_t kFurnitureLiving = 10401;
inline constexpr std::int64_t kNewRound4Seats = 33410;
inline constexpr std::int64_t kNewRound8Seats = 33411;
inline constexpr std::int64_t kNewSquare4Seats = 33420;
inline constexpr std::int64_t kNewSquare8Seats = 33421;
inline constexpr std::int64_t kNewTable6Seats = 33430;
inline constexpr std::int64_t kNewTable8Seats = 33431;
inline constexpr std::int64_t kNewTable10Seats = 33432;
inline constexpr std::int64_t kFurnitureDining = 10402;
inline constexpr std::int64_t kNewSink = 33500;
inline constexpr std::int64_t kNewDoubleSink = 33501;
inline constexpr std::int64_t kNewCooktop = 33502;
inline constexpr std::int64_t kNewBench = 33503;
inline constexpr std::int64_t kNewLBench = 33504;
inline constexpr std::int64_t kNewUBench = 33505;
inline constexpr std::int64_t kFurnitureKitchen = 10403;
inline constexpr std::int64_t kNewBath = 33600;
inline constexpr std::int64_t kNewShower = 33601;
inline constexpr std::int64_t kNewToilet = 33602;
inline constexpr std::int64_t kNewBasin = 33603;
inline constexpr std::int64_t kNewOvalBasin = 33610;
inline constexpr std::int64_t kFurnitureBathroom = 10404;
inline constexpr std::int64_t kNewStraightStairs = 33701;
inline constexpr std::int64_t kNewShortStairs = 33712;
inline constexpr std::int64_t kNewUStairs = 33710;
inline constexpr std::int64_t kNewLStairs = 33711;
inline constexpr std::int64_t kNewCar = 33700;
inline constexpr std::int64_t kFurnitureStairsAndCar = 10405;
inline constexpr std::int64_t kNewDoor = 33000;
inline constexpr std::int64_t kNewDoubleDoor = 33001;
inline constexpr std::int64_t kNewSlidingDoor = 33002;
inline constexpr std::int64_t kNewStackingDoor = 33012;
inline constexpr std::int64_t kNewBifoldDoor = 33010;
inline constexpr std::int64_t kNewCavityDoor = 33013;
inline constexpr std::int64_t kNewOpening = 33011;
inline constexpr std::int64_t kFurnitureDoors = 10406;
inline constexpr std::int64_t kNewWindow = 33100;
inline constexpr std::int64_t kNewDoubleWindow = 33101;
inline constexpr std::int64_t kNewBifoldWindow = 33102;
inline constexpr std::int64_t kFurnitureWindows = 10407;
inline constexpr std::int64_t kFurnitureCatalogue = 104;
inline constexpr std::int64_t kNewSquare = 49011;
inline constexpr std::int64_t kNewOblong = 49012;
inline constexpr std::int64_t kNewTriangle = 49010;
inline constexpr std::int64_t kNewCircle = 49001;
inline constexpr std::int64_t kNewOval = 49002;
inline constexpr std::int64_t kNewLine = 49003;
inline constexpr std::int64_t kNewArrow = 49013;
inline constexpr std::int64_t kNewCurve = 49004;
inline constexpr std::int64_t kNewCurvedArrow = 49014;
inline constexpr std::int64_t kNewText = 49005;
inline constexpr std::int64_t kNewBlueText = 49020;
inline constexpr std::int64_t kNewRedText = 49021;
inline constexpr std::int64_t kNewGreenText = 49022;
inline constexpr std::int64_t kDrawCatalogue = 105;
inline constexpr std::int64_t kNewLand = 460;
inline constexpr std::int64_t kLandCatalogue = 106;
inline constexpr std::int64_t kImportSketch = 470;
inline constexpr std::int64_t kSketchCatalogue = 107;
inline constexpr std::int64_t kFloorsMenu = 108;
inline constexpr std::int64_t kInfoTab = 30010;
inline constexpr std::int64_t kHomeMenu = 10;
inline constexpr std::int64_t kRoomCopy = 1000;
inline constexpr std::int64_t kRoomRotate = 1001;
inline constexpr std::int64_t kRoomStretch = 1002;
inline constexpr std::int64_t kRoomSplitWall = 1003;
inline constexpr std::int64_t kRoomWallVisibility = 1004;
inline constexpr std::int64_t kRoomMoveLabel = 1700;
inline constexpr std::int64_t kRoomName = 1701;
inline constexpr std::int64_t kRoomRename = 1702;
inline constexpr std::int64_t kRoomSize = 1703;
inline constexpr std::int64_t kRoomCeilingHeight = 1704;
inline constexpr std::int64_t kRoomLabelMenu = 1005;
inline constexpr std::int64_t kRoomSurface = 1006;
inline constexpr std::int64_t kRoomDelete = 1007;
inline constexpr std::int64_t kRoomMenu = 20;
inline constexpr std::int64_t kFitoutCopy = 29000;
inline constexpr std::int64_t kFitoutRotate = 29001;
inline constexpr std::int64_t kFitoutStretch = 29007;
inline constexpr std::int64_t kFitoutColour = 29002;
inline constexpr std::int64_t kFitoutFlipHorizontal = 29003;
inline constexpr std::int64_t kFitoutFlipVertical = 29004;
inline constexpr std::int64_t kFitoutSnap = 29005;
inline constexpr std::int64_t kFitoutDelete = 29006;
inline constexpr std::int64_t kFitoutMenu = 30;
inline constexpr std::int64_t kOpeningCopy = 40000;
inline constexpr std::int64_t kOpeningStretch = 40001;
inline constexpr std::int64_t kOpeningColour = 40002;
inline constexpr std::int64_t kOpeningFlipParallel = 40003;
inline constexpr std::int64_t kOpeningFlipPerpendicular = 40004;
inline constexpr std::int64_t kOpeningDelete = 40005;
inline constexpr std::int64_t kOpeningMenu = 40;
inline constexpr std::int64_t kBoxCopy = 50000;
inline constexpr std::int64_t kBoxRotate = 50001;
inline constexpr std::int64_t kBoxStretch = 50002;
inline constexpr std::int64_t kBoxAddCorner = 50003;
inline constexpr std::int64_t kBoxLineWidth = 50004;
inline constexpr std::int64_t kBoxFill = 50005;
inline constexpr std::int64_t kBoxFillColour = 50006;
inline constexpr std::int64_t kBoxLineColour = 50007;
inline constexpr std::int64_t kBoxSnap = 50008;
inline constexpr std::int64_t kBoxDelete = 50009;
inline constexpr std::int64_t kBoxMenu = 50;
inline constexpr std::int64_t kCircleCopy = 60000;
inline constexpr std::int64_t kCircleRotate = 60001;
inline constexpr std::int64_t kCircleStretch = 60002;
inline constexpr std::int64_t kCircleLineWidth = 60003;
inline constexpr std::int64_t kCircleFill = 60004;
inline constexpr std::int64_t kCircleFillColour = 60005;
inline constexpr std::int64_t kCircleLineColour = 60006;
inline constexpr std::int64_t kCircleSnap = 60007;
inline constexpr std::int64_t kCircleDelete = 60008;
inline constexpr std::int64_t kCircleMenu = 60;
inline constexpr std::int64_t kLineCopy = 70000;
inline constexpr std::int64_t kLineRotate = 70001;
inline constexpr std::int64_t kLineStretch = 70002;
inline constexpr std::int64_t kLineWidth = 70003;
inline constexpr std::int64_t kLineColour = 70004;
inline constexpr std::int64_t kLineArrowheadFront = 70005;
inline constexpr std::int64_t kLineArrowheadBack = 70006;
inline constexpr std::int64_t kLineSnap = 70007;
inline constexpr std::int64_t kLineDelete = 70008;
inline constexpr std::int64_t kLineMenu = 70;
inline constexpr std::int64_t kTextCopy = 80000;
inline constexpr std::int64_t kTextEdit = 80001;
inline constexpr std::int64_t kTextSize = 80002;
inline constexpr std::int64_t kTextColour = 80003;
inline constexpr std::int64_t kTextSnap = 80004;
inline constexpr std::int64_t kTextDelete = 80005;
inline constexpr std::int64_t kTextMenu = 80;
inline constexpr std::int64_t kSketchRotate = 90000;
inline constexpr std::int64_t kSketchStretch = 90001;
inline constexpr std::int64_t kSketchFade = 90002;
inline constexpr std::int64_t kSketchDelete = 90003;
inline constexpr std::int64_t kSketchMenu = 90;
inline constexpr std::int64_t kCopyFloor = 700;
inline constexpr std::int64_t kMoveFloor = 701;
inline constexpr std::int64_t kMirrorFloorVertical = 702;
inline constexpr std::int64_t kMirrorFloorHorizontal = 703;
inline constexpr std::int64_t kFloorWallColour = 704;
inline constexpr std::int64_t kFloorBelowOpacity = 705;
inline constexpr std::int64_t kDeleteFloor = 706;
inline constexpr std::int64_t kUndo = 1500;
inline constexpr std::int64_t kRedo = 1501;

// Every ID above, in the order of the trees.
inline constexpr std::int64_t kAll[] = {
    kUnits,
    kHints,
    kGridOpacity,
    kInternalThickness,
    kExternalThickness,
    kCeilingHeight,
    kDefaultFitoutColour,
    kExportCurrentFloorOnly,
    kExportAsPDF,
    kExportHighRes,
    kExportShowGrid,
    kExportShowSketches,
    kExportShowDimensions,
    kExportShowScaleBar,
    kStartExport,
    kSketchFloor,
    kNewFloor,
    kFloor5,
    kFloor4,
    kFloor3,
    kFloor2,
    kFloor1,
    kLandFloor,
    kExitToProjects,
    kAbout,
    kMainMenu,
    kOptionsMenu,
    kExportMenu,
    kNewLiving,
    kNewDining,
    kNewKitchen,
    kNewBed1,
    kNewBed2,
    kNewBathroom,
    kNewEnsuite,
    kNewWc,
    kNewLaundry,
    kNewWalkInRobe,
    kNewHall,
    kNewRobe,
    kNewRoom,
    kNewGarage,
    kNewDoubleGarage,
    kRoomCatalogue,
    kNewKingBed,
    kNewQueenBed,
    kNewDoubleBed,
    kNewSingleBed,
    kNewBedside,
    kNewKing1Side,
    kNewQueen1Side,
    kNewDouble1Side,
    kNewSingle1Side,
    kNewKing2Sides,
    kNewQueen2Sides,
    kNewDouble2Sides,
    kNewSingle2Sides,
    kFurnitureBedroom,
    kNewArmchair,
    kNew2Seater,
    kNew3Seater,
    kNewCornerSofa,
    kNewModularLeft,
    kNewModularRight,
    kFurnitureLiving,
    kNewRound4Seats,
    kNewRound8Seats,
    kNewSquare4Seats,
    kNewSquare8Seats,
    kNewTable6Seats,
    kNewTable8Seats,
    kNewTable10Seats,
    kFurnitureDining,
    kNewSink,
    kNewDoubleSink,
    kNewCooktop,
    kNewBench,
    kNewLBench,
    kNewUBench,
    kFurnitureKitchen,
    kNewBath,
    kNewShower,
    kNewToilet,
    kNewBasin,
    kNewOvalBasin,
    kFurnitureBathroom,
    kNewStraightStairs,
    kNewShortStairs,
    kNewUStairs,
    kNewLStairs,
    kNewCar,
    kFurnitureStairsAndCar,
    kNewDoor,
    kNewDoubleDoor,
    kNewSlidingDoor,
    kNewStackingDoor,
    kNewBifoldDoor,
    kNewCavityDoor,
    kNewOpening,
    kFurnitureDoors,
    kNewWindow,
    kNewDoubleWindow,
    kNewBifoldWindow,
    kFurnitureWindows,
    kFurnitureCatalogue,
    kNewSquare,
    kNewOblong,
    kNewTriangle,
    kNewCircle,
    kNewOval,
    kNewLine,
    kNewArrow,
    kNewCurve,
    kNewCurvedArrow,
    kNewText,
    kNewBlueText,
    kNewRedText,
    kNewGreenText,
    kDrawCatalogue,
    kNewLand,
    kLandCatalogue,
    kImportSketch,
    kSketchCatalogue,
    kFloorsMenu,
    kInfoTab,
    kHomeMenu,
    kRoomCopy,
    kRoomRotate,
    kRoomStretch,
    kRoomSplitWall,
    kRoomWallVisibility,
    kRoomMoveLabel,
    kRoomName,
    kRoomRename,
    kRoomSize,
    kRoomCeilingHeight,
    kRoomLabelMenu,
    kRoomSurface,
    kRoomDelete,
    kRoomMenu,
    kFitoutCopy,
    kFitoutRotate,
    kFitoutStretch,
    kFitoutColour,
    kFitoutFlipHorizontal,
    kFitoutFlipVertical,
    kFitoutSnap,
    kFitoutDelete,
    kFitoutMenu,
    kOpeningCopy,
    kOpeningStretch,
    kOpeningColour,
    kOpeningFlipParallel,
    kOpeningFlipPerpendicular,
    kOpeningDelete,
    kOpeningMenu,
    kBoxCopy,
    kBoxRotate,
    kBoxStretch,
    kBoxAddCorner,
    kBoxLineWidth,
    kBoxFill,
    kBoxFillColour,
    kBoxLineColour,
    kBoxSnap,
    kBoxDelete,
    kBoxMenu,
    kCircleCopy,
    kCircleRotate,
    kCircleStretch,
    kCircleLineWidth,
    kCircleFill,
    kCircleFillColour,
    kCircleLineColour,
    kCircleSnap,
    kCircleDelete,
    kCircleMenu,
    kLineCopy,
    kLineRotate,
    kLineStretch,
    kLineWidth,
    kLineColour,
    kLineArrowheadFront,
    kLineArrowheadBack,
    kLineSnap,
    kLineDelete,
    kLineMenu,
    kTextCopy,
    kTextEdit,
    kTextSize,
    kTextColour,
    kTextSnap,
    kTextDelete,
    kTextMenu,
    kSketchRotate,
    kSketchStretch,
    kSketchFade,
    kSketchDelete,
    kSketchMenu,
    kCopyFloor,
    kMoveFloor,
    kMirrorFloorVertical,
    kMirrorFloorHorizontal,
    kFloorWallColour,
    kFloorBelowOpacity,
    kDeleteFloor,
    kUndo,
    kRedo,
};

} // namespace FPButtonID
