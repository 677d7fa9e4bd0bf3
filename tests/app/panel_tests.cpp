// SPDX-License-Identifier: GPL-2.0-or-later
// The "Auswertung" panel on its own, laid out for every system: its texts never collide and
// are never cut off, they are large and dark enough to read from the back of a classroom,
// and the plots draw what their figures say. Run at one and at two device pixels per pixel.
#include "app/views/analysispanel.h"
#include "app/views/fitqualityview.h"
#include "app/views/massinclinationview.h"
#include "app/views/orbitview.h"
#include "orbit/curve.h"
#include "orbit/massfunction.h"
#include "systems/fitpoints.h"
#include "systems/referencesystems.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

std::shared_ptr<const orbit::Curve> curveOf(int system, orbit::SliderPositions positions) {
    const systems::ReferenceSystem& row = systems::SystemAt(system);
    positions.Period = std::min(positions.Period, row.PeriodMax);
    return std::make_shared<const orbit::Curve>(orbit::MakeCurve(
        {system, positions, row.Constants, row.Calibration, systems::fitPoints(system)}));
}

// The figures of a curve, as the window hands them to the panel.
app::Figures figuresOf(const std::shared_ptr<const orbit::Curve>& curve) {
    return app::figuresOf(curve->System, curve->Positions, curve.get());
}

orbit::SliderPositions with(orbit::SliderPositions p, orbit::Slider slider, std::int32_t value) {
    orbit::PositionRef(p, slider) = value;
    return p;
}

struct PanelCase {
    std::string what;
    int system;
    orbit::SliderPositions positions;
};

// Every system at the setting it starts with and at its best fit, and the settings that
// bring the notes: the mass slider at either end, and S2 at the sliders' extremes.
std::vector<PanelCase> panelCases() {
    std::vector<PanelCase> cases;
    for (int system = 0; system < systems::SystemCount; ++system) {
        const std::string caption(systems::SystemAt(system).Caption);
        cases.push_back({caption + " at the start", system, orbit::StartPositions});
        cases.push_back({caption + " at its best fit", system, systems::SystemAt(system).Fit});
    }
    const orbit::SliderPositions bh1 = systems::SystemAt(systems::GaiaBH1).Fit;
    cases.push_back({"Gaia BH1 at the heaviest mass", systems::GaiaBH1,
                     with(bh1, orbit::Slider::CompactMass, 4000)});
    cases.push_back({"Gaia BH1 at the lightest mass", systems::GaiaBH1,
                     with(bh1, orbit::Slider::CompactMass, 1)});
    cases.push_back(
        {"S2 at the sliders' extremes", systems::Sagittarius, {1, 999, 0, 4000, -150, 900}});
    return cases;
}

// A text of the panel: where it lies in the panel, what it must stay inside, how it is set.
struct PanelText {
    QString text;
    QRectF box;
    QRectF bounds;
    QColor colour;
    int pixelSize = 0;
};

// The panel after a paint: its texts, laid out by its widgets or painted by its plots, and
// the rectangles no text may cover (fields, buttons, the orbit view's fixed marks).
struct LaidOut {
    std::vector<PanelText> texts;
    std::vector<QRectF> obstacles;
    QImage image;
};

QRectF inPanel(const QWidget* w, const app::AnalysisPanel& panel, const QRectF& r) {
    return r.translated(QPointF(w->mapTo(&panel, QPoint(0, 0))));
}

