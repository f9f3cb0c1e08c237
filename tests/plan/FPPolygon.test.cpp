/*
 * Checks the plan's base polygon item across its life: the defaults and identity of a new item,
 * loading from dictionaries (including old colour keys, blank identities and refused texture
 * names), saving and loading it back unchanged, limits on thickness, and colour enum switching.
 * The tests then build every item kind and reload it through the item factory, expecting the saved
 * dictionary back key for key. The factory must also turn away dictionaries with a missing or
 * wrong class, too many vertices or vertices that are not finite. Each item is made either
 * directly from a rectangle or polygon or from a dictionary, so both paths are held to the same
 * results.
 */
#include "plan/FPFitout.hpp"
#include "plan/FPFreedrawLine.hpp"
#include "plan/FPFreedrawShapeBox.hpp"
#include "plan/FPFreedrawShapeBoxLand.hpp"
#include "plan/FPFreedrawShapeCircleOval.hpp"
#include "plan/FPItemFactory.hpp"
#include "plan/FPOpening.hpp"
#include "plan/FPPolygon.hpp"
#include "plan/FPPolygonWeakReference.hpp"
#include "plan/FPRoom.hpp"
#include "plan/FPSketch.hpp"
#include "plan/FPStretchablePolygon.hpp"

#include "PlanTestSupport.hpp"
#include "TestHome.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {

// Builds a colour in the older layout, four plain numbers under "r", "g", "b" and "a", as the old
// colour keys stored it.
KTPlistDictionary colourVector(double r, double g, double b, double a)
{
    KTPlistDictionary d;
    // The comma operator runs the four sets in order, left to right.
    d.set("r", r), d.set("g", g), d.set("b", b), d.set("a", a);
    return d;
}

// Origin (1, 2), size 3 by 4: a small plain rectangle shared by most tests here.
const CGRect kRect {{1, 2}, {3, 4}};

} // namespace

// TestHome is used as the fixture so each test has its own home, with a documents folder the
// texture test can write into.
class FPPolygonTest : public TestHome {};

// The first item gets a fill, the second does not. Every field is checked on both, so the two
// constructors must agree on all defaults.
TEST_F(FPPolygonTest, NewItemsStartWithTheDefaultsAndAnIdentity)
{
    PlainItem fromRect(kRect, true);
    PlainItem fromPolygon(KTPolygon(kRect), false);
    for (const PlainItem* item : {&fromRect, &fromPolygon}) {
        EXPECT_EQ(item->classString(), "FPStretchablePolygon");
        // Items made from a polygon get an identity too, so the editor finds them after an undo.
        EXPECT_EQ(item->referenceID().size(), 36u);
        EXPECT_EQ(item->currentPrimaryColourEnum(), FPColourDefault);
        EXPECT_EQ(item->currentSelectionDonutColourEnum(), FPColourSelectionDonut);
        EXPECT_EQ(item->primaryColourHSLA().rgba(), QVColour(1, 1, 1, 1));
        EXPECT_EQ(item->customSecondaryColourHSLA().rgba(), QVColour(0, 0, 0, 1));
        EXPECT_EQ(item->selectionDonutColourRGBA().qvColour(), QVColour(0.6, 0.6, 1, 0.6));
        EXPECT_EQ(item->thickness(), 1.0);
        EXPECT_FALSE(item->textureFilename());
        EXPECT_FALSE(item->selected());
        EXPECT_FALSE(item->snapDuringMove());
        EXPECT_EQ(item->snapAngle(), 0.1308996938995747);
        EXPECT_EQ(item->indexOfStretchingVertex(), -1);
        EXPECT_TRUE(item->master());
        EXPECT_TRUE(item->removeDuplicateVerticesOnStretchEnd());
    }
    // Two new items must never share an identity, even when made in the same moment.
    EXPECT_NE(fromRect.referenceID(), fromPolygon.referenceID());
    EXPECT_TRUE(fromRect.primaryVerts());
    EXPECT_FALSE(fromPolygon.primaryVerts()); // no fill asked for
}

// An empty string under "ReferenceID" is treated like a missing key: the loaded item gets a fresh
// 36-character identity and not an empty one.
TEST_F(FPPolygonTest, EmptyDictionaryLoadsTheDefaultsWithAFreshIdentity)
{
    KTPlistDictionary empty;
    KTPlistDictionary blankID;
    blankID.set("ReferenceID", "");
    for (const auto* d : {&empty, &blankID}) {
        PlainItem item(*d);
        EXPECT_EQ(item.referenceID().size(), 36u);
        EXPECT_TRUE(item.shouldDrawPolygon());
        EXPECT_TRUE(item.paletteTargetsPrimaryColour());
        EXPECT_EQ(item.primaryColourHSLA().rgba(), QVColour(1, 1, 1, 1));
        EXPECT_EQ(item.customPrimaryColourHSLA().rgba(), QVColour(0, 0, 0, 1));
        EXPECT_EQ(item.textureWidth(), 1.0);
        EXPECT_TRUE(item.showOutlineDuringInvalidStretch());
    }
}

