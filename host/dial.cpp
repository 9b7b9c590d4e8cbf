#include "dial.h"

#include <cmath>

namespace kvhost {

double direction(double pivot_x, double pivot_y, double x, double y) {
    const double a = std::atan2(y - pivot_y, x - pivot_x) * (180.0 / M_PI);
    return a < 0 ? a + 360.0 : a;
}

void unwrap_dial(const kv::NonlinearityPoint* table, uint32_t count, double pivot_x, double pivot_y, double* out) {
    for (uint32_t i = 0; i < count; ++i) {
        double a = direction(pivot_x, pivot_y, table[i].x, table[i].y);
        if (i > 0)
            while (a < out[i - 1]) a += 360.0;
        out[i] = a;
    }
    // First and last point the same: the scale closes the circle, one full turn.
    if (count >= 2 && table[0].x == table[count - 1].x && table[0].y == table[count - 1].y)
        out[count - 1] = out[0] + 360.0;
}

double dial_angle(const kv::NonlinearityPoint* table, const double* angles, uint32_t count, double value) {
    if (count == 0) return 0.0;
    if (count == 1) return angles[0];
    // Work on values that rise along the table, whichever way the table runs.
    const double sign = table[count - 1].value < table[0].value ? -1.0 : 1.0;
    const double v = value * sign;
    uint32_t i = 0;  // the segment i .. i+1 used
    while (i + 2 < count && v > table[i + 1].value * sign) ++i;
    const double v0 = table[i].value * sign, v1 = table[i + 1].value * sign;
    if (v1 == v0) return v <= v0 ? angles[i] : angles[i + 1];
    return angles[i] + (v - v0) * (angles[i + 1] - angles[i]) / (v1 - v0);
}

double turn_towards(double from, double to, int32_t limit) {
    if (limit <= 0) return to;
    const double step = static_cast<double>(limit);
    if (to > from + step) return from + step;
    if (to < from - step) return from - step;
    return to;
}

}  // namespace kvhost
