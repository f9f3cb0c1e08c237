/*
 * Maps FPColour values to palette colours, answers viewport sizes and padding derived from the
 * director's window size, prepares picked images, makes random reference IDs, classifies rooms by
 * name, copies plan items by their exact class and draws labels through the shared matrix stack.
 * Colours come from one table indexed by the enum value. Each entry becomes a shared RGBA object
 * on first request and is cached, and every copy (RGBA or HSLA) is built from that cached object.
 * Every viewport helper starts from the window size, so they all change together when it does.
 */
#include "plan/FPUtilities.hpp"

#include "library/base/KTLog.hpp"
#include "library/storage/KTStorage.hpp"

#include "library/device/KTDevice.hpp"
#include "plan/FPFitout.hpp"
#include "plan/FPFloor.hpp"
#include "plan/FPFreedrawLine.hpp"
#include "plan/FPFreedrawShapeBoxLand.hpp"
#include "plan/FPFreedrawShapeCircleOval.hpp"
#include "plan/FPFreedrawText.hpp"
#include "plan/FPOpening.hpp"
#include "plan/FPRoom.hpp"
#include "plan/FPRoomGarage.hpp"
#include "plan/FPSketch.hpp"
#include "plan/FPDesignSceneInterface.hpp"
#include "rendering/SHDirector.hpp"
#include "rendering/SHImage.hpp"
#include "rendering/SHImageTransforms.hpp"
#include "rendering/SHLabel.hpp"
#include "rendering/SHMatrixStack.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <random>
#include <typeinfo>
#include <optional>

namespace {

// The table below must hold exactly this many entries, one per FPColour value from zero upward,
// since the enum value is used directly as the index.
constexpr int kPaletteSize = 30;

// Red, green, blue, alpha of each palette value; none for FPColourCustom.
std::optional<QVColour> paletteEntry(std::int64_t value)
{
    // Entry i belongs to the FPColour value i, so adding a colour means inserting its entry at the
    // matching position and growing kPaletteSize.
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
    // A value outside the table gives none, just as FPColourCustom does, so the caller handles
    // both the same way.
    if (value < 0 || value >= kPaletteSize)
        return std::nullopt;
    return table[static_cast<std::size_t>(value)];
}

} // namespace

std::shared_ptr<const KTColourRGBA> FPUtilities::staticColourRGBAWithFPColourEnumValue(FPColour value)
{
    // One shared colour per palette index, made the first time that index is asked for and then
    // handed to every later caller.
    static std::array<std::shared_ptr<const KTColourRGBA>, kPaletteSize> shared;
    auto entry = paletteEntry(value);
    // Custom and out-of-range values both end here: they get a fresh white that is never cached,
    // so each call returns a new object.
    if (!entry) {
        KTLog::print("WARNING: Unknown FPColour (" + std::to_string(static_cast<long>(value)) + ").\n");
        return std::make_shared<const KTColourRGBA>(1, 1, 1, 1);
    }
    auto& colour = shared[static_cast<std::size_t>(value)];
    if (!colour)
        colour = std::make_shared<const KTColourRGBA>(*entry);
    return colour;
}

// With asACopy the caller gets a mutable object of its own; otherwise it gets the cached shared
// colour, which is const so the palette cannot be changed through it.
std::shared_ptr<const KTColourRGBA> FPUtilities::colourRGBAWithFPColourEnumValue(FPColour value, bool asACopy)
{
    if (asACopy)
        return colourRGBACopyWithFPColourEnumValue(value);
    return staticColourRGBAWithFPColourEnumValue(value);
}

std::shared_ptr<KTColourRGBA> FPUtilities::colourRGBACopyWithFPColourEnumValue(FPColour value)
{
    // Built from the cached colour, so editing the copy leaves the palette untouched.
    return std::make_shared<KTColourRGBA>(*staticColourRGBAWithFPColourEnumValue(value));
}

std::shared_ptr<KTColourHSLA> FPUtilities::colourHSLACopyWithFPColourEnumValue(FPColour value)
{
    // The HSLA copy is constructed from the cached RGBA colour, so it follows the same palette
    // entry.
    return std::make_shared<KTColourHSLA>(*staticColourRGBAWithFPColourEnumValue(value));
}

QVColour FPUtilities::rgbaColourFromDictionaryWithOldVersionTessalyColourVector(const KTPlistDictionary* dictionary,
                                                                                const QVColour& defaultRGBA)
{
    // Each component is read from its own key, with the matching component of defaultRGBA passed
    // as the fallback; a null dictionary passes null for every key.
    static const char* const keys[4] = {"r", "g", "b", "a"};
    QVColour rgba;
    for (int i = 0; i < 4; ++i)
        rgba[i] = KTStorage::cgFloatFromNumber(dictionary ? dictionary->find(keys[i]) : nullptr, defaultRGBA[i]);
    return rgba;
}

// ---- Names, sizes and items -------------------------------------------------------------------