LaidOut layOut(app::AnalysisPanel& panel) {
    LaidOut out;
    out.image = panel.grab().toImage();
    const QRectF whole(panel.rect());
    for (const QLabel* label : panel.findChildren<QLabel*>()) {
        if (!label->isVisibleTo(&panel) || label->text().isEmpty())
            continue;
        const QFontMetricsF metrics(label->font());
        // A label cuts its text at its own edge: its box is the text's advance, and the
        // label's width is one of its bounds.
        const QRectF box = inPanel(
            label, panel, QRectF(0, 0, metrics.horizontalAdvance(label->text()), label->height()));
        const QRectF own = inPanel(label, panel, QRectF(label->rect()));
        const QRectF parent =
            inPanel(label->parentWidget(), panel, QRectF(label->parentWidget()->rect()));
        out.texts.push_back({label->text(), box, own.intersected(parent).intersected(whole),
                             label->palette().color(QPalette::WindowText),
                             label->font().pixelSize()});
    }
    auto addDrawn = [&](const QWidget* w, const app::DrawnLabels& drawn) {
        const QRectF bounds = inPanel(w, panel, QRectF(w->rect()));
        for (const app::DrawnLabel& d : drawn)
            out.texts.push_back({d.text, inPanel(w, panel, d.box), bounds, d.colour, d.pixelSize});
    };
    addDrawn(panel.fitQuality()->plot(), panel.fitQuality()->plot()->drawnLabels());
    addDrawn(panel.massInclination()->diagram(), panel.massInclination()->diagram()->drawnLabels());
    addDrawn(panel.orbitView(), panel.orbitView()->drawnLabels());
    for (const QWidget* w : panel.findChildren<QLineEdit*>())
        out.obstacles.push_back(inPanel(w, panel, QRectF(w->rect())));
    for (const QWidget* w : panel.findChildren<QPushButton*>())
        out.obstacles.push_back(inPanel(w, panel, QRectF(w->rect())));
    for (const QRectF& mark : panel.orbitView()->drawnMarks())
        out.obstacles.push_back(inPanel(panel.orbitView(), panel, mark));
    return out;
}

std::string describe(const PanelText& t) {
    return QStringLiteral("\"%1\" at (%2, %3) %4 x %5")
        .arg(t.text)
        .arg(t.box.x())
        .arg(t.box.y())
        .arg(t.box.width())
        .arg(t.box.height())
        .toStdString();
}

double luminance(QColor c) {
    auto channel = [](double v) {
        v /= 255;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

double contrast(QColor a, QColor b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The colour most pixels of `box` (panel coordinates) have: the paper a text stands on.
QColor background(const QImage& image, const QRectF& box) {
    const double ratio = image.devicePixelRatio();
    const QRect device =
        QRectF(box.topLeft() * ratio, box.size() * ratio).toAlignedRect() & image.rect();
    std::map<QRgb, int> counts;
    for (int y = device.top(); y <= device.bottom(); ++y)
        for (int x = device.left(); x <= device.right(); ++x)
            ++counts[image.pixel(x, y) | 0xFF000000u];
    return QColor::fromRgb(
        std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
            return a.second < b.second;
        })->first);
}

class PanelLayout : public ::testing::Test {
protected:
    void show(const PanelCase& c) {
        const auto curve = curveOf(c.system, c.positions);
        panel_.showFigures(figuresOf(curve), curve, ",");
    }
    app::AnalysisPanel panel_;
};

TEST_F(PanelLayout, NoTwoTextsCollideAndNoneIsCutOff) {
    for (const PanelCase& c : panelCases()) {
        SCOPED_TRACE(c.what);
        show(c);
        const LaidOut l = layOut(panel_);
        // The texts the views must have drawn for the check to say anything.
        auto drawn = [&](const QString& text) {
            return std::count_if(l.texts.begin(), l.texts.end(),
                                 [&](const PanelText& t) { return t.text == text; });
        };
        EXPECT_EQ(drawn(QStringLiteral("Residuen (km/s)")), 1);
        EXPECT_EQ(drawn(QStringLiteral("Inklination i")), 1);
        EXPECT_EQ(drawn(QStringLiteral("180°")), 1);
        EXPECT_EQ(drawn(QStringLiteral("Periastron")), 1);
        for (const PanelText& t : l.texts) {
            // Half a pixel for the text's box, which may end on a fraction.
            EXPECT_TRUE(t.bounds.adjusted(-0.5, -0.5, 0.5, 0.5).contains(t.box))
                << "cut off: " << describe(t);
            for (const QRectF& obstacle : l.obstacles)
                EXPECT_FALSE(t.box.intersects(obstacle))
                    << "covers a field or mark: " << describe(t);
        }
        for (std::size_t a = 0; a < l.texts.size(); ++a)
            for (std::size_t b = a + 1; b < l.texts.size(); ++b)
                EXPECT_FALSE(l.texts[a].box.intersects(l.texts[b].box))
                    << describe(l.texts[a]) << " and " << describe(l.texts[b]);
    }
}

TEST_F(PanelLayout, TextIsAtLeastTwelvePixelsAndStandsOutFromItsPaper) {
    for (const PanelCase& c : panelCases()) {
        SCOPED_TRACE(c.what);
        show(c);
        const LaidOut l = layOut(panel_);
        for (const PanelText& t : l.texts) {
            EXPECT_GE(t.pixelSize, 12) << describe(t);
            const QColor paper = background(l.image, t.box);
            EXPECT_GE(contrast(t.colour, paper), 4.5)
                << describe(t) << ": " << t.colour.name().toStdString() << " on "
                << paper.name().toStdString();
        }
        for (const QLineEdit* field : panel_.findChildren<QLineEdit*>())
            EXPECT_GE(field->font().pixelSize(), 12) << field->objectName().toStdString();
    }
}

// The notes appear where their settings are, and only there.
TEST_F(PanelLayout, NotesSayWhenTheMassSliderEndsAndWhenNewtonNoLongerHolds) {
    for (const PanelCase& c : panelCases()) {
        SCOPED_TRACE(c.what);
        show(c);
        // Each of these stands where one more step along its curve needs a mass beyond the
        // slider; no start setting or best fit does.
        const bool atMassEnd = c.positions.CompactMass == 1 || c.positions.CompactMass == 4000;
        EXPECT_EQ(!panel_.massInclination()->diagram()->limitNote().isEmpty(), atMassEnd);
        const bool tooFast = c.what == "S2 at the sliders' extremes";
        const QString note = panel_.orbitView()->relativityNote();
        EXPECT_EQ(!note.isEmpty(), tooFast) << note.toStdString();
        if (tooFast) {
            EXPECT_TRUE(note.contains(QStringLiteral(" c schnell (Grenze 0,1 c)")));
            // It is in what a screen reader reads of the view.
            EXPECT_TRUE(panel_.orbitView()->accessibleDescription().contains(note));
        }
    }
    show({"Gaia BH1 at the heaviest mass", systems::GaiaBH1,
          with(systems::SystemAt(systems::GaiaBH1).Fit, orbit::Slider::CompactMass, 4000)});
    EXPECT_EQ(panel_.massInclination()->diagram()->limitNote(),
              QStringLiteral("Regler M_BH am Ende: 40,0"));
}

} // namespace

