// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "orbit/curve.h"
#include "orbit/fitquality.h"
#include "orbit/orbitmodel.h"
#include "orbit/orbitsetup.h"
#include "systems/chartscale.h"

#include <QString>

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace app {

// One dot of a system's chart, beside the curve.
struct DotFigures {
    double Days = 0.0;      // on the model's time axis
    double ChartTime = 0.0; // in the unit of the chart's time axis (days, years, hours)
    double RvKmS = 0.0;
    double ErrKmS = 0.0;
    bool Measured = true;
    // How the dot lies to the curve; none where there is no curve. Fit->Inside is false
    // where the curve does not reach the dot's time.
    std::optional<orbit::PointFit> Fit;
    // The curve's velocity at the dot's time, where the curve reaches it.
    std::optional<double> modelKmS() const {
        if (!Fit || !Fit->Inside)
            return std::nullopt;
        return RvKmS - Fit->ResidualKmS;
    }
};

// Everything the program says about one setting and the curve drawn for it, as numbers: the
// seven readouts, how well the curve fits the dots, the masses that give the same curve, the
// best fit reached, and each dot. The panel's views, the presentation view, the picture's
// band, the worksheet and the table all take their numbers from here; none reads another
// widget's text.
struct Figures {
    int System = 0;
    orbit::SliderPositions Positions;
    orbit::OrbitSetup Setup;
    double StarMassSun = 0.0;
    double MassFunctionSun = 0.0; // of the setting, with a curve or without
    double MinimumMassSun = 0.0;  // edge on
    // The fit of the curve; none where the chart shows no curve.
    std::optional<orbit::FitQuality> Quality;
    std::vector<DotFigures> Dots;
    std::optional<double> BestRmsKmS; // the best fit reached for the system in this session

    bool hasCurve() const { return Quality.has_value(); }
    // Whether the curve reaches any dot: RMS and chi-square need one.
    bool fitsDots() const { return Quality && Quality->Inside > 0; }
    orbit::Extended readout(orbit::Readout readout) const {
        return orbit::ReadoutValue(readout, Setup.Elements, Setup.Derived);
    }
    // The fits of the dots, in their order; empty without a curve.
    std::vector<orbit::PointFit> fits() const;
};

// The figures of `positions` on `system`, with `curve` where the chart shows one (it must
// be the curve of that setting).
Figures figuresOf(int system, const orbit::SliderPositions& positions, const orbit::Curve* curve,
                  std::optional<double> bestRmsKmS = std::nullopt);

// ---- The figures as the program writes them ----

// The figures the panel names, in its order.
enum class Figure { Rms, Within2Sigma, ChiSquare, BestSoFar, MassFunction, MinimumMass };
inline constexpr Figure AllFigures[] = {Figure::Rms,          Figure::Within2Sigma,
                                        Figure::ChiSquare,    Figure::BestSoFar,
                                        Figure::MassFunction, Figure::MinimumMass};

// A figure's caption, as the panel labels it.
QString captionOf(Figure figure);
// Its text as the panel's field shows it: "2,93 km/s", "14 von 41", "3,93"; "–" where there
// is nothing to show. The masses leave their unit to the label beside them.
QString textOf(Figure figure, const Figures& f, const std::string& separator);
// The same with the unit that the field leaves to its label, for a line of text.
QString textWithUnitOf(Figure figure, const Figures& f, const std::string& separator);

// A readout's text, with its degree sign where it has one.
QString readoutText(orbit::Readout readout, const Figures& f, const std::string& separator);

// What a figure shows while there is nothing to show.
QString noFigure();

// A figure in km/s or a chi-square: three significant digits, grouped.
QString figureNumber(double value, const std::string& separator);

// The name of a chart time unit in a caption: "Tage", "Jahr", "Stunden".
QString timeUnitName(systems::TimeUnit unit);

// The decimal separator the program writes numbers with now.
std::string decimalSeparator();

} // namespace app
