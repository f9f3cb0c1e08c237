#include "library/device/KTDevice.hpp"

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
    for (const Row& row : rows)
        EXPECT_EQ(KTDevice::localeNameUsesMetricSystem(row.locale), row.metric) << row.locale;
}

TEST(KTDevice, LocaleVariablesInOrder)
{
    ::unsetenv("LC_ALL");
    ::setenv("LC_MEASUREMENT", "en_US.UTF-8", 1);
    ::setenv("LANG", "en_GB.UTF-8", 1);
    EXPECT_FALSE(KTDevice::localeUsesMetricSystem());
    ::unsetenv("LC_MEASUREMENT");
    EXPECT_TRUE(KTDevice::localeUsesMetricSystem());
    ::unsetenv("LANG");
}

TEST(KTDevice, IdiomFromTheSetting)
{
    ::unsetenv("TESSALY_DEVICE");
    EXPECT_FALSE(KTDevice::isPhone());
    ::setenv("TESSALY_DEVICE", "phone", 1);
    EXPECT_TRUE(KTDevice::isPhone());
    ::unsetenv("TESSALY_DEVICE");
}