std::string FPUtilities::appNameWithSoftwareVersion()
{
    // For example appName "X", short version "2.1" and build "340" give "X V2.1 (B340)".
    return appName() + " V" + KTDevice::shortVersionString() + " (B" + KTDevice::buildVersionString() + ")";
}

// Phone sizes are 0.6 of tablet sizes, so 50 on a tablet becomes 30 on a phone; the next function
// is the inverse, turning a phone size of 30 into 50 on a tablet.
double FPUtilities::universalSizeFromiPadSize(double size) { return KTDevice::isPhone() ? size * 0.6 : size; }

double FPUtilities::universalSizeFromiPhoneSize(double size) { return KTDevice::isPhone() ? size : size / 0.6; }

CGSize FPUtilities::universalTextWrapSize()
{
    CGRect view = viewPort();
    // Phones wrap at the full view width, tablets at the shorter side. For a 768 by 1024 tablet:
    // width round(0.95 × 768) = 730, height 768.
    double width = KTDevice::isPhone() ? view.size.width : viewPortMinLength();
    return {std::round(0.95 * width), std::round(viewPortMinLength())};
}

// Origin at zero and size equal to the window size, in points.
CGRect FPUtilities::viewPort()
{
    CGSize size = SHDirector::sharedDirector().winSize();
    return {{0, 0}, size};
}

double FPUtilities::viewPortMinLength()
{
    CGSize size = viewPort().size;
    return std::min(size.width, size.height);
}

double FPUtilities::viewPortMaxLength()
{
    CGSize size = viewPort().size;
    return std::max(size.width, size.height);
}

// The safe area is the whole viewport, so the padded area below is inset only by devicePadding.
CGRect FPUtilities::viewPortSafeArea() { return viewPort(); }

// ---- Pictures -------------------------------------------------------------------------------

std::shared_ptr<SHImage> FPUtilities::preprocessImageForTessalyApp(std::shared_ptr<SHImage> image, int exifOrientation)
{
    SHDirector& director = SHDirector::sharedDirector();
    return preprocessImageForTessalyApp(std::move(image), exifOrientation, director.winSize(), director.contentScaleFactor());
}

std::shared_ptr<SHImage> FPUtilities::preprocessImageForTessalyApp(std::shared_ptr<SHImage> image, int exifOrientation,
                                                                   CGSize screenPoints, double screenScale)
{
    if (!image)
        return nullptr;
    // A zero, negative, NaN or infinite scale is treated as 1 so the division below stays finite.
    if (!(screenScale > 0) || !std::isfinite(screenScale))
        screenScale = 1;
    // At the screen's scale its size in points follows the screen; turning it does not change its
    // longest side, so it is made smaller first and the turn moves the fewer pixels.
    const double limit = 1.5 * std::max(screenPoints.width, screenPoints.height);
    // Longest side in points. Example: screen 1024 by 768 gives limit 1536; a 4000 by 3000 pixel
    // image at scale 2 is 2000 points long, over the limit, so reduction 0.768 scales it to 3072
    // by 2304 pixels.
    const double longest = std::max(image->pixelsWide(), image->pixelsHigh()) / screenScale;
    if (limit > 0 && longest > limit) {
        const double reduction = limit / longest;
        image = SHImageTransforms::scaledImage(*image, std::max(1, static_cast<int>(std::lround(image->pixelsWide() * reduction))),
                                               std::max(1, static_cast<int>(std::lround(image->pixelsHigh() * reduction))),
                                               screenScale);
    } else if (std::abs(image->scale() - screenScale) > 0.001) {
        // Small enough already: the pixels are kept and only the scale is replaced, and only when
        // it differs from the screen's by more than 0.001.
        image = std::make_shared<SHImage>(image->pixelsWide(), image->pixelsHigh(), image->pixels(), screenScale);
    }
    // EXIF orientations 2 to 8 need a turn or flip; 1 and any other value leave the image as it
    // is.
    if (exifOrientation >= 2 && exifOrientation <= 8)
        image = SHImageTransforms::uprightImage(*image, exifOrientation);
    return image;
}

double FPUtilities::devicePadding()
{
    // 3.5% of the shorter side on a phone, 2% on a tablet, rounded: a 768-point tablet side gives
    // round(15.36) = 15.
    return std::round(viewPortMinLength() * (KTDevice::isPhone() ? 0.035 : 0.02));
}

CGRect FPUtilities::viewPortSafeAreaPadded()
{
    CGRect safe = viewPortSafeArea();
    double p = devicePadding();
    // The padding is taken off every side, so width and height each shrink by twice the padding.
    return {{safe.origin.x + p, safe.origin.y + p}, {safe.size.width - 2 * p, safe.size.height - 2 * p}};
}

