#pragma once

#include <cstdint>
#include <string>

// The prompt that would ask the user to rate the application in a store. Linux desktops have no
// such store, so this layer keeps the prompt's settings and counts what it hears, and never asks
// nor opens anything. The counts let the callers' behaviour be checked.
class KTRatingPrompt {
public:
    static KTRatingPrompt& shared();

    struct Settings {
        std::string storeIdentifier;
        double daysUntilPrompt = -1.0;
        std::int64_t usesUntilPrompt = -1;
        std::int64_t significantEventsUntilPrompt = 5;
        double timeBeforeReminding = 3.0;
    };
    void configure(const Settings& settings) { settings_ = settings; }
    const Settings& settings() const { return settings_; }

    void appLaunched(bool canPromptForRating);
    void appEnteredForeground(bool canPromptForRating);
    void userDidSignificantEvent(bool canPromptForRating);
    // Would open the store's rating page: there is none.
    void rateApp();

    std::int64_t launchCount() const { return launchCount_; }
    std::int64_t significantEventCount() const { return significantEventCount_; }
    std::int64_t rateRequestCount() const { return rateRequestCount_; }
    // Forgets the counts and settings (tests).
    void reset() { *this = KTRatingPrompt(); }

private:
    KTRatingPrompt() = default;

    Settings settings_;
    std::int64_t launchCount_ = 0;
    std::int64_t significantEventCount_ = 0;
    std::int64_t rateRequestCount_ = 0;
};
