// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "orbit/calibration.h"
#include "orbit/orbitmodel.h"
#include "orbit/sliders.h"

#include <cstdint>
#include <optional>

namespace orbit {

// The mass function f(M) = M^3 sin^3 i / (M + m)^2 is all a velocity curve tells about the
// masses: every compact mass M and inclination i on one curve of constant f fits the same
// data equally well. Masses here are in solar masses (model::SolarMass), inclinations in
// degrees from 0 to 180; sin i is taken of the angle folded onto 0..90, so it is exactly 0
// at 0 and 180 degrees and symmetric about 90.

// f of a compact mass `compactMass` and a visible star of `starMass`, seen at `inclinationDeg`.
double MassFunction(double compactMass, double starMass, double inclinationDeg);

// f of a slider setting; `massStar` in kg as in SystemConstants.
double MassFunction(const OrbitElements& elements, double massStar);

// f from what the curve itself shows: period (s), eccentricity and semi-amplitude (m/s),
// f = T K^3 (1 - e^2)^(3/2) / (2 pi G). Equals MassFunction of the setting whose amplitude
// DeriveQuantities gives.
double MassFunctionFromCurve(double periodSec, double eccentricity, double amplitude);

// The compact mass on the curve of constant f at `inclinationDeg`: the positive root of
// M^3 sin^3 i = f (M + m)^2. It grows like 1/sin^3 i towards 0 and 180 degrees; at sin i == 0
// exactly (and for f == +infinity) it is +infinity. f == 0 gives 0 at every inclination;
// a negative or NaN f or m gives NaN. A few hundred calls take some tens of microseconds.
double CompactMassOnCurve(double massFunction, double starMass, double inclinationDeg);

// The smallest compact mass the curve allows: the orbit seen edge on.
double MinimumCompactMass(double massFunction, double starMass);

// Dragging the inclination along the curve: the mass slider position (ScrollBar4) nearest to
// the compact mass that keeps `massFunction` at the inclination slider position
// `inclinationPosition`, clamped to the slider's range. As T, e and f fix the amplitude, the
// model's amplitude at the new inclination and this position differs from the original one
// by no more than moving the mass half a slider step does.
std::int32_t MassPositionOnCurve(double massFunction, std::int32_t inclinationPosition,
                                 const SystemConstants& system);

// The inclination slider positions that the curve of constant `massFunction` can be followed
// to from the position `from` without the mass leaving the mass slider's range: every
// position from First to Last (a span around `from`, within the inclination slider's range)
// needs a mass from the slider's lightest to its heaviest (up to a millionth of a step). A
// move along the curve stops at these ends instead of clamping the mass, which would change
// the curve. None where `from` itself needs a mass outside: f == 0 (face on, every mass
// gives the same flat curve), a NaN f, or an f that does not belong to `from`'s setting.
struct InclinationSpan {
    std::int32_t First = 0;
    std::int32_t Last = 0;
    friend constexpr bool operator==(const InclinationSpan&, const InclinationSpan&) = default;
};
std::optional<InclinationSpan> ReachableInclinations(double massFunction, std::int32_t from,
                                                     const SystemConstants& system);

// The same for a setting whose inclination slider alone moves to `inclinationPosition`.
// During a drag, keep f of the setting where the drag began and use the overload above:
// every rounded position moves f a little, and those steps would add up.
std::int32_t MassPositionOnCurve(const SliderPositions& sliders, std::int32_t inclinationPosition,
                                 const SystemConstants& system);

} // namespace orbit
