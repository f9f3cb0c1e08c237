/*
 * Tests that the export switches save to and load from a plan dictionary, each under its own key,
 * with its own button and its own default, and that a block carries its options through saving. A
 * table of rows drives the first test: the defaults must save their keys in the table's order, and
 * flipping each button in turn must change only that switch and survive a round trip through the
 * dictionary. Other tests check that a partial dictionary keeps the defaults it lacks, that an
 * unknown button warns and changes nothing, and that a block ignores an options entry of the wrong
 * kind.
 */
#include "plan/FPBlock.hpp"
#include "plan/FPExportOptions.hpp"

#include "TestHome.hpp"

#include <gtest/gtest.h>

namespace {

struct OptionRow {
    const char* key;
    std::int64_t buttonID;
    bool byDefault;
};

// Every switch with its key in the plan file, its button and its value when the file lacks it.
const OptionRow kOptionRows[] = {
    {"HighRes", FPExportOptions::kHighResButtonID, true},
    {"ShowGrid", FPExportOptions::kShowGridButtonID, false},
    {"ShowSketches", FPExportOptions::kShowSketchesButtonID, false},
    {"ShowDimensions", FPExportOptions::kShowDimensionsButtonID, true},
    {"ShowScaleBar", FPExportOptions::kShowScaleBarButtonID, true},
    {"CurrentFloorOnly", FPExportOptions::kCurrentFloorOnlyButtonID, true},
    {"ExportAsPDF", FPExportOptions::kExportAsPDFButtonID, false},
};

TEST(FPExportOptions, EachSwitchHasItsDefaultKeyAndButton)
{
    const FPExportOptions defaults;
    const KTPlistDictionary saved = defaults.dictionaryCopy();
    // The size is checked first so that the indexed loop below cannot read past the saved entries;
    // it also fails if a switch is saved that the table lacks.
    ASSERT_EQ(saved.size(), std::size(kOptionRows));
    for (std::size_t i = 0; i < std::size(kOptionRows); ++i) {
        const OptionRow& row = kOptionRows[i];
        SCOPED_TRACE(row.key);
        // Keys are compared by position, so the table's order must match the order in which the
        // fields are saved.
        EXPECT_EQ(saved.entries()[i].key, row.key) << "saved in field order";
        EXPECT_EQ(defaults.optionValueWithButtonID(row.buttonID), row.byDefault);

        // Flipping one switch changes that one alone, and survives the plan file.
        FPExportOptions flipped;
        flipped.toggleOptionWithButtonID(row.buttonID);
        const KTPlistDictionary flippedSaved = flipped.dictionaryCopy();
        // Only the row just flipped should read the opposite of its default, and comparing
        // addresses picks out that row: flipping ShowGrid makes it true while HighRes stays true.
        for (const OptionRow& other : kOptionRows)
            EXPECT_EQ(flipped.optionValueWithButtonID(other.buttonID),
                      &other == &row ? !other.byDefault : other.byDefault)
                << other.key;
        // Building options from the flipped dictionary must give equal options, so each switch is
        // written and read back under the same key.
        EXPECT_EQ(FPExportOptions(&flippedSaved), flipped);
    }
}

TEST(FPExportOptions, APartialDictionaryKeepsTheDefaultsOfWhatItLacks)
{
    KTPlistDictionary partial;
    partial.set("ShowGrid", true);
    partial.set("HighRes", false);
    // Both given keys hold the opposite of their defaults, and the three checks after them read
    // keys the dictionary lacks, which keep their defaults of true, true and false.
    const FPExportOptions options(&partial);
    EXPECT_TRUE(options.showGrid());
    EXPECT_FALSE(options.highRes());
    EXPECT_TRUE(options.showDimensions());
    EXPECT_TRUE(options.currentFloorOnly());
    EXPECT_FALSE(options.exportAsPDF());
}

TEST(FPExportOptions, AnUnknownButtonWarnsAndChangesNothing)
{
    FPExportOptions options;
    const FPExportOptions before = options;
    // The start-export button is a real button but not one of the switches, so it takes the
    // unknown-button path.
    EXPECT_EQ(captureStdout([&] { options.toggleOptionWithButtonID(FPExportOptions::kStartExportButtonID); }),
              "WARNING: Unknown button ID - cannot toggle export options text.\n");
    EXPECT_EQ(options, before);
    // The value starts as true, so the check below shows that the call wrote false.
    bool value = true;
    EXPECT_EQ(captureStdout([&] { value = options.optionValueWithButtonID(42); }),
              "WARNING: Unknown button ID - cannot get export option value.\n");
    EXPECT_FALSE(value);
}

TEST(FPExportOptions, TheBlockLoadsAndSavesItsOptions)
{
    KTPlistDictionary options;
    options.set("ExportAsPDF", true);
    options.set("CurrentFloorOnly", false);
    KTPlistDictionary plan;
    plan.set("ExportOptions", options);
    // Both entries are the opposite of their defaults, so these checks show the block read the
    // nested dictionary instead of falling back to the defaults.
    FPBlock block(plan, nullptr);
    EXPECT_TRUE(block.exportOptions().exportAsPDF());
    EXPECT_FALSE(block.exportOptions().currentFloorOnly());

    const KTPlistDictionary saved = block.dictionaryCopy();
    FPBlock reloaded(saved, nullptr);
    EXPECT_EQ(reloaded.exportOptions(), block.exportOptions());

    // A plan without the entry, or with something else under its key, exports with the defaults.
    KTPlistDictionary wrongType;
    // A string under the options key gives the default options and the block still loads.
    wrongType.set("ExportOptions", std::string("PDF"));
    EXPECT_EQ(FPBlock(wrongType, nullptr).exportOptions(), FPExportOptions());
}

} // namespace
