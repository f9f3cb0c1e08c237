/*
 * Tests how the device layer decides on metric units, first from a locale name and then from the
 * environment's locale variables, and how it reads the phone idiom from a setting.
 * ScopedEnvironment changes variables only for the length of each test.
 */
#include "library/device/KTDevice.hpp"

#include "support/ScopedEnvironment.hpp"

#include <gtest/gtest.h>

TEST(KTDevice, MetricLocales)
{
    struct Row {
        const char* locale;
        bool metric;
    } rows[] = {
        {"en_US.UTF-8", false}, {"es_US", false},  {"en_LR.UTF-8", false}, {"my_MM", false},
        {"en_GB.UTF-8", true},  {"de_DE@euro", true}, {"C", true},        {"POSIX", true},
        {"en_AU.UTF-8", true},
    };
    // US, Liberia and Myanmar locales count as non-metric with or without an encoding. Other
    // locales, including C and POSIX, count as metric.
    for (const Row& row : rows)
        EXPECT_EQ(KTDevice::localeNameUsesMetricSystem(row.locale), row.metric) << row.locale;
}

TEST(KTDevice, LocaleVariablesInOrder)
{
    ScopedEnvironment environment;
    environment.unset("LC_ALL");
    environment.set("LC_MEASUREMENT", "en_US.UTF-8");
    environment.set("LANG", "en_GB.UTF-8");
    // With LC_ALL unset, LC_MEASUREMENT wins over LANG. Once it is removed, LANG decides.
    EXPECT_FALSE(KTDevice::localeUsesMetricSystem());
    environment.unset("LC_MEASUREMENT");
    EXPECT_TRUE(KTDevice::localeUsesMetricSystem());
}

TEST(KTDevice, IdiomFromTheSetting)
{
    ScopedEnvironment environment;
    environment.unset("TESSALY_DEVICE");
    // An unset variable means the device is not a phone. The value "phone" makes it one.
    EXPECT_FALSE(KTDevice::isPhone());
    environment.set("TESSALY_DEVICE", "phone");
    EXPECT_TRUE(KTDevice::isPhone());
}
