#include "plan/FPUtilities.hpp"

#include "library/base/KTLog.hpp"
#include "library/storage/KTStorage.hpp"

#include <array>
#include <optional>

namespace {

constexpr int kPaletteSize = 30;

// Red, green, blue, alpha of each palette value; none for FPColourCustom.
std::optional<QVColour> paletteEntry(std::int64_t value)
{
    static const std::array<std::optional<QVColour>, kPaletteSize> table = {{
        QVColour(1, 1, 1, 1),                      // FPColourDefault
        std::nullopt,                              // FPColourCustom
        QVColour(0.95, 0.95, 0.95, 1),             // FPColourGround
        QVColour(1, 1, 1, 1),                      // FPColourRoomFill
        QVColour(0.8, 0.8, 1, 1),                  // FPColourSelectedFill
        QVColour(0.6, 0.9, 0.6, 1),                // FPColourValidFill
        QVColour(0.8, 0.3, 0.3, 0.75),             // FPColourInvalidFill
        QVColour(0.4, 0.7, 0.4, 1),                // FPColourValidFillSlave
        QVColour(0.6, 0.1, 0.1, 0.75),             // FPColourInvalidFillSlave
        QVColour(0.8, 0.3, 0.3, 1),                // FPColourInvalidOutline
        QVColour(0.4, 0.15, 0.15, 1),              // FPColourInvalidOutlineSlave
        QVColour(0.784314, 0.784314, 0.784314, 1), // FPColourTiledLabelHaze (200/255)
        QVColour(0, 0, 0, 1),                      // FPColourWall
        QVColour(0.15, 0.15, 0.4, 1),              // FPColourSelectedWall
        QVColour(0.15, 0.4, 0.15, 1),              // FPColourValidWall
        QVColour(0.4, 0.15, 0.15, 1),              // FPColourInvalidWall
        QVColour(0.075, 0.2, 0.075, 1),            // FPColourValidWallSlave
        QVColour(0.2, 0.075, 0.075, 1),            // FPColourInvalidWallSlave
        QVColour(0.6, 0.6, 1, 0.6),                // FPColourSelectionDonut
        QVColour(0.6, 0.9, 0.6, 0.6),              // FPColourValidSelectionDonut
        QVColour(0.8, 0.3, 0.3, 0.6),              // FPColourInvalidSelectionDonut
        QVColour(0.3, 0.3, 0.8, 0.75),             // FPColourSymbol
        QVColour(0.8, 0.3, 0.3, 1),                // FPColourSplitRed
        QVColour(0.3, 0.8, 0.3, 1),                // FPColourSplitGreen
        QVColour(0.5, 0.5, 1, 1),                  // FPColourVisibilitySymbol
        QVColour(0.5, 0.5, 1, 1),                  // FPColourValidStretchSymbol
        QVColour(1, 0.5, 0.5, 1),                  // FPColourInvalidStretchSymbol
        QVColour(1, 1, 1, 0.5),                    // FPColourTranslucentWhite
        QVColour(0, 0, 0, 1),                      // FPColourScaleDivision
        QVColour(0.5, 0.5, 0.5, 1),                // FPColourGrey
    }};
    if (value < 0 || value >= kPaletteSize)
        return std::nullopt;
    return table[static_cast<std::size_t>(value)];
}

} // namespace

std::shared_ptr<const KTColourRGBA> FPUtilities::staticColourRGBAWithFPColourEnumValue(FPColour value)
{
    static std::array<std::shared_ptr<const KTColourRGBA>, kPaletteSize> shared;
    auto entry = paletteEntry(value);
    if (!entry) {
        KTLog::print("WARNING: Unknown FPColour (" + std::to_string(static_cast<long>(value)) + ").\n");
        return std::make_shared<const KTColourRGBA>(1, 1, 1, 1);
    }
    auto& colour = shared[static_cast<std::size_t>(value)];
    if (!colour)
        colour = std::make_shared<const KTColourRGBA>(*entry);
    return colour;
}

std::shared_ptr<const KTColourRGBA> FPUtilities::colourRGBAWithFPColourEnumValue(FPColour value, bool asACopy)
{
    if (asACopy)
        return colourRGBACopyWithFPColourEnumValue(value);
    return staticColourRGBAWithFPColourEnumValue(value);
}

std::shared_ptr<KTColourRGBA> FPUtilities::colourRGBACopyWithFPColourEnumValue(FPColour value)
{
    return std::make_shared<KTColourRGBA>(*staticColourRGBAWithFPColourEnumValue(value));
}

std::shared_ptr<KTColourHSLA> FPUtilities::colourHSLACopyWithFPColourEnumValue(FPColour value)
{
    return std::make_shared<KTColourHSLA>(*staticColourRGBAWithFPColourEnumValue(value));
}

QVColour FPUtilities::rgbaColourFromDictionaryWithOldVersionTessalyColourVector(const KTPlistDictionary* dictionary,
                                                                                const QVColour& defaultRGBA)
{
    static const char* const keys[4] = {"r", "g", "b", "a"};
    QVColour rgba;
    for (int i = 0; i < 4; ++i)
        rgba[i] = KTStorage::cgFloatFromNumber(dictionary ? dictionary->find(keys[i]) : nullptr, defaultRGBA[i]);
    return rgba;
}
