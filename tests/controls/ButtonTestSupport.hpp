/*
 * Helpers shared by the button tests. ButtonSpec and buttonDictionary build a button's plist
 * dictionary, writing only the keys whose values differ from the defaults. buttonsData wraps a
 * tree as its MasterButton. RecordingButtonScene stands in for the design scene and counts what
 * the buttons ask of it. ButtonTest sets the view size and device idiom for each test and puts
 * them back afterwards.
 */
#pragma once

#include "controls/FPButton.hpp"
#include "controls/FPButtonManager.hpp"
#include "controls/FPButtonSceneInterface.hpp"
#include "library/storage/KTPlistValue.hpp"
#include "library/storage/KTStorage.hpp"
#include "rendering/SHDirector.hpp"

#include "ScopedEnvironment.hpp"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>

// Button dictionaries as the file writes them, built in a line.
struct ButtonSpec {
    // An id of 0 writes no ButtonID key; the tests build their root dictionaries this way.
    std::int64_t id = 0;
    std::string label {};
    std::string type {};
    // -1 writes no ChildrenDistributionMethod key; any value of 0 or more is written as a number.
    std::int64_t method = -1;
    bool disableSiblings = false;
    // Flags are written as the strings "yes" and "no", and a key appears only when its flag
    // differs from the default. For example, Activated appears only as "no".
    bool activated = true;
    bool pannable = false;
    bool special = false;
};

inline KTPlistDictionary buttonDictionary(const ButtonSpec& spec, std::initializer_list<KTPlistDictionary> children = {})
{
    KTPlistDictionary d;
    if (!spec.type.empty())
        d.set("ButtonType", spec.type);
    if (spec.id)
        d.set("ButtonID", spec.id);
    // An empty label becomes "B" plus the id, so id 12 gives "B12" and every button gets a label.
    d.set("LabelText", spec.label.empty() ? "B" + std::to_string(spec.id) : spec.label);
    if (!spec.activated)
        d.set("Activated", "no");
    if (spec.disableSiblings)
        d.set("DisableSiblings", "yes");
    if (spec.pannable)
        d.set("Pannable", "yes");
    if (spec.special)
        d.set("SpecialDistributionMethod", "yes");
    if (spec.method >= 0)
        d.set("ChildrenDistributionMethod", spec.method);
    // ChildrenButtons is written only when children are given; an empty list writes no array at
    // all.
    if (children.size()) {
        KTPlistArray array;
        for (const KTPlistDictionary& child : children)
            array.push_back(child);
        d.set("ChildrenButtons", std::move(array));
    }
    return d;
}

inline KTPlistDictionary buttonsData(const KTPlistDictionary& master)
{
    KTPlistDictionary data;
    data.set("MasterButton", master);
    return data;
}

// A scene that records what the buttons asked of it.
struct RecordingButtonScene : FPButtonSceneInterface {
    // Returned as the most recent touch point; tests set it to choose where sliding buttons come
    // from and go back to.
    CGPoint touch{0, 0};
    bool undo = false, redo = false;
    int selectorsRemoved = 0, floorInfoUpdates = 0, hintUpdates = 0;
    bool lastMask = false;
    CGPoint mostRecentTouchPointV2() const override { return touch; }
    bool canUndo() const override { return undo; }
    bool canRedo() const override { return redo; }
    void removeColourAndWidthSelectors() override { ++selectorsRemoved; }
    void updateFloorInfoUI() override { ++floorInfoUpdates; }
    void updateHintWithMaskEnabled(bool mask) override
    {
        ++hintUpdates;
        lastMask = mask;
    }
};

// The view of a 10-inch tablet (1024 by 768 points), or a phone's landscape view with the phone
// idiom; the director and the environment are put back afterwards.
class ButtonTest : public ::testing::Test {
protected:
    // Sizes are in points and are passed to the director at scale 1.
    static constexpr CGSize kTablet{1024, 768};
    static constexpr CGSize kPhone{736, 414};

    void useView(CGSize size, bool phone)
    {
        // The phone idiom is chosen through TESSALY_DEVICE; the tablet case removes the variable
        // so no earlier value stays.
        if (phone)
            environment_.set("TESSALY_DEVICE", "phone");
        else
            environment_.unset("TESSALY_DEVICE");
        SHDirector::sharedDirector().setViewSize(size, 1);
    }
    void SetUp() override { useView(kTablet, false); }
    void TearDown() override
    {
        // Puts back the environment and resets the shared director, so the next test does not
        // inherit this test's idiom or view.
        environment_.restore();
        SHDirector::sharedDirector().reset();
    }
    // Long enough for every slide and fade to end.
    static void settle(FPButtonManager& manager)
    {
        // Four updates of 0.5 give two seconds of animation time in all.
        for (int i = 0; i < 4; ++i)
            manager.update(0.5);
    }

    ScopedEnvironment environment_;
};
