// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/figures/figures.h"

#include "orbit/massfunction.h"
#include "orbit/numberformat.h"
#include "systems/fitpoints.h"
#include "systems/referencesystems.h"
#include "systems/rvdata.h"

#include <QLocale>

namespace app {

// Copies each dot's Fit in dot order. It dereferences every Fit, which holds because figuresOf
// gives each dot a Fit whenever Quality is set.
std::vector<orbit::PointFit> Figures::fits() const {
    std::vector<orbit::PointFit> out;
    if (!hasCurve())
        return out;
    out.reserve(Dots.size());
    for (const DotFigures& d : Dots)
        out.push_back(*d.Fit);
    return out;
}

Figures figuresOf(int system, const orbit::SliderPositions& positions, const orbit::Curve* curve,
                  std::optional<double> bestRmsKmS) {
    const systems::ReferenceSystem& row = systems::SystemAt(system);
    Figures f;
    f.System = system;
    f.Positions = positions;
    // A given curve brings its own setup; without one, the orbit is set up anew from the slider
    // positions and the system's constants and calibration.
    f.Setup = curve ? curve->Setup : orbit::SetUpOrbit(positions, row.Constants, row.Calibration);
    f.StarMassSun = row.Constants.MassStar / static_cast<double>(orbit::model::SolarMass);
    // The mass function and minimum mass come from the setup alone, so they exist even without a
    // curve.
    f.MassFunctionSun = orbit::MassFunction(f.Setup.Elements, row.Constants.MassStar);
    f.MinimumMassSun = orbit::MinimumCompactMass(f.MassFunctionSun, f.StarMassSun);
    f.BestRmsKmS = bestRmsKmS;

    const std::span<const orbit::FitPoint> points = systems::fitPoints(system);
    const std::span<const systems::DataPoint> data = systems::dataPoints(system);
    // Curve fits pair with dots by index, so they are used only when the counts match. A curve
    // with another count gives each dot a default PointFit, and no curve leaves Fit empty.
    const bool withFits = curve && curve->Fits.size() == points.size();
    if (curve)
        f.Quality = curve->Quality;
    f.Dots.reserve(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        DotFigures d;
        d.Days = points[i].Days;
        // The table's own time is the chart's: no conversion back and forth.
        d.ChartTime = i < data.size() ? data[i].t : points[i].Days;
        d.RvKmS = points[i].RvKmS;
        d.ErrKmS = points[i].ErrKmS;
        d.Measured = i < data.size() && data[i].measured;
        if (withFits)
            d.Fit = curve->Fits[i];
        else if (curve)
            d.Fit = orbit::PointFit{};
        f.Dots.push_back(d);
    }
    return f;
}

// ---- Texts ----

std::string decimalSeparator() {
    // Reads the default QLocale on each call, so a changed default locale shows in the next text.
    return QLocale().decimalPoint().toStdString();
}

QString figureNumber(double value, const std::string& separator) {
    return QString::fromStdString(orbit::FormatFigure(value, separator));
}

QString noFigure() {
    return QStringLiteral("–");
}

QString captionOf(Figure figure) {
    switch (figure) {
    case Figure::Rms:
        return QStringLiteral("Abweichung (RMS)");
    case Figure::Within2Sigma:
        return QStringLiteral("Punkte innerhalb 2σ");
    case Figure::ChiSquare:
        return QStringLiteral("Chi-Quadrat pro Punkt");
    case Figure::BestSoFar:
        return QStringLiteral("Bester Fit bisher");
    case Figure::MassFunction:
        return QStringLiteral("Massenfunktion f(M)");
    // MinimumMass falls through to the final return, which also serves any value outside the enum.
    case Figure::MinimumMass:
        break;
    }
    return QStringLiteral("Mindestmasse (edge on)");
}

QString textOf(Figure figure, const Figures& f, const std::string& separator) {
    const QString none = noFigure();
    const QString kmS = QStringLiteral(" km/s");
    switch (figure) {
    case Figure::Rms:
        // RMS and chi-square need a dot the curve reaches, while counts and masses need only a
        // curve.
        return f.fitsDots() ? figureNumber(f.Quality->RmsKmS, separator) + kmS : none;
    case Figure::Within2Sigma: {
        if (!f.hasCurve())
            return none;
        const orbit::FitQuality& q = *f.Quality;
        QString count = QStringLiteral("%1 von %2").arg(q.Within2Sigma).arg(q.Points);
        // Dots the curve does not reach are named apart: with 41 points and 38 inside, the text
        // ends in "(3 außerhalb der Kurve)".
        if (const int outside = q.Points - q.Inside; outside > 0)
            count += QStringLiteral(" (%1 außerhalb der Kurve)").arg(outside);
        return count;
    }
    case Figure::ChiSquare:
        return f.fitsDots() ? figureNumber(f.Quality->ChiSquarePerPoint, separator) : none;
    case Figure::BestSoFar:
        // The best fit reached shows even while no curve is drawn.
        return f.BestRmsKmS ? figureNumber(*f.BestRmsKmS, separator) + kmS : none;
    case Figure::MassFunction:
        return f.hasCurve() ? figureNumber(f.MassFunctionSun, separator) : none;
    case Figure::MinimumMass:
        break;
    }
    return f.hasCurve() ? figureNumber(f.MinimumMassSun, separator) : none;
}

QString textWithUnitOf(Figure figure, const Figures& f, const std::string& separator) {
    const QString text = textOf(figure, f, separator);
    const bool mass = figure == Figure::MassFunction || figure == Figure::MinimumMass;
    // The unit is added only to mass figures with a curve, so "–" stays bare.
    return mass && f.hasCurve() ? text + QStringLiteral(" Sonnenmassen") : text;
}

QString readoutText(orbit::Readout readout, const Figures& f, const std::string& separator) {
    QString text =
        QString::fromStdString(orbit::FormatReadoutValue(readout, f.readout(readout), separator));
    // Only the two angle readouts take the degree sign.
    if (readout == orbit::Readout::Omega || readout == orbit::Readout::Inclination)
        text += QChar(0x00B0);
    return text;
}

QString timeUnitName(systems::TimeUnit unit) {
    switch (unit) {
    case systems::TimeUnit::YearsFrom1995:
        return QStringLiteral("Jahr");
    case systems::TimeUnit::HoursFromChartZero:
        return QStringLiteral("Stunden");
    // Days, and any value outside the enum, fall through to "Tage".
    case systems::TimeUnit::Days:
        break;
    }
    return QStringLiteral("Tage");
}

} // namespace app
