#pragma once

// Four doubles, all normalised to 0..1 (hue included: 1.0 is a full turn). Elements 0..2 are red,
// green, blue or hue, saturation, lightness, depending on who holds the record; element 3 is alpha.
struct QVColour {
    double e[4] = {0, 0, 0, 0};

    constexpr QVColour() = default;
    constexpr QVColour(double e0, double e1, double e2, double e3) : e{e0, e1, e2, e3} {}

    constexpr double& operator[](int i) { return e[i]; }
    constexpr double operator[](int i) const { return e[i]; }

    constexpr double r() const { return e[0]; }
    constexpr double g() const { return e[1]; }
    constexpr double b() const { return e[2]; }
    constexpr double h() const { return e[0]; }
    constexpr double s() const { return e[1]; }
    constexpr double l() const { return e[2]; }
    constexpr double a() const { return e[3]; }

    constexpr bool operator==(const QVColour&) const = default;
};

// The colour value handed to drawing: red, green, blue and alpha, 0..1.
struct KTPlatformColour {
    float red = 0;
    float green = 0;
    float blue = 0;
    float alpha = 0;
    bool operator==(const KTPlatformColour&) const = default;
};