// ---- The residual plot ----

namespace {

// A plot of three days' dots with the given residuals and uncertainties, on an axis of
// +-2 km/s.
struct PlotFixture {
    app::ResidualPlot plot;
    explicit PlotFixture(const std::vector<std::pair<double, double>>& residualsAndSigmas) {
        std::vector<double> days;
        std::vector<orbit::PointFit> fits;
        std::vector<double> errors;
        for (std::size_t i = 0; i < residualsAndSigmas.size(); ++i) {
            const auto [r, sigma] = residualsAndSigmas[i];
            days.push_back(10.0 * static_cast<double>(i));
            fits.push_back({true, r, orbit::BandOf(r, sigma)});
            errors.push_back(sigma);
        }
        plot.resize(376, 124);
        plot.setResiduals(std::move(days), std::move(fits), std::move(errors), {2.0, 1.0},
                          systems::TimeUnit::Days, ",");
    }
    QImage image() { return plot.grab().toImage(); }
    QColor at(const QImage& image, QPointF p) {
        const double ratio = image.devicePixelRatio();
        return image.pixelColor(QPoint(static_cast<int>(std::floor(p.x() * ratio)),
                                       static_cast<int>(std::floor(p.y() * ratio))));
    }
};

// Each dot in its band's colour: a disc within 1 and within 2 sigma, a ring beyond; for a
// table of residuals around the bands' bounds.
TEST(ResidualPlot, DotsAreColouredByTheirResidualInSigmas) {
    using enum orbit::ResidualBand;
    struct Case {
        double residual;
        double sigma;
        orbit::ResidualBand band;
    };
    const Case cases[] = {
        {0.0, 0.5, Within1Sigma}, {0.5, 0.5, Within1Sigma},  {-0.5, 0.5, Within1Sigma},
        {0.6, 0.5, Within2Sigma}, {-1.0, 0.5, Within2Sigma}, {1.0, 0.5, Within2Sigma},
        {1.05, 0.5, Beyond},      {-1.5, 0.5, Beyond},       {1.5, 0.1, Beyond},
    };
    std::vector<std::pair<double, double>> dots;
    for (const Case& c : cases)
        dots.push_back({c.residual, c.sigma});
    PlotFixture f(dots);
    const QImage image = f.image();
    const QColor paper = f.at(image, {f.plot.plotArea().left() + 2, f.plot.plotArea().top() + 2});
    // Which of the plot's colours a pixel is nearest to.
    const std::vector<QColor> palette{paper, app::ResidualPlot::bandColour(Within1Sigma),
                                      app::ResidualPlot::bandColour(Within2Sigma),
                                      app::ResidualPlot::bandColour(Beyond)};
    auto nearest = [&](QColor c) {
        auto distance = [&](QColor p) {
            return std::abs(c.red() - p.red()) + std::abs(c.green() - p.green()) +
                   std::abs(c.blue() - p.blue());
        };
        return *std::min_element(palette.begin(), palette.end(),
                                 [&](QColor a, QColor b) { return distance(a) < distance(b); });
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(testing::Message()
                     << "residual " << cases[i].residual << " sigma " << cases[i].sigma);
        const QPointF centre = f.plot.dotCentre(i);
        const QColor colour = app::ResidualPlot::bandColour(cases[i].band);
        if (cases[i].band == Beyond) {
            // A ring: paper inside (over the error bar), the colour on its edge.
            EXPECT_EQ(f.at(image, centre), paper);
            EXPECT_EQ(nearest(f.at(image, centre + QPointF(3, 0))), colour);
        } else {
            EXPECT_EQ(f.at(image, centre), colour);
        }
    }
    // The three colours differ, and the key names the bands.
    EXPECT_NE(app::ResidualPlot::bandColour(Within1Sigma),
              app::ResidualPlot::bandColour(Within2Sigma));
    EXPECT_NE(app::ResidualPlot::bandColour(Within2Sigma), app::ResidualPlot::bandColour(Beyond));
    QStringList texts;
    for (const app::DrawnLabel& d : f.plot.drawnLabels())
        texts << d.text;
    for (const char* key : {"bis 1σ", "bis 2σ", "über 2σ"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(key))) << key;
}

// Dots beyond the velocity axis stand at its edge with their value beside them; values that
// would collide share a label with their range.
TEST(ResidualPlot, DotsBeyondTheAxisShowTheirValue) {
    PlotFixture f({{0.5, 1.0}, {793.0, 36.0}, {-6.25, 1.0}, {0.1, 1.0}});
    f.image();
    QStringList texts;
    for (const app::DrawnLabel& d : f.plot.drawnLabels())
        texts << d.text;
    EXPECT_TRUE(texts.contains(QStringLiteral("+793")));
    EXPECT_TRUE(texts.contains(QStringLiteral("\u22126,25")));

    // S2's two periastron dots, three days apart: one label for both.
    PlotFixture s2({{793.0, 36.0}, {0.2, 1.0}});
    std::vector<double> days{2659.0, 2660.1, 3000.0};
    std::vector<orbit::PointFit> fits{{true, 793.0, orbit::ResidualBand::Beyond},
                                      {true, 784.3, orbit::ResidualBand::Beyond},
                                      {true, 1.0, orbit::ResidualBand::Within1Sigma}};
    s2.plot.setResiduals(days, fits, {36.0, 44.0, 5.0}, {40.0, 20.0}, systems::TimeUnit::Days, ",");
    s2.image();
    texts.clear();
    for (const app::DrawnLabel& d : s2.plot.drawnLabels())
        texts << d.text;
    EXPECT_TRUE(texts.contains(QStringLiteral("+784 … +793"))) << texts.join(u'|').toStdString();
}

// Tick labels with the decimal comma, a sign on either side of zero and no exponent, at any
// size of residual; the time below in the chart's own unit.
TEST(ResidualPlot, TickLabelsAreGermanSignedAndWithoutExponent) {
    struct Case {
        orbit::ResidualScale scale;
        systems::TimeUnit unit;
        std::vector<const char*> velocities;
        const char* unitName;
    };
    const Case cases[] = {
        {{0.02, 0.01},
         systems::TimeUnit::Days,
         {"+0,02", "+0,01", "0", "\u22120,01", "\u22120,02"},
         "Tage"},
        {{10000.0, 5000.0},
         systems::TimeUnit::YearsFrom1995,
         {"+10\u00A0000", "+5000", "0", "\u22125000", "\u221210\u00A0000"},
         "Jahr"},
        {{2e7, 1e7},
         systems::TimeUnit::HoursFromChartZero,
         {"+20\u00A0000\u00A0000", "+10\u00A0000\u00A0000", "0", "\u221210\u00A0000\u00A0000",
          "\u221220\u00A0000\u00A0000"},
         "Stunden"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unitName);
        app::ResidualPlot plot;
        plot.resize(376, 124);
        plot.setResiduals({100.0, 200.0, 400.0}, {}, {1.0, 1.0, 1.0}, c.scale, c.unit, ",");
        plot.grab();
        QStringList texts;
        const QRegularExpression exponent(QStringLiteral("[0-9][eE][-+]?[0-9]"));
        for (const app::DrawnLabel& d : plot.drawnLabels()) {
            texts << d.text;
            EXPECT_FALSE(exponent.match(d.text).hasMatch()) << d.text.toStdString();
            EXPECT_TRUE(QRectF(plot.rect()).contains(d.box)) << d.text.toStdString();
        }
        for (const char* v : c.velocities)
            EXPECT_TRUE(texts.contains(QString::fromUtf8(v))) << v;
        EXPECT_TRUE(texts.contains(QString::fromUtf8(c.unitName)));
        // At least two times below the plot, each a number.
        int times = 0;
        for (const app::DrawnLabel& d : plot.drawnLabels()) {
            bool number = false;
            QString(d.text)
                .remove(QChar(0xA0))
                .replace(QLatin1Char(','), QLatin1Char('.'))
                .toDouble(&number);
            times += number && d.box.top() > plot.plotArea().bottom() ? 1 : 0;
        }
        EXPECT_GE(times, 2);
    }
}

// The time axis spans the system's dots, not the chart: Gaia BH2's dots, on 200 of the
// chart's 1500 days, spread over the plot instead of crowding into a few pixels.
TEST(ResidualPlot, TimeAxisSpansTheDotsOfEverySystem) {
    for (int system = 0; system < systems::SystemCount; ++system) {
        SCOPED_TRACE(systems::SystemAt(system).Caption);
        app::FitQualityView view;
        view.showFigures(figuresOf(curveOf(system, systems::SystemAt(system).Fit)), ",");
        const app::ResidualPlot* plot = view.plot();
        const QRectF area = plot->plotArea();
        double first = area.right();
        double last = area.left();
        for (std::size_t i = 0; i < systems::fitPoints(system).size(); ++i) {
            const double x = plot->dotCentre(i).x();
            EXPECT_GE(x, area.left());
            EXPECT_LE(x, area.right());
            first = std::min(first, x);
            last = std::max(last, x);
        }
        EXPECT_GT(last - first, 0.9 * area.width());
    }
}

} // namespace

