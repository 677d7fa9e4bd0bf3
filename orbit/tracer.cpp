#include "orbit/tracer.h"

#include "orbit/tracemath.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace orbit {

namespace {

constexpr Extended MoveToFactor = 0.00027376L;

[[noreturn]] void coordinateOverflow() {
    throw std::overflow_error("pixel coordinate outside the 32-bit range");
}

// The real value rounded to a 64-bit integer. Beyond 2^40 no 32-bit origin can bring the
// coordinate back into the 32-bit range, so those values are reported at once.
std::int64_t roundToPixel(Extended v) {
    constexpr Extended Bound = 0x1p40L;
    if (!(v > -Bound && v < Bound))
        coordinateOverflow();
    return static_cast<std::int64_t>(static_cast<double>(RoundHalfEven(v)));
}

std::int32_t checkedCoordinate(std::int64_t v) {
    if (v < std::numeric_limits<std::int32_t>::min() ||
        v > std::numeric_limits<std::int32_t>::max())
        coordinateOverflow();
    return static_cast<std::int32_t>(v);
}

// The model as written: every cosine by cosl, every operation in extended precision, a
// double wherever the model stores one.
class ExtendedKernel {
public:
    explicit ExtendedKernel(const TraceInput& in)
        : eccentricity_(in.Eccentricity), omega_(in.OmegaRad),
          cosOmegaTimesE_(std::cos(Extended(in.OmegaRad)) * eccentricity_),
          kmPerS_(model::KmPerM * Extended(in.Amplitude)),
          anomalyRate_((model::TwoPi / Extended(in.PeriodSec)) * Extended(in.TimeStep)),
          root3_(in.SqrtOneMinusE2Cubed), baseline_(in.Calibration.BaselineY),
          pixelsPerKmS_(in.Calibration.PixelsPerKmS), pixelsPerDay_(in.Calibration.PixelsPerDay) {}

    // km/s; the cosine of the sum stays extended until it is added.
    double velocity(double phi) const {
        return static_cast<double>((cosOmegaTimesE_ + std::cos(Extended(phi) + omega_)) * kmPerS_);
    }
    std::int32_t rowOfVelocity(double velocity) const {
        return checkedCoordinate(roundToPixel(baseline_ - Extended(velocity) * pixelsPerKmS_));
    }
    std::int32_t row(double phi) { return rowOfVelocity(velocity(phi)); }

    // Forward Euler step of Kepler's second law from phi.
    double anomalyStep(double phi) {
        const Extended a = std::cos(Extended(phi)) * eccentricity_ + 1;
        return static_cast<double>(((a * a) * anomalyRate_) / root3_);
    }

    double nextAnomaly(double phi) { return static_cast<double>(Extended(phi) + anomalyStep(phi)); }

    struct Pass {
        std::int32_t row;
        double nextAnomaly;
    };
    // The row of the sample at phi and the anomaly of the next sample.
    Pass pass(double phi) { return {row(phi), nextAnomaly(phi)}; }

    // Columns right of the origin at the time `elapsed` (pass `pass`), rounded.
    std::int64_t column(std::int64_t /*pass*/, double elapsed) const {
        return roundToPixel((pixelsPerDay_ * Extended(elapsed)) / model::SecondsPerDay);
    }

    std::int64_t extendedEvaluations() const { return 0; }

    Extended cosOmegaTimesE() const { return cosOmegaTimesE_; }
    Extended kmPerS() const { return kmPerS_; }
    Extended anomalyRate() const { return anomalyRate_; }

private:
    Extended eccentricity_;
    Extended omega_;
    Extended cosOmegaTimesE_;
    Extended kmPerS_;
    Extended anomalyRate_;
    Extended root3_;
    Extended baseline_;
    Extended pixelsPerKmS_;
    Extended pixelsPerDay_;
};

// The program's arithmetic: doubles and one table sine/cosine per pass, yet the same
// pixels as ExtendedKernel. Each pass is vouched for by an error bound:
// - the next anomaly fl53(fl64(phi + step)) is evaluated at both ends of the interval
//   that must contain the extended step; as that rounding is monotone, equal ends fix it;
// - a row is fixed when the double row value lies farther from a half than its bound.
// When a bound cannot decide, that one pass is evaluated by ExtendedKernel. Since every
// anomaly equals the extended one, errors never accumulate along the trace.
// The bounds assume |cosl - cos| <= 2^-63 (two units in the last place of an extended
// value below 1) and |TableSinCos - cos| <= TableSinCos::ErrorBound = 2^-52; the tests
// check both on this platform.
class FastKernel {
public:
    explicit FastKernel(const TraceInput& in)
        : exact_(in), eccentricity_(in.Eccentricity), omega_(in.OmegaRad),
          cosOmega_(static_cast<double>(std::cos(Extended(in.OmegaRad)))),
          sinOmega_(static_cast<double>(std::sin(Extended(in.OmegaRad)))),
          cosOmegaTimesE_(static_cast<double>(exact_.cosOmegaTimesE())),
          kmPerS_(static_cast<double>(exact_.kmPerS())),
          rateOverRoot3_(static_cast<double>(exact_.anomalyRate()) / in.SqrtOneMinusE2Cubed),
          baseline_(in.Calibration.BaselineY), pixelsPerKmS_(in.Calibration.PixelsPerKmS),
          columnsPerPass_(
              static_cast<double>((Extended(in.Calibration.PixelsPerDay) * Extended(in.TimeStep)) /
                                  model::SecondsPerDay)) {
        // |row - extended row| <= 2^-43 (pixelsPerKmS * |K| + |baseline|), see row().
        rowTolerance_ =
            0.5 - 0x1p-42 * (std::fabs(pixelsPerKmS_ * kmPerS_) + std::fabs(baseline_) + 1);
    }