// Each row pairs a colour's old key with its new key and the getter for that colour, so the same
// check runs on all four colours.
TEST_F(FPPolygonTest, OldColourKeysWinOverTheNewOnes)
{
    struct Row {
        const char* oldKey;
        const char* newKey;
        // A plain function pointer is enough, since none of the lambdas capture anything.
        QVColour (*read)(const FPPolygon&);
    };
    const Row rows[] = {
        {"PrimaryColour", "PrimaryColourHSLA", [](const FPPolygon& p) { return p.primaryColourHSLA().rgba(); }},
        {"SecondaryColour", "SecondaryColourHSLA", [](const FPPolygon& p) { return p.secondaryColourHSLA().rgba(); }},
        {"CustomColourPrimary", "CustomPrimaryColourHSLA",
         [](const FPPolygon& p) { return p.customPrimaryColourHSLA().rgba(); }},
        {"CustomColourSecondary", "CustomSecondaryColourHSLA",
         [](const FPPolygon& p) { return p.customSecondaryColourHSLA().rgba(); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.oldKey);
        KTPlistDictionary d;
        // The new key holds opaque blue in HSLA.
        d.set(row.newKey, KTColourHSLA(KTColourRGBA(0, 0, 1, 1)).dictionaryCopy());
        // The old key holds red at half alpha, so the loaded colour shows which of the two was
        // read: red with alpha 0.5 means the old key won.
        d.set(row.oldKey, colourVector(1, 0, 0, 0.5));
        QVColour loaded = row.read(PlainItem(d));
        EXPECT_NEAR(loaded.r(), 1, 1e-9);
        EXPECT_NEAR(loaded.b(), 0, 1e-9);
        EXPECT_NEAR(loaded.a(), 0.5, 1e-9);
        d.remove(row.oldKey); // without the old key the new one is read
        EXPECT_NEAR(row.read(PlainItem(d)).b(), 1, 1e-9);
    }
}

// Sets one field of each kind away from its default, so the exact dictionary comparison below
// covers them all.
TEST_F(FPPolygonTest, DictionaryRoundTripKeepsEverySetting)
{
    PlainItem item(kRect, true);
    item.useCustomPrimaryColourHSLA(KTColourHSLA(0.3, 0.5, 0.4, 0.9));
    item.setCurrentSecondaryColourEnum(FPColourWall);
    item.setPaletteTargetsPrimaryColour(false);
    item.setThickness(1.7);
    item.setShowOutlineDuringInvalidStretch(false);
    // The saved dictionary is the reference: loading it and saving again must give it back
    // unchanged.
    KTPlistDictionary saved = item.dictionaryCopy();
    EXPECT_EQ(*saved.string("ClassString"), "FPStretchablePolygon");
    // Thickness is saved in single precision, so 1.7 comes back as the float nearest 1.7 and not
    // as the double 1.7.
    EXPECT_EQ(*saved.find("Thickness")->asReal(), static_cast<double>(1.7f));
    // An item with no texture writes no "TextureFilename" key at all, rather than an empty one.
    EXPECT_FALSE(saved.contains("TextureFilename"));
    PlainItem loaded(saved);
    EXPECT_EQ(loaded.referenceID(), item.referenceID());
    // Comparing whole dictionaries catches any key that is lost, added or reordered on the way
    // through.
    EXPECT_EQ(loaded.dictionaryCopy(), saved);
}

// The rows show the limits: 5 is cut to 2, 0.2 raised to 1, 1.5 kept, and a huge negative value
// raised to 1.
TEST_F(FPPolygonTest, ThicknessStaysWithinTheItemsLimits)
{
    PlainItem item(kRect, true);
    const std::pair<double, double> rows[] = {{5, 2}, {0.2, 1}, {1.5, 1.5}, {-1e300, 1}};
    for (auto [given, stored] : rows) {
        item.setThickness(given);
        EXPECT_EQ(item.thickness(), stored) << given;
    }
    // NaN fails every comparison, so it needs its own case. It must end as 1 and not slip through
    // the limits as NaN.
    item.setThickness(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(item.thickness(), 1);
}

// Setting the enum an item already has must leave the colour alone, so edits made in place are not
// lost when the same enum is set again.
TEST_F(FPPolygonTest, ColourEnumsChangeTheColourOnlyWhenTheyChange)
{
    PlainItem item(kRect, true);
    item.useCustomPrimaryColourHSLA(KTColourHSLA(0.5, 0.5, 0.5, 1));
    item.setCurrentPrimaryColourEnum(FPColourSelectedFill);
    item.primaryColourHSLA().setAlpha(0.25); // edited in place, as the colour wheel does
    // Same enum as before, so the alpha set to 0.25 above must survive.
    item.setCurrentPrimaryColourEnum(FPColourSelectedFill);
    EXPECT_EQ(item.primaryColourHSLA().alpha(), 0.25);
    // Back to the custom colour: the user's colour comes back from its copy.
    item.setCurrentPrimaryColourEnum(FPColourCustom);
    EXPECT_EQ(item.primaryColourHSLA().hsla(), QVColour(0.5, 0.5, 0.5, 1));
    // The selection donut has its own enum and its own colour, separate from the primary colour.
    item.setCurrentSelectionDonutColourEnum(FPColourInvalidSelectionDonut);
    EXPECT_EQ(item.selectionDonutColourRGBA().qvColour(), QVColour(0.8, 0.3, 0.3, 0.6));
}

// The snap settings are stored in the dictionary, then the copy constructor is used on the loaded
// item.
TEST_F(FPPolygonTest, CopiesKeepTheIdentityButNotTheSnapAngle)
{
    KTPlistDictionary d = PlainItem(kRect, true).dictionaryCopy();
    // A non-default snap angle, saved as a float like the other stored reals, so the loaded value
    // is the float nearest 0.5.
    d.set("SnapAngle", 0.5f);
    d.set("SnapDuringMove", true);
    d.set("SnapDuringStretch", true);
    PlainItem loaded(d);
    ASSERT_EQ(loaded.snapAngle(), static_cast<double>(0.5f));
    // A copy keeps the identity of its source; making a new identity for a copy is left to the
    // copy-making utilities.
    PlainItem copy(loaded);
    EXPECT_EQ(copy.referenceID(), loaded.referenceID());
    // Only the angle falls back to the default; the two snap flags are carried over.
    EXPECT_EQ(copy.snapAngle(), FPRotatablePolygon::kDefaultSnapAngle);
    EXPECT_TRUE(copy.snapDuringMove());
    EXPECT_TRUE(copy.snapDuringStretch());
    EXPECT_TRUE(areNear(copy.polygon(), loaded.polygon()));
}

// Writes a real picture into the documents folder, so one row can be a name that is really there.
TEST_F(FPPolygonTest, TextureNamesStayInsideTheProjectsFolders)
{
    writeText(documentsPath("sofa.png"), "picture");
    // Kept names are a file in the documents folder or a name the app draws itself. Anything else,
    // including a path out of the folder, an absolute path and an empty name, is replaced by
    // "imageNotFound.png".
    const std::pair<const char*, const char*> rows[] = {
        {"sofa.png", "sofa.png"},
        {"door-single.png", "door-single.png"}, // drawn as SVG artwork under the picture's name
        {"missing.png", "imageNotFound.png"},
        {"../sofa.png", "imageNotFound.png"},
        {"/etc/passwd", "imageNotFound.png"},
        {"", "imageNotFound.png"},
    };
    for (auto [name, kept] : rows) {
        KTPlistDictionary d;
        d.set("TextureFilename", name);
        std::string out = captureStdout([&] { EXPECT_EQ(*PlainItem(d).textureFilename(), kept) << name; });
        // A name counts as refused exactly when the stored name differs from the one given.
        const bool refused = std::string(kept) != name;
        // A refused name prints one warning that quotes the name as given; a kept name prints
        // nothing.
        EXPECT_EQ(out, refused ? "WARNING: Picture '" + std::string(name) +
                                     "' is not a file in the documents folder or the resources - showing "
                                     "imageNotFound.png instead.\n"
                               : "")
            << name;
    }
}

// The weak reference must not keep the item alive: once the only shared pointer is reset, it hands
// back null.
TEST_F(FPPolygonTest, WeakReferencesNoticeWhenTheItemIsGone)
{
    auto item = std::make_shared<PlainItem>(kRect, true);
    FPPolygonWeakReference reference(item);
    EXPECT_EQ(reference.fpPolygon(), item);
    item.reset();
    EXPECT_EQ(reference.fpPolygon(), nullptr);
}

// New items are built by their own constructors, loaded ones from their dictionaries: both must
// arrive at the same item, or a plan would change by being saved and opened again.
TEST_F(FPPolygonTest, NewItemsOfEveryKindLoadBackAsTheySaved)
{
    // A whole plan is built so each item has a real floor, which some constructors and the factory
    // need.
    PlanFixture plan;
    FPFloor* floor = &plan.floor();
    const CGRect rect {{1.25, -2.5}, {2.08, 1.88}};
    // The rows cover each item kind the factory must rebuild, each made with its own constructor
    // so that its own defaults are what gets saved.
    const std::pair<const char*, std::function<std::shared_ptr<FPPolygon>()>> rows[] = {
        {"fitout", [&] { return std::make_shared<FPFitout>(rect, floor, "bedroom-kingBed.png"); }},
        {"sketch", [&] { return std::make_shared<FPSketch>(rect, floor, "missing.png"); }},
        {"opening", [&] {
             return std::make_shared<FPOpening>(QVVector2 {2.3, 1.1}, 1.5, CGSize {1.5, 0.75}, floor,
                                                "door-sliding.png", FPOpeningTypeSqueezed);
         }},
        {"line", [&] {
             return std::make_shared<FPFreedrawLine>(QVVector2 {0.1, 0.2}, 3.3, QVVector2 {0.3, 1.1}, 0.9, true, true,
                                                     false, floor);
         }},
        {"box", [&] { return std::make_shared<FPFreedrawShapeBox>(rect, false, floor); }},
        {"land", [&] { return std::make_shared<FPFreedrawShapeBoxLand>(CGRect {{-3, 1}, {20, 25}}, true, floor); }},
        {"circle", [&] { return std::make_shared<FPFreedrawShapeCircle>(rect, true, floor); }},
        {"oval", [&] { return std::make_shared<FPFreedrawShapeCircleOval>(rect, false, floor); }},
    };
    for (const auto& [name, make] : rows) {
        auto item = make();
        // Each kind has drawable verts of some kind straight after construction, either a fill or
        // a second vert group.
        EXPECT_TRUE(item->secondaryVertGroup() || item->primaryVerts()) << name;
        KTPlistDictionary saved = item->dictionaryCopy();
        // The factory picks the class from the saved dictionary and builds the item onto the same
        // floor.
        auto loaded = FPItemFactory::loadFPObjectFromDictionary(&saved, floor);
        ASSERT_TRUE(loaded) << name;
        // Any field a constructor sets but loading does not, or sets differently, shows up as a
        // difference here.
        EXPECT_EQ(loaded->dictionaryCopy(), saved) << name;
    }
}

// Rooms and garages must come back as their own classes. The rejected rows each break one rule and
// must give null instead of a half-built item.
TEST_F(FPPolygonTest, FactoryMakesRoomsAndDropsWhatCannotBeMade)
{
    KTPlistDictionary room = FPRoom(kRect, nullptr, "HALL").dictionaryCopy();
    auto loaded = FPItemFactory::loadFPObjectFromDictionary(&room, nullptr);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->classString(), "FPRoom");
    // Changing only the class string is enough for the factory to build a garage from a room's
    // dictionary.
    room.set("ClassString", "FPRoomGarage");
    EXPECT_EQ(FPItemFactory::loadFPObjectFromDictionary(&room, nullptr)->classString(), "FPRoomGarage");

    // Copies the room dictionary and swaps in a new outline, so only the vertices differ from a
    // dictionary that loads.
    auto withVertices = [&](std::vector<KTVector2> vertices) {
        KTPlistDictionary d = room;
        d.set("Polygon", KTPolygon(std::move(vertices)).dictionaryCopy());
        return d;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Each bad dictionary starts from the working room dictionary and breaks one key.
    KTPlistDictionary noClass = room;
    noClass.remove("ClassString");
    KTPlistDictionary wall = room;
    wall.set("ClassString", "FPWall");
    KTPlistDictionary numberClass = room;
    numberClass.set("ClassString", 3);
    // One vertex more than the limit. The points lie on a short arc of the unit circle, 0.001
    // radians apart, so they are distinct and finite and only their count is wrong.
    std::vector<KTVector2> tooMany;
    for (std::size_t i = 0; i <= FPPolygon::kMaximumNumberOfVertices; ++i)
        tooMany.emplace_back(std::cos(0.001 * static_cast<double>(i)), std::sin(0.001 * static_cast<double>(i)));
    // Each row names the rule it breaks, and the name is printed if the factory lets it through.
    const std::pair<const char*, KTPlistDictionary> rejected[] = {
        {"more corners than any drawn outline", withVertices(tooMany)},
        {"no class", noClass},
        {"not an item class", wall},
        {"class is not a string", numberClass},
        {"two points", withVertices({{0, 0}, {1, 0}})},
        {"NaN", withVertices({{0, 0}, {nan, 0}, {1, 1}})},
        {"infinite", withVertices({{0, 0}, {1, inf}, {1, 1}})},
    };
    for (const auto& [name, d] : rejected)
        EXPECT_EQ(FPItemFactory::loadFPObjectFromDictionary(&d, nullptr), nullptr) << name;
}