// ---- The mass-inclination diagram ----

namespace {

// Pixels of the curve's blue in the diagram's column at `inclination`.
int curvePixelsAt(const app::MassInclinationDiagram& diagram, const QImage& image,
                  double inclination) {
    const double ratio = image.devicePixelRatio();
    const int x = static_cast<int>(std::floor(diagram.xOfInclination(inclination) * ratio));
    const QRectF a = diagram.plotArea();
    // Above the neutron-star band, whose name and border are in the curve's blue as well.
    const double above = std::min(a.bottom(), diagram.yOfMass(3.0) - 2);
    int n = 0;
    for (int y = static_cast<int>(a.top() * ratio); y < static_cast<int>(above * ratio); ++y) {
        const QColor c = image.pixelColor(x, y);
        n += c.blue() > 120 && c.red() < 90 && c.green() < 120 ? 1 : 0;
    }
    return n;
}

// Gaia BH1's best fit needs more than the slider's 40 solar masses below about 28 degrees:
// the curve is drawn only from there to its mirror image, and its ends lie on the slider's
// heaviest mass.
TEST(MassInclinationDiagram, CurveIsDrawnOnlyWhereTheMassSliderReaches) {
    app::MassInclinationView view;
    const std::shared_ptr<const orbit::Curve> curve =
        curveOf(systems::GaiaBH1, systems::SystemAt(systems::GaiaBH1).Fit);
    view.showFigures(figuresOf(curve), ",");
    app::MassInclinationDiagram& diagram = *view.diagram();
    const QImage image = diagram.grab().toImage();
    const auto& s = *diagram.setting();
    const double end = std::asin(std::cbrt(s.massFunction * (40 + s.starMass) * (40 + s.starMass) /
                                           (40 * 40 * 40))) *
                       180 / 3.141592653589793;
    ASSERT_GT(end, 20);
    ASSERT_LT(end, 35);
    for (const double beyond : {end - 8, 180 - end + 8, 5.0, 175.0})
        EXPECT_EQ(curvePixelsAt(diagram, image, beyond), 0) << beyond;
    for (const double within : {end + 3, 60.0, 100.0, 180 - end - 3})
        EXPECT_GT(curvePixelsAt(diagram, image, within), 0) << within;
    EXPECT_DOUBLE_EQ(s.heaviestMass, 40.0);
    EXPECT_DOUBLE_EQ(s.lightestMass, 0.01);
}

} // namespace

