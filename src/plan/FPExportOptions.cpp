/*
 * Keeps seven export flags, each reached through the ID of the button that toggles it. One table
 * pairs each button with its plan-file key, so loading and saving walk the same list. A new option
 * needs a table row and a case in optionWithButtonID.
 */
#include "plan/FPExportOptions.hpp"

#include "library/base/KTLog.hpp"
#include "library/storage/KTStorage.hpp"

#include <array>

namespace {

struct Option {
    std::int64_t buttonID;
    const char* key;
};

// In field order, with the keys the plan file holds them under.
constexpr std::array<Option, 7> kOptions {{
    {FPExportOptions::kHighResButtonID, "HighRes"},
    {FPExportOptions::kShowGridButtonID, "ShowGrid"},
    {FPExportOptions::kShowSketchesButtonID, "ShowSketches"},
    {FPExportOptions::kShowDimensionsButtonID, "ShowDimensions"},
    {FPExportOptions::kShowScaleBarButtonID, "ShowScaleBar"},
    {FPExportOptions::kCurrentFloorOnlyButtonID, "CurrentFloorOnly"},
    {FPExportOptions::kExportAsPDFButtonID, "ExportAsPDF"},
}};

} // namespace

// A missing key leaves the field as it was, because its current value is passed as the default.
// Every table ID has a case below, so the pointer here is never null.
FPExportOptions::FPExportOptions(const KTPlistDictionary* dictionary)
{
    for (const Option& option : kOptions) {
        bool* field = optionWithButtonID(option.buttonID);
        *field = KTStorage::loadBoolFromDictionary(dictionary, option.key, *field);
    }
}

KTPlistDictionary FPExportOptions::dictionaryCopy() const
{
    KTPlistDictionary dictionary;
    // The const_cast is needed because optionWithButtonID is not const; the field is only read
    // here.
    for (const Option& option : kOptions)
        KTStorage::saveBool(*const_cast<FPExportOptions*>(this)->optionWithButtonID(option.buttonID), dictionary,
                            option.key);
    return dictionary;
}

// Any ID outside the seven cases gives nullptr, which the toggle and value methods check for.
bool* FPExportOptions::optionWithButtonID(std::int64_t buttonID)
{
    switch (buttonID) {
    case kHighResButtonID: return &highRes_;
    case kShowGridButtonID: return &showGrid_;
    case kShowSketchesButtonID: return &showSketches_;
    case kShowDimensionsButtonID: return &showDimensions_;
    case kShowScaleBarButtonID: return &showScaleBar_;
    case kCurrentFloorOnlyButtonID: return &currentFloorOnly_;
    case kExportAsPDFButtonID: return &exportAsPDF_;
    default: return nullptr;
    }
}

void FPExportOptions::toggleOptionWithButtonID(std::int64_t buttonID)
{
    if (bool* option = optionWithButtonID(buttonID))
        *option = !*option;
    else
        KTLog::print("WARNING: Unknown button ID - cannot toggle export options text.\n");
}

bool FPExportOptions::optionValueWithButtonID(std::int64_t buttonID) const
{
    // An unknown ID reads as false after the warning.
    if (const bool* option = const_cast<FPExportOptions*>(this)->optionWithButtonID(buttonID))
        return *option;
    KTLog::print("WARNING: Unknown button ID - cannot get export option value.\n");
    return false;
}
