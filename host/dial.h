// Needle angles: dial tables, their unwrapped point angles and turn limits.
//
// Angles are degrees clockwise in screen coordinates (y down), 0 at 3 o'clock.
// They are not reduced to one turn: a dial that passes 12 o'clock goes on past
// 360, so a needle's travel is one continuous number.
#pragma once

#include <cstdint>

#include "framework/elements.h"

namespace kvhost {

// Direction from the pivot to (x, y), in [0, 360).
double direction(double pivot_x, double pivot_y, double x, double y);

// Each point's angle seen from the pivot, unwrapped so that the angles never
// decrease along the table; a table whose first and last points coincide
// closes a full turn. `out` holds `count` angles.
void unwrap_dial(const kv::NonlinearityPoint* table, uint32_t count, double pivot_x, double pivot_y, double* out);

// The angle for `value`: linear between the two table entries that bracket it
// (values running up or down), continuing along the first or last segment
// beyond the ends.
double dial_angle(const kv::NonlinearityPoint* table, const double* angles, uint32_t count, double value);

// One update's turn from `from` towards `to`, at most `limit` degrees (0: jump).
double turn_towards(double from, double to, int32_t limit);

}  // namespace kvhost
