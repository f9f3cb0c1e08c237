#pragma once

#include "library/colour/KTColourHSLA.hpp"
#include "library/geometry/QVVector2.hpp"
#include "library/colour/KTColourRGBA.hpp"
#include "library/storage/KTPlistValue.hpp"
#include "plan/FPColour.hpp"

#include "library/base/CGTypes.hpp"

#include <cstdint>
#include <memory>
#include <string>

class FPMoveablePolygon;
class FPFloor;
class SHImage;
class SHLabel;

// Class operations used across the plan model.
class FPUtilities {
public:
    FPUtilities() = delete;

    // ---- Names and texts --------------------------------------------------------------------
    static std::string appName() { return "Tessaly"; }
    // "Tessaly V0.1.0 (B1)".
    static std::string appNameWithSoftwareVersion();
    static std::string TTFFontName() { return "ArialNarrow"; }
    static std::string TTFFontNameBold() { return "ArialNarrowBold"; }
    static std::string TTFFontNameExport() { return "Calibri"; }

    // Draws a label node laid out in plan space: at its position (plan units), turned by its
    // rotation, at label scale, about its anchor point. Needs a GL context.
    static void openglDrawLabel(SHLabel& label);
    // Draws a label's text centred on a point of the current space, which is in label points.
    static void openglDrawLabelCentredAt(SHLabel& label, const QVVector2& centre);
    static KTPlatformColour linkFontColor() { return {0, 0, 0.5f, 1}; }
    // The characters allowed in names.
    static std::string alphanumericSpaceUnderscoreCharacters()
    {
        return "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890_ ";
    }
    static std::string placeholderStringForFreedrawText() { return "LABEL"; }
    static std::string placeholderStringForProjectName() { return "My Project"; }
    static std::string cantFindTextureImageFilename() { return "imageNotFound.png"; }
    static std::string logoFilename() { return "tsly_logo.png"; }

    // ---- Sizes ------------------------------------------------------------------------------
    // Sizes are given for tablets; phones show them at 0.6.
    static double universalSizeFromiPadSize(double size);
    static double universalSizeFromiPhoneSize(double size);
    static CGSize universalTextWrapSize();
    static CGRect viewPort();
    static double viewPortMinLength();
    static double viewPortMaxLength();
    // Desktop windows have no insets and no status bar: the whole view.
    static CGRect viewPortSafeArea();
    static double devicePadding();
    static CGRect viewPortSafeAreaPadded();

    // ---- Pictures ---------------------------------------------------------------------------
    // A picture made ready to be traced over: turned upright by its Exif orientation, at the
    // screen's points-to-pixels scale, and no longer than one and a half times the screen's larger
    // side (in points) on either side, its proportions kept. The screen is the running view's
    // unless given. A picture that needs none of this is answered as it is.
    static std::shared_ptr<SHImage> preprocessImageForTessalyApp(std::shared_ptr<SHImage> image, int exifOrientation);
    static std::shared_ptr<SHImage> preprocessImageForTessalyApp(std::shared_ptr<SHImage> image, int exifOrientation,
                                                                 CGSize screenPoints, double screenScale);

    // ---- Items ------------------------------------------------------------------------------
    // A new identity text, never repeated within a run (random 128 bits in the usual 8-4-4-4-12
    // hexadecimal form).
    static std::string generateReferenceID();
    // 1 (tiled) for names that contain BATHROOM, ENSUITE, WC or LAUNDRY in any case, else 0 (white).
    static std::int64_t roomSurfaceTypeFromRoomName(const std::string& roomName);
    // A new item of the item's own class made by copying it, on the given floor, with a new
    // identity (a room also gets a new name). Classes not yet in the model give none with
    // "WARNING: Cannot create copy of FPPolygon - unknown class.".
    static std::shared_ptr<FPMoveablePolygon> makeACopyOfFPMoveablePolygon(const FPMoveablePolygon& fpPolygon,
                                                                          FPFloor* parentFloor);

    // ---- Palette ----------------------------------------------------------------------------
    // The shared colour of a palette value, made on first request and kept for the whole run.
    // Shared colours are read-only. An unknown value (FPColourCustom included) prints a warning
    // and answers a new opaque white that is not kept.
    static std::shared_ptr<const KTColourRGBA> staticColourRGBAWithFPColourEnumValue(FPColour value);
    // The shared colour, or a new copy of it.
    static std::shared_ptr<const KTColourRGBA> colourRGBAWithFPColourEnumValue(FPColour value, bool asACopy);
    // A new copy that the caller may change.
    static std::shared_ptr<KTColourRGBA> colourRGBACopyWithFPColourEnumValue(FPColour value);
    static std::shared_ptr<KTColourHSLA> colourHSLACopyWithFPColourEnumValue(FPColour value);
    // A colour saved by old versions: "r", "g", "b", "a" numbers (0..1); each missing or
    // non-number entry takes the default's element. Answers the record in RGBA meaning.
    static QVColour rgbaColourFromDictionaryWithOldVersionTessalyColourVector(const KTPlistDictionary* dictionary,
                                                                              const QVColour& defaultRGBA);
};
