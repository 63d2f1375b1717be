#include "levelgen/GenRandom.h"

#include <cmath>

namespace ww {

namespace {

constexpr double kPi = 3.14159265358979323846;

// sin x for |x| <= pi/4 (Taylor to x^15: error below 1e-16).
double SinSmall(double x) {
    const double x2 = x * x;
    double term = x, sum = x;
    for (int n = 1; n <= 7; ++n) {
        term *= -x2 / ((2.0 * n) * (2.0 * n + 1));
        sum += term;
    }
    return sum;
}

double CosSmall(double x) {
    const double x2 = x * x;
    double term = 1, sum = 1;
    for (int n = 1; n <= 8; ++n) {
        term *= -x2 / ((2.0 * n - 1) * (2.0 * n));
        sum += term;
    }
    return sum;
}

// The angle reduced to [-45, 45] degrees and the quarter turn it was taken from.
double Reduce(double degrees, int& quarter) {
    double d = std::fmod(degrees, 360.0);  // exact
    if (d < 0) d += 360;
    const int turns = static_cast<int>(std::floor((d + 45) / 90));  // 0..4 (4: just under a full turn)
    quarter = turns % 4;
    return (d - turns * 90.0) * (kPi / 180);
}

}  // namespace

double DegSin(double degrees) {
    int q = 0;
    const double x = Reduce(degrees, q);
    switch (q) {
        case 0: return SinSmall(x);
        case 1: return CosSmall(x);
        case 2: return -SinSmall(x);
        default: return -CosSmall(x);
    }
}

double DegCos(double degrees) {
    int q = 0;
    const double x = Reduce(degrees, q);
    switch (q) {
        case 0: return CosSmall(x);
        case 1: return -SinSmall(x);
        case 2: return -CosSmall(x);
        default: return SinSmall(x);
    }
}

double Round3(double v) {
    double r = std::nearbyint(v * 1000) / 1000;
    return r == 0 ? 0 : r;  // no "-0"
}

}  // namespace ww
