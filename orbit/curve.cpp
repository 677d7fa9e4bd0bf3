// SPDX-License-Identifier: GPL-2.0-or-later
#include "orbit/curve.h"

namespace orbit {

namespace {

// Draws nothing: the samples are all a curve without a picture needs.
class NoSink final : public TraceSink {
public:
    // Every drawing call is dropped, so the tracer runs its passes only to fill the samples.
    void moveTo(std::int32_t, std::int32_t) override {}
    void setPenSolid(bool) override {}
    void lineTo(std::int32_t, std::int32_t) override {}
};

// The order is needed: the axis takes the time offset from the setup, and the fit reads the
// samples that TraceCurve has just filled in.
template <class Target> Curve makeCurve(const CurveRequest& request, Target& target) {
    Curve curve;
    curve.System = request.System;
    curve.Positions = request.Positions;
    curve.Setup = SetUpOrbit(request.Positions, request.Constants, request.Calibration);
    curve.Axis = TimeAxis::of(request.Calibration, request.Constants.TimeStep,
                              curve.Setup.Trace.TimeOffsetPx);
    // Fast arithmetic draws onto `target` and fills `Samples` with one entry per pass; only the
    // result's radial velocity is kept.
    curve.LastVelocity =
        TraceCurve(curve.Setup.Trace, target, TraceArithmetic::Fast, &curve.Samples).RadialVelocity;
    curve.Quality = EvaluateFit(curve.Setup.Trace, curve.Samples, request.Points, &curve.Fits);
    return curve;
}

} // namespace

// The picture goes onto `canvas`, whose pen the caller has set.
Curve MakeCurve(const CurveRequest& request, LineCanvas& canvas) {
    return makeCurve(request, canvas);
}

// This overload gives the same figures as the canvas one, with nothing drawn.
Curve MakeCurve(const CurveRequest& request) {
    NoSink sink;
    return makeCurve(request, sink);
}

} // namespace orbit
