/*
 * Builds what each scale division draws. A fill makes a half-height rectangle in the owner's
 * division colour, running from the previous fill's place to its own. A label turns its place into
 * a length text when it is constructed, and builds the drawn label from that text later. Both ask
 * the parent bar for their neighbour, index, length and font, so generateVerts gives the right
 * result only once the bar's division lists are complete.
 */
#include "measurement/FPScaleDivision.hpp"

#include "library/measurement/KTMeasurement.hpp"
#include "measurement/FPScaleBar.hpp"

void FPScaleDivisionFill::generateVerts()
{
    // Cleared first, so a fill with no bar, or the first fill in the list, ends up with no stripe
    // rather than a stale one.
    normalisedFillVerts_.reset();
    FPScaleBar* bar = parentScaleBar();
    if (!bar)
        return;
    const FPScaleDivisionFill* previous = bar->scaleDivisionFillBeforeScaleDivisionFill(this);
    if (!previous)
        return;
    std::ptrdiff_t index = bar->indexOfScaleDivisionFill(this);
    double start = previous->normalisedPosition();
    // The index is this fill's place in the bar's fill list. Odd indices start the stripe at 0.5
    // and even ones at 0, so neighbouring stripes alternate between the two halves of the bar's
    // height.
    double bottom = index % 2 == 1 ? 0.5 : 0.0;
    normalisedFillVerts_ = std::make_unique<KTVerts>();
    normalisedFillVerts_->generateWithRect(CGRect{{start, bottom}, {normalisedPosition() - start, 0.5}},
                                           bar->owner()->measurementColour(FPMeasurementOwner::Colour::scaleDivision));
}

FPScaleDivisionLabel::FPScaleDivisionLabel(FPScaleBar* parentScaleBar, double normalisedPosition)
    : FPScaleDivision(parentScaleBar, normalisedPosition)
{
    if (!parentScaleBar)
        return;
    // The place times the bar's length gives the tick's value. For example, a label at 0.5 on a
    // bar of length 20 reads 10, clipped to the bar's number of decimal places.
    KTMeasurement length(KTMeasurementUnitsMetres, normalisedPosition * parentScaleBar->lengthOfScaleBar());
    labelText_ = length.measurementValueAsStringClippedToNumberOfDecimalPlaces(
        static_cast<int>(parentScaleBar->numberOfDecimalPlacesToDisplay()));
}

void FPScaleDivisionLabel::generateVerts()
{
    // The bar gives the font and its size: a label without a bar has nothing to show.
    const FPScaleBar* bar = parentScaleBar();
    if (!bar)
        return;
    divisionLabel_ = SHLabel::labelWithString(labelText_, bar->owner()->measurementFontName(), bar->divisionFontSize());
    divisionLabel_->setColour(SHColour{0, 0, 0, 1});
    divisionLabel_->setAnchorPoint({0, 0});
    divisionLabel_->setPosition({0, 0});
}
