#include "app/services/KTRatingPrompt.hpp"

KTRatingPrompt& KTRatingPrompt::shared()
{
    static KTRatingPrompt prompt;
    return prompt;
}

void KTRatingPrompt::appLaunched(bool) { ++launchCount_; }

// Returning to the foreground counts as nothing without a store to remind of.
void KTRatingPrompt::appEnteredForeground(bool) {}

void KTRatingPrompt::userDidSignificantEvent(bool) { ++significantEventCount_; }

void KTRatingPrompt::rateApp() { ++rateRequestCount_; }