// ---- The orbit view ----

namespace {

void key(QWidget* w, int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, k, modifiers);
    QApplication::sendEvent(w, &press);
}

// Without a time chosen, the star stands at the chart's first visible time: the left
// margin, or the curve's start where that lies further right.
TEST(OrbitView, StarStartsAtTheChartsFirstVisibleTime) {
    struct Case {
        const char* what;
        std::int32_t offset;
        double column;
        const char* readout;
    };
    const Case cases[] = {
        {"curve from day -48", -84, orbit::LeftMarginPx, "Tag 0,0:"},
        {"curve from day 58", 100, orbit::LeftMarginPx + 100, "Tag 57,6:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        app::OrbitView view;
        view.resize(376, 150);
        const std::shared_ptr<const orbit::Curve> curve =
            curveOf(systems::GaiaBH1, with(systems::SystemAt(systems::GaiaBH1).Fit,
                                           orbit::Slider::TimeOffset, c.offset));
        view.showCurve(curve, ",");
        ASSERT_TRUE(view.shownColumn());
        EXPECT_EQ(*view.shownColumn(), c.column);
        EXPECT_EQ(view.starAnomaly(), orbit::AnomalyAtTime(curve->Samples, curve->Axis.TimeStep,
                                                           curve->Axis.secondsAt(c.column)));
        if (c.offset < 0) {
            EXPECT_NE(*view.starAnomaly(), orbit::StartAnomaly) << "the curve's first sample";
        }
        EXPECT_TRUE(view.readout().startsWith(QString::fromUtf8(c.readout)))
            << view.readout().toStdString();
    }
}

// The readout gives the time in the chart's own unit and the curve's velocity then.
TEST(OrbitView, ReadoutInTheChartsOwnUnit) {
    struct Case {
        int system;
        double column;
        const char* start;
    };
    const Case cases[] = {
        {systems::GaiaBH1, 50 + 1.736 * 100, "Tag 100,0:  v = "},
        {systems::Sagittarius, 50 + 28.55 * 7, "Jahr 2002,00:  v = "},
        {systems::J1655, 50 + 9.15 * 24, "Stunde 24,0:  v = "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        app::OrbitView view;
        const std::shared_ptr<const orbit::Curve> curve =
            curveOf(c.system, systems::SystemAt(c.system).Fit);
        view.showCurve(curve, ",");
        view.showColumn(c.column);
        EXPECT_TRUE(view.readout().startsWith(QString::fromUtf8(c.start)))
            << view.readout().toStdString();
        EXPECT_TRUE(view.readout().endsWith(QStringLiteral(" km/s")));
        // The velocity as the curve has it at that time, to the readout's digits.
        QString v = view.readout().section(QStringLiteral("v = "), 1).section(u' ', 0, 0);
        v.replace(QChar(0x2212), u'-').replace(u',', u'.').remove(QChar(0xA0));
        bool ok = false;
        const double shown = v.toDouble(&ok);
        ASSERT_TRUE(ok) << v.toStdString();
        const double actual = orbit::SampleVelocity(curve->Setup.Trace, *view.starAnomaly());
        EXPECT_NEAR(shown, actual, std::max(0.5e-2 * curve->Setup.Derived.Amplitude / 1000, 0.5));
    }
}

// Left/Right step the time by ten columns (one with Shift), Home/End go to the chart's
// ends; each step is reported so that the chart can mark it.
TEST(OrbitView, KeysStepTheTime) {
    app::OrbitView view;
    view.resize(376, 150);
    EXPECT_EQ(view.focusPolicy(), Qt::StrongFocus);
    view.showCurve(curveOf(systems::GaiaBH1, systems::SystemAt(systems::GaiaBH1).Fit), ",");
    std::vector<int> reported;
    view.setOnColumnChosen([&](int column) { reported.push_back(column); });
    key(&view, Qt::Key_Right);
    key(&view, Qt::Key_Right);
    key(&view, Qt::Key_Right, Qt::ShiftModifier);
    key(&view, Qt::Key_Left);
    EXPECT_EQ(reported, (std::vector<int>{60, 70, 71, 61}));
    EXPECT_EQ(view.shownColumn(), 61.0);
    key(&view, Qt::Key_Home);
    key(&view, Qt::Key_Left); // no further than the chart's first visible time
    key(&view, Qt::Key_End);
    key(&view, Qt::Key_Right);
    EXPECT_EQ(reported, (std::vector<int>{60, 70, 71, 61, 50, 50, 939, 939}));
    // A new curve keeps the time chosen; the mouse leaving the chart gives it up.
    view.showCurve(curveOf(systems::GaiaBH1, orbit::StartPositions), ",");
    EXPECT_EQ(view.shownColumn(), 939.0);
    view.showColumn(std::nullopt);
    EXPECT_EQ(view.shownColumn(), 50.0);
}

} // namespace

// ---- Lines at any scale ----

namespace {

// How many device pixels of `line`'s colour a column of `image` crosses from `top` down, in
// the first run of pixels that holds a solid one: a blended pixel counts by its share of the
// colour, and the pale runs of grid lines are passed over.
double inkAcross(const QImage& image, int x, int top, int bottom, QColor line) {
    const QColor paper(Qt::white);
    double ink = 0;
    double strongest = 0;
    for (int y = top; y < bottom; ++y) {
        const QColor c = image.pixelColor(x, y);
        const double share = std::clamp(static_cast<double>(paper.greenF() - c.greenF()) /
                                            (paper.greenF() - line.greenF()),
                                        0.0, 1.0);
        if (share > 0.05) {
            ink += share;
            strongest = std::max(strongest, share);
        } else if (strongest > 0.8) {
            break;
        } else {
            ink = 0;
            strongest = 0;
        }
    }
    return ink;
}

// The diagram's curve (2 pixels) and the orbit's outline (1.5 pixels) keep their width in
// layout pixels on a screen with several device pixels per pixel: a cosmetic pen of the
// same width would leave a hairline there.
TEST(PanelLines, KeepTheirWidthInLayoutPixels) {
    app::AnalysisPanel panel;
    const auto j1655 = curveOf(systems::J1655, systems::SystemAt(systems::J1655).Fit);
    panel.showFigures(figuresOf(j1655), j1655, ",");
    const double ratio = panel.devicePixelRatioF();

    app::MassInclinationDiagram& diagram = *panel.massInclination()->diagram();
    const QImage diagramImage = diagram.grab().toImage();
    ASSERT_EQ(diagramImage.devicePixelRatio(), ratio);
    const QRectF a = diagram.plotArea();
    for (const double inclination : {80.0, 100.0}) {
        const int x = static_cast<int>(diagram.xOfInclination(inclination) * ratio);
        const double ink =
            inkAcross(diagramImage, x, static_cast<int>(a.top() * ratio) + 2,
                      static_cast<int>(a.bottom() * ratio), QColor(0x1F, 0x4E, 0x9A));
        EXPECT_GE(ink, 1.8 * ratio) << "curve at " << inclination << " degrees";
    }

    // J1655-40's orbit is a circle round the view's middle; its outline runs level across the
    // middle column at its top. The star is sent to the bottom, out of the way: the time
    // when phi + omega = -90 degrees.
    app::OrbitView& orbitView = *panel.orbitView();
    double bestColumn = 50;
    double bestDistance = 1e9;
    for (int column = 50; column < 940; ++column) {
        orbitView.showColumn(column);
        const double phi = *orbitView.starAnomaly() + orbitView.shape().OmegaRad;
        const double distance =
            std::fabs(std::remainder(phi + 3.141592653589793 / 2, 2 * 3.141592653589793));
        if (distance < bestDistance) {
            bestDistance = distance;
            bestColumn = column;
        }
    }
    orbitView.showColumn(bestColumn);
    const QImage orbitImage = orbitView.grab().toImage();
    double ink = 1e9;
    for (const double dx : {-2.0, 2.0}) {
        const int x = static_cast<int>((orbitView.width() / 2.0 + dx) * ratio);
        ink = std::min(ink, inkAcross(orbitImage, x, static_cast<int>(20 * ratio),
                                      orbitImage.height() / 2, QColor(0x70, 0x80, 0x90)));
    }
    EXPECT_GE(ink, 1.2 * ratio);
}

} // namespace
