#pragma once

#include "library/storage/KTPlistValue.hpp"
#include "plan/FPButtonIDs.hpp"

#include <cstdint>

// The seven switches of an export, kept with the plan (the block's "ExportOptions" entry): page
// resolution, what is drawn, which floors, and PNG or PDF. Each switch has the ID of the export
// button that flips it. They are settings of the export, not edits: flipping one is saved with the
// plan but records no undo step.
class FPExportOptions {
public:
    static constexpr std::int64_t kHighResButtonID = FPButtonID::kExportHighRes;
    static constexpr std::int64_t kShowGridButtonID = FPButtonID::kExportShowGrid;
    static constexpr std::int64_t kShowSketchesButtonID = FPButtonID::kExportShowSketches;
    static constexpr std::int64_t kShowDimensionsButtonID = FPButtonID::kExportShowDimensions;
    static constexpr std::int64_t kShowScaleBarButtonID = FPButtonID::kExportShowScaleBar;
    static constexpr std::int64_t kStartExportButtonID = FPButtonID::kStartExport;
    static constexpr std::int64_t kCurrentFloorOnlyButtonID = FPButtonID::kExportCurrentFloorOnly;
    static constexpr std::int64_t kExportAsPDFButtonID = FPButtonID::kExportAsPDF;

    // A missing or partial dictionary gives the defaults for what it lacks.
    explicit FPExportOptions(const KTPlistDictionary* dictionary = nullptr);
    KTPlistDictionary dictionaryCopy() const;

    // Flips the option of the button; another ID prints
    // "WARNING: Unknown button ID - cannot toggle export options text." and changes nothing.
    void toggleOptionWithButtonID(std::int64_t buttonID);
    // Another ID prints "WARNING: Unknown button ID - cannot get export option value." and answers false.
    bool optionValueWithButtonID(std::int64_t buttonID) const;

    bool highRes() const { return highRes_; }
    bool showGrid() const { return showGrid_; }
    bool showSketches() const { return showSketches_; }
    bool showDimensions() const { return showDimensions_; }
    bool showScaleBar() const { return showScaleBar_; }
    bool currentFloorOnly() const { return currentFloorOnly_; }
    bool exportAsPDF() const { return exportAsPDF_; }

    bool operator==(const FPExportOptions&) const = default;

private:
    bool* optionWithButtonID(std::int64_t buttonID);

    bool highRes_ = true;
    bool showGrid_ = false;
    bool showSketches_ = false;
    bool showDimensions_ = true;
    bool showScaleBar_ = true;
    bool currentFloorOnly_ = true;
    bool exportAsPDF_ = false;
};