    ExtendedKernel::Pass pass(double phi) {
        if (!(std::fabs(phi) < TableSinCos::Limit)) {
            ++extendedEvaluations_;
            return exact_.pass(phi);
        }
        const auto [c, s] = sinCos_(phi);
        return {row(phi, c, s), nextAnomaly(phi, c)};
    }

    // The column advances by a fixed amount per pass: the double product is within
    // 2^-51 |v| of the extended value (PixelsPerDay * elapsed) / 86400, which settles the
    // rounding unless v lies within that of a half.
    std::int64_t column(std::int64_t pass, double elapsed) {
        const double v = static_cast<double>(pass) * columnsPerPass_;
        if (std::fabs(v) < 0x1p40) {
            const double n = RoundHalfEven(v);
            if (std::fabs(v - n) < 0.5 - 0x1p-50 * std::fabs(v))
                return static_cast<std::int64_t>(n);
        }
        ++extendedEvaluations_;
        return exact_.column(pass, elapsed);
    }

    std::int64_t extendedEvaluations() const { return extendedEvaluations_; }

private:
    std::int32_t row(double phi, double c, double s) {
        double cosSum = c * cosOmega_ - s * sinOmega_;
        // The extended model takes the cosine of fl64(phi + omega), which lies delta away
        // from phi + omega. Below 2^18, |delta| <= 2^-46 is left to the bound; beyond it,
        // delta is found exactly by Fast2Sum and shifts the cosine by -delta sin(phi + omega).
        if (std::fabs(phi) >= 0x1p18) {
            const Extended sum = Extended(phi) + Extended(omega_);
            const double delta = static_cast<double>((sum - Extended(phi)) - Extended(omega_));
            cosSum -= delta * (s * cosOmega_ + c * sinOmega_);
        }
        // Against the extended velocity: the cosine of the sum is off by <= 2^-44
        // (2^-50 from the sines, then |delta| <= 2^-46 or delta^2/2 <= 2^-47), the roundings
        // of the constants and of the sum and product add <= 2^-49 of |K|; the row adds
        // roundings of a few 2^-52.
        const double velocity = (cosOmegaTimesE_ + cosSum) * kmPerS_;
        const double y = baseline_ - velocity * pixelsPerKmS_;
        if (std::fabs(y) < 0x1p40) {
            const double n = RoundHalfEven(y);
            if (std::fabs(y - n) < rowTolerance_)
                return checkedCoordinate(static_cast<std::int64_t>(n));
        }
        ++extendedEvaluations_;
        return exact_.row(phi);
    }

    double nextAnomaly(double phi, double c) {
        const double t2 = c * eccentricity_ + 1;
        const double step = (t2 * t2) * rateOverRoot3_;
        // |step - extended step| <= 2^-53 (6 e / t2 + 7) step: the cosine (off by <= 2^-52)
        // and the rounding of c e move t2 by <= 3 e 2^-53, rounding t2 adds 2^-53 of it,
        // and squaring doubles both; the square, the two roundings in rateOverRoot3_, the
        // product and the extended step's own rounding to double add 2^-53 each. Written
        // without the division by t2, with 2% to spare.
        const double bound = 0x1.05p-53 * (6 * eccentricity_ * t2 * rateOverRoot3_ + 8 * step);
        const Extended base = phi;
        const double lo = static_cast<double>(base + (Extended(step) - Extended(bound)));
        const double hi = static_cast<double>(base + (Extended(step) + Extended(bound)));
        const double next = phi + step;
        if (lo == hi && lo == next)
            return next;
        if (lo == hi)
            return lo; // fl64 then fl53 differs from a direct fl53 here
        ++extendedEvaluations_;
        return exact_.nextAnomaly(phi);
    }