std::string FPUtilities::generateReferenceID()
{
    // Seeded once from eight random_device words; every later call continues the same stream.
    static std::mt19937_64 generator = [] {
        std::random_device device;
        std::seed_seq seed {device(), device(), device(), device(), device(), device(), device(), device()};
        return std::mt19937_64(seed);
    }();
    std::uint64_t high = generator();
    std::uint64_t low = generator();
    // Version 4, variant 1 bits, as the usual unique identifiers carry.
    high = (high & 0xFFFFFFFFFFFF0FFFull) | 0x0000000000004000ull;
    low = (low & 0x3FFFFFFFFFFFFFFFull) | 0x8000000000000000ull;
    // 32 hex digits, four dashes and the terminating null.
    char text[37];
    // Groups of 8-4-4-4-12 hex digits: the top 32, middle 16 and low 16 bits of high, then the top
    // 16 and low 48 bits of low.
    std::snprintf(text, sizeof text, "%08llX-%04llX-%04llX-%04llX-%012llX",
                  static_cast<unsigned long long>(high >> 32), static_cast<unsigned long long>((high >> 16) & 0xFFFF),
                  static_cast<unsigned long long>(high & 0xFFFF), static_cast<unsigned long long>(low >> 48),
                  static_cast<unsigned long long>(low & 0xFFFFFFFFFFFFull));
    return text;
}

std::int64_t FPUtilities::roomSurfaceTypeFromRoomName(const std::string& roomName)
{
    // The match ignores case and looks for the word anywhere in the name, so "Main Ensuite"
    // answers 1; a name with none of the words answers 0.
    std::string upper = roomName;
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    for (const char* word : {"BATHROOM", "ENSUITE", "WC", "LAUNDRY"})
        if (upper.find(word) != std::string::npos)
            return 1;
    return 0;
}

namespace {

template <typename Item>
std::shared_ptr<FPMoveablePolygon> copyIfOfClass(const FPMoveablePolygon& item)
{
    // typeid compares the exact dynamic class, so an FPRoomGarage does not match FPRoom and is
    // copied only by its own entry.
    if (typeid(item) != typeid(Item))
        return nullptr;
    return std::make_shared<Item>(static_cast<const Item&>(item));
}

template <typename... Items>
std::shared_ptr<FPMoveablePolygon> copyOfItsOwnClass(const FPMoveablePolygon& item)
{
    std::shared_ptr<FPMoveablePolygon> copy;
    ((copy = copy ? copy : copyIfOfClass<Items>(item)), ...);
    return copy;
}

} // namespace

std::shared_ptr<FPMoveablePolygon> FPUtilities::makeACopyOfFPMoveablePolygon(const FPMoveablePolygon& fpPolygon,
                                                                            FPFloor* parentFloor)
{
    auto copy = copyOfItsOwnClass<FPRoom, FPRoomGarage, FPFitout, FPOpening, FPSketch, FPFreedrawShapeBox,
                                  FPFreedrawShapeBoxLand, FPFreedrawShapeCircle, FPFreedrawShapeCircleOval,
                                  FPFreedrawLine, FPFreedrawText>(fpPolygon);
    if (!copy) {
        KTLog::print("WARNING: Cannot create copy of FPPolygon - unknown class.");
        return nullptr;
    }
    // A room is renamed to a name that is new on the target floor, and only when a floor is given.
    if (auto* room = dynamic_cast<FPRoom*>(copy.get()); room && parentFloor)
        room->setName(parentFloor->getNameOfNewRoom(room->name()));
    // The copy joins the given floor and takes a fresh reference ID, so it never shares the ID of
    // the item it came from.
    copy->setParentFloor(parentFloor);
    copy->generateNewReferenceID();
    return copy;
}

void FPUtilities::openglDrawLabel(SHLabel& label)
{
    SHMatrixStack& stack = SHMatrixStack::shared();
    // The label is moved to its position, turned, scaled by the screen zoom factor and then
    // shifted back by its anchor, so the anchor point lands on the position and the turn and scale
    // happen about it.
    const auto scale = static_cast<float>(FPDesignSceneInterface::kZoomForScreenScaler);
    const CGPoint anchor = label.anchorPointInPoints();
    stack.push();
    stack.translate(static_cast<float>(label.position().x), static_cast<float>(label.position().y));
    stack.rotateZ(static_cast<float>(label.rotation()));
    stack.scale(scale, scale);
    stack.translate(static_cast<float>(-anchor.x), static_cast<float>(-anchor.y));
    label.draw();
    stack.pop();
}

void FPUtilities::openglDrawLabelCentredAt(SHLabel& label, const QVVector2& centre)
{
    SHMatrixStack& stack = SHMatrixStack::shared();
    const CGSize size = label.contentSize();
    stack.push();
    // Shifting by half the content size puts the label's middle on the centre; unlike
    // openglDrawLabel, no rotation, zoom scale or anchor is applied.
    stack.translate(static_cast<float>(centre.x - size.width / 2), static_cast<float>(centre.y - size.height / 2));
    label.draw();
    stack.pop();
}
