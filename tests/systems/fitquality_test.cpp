// SPDX-License-Identifier: GPL-2.0-or-later
// The fit quality of each system's stored best fit, against the figures that the data's own
// generator, systems/rvdata/make_rvdata.py, prints for it and its README records: the table
// is read from the README itself, so that the two cannot drift apart.
#include "orbit/fitquality.h"
#include "orbit/orbitsetup.h"
#include "systems/fitpoints.h"
#include "systems/referencesystems.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

struct Traced {
    orbit::TraceInput input;
    std::vector<orbit::TraceSample> samples;
};

Traced traceOf(int system, const orbit::SliderPositions& sliders) {
    const systems::ReferenceSystem& row = systems::SystemAt(system);
    Traced t;
    t.input = orbit::SetUpOrbit(sliders, row.Constants, row.Calibration).Trace;
    struct Nothing : orbit::TraceSink {
        void moveTo(std::int32_t, std::int32_t) override {}
        void setPenSolid(bool) override {}
        void lineTo(std::int32_t, std::int32_t) override {}
    } sink;
    orbit::TraceCurve(t.input, sink, orbit::TraceArithmetic::Fast, &t.samples);
    return t;
}

// A figure as the README writes it, with the number of decimals it was rounded to.
struct Written {
    double value = 0;
    int decimals = 0;
};

struct ReadmeRow {
    int points = 0;
    Written rms;
    Written chiSquare;
    int within1 = 0;
    int within2 = 0;
};

Written parseWritten(std::string cell) {
    while (!cell.empty() && cell.front() == ' ')
        cell.erase(cell.begin());
    while (!cell.empty() && cell.back() == ' ')
        cell.pop_back();
    Written w;
    const auto [end, ec] = std::from_chars(cell.data(), cell.data() + cell.size(), w.value);
    EXPECT_TRUE(ec == std::errc() && end == cell.data() + cell.size()) << "'" << cell << "'";
    const std::size_t point = cell.find('.');
    w.decimals = point == std::string::npos ? 0 : static_cast<int>(cell.size() - point - 1);
    return w;
}

// The rows of the table headed "| system | points | RMS km/s | χ²/N | within 1σ | within 2σ |",
// by system caption.
std::map<std::string, ReadmeRow> readmeFigures() {
    std::ifstream in(std::string(DB_RVDATA_DIR) + "/README.md");
    EXPECT_TRUE(in.good());
    std::map<std::string, ReadmeRow> rows;
    std::string line;
    bool inTable = false;
    while (std::getline(in, line)) {
        if (line == "| system | points | RMS km/s | χ²/N | within 1σ | within 2σ |") {
            inTable = true;
            continue;
        }
        if (!inTable)
            continue;
        if (line.rfind("|---", 0) == 0)
            continue;
        if (line.empty() || line.front() != '|')
            break;
        std::vector<std::string> cells;
        std::size_t start = 1;
        for (std::size_t bar; (bar = line.find('|', start)) != std::string::npos; start = bar + 1)
            cells.push_back(line.substr(start, bar - start));
        EXPECT_EQ(cells.size(), 6u) << line;
        if (cells.size() != 6)
            continue;
        std::string caption = cells[0];
        caption.erase(0, caption.find_first_not_of(' '));
        caption.erase(caption.find_last_not_of(' ') + 1);
        ReadmeRow row;
        row.points = static_cast<int>(parseWritten(cells[1]).value);
        row.rms = parseWritten(cells[2]);
        row.chiSquare = parseWritten(cells[3]);
        row.within1 = static_cast<int>(parseWritten(cells[4]).value);
        row.within2 = static_cast<int>(parseWritten(cells[5]).value);
        rows[caption] = row;
    }
    return rows;
}

// The README's captions: "S2" where the program says "Sagittarius (Stern S02)".
const char* readmeCaption(int system) {
    return system == systems::Sagittarius ? "S2" : systems::SystemAt(system).Caption.data();
}

TEST(BestFitQuality, AgreesWithTheFiguresOfTheDataReadme) {
    const std::map<std::string, ReadmeRow> readme = readmeFigures();
    ASSERT_EQ(readme.size(), static_cast<std::size_t>(systems::SystemCount));
    for (int system = 0; system < systems::SystemCount; ++system) {
        SCOPED_TRACE(systems::SystemAt(system).Caption);
        const auto found = readme.find(readmeCaption(system));
        ASSERT_NE(found, readme.end());
        const ReadmeRow& g = found->second;
        const Traced t = traceOf(system, systems::SystemAt(system).Fit);
        const std::span<const orbit::FitPoint> points = systems::fitPoints(system);
        std::vector<orbit::PointFit> perPoint;
        const orbit::FitQuality q = orbit::EvaluateFit(t.input, t.samples, points, &perPoint);
        EXPECT_EQ(q.Points, g.points);
        EXPECT_EQ(q.Inside, q.Points);
        // The generator traces in double precision, this program in extended: the figures
        // agree to the README's last digit, S2's RMS (dominated by two dots on the steep
        // plunge through periastron) to 1 %.
        auto tolerance = [&](const Written& w) {
            return system == systems::Sagittarius ? 0.01 * w.value
                                                  : 0.5 * std::pow(10.0, -w.decimals) + 0.001;
        };
        EXPECT_NEAR(q.RmsKmS, g.rms.value, tolerance(g.rms));
        EXPECT_NEAR(q.ChiSquarePerPoint, g.chiSquare.value, tolerance(g.chiSquare));
        // The counts exactly, but for a dot whose residual lies within a millionth of its
        // sigma of a band's bound, where the two precisions may fall either way.
        int borderline = 0;
        for (std::size_t i = 0; i < perPoint.size(); ++i) {
            const double sigmas = std::fabs(perPoint[i].ResidualKmS) / points[i].ErrKmS;
            borderline += std::fabs(sigmas - 1) < 1e-6 || std::fabs(sigmas - 2) < 1e-6 ? 1 : 0;
        }
        EXPECT_LE(std::abs(q.Within1Sigma - g.within1), borderline)
            << "within 1σ " << q.Within1Sigma;
        EXPECT_LE(std::abs(q.Within2Sigma - g.within2), borderline)
            << "within 2σ " << q.Within2Sigma;
    }
}

} // namespace