    ExtendedKernel exact_;
    TableSinCos sinCos_;
    double eccentricity_;
    double omega_;
    double cosOmega_;
    double sinOmega_;
    double cosOmegaTimesE_;
    double kmPerS_;
    double rateOverRoot3_;
    double baseline_;
    double pixelsPerKmS_;
    double columnsPerPass_;
    double rowTolerance_ = 0.0;
    std::int64_t extendedEvaluations_ = 0;
};

// Room for every sample of a trace, as far as that can be told before it runs: the column
// advances by a fixed amount per pass.
void reserveSamples(const TraceInput& in, std::int64_t origin, std::vector<TraceSample>& samples) {
    samples.clear();
    const double columnsPerPass = in.Calibration.PixelsPerDay * in.TimeStep / 86400.0;
    const double span = static_cast<double>(LastColumnPx + 1 - origin);
    double expected = 1.0;
    if (span > 0 && columnsPerPass > 0)
        expected = span / columnsPerPass + 2;
    // Beyond this an absurd calibration, not a slider setting, is at work; let it grow.
    constexpr double Cap = 1 << 20;
    samples.reserve(static_cast<std::size_t>(std::min(expected, Cap)));
}

template <class Kernel, class Sink>
TraceResult trace(const TraceInput& in, Sink& sink, std::vector<TraceSample>* samples) {
    Kernel kernel(in);
    const std::int64_t origin = std::int64_t{in.TimeOffsetPx} + LeftMarginPx;
    const Extended timeStep = in.TimeStep;
    if (samples)
        reserveSamples(in, origin, *samples);

    const TracePoint start = TraceStart(in);
    sink.moveTo(start.X, start.Y);

    TraceResult result;
    double phi = StartAnomaly;
    double elapsed = 0.0;
    double lastPhi = phi;
    bool first = true;
    std::int32_t prevX = 0;
    std::int32_t prevY = 0;
    for (;;) {
        const auto [y, next] = kernel.pass(phi);
        const std::int32_t x = checkedCoordinate(origin + kernel.column(result.Passes, elapsed));
        ++result.Passes;
        if (samples)
            samples->push_back({phi, x, y});
        if (first || x != prevX || y != prevY) {
            sink.setPenSolid(x >= LeftMarginPx);
            sink.lineTo(x, y);
        }
        first = false;
        prevX = x;
        prevY = y;
        lastPhi = phi;
        phi = next;
        elapsed = static_cast<double>(Extended(elapsed) + timeStep);
        if (x > LastColumnPx)
            break;
    }
    result.RadialVelocity = ExtendedKernel(in).velocity(lastPhi);
    result.TrueAnomaly = phi;
    result.ExtendedEvaluations = kernel.extendedEvaluations();
    return result;
}

template <class Sink>
TraceResult traceWith(const TraceInput& input, Sink& sink, TraceArithmetic arithmetic,
                      std::vector<TraceSample>* samples) {
    if (arithmetic == TraceArithmetic::ExtendedPrecision)
        return trace<ExtendedKernel>(input, sink, samples);
    if constexpr (HasExtendedPrecision)
        return trace<FastKernel>(input, sink, samples);
    else
        return trace<ExtendedKernel>(input, sink, samples); // long double is double
}

} // namespace

TraceInput MakeTraceInput(const OrbitElements& elements, const DerivedQuantities& derived,
                          const SystemConstants& system, const ChartCalibration& calibration) {
    TraceInput in;
    in.PeriodSec = elements.PeriodSec;
    in.Eccentricity = elements.Eccentricity;
    in.OmegaRad = elements.OmegaRad;
    in.Amplitude = derived.Amplitude;
    in.SqrtOneMinusE2Cubed = derived.SqrtOneMinusE2Cubed;
    in.TimeOffsetPx = elements.TimeOffsetPx;
    in.TimeStep = system.TimeStep;
    in.Calibration = calibration;
    return in;
}

TraceResult TraceCurve(const TraceInput& input, LineCanvas& canvas, TraceArithmetic arithmetic,
                       std::vector<TraceSample>* samples) {
    return traceWith(input, canvas, arithmetic, samples);
}

TraceResult TraceCurve(const TraceInput& input, TraceSink& sink, TraceArithmetic arithmetic,
                       std::vector<TraceSample>* samples) {
    return traceWith(input, sink, arithmetic, samples);
}

TracePoint TraceStart(const TraceInput& in) {
    const std::int64_t origin = std::int64_t{in.TimeOffsetPx} + LeftMarginPx;
    return {checkedCoordinate(origin),
            checkedCoordinate(roundToPixel(Extended(in.Calibration.BaselineY) +
                                           ((MoveToFactor * Extended(in.Amplitude)) *
                                            Extended(in.Calibration.PixelsPerKmS))))};
}

double SampleVelocity(const TraceInput& input, double phi) {
    return ExtendedKernel(input).velocity(phi);
}

double MaxAnomalyStep(const TraceInput& input) {
    const Extended a = Extended(input.Eccentricity) + 1;
    return static_cast<double>(
        ((a * a) * ((model::TwoPi / Extended(input.PeriodSec)) * Extended(input.TimeStep))) /
        Extended(input.SqrtOneMinusE2Cubed));
}

} // namespace orbit
