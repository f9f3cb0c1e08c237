/*
 * Builds the about page as a node with its own node manager: a white sprite behind, then the logo
 * and four centred text blocks, added in the order that the AboutElement indexes name. The
 * constructor lays everything out and leaves the page at alpha 0 and not showing. fadeIn lays it
 * out again for the current window and fades to full, and fadeOutAndDestroySprite fades back and,
 * when asked, destroys the node. Taps are matched against the blocks by index, and only the three
 * link blocks act on them.
 */
#include "app/scenes/FPAboutNode.hpp"

#include "app/services/KTRatingPrompt.hpp"
#include "app/services/KTWebAddress.hpp"
#include "controls/KTLabelTTF.hpp"
#include "controls/KTSprite.hpp"
#include "library/geometry/KTUtilities.hpp"
#include "plan/FPUtilities.hpp"
#include "rendering/KTScenicUtilities.hpp"
#include "rendering/SHDirector.hpp"

#include <algorithm>

namespace {

// Every size here is in tablet points and is scaled through universalSizeFromiPadSize before use.
constexpr double kTextSize = 36;
// The credits are long: they are set smaller than the link blocks so that the page fits a screen.
constexpr double kCreditsTextSize = 20;
constexpr double kTextPadding = 20;
// The centres of the elements stand this far apart, as long as no element is taller.
constexpr double kElementSpacing = 90;
// Taller elements are stacked with this gap between them instead.
constexpr double kElementGap = 16;
constexpr double kFadeDuration = 0.3;
// The background's z is below the elements', so it is drawn beneath every one of them.
constexpr int kBackgroundZ = 0;
constexpr int kElementZ = 10;

// Indexes into elements_. They hold only because the constructor pushes the logo and the blocks in
// this same order.
enum AboutElement : std::int64_t { Logo = 0, Credits = 1, Tutorials = 2, Feedback = 3, Rating = 4 };

// A run in the page's font and in black, with its last flag off; linkRun sets that flag and uses
// the link colour.
SHTextRun plainRun(const std::string& text, double size)
{
    return {text, FPUtilities::TTFFontName(), size, SHColour::black(), false};
}

SHTextRun linkRun(const std::string& text, double size)
{
    // The platform colour is copied component by component into the renderer's colour.
    KTPlatformColour link = FPUtilities::linkFontColor();
    return {text, FPUtilities::TTFFontName(), size, SHColour{link.red, link.green, link.blue, link.alpha}, true};
}

// One centred label of the given runs, wrapped at the app's text wrap width, with the same padding
// on both axes.
std::shared_ptr<KTLabelTTF> textBlock(std::vector<SHTextRun> runs)
{
    SHAttributedString text;
    text.runs = std::move(runs);
    text.alignment = SHTextAlignment::Center;
    double padding = FPUtilities::universalSizeFromiPadSize(kTextPadding);
    return std::make_shared<KTLabelTTF>(text, FPUtilities::universalTextWrapSize(), CGSize{padding, padding});
}

} // namespace

const std::string& FPAboutNode::creditsText()
{
    static const std::string text =
        "Made with SDL2, SDL2_image and SDL2_ttf (zlib licence), FreeType (FreeType licence), pugixml (MIT licence), "
        "cairo (LGPL 2.1), librsvg (LGPL 2.1), fontconfig (MIT-style licence) and Mesa (MIT licence). "
        "Text in Liberation Sans Narrow (GPL 2 with the font exception), exports in Carlito (SIL Open Font Licence 1.1).";
    return text;
}

FPAboutNode::FPAboutNode() : KTNodeManagerNode(std::make_shared<KTNodeManager>())
{
    KTNodeManager& manager = ktNodeManager();
    whiteBackground_ = std::make_shared<KTSprite>("pixelWhite.png");
    manager.addKTNode(whiteBackground_, kBackgroundZ);

    double size = FPUtilities::universalSizeFromiPadSize(kTextSize);
    elements_.push_back(std::make_shared<KTSprite>(FPUtilities::logoFilename()));
    elements_.push_back(textBlock({plainRun(creditsText(), FPUtilities::universalSizeFromiPadSize(kCreditsTextSize))}));
    elements_.push_back(textBlock({plainRun("Tutorial videos can be found ", size), linkRun("here", size)}));
    elements_.push_back(
        textBlock({plainRun("Give feedback and request features at ", size), linkRun(kMakerWebAddress, size)}));
    elements_.push_back(textBlock(
        {plainRun("Please rate " + FPUtilities::appNameWithSoftwareVersion() + " by ", size), linkRun("tapping here", size)}));
    for (const auto& element : elements_)
        manager.addKTNode(element, kElementZ);

    // The page starts at alpha 0, and the fade to 0 without destroying then marks it as not
    // showing while nothing appears.
    setAlpha(0);
    repositionElements();
    fadeOutAndDestroySprite(false);
}

void FPAboutNode::fadeIn()
{
    // Laid out again first, because the window may have changed size while the page was hidden.
    repositionElements();
    showing_ = true;
    premade_fadeToAlpha(1, kFadeDuration, KTPathPlaybackLinear, KTPathFinishedActionRemove);
}

void FPAboutNode::fadeOutAndDestroySprite(bool destroy)
{
    showing_ = false;
    // Only a fade asked to destroy ends with the node destroyed; otherwise the page stays for a
    // later fadeIn.
    premade_fadeToAlpha(0, kFadeDuration, KTPathPlaybackLinear,
                        destroy ? KTPathFinishedActionDestroyNode : KTPathFinishedActionRemove);
}

void FPAboutNode::repositionElements()
{
    // The background is scaled to the whole screen and centred on it before the elements are
    // stacked.
    CGSize view = SHDirector::sharedDirector().winSize();
    whiteBackground_->premade_scaleToFullScreen();
    whiteBackground_->setAnchorPoint({0.5, 0.5});
    whiteBackground_->setPosition(KTUtilities::positionOfNormalisedScreenX(0.5, 0.5));

    KTScenicUtilities::stackKTNodesDownTheMiddle(elements_, view, FPUtilities::universalSizeFromiPadSize(kElementSpacing),
                                                 FPUtilities::universalSizeFromiPadSize(kElementGap));
}

void FPAboutNode::tapAtScreenPoint(CGPoint point)
{
    // The blocks are tested in turn and the first one hit wins. A tap on the logo, on the credits
    // or on empty page passes every test and does nothing.
    if (aboutElementAtIndex(Tutorials, point))
        KTWebAddress::openWebAddress(kTutorialWebAddress);
    else if (aboutElementAtIndex(Feedback, point))
        KTWebAddress::openWebAddress(kMakerWebAddress);
    else if (aboutElementAtIndex(Rating, point))
        KTRatingPrompt::shared().rateApp();
}

std::shared_ptr<KTNode> FPAboutNode::aboutElementAtIndex(std::int64_t index) const
{
    // A negative or too large index answers none instead of reading past the vector.
    if (index < 0 || index >= static_cast<std::int64_t>(elements_.size()))
        return nullptr;
    return elements_[static_cast<std::size_t>(index)];
}

bool FPAboutNode::aboutElementAtIndex(std::int64_t index, CGPoint point) const
{
    auto element = aboutElementAtIndex(index);
    // The page's own manager sits at the origin unscaled, so screen points are its points.
    return element && KTScenicUtilities::node(*element->node(), point);
}
