// SPDX-License-Identifier: GPL-2.0-or-later
#include "assets/fonts.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

// Passes the runs on to the reporter the flags ask for and keeps the redraw times, so that
// the ratios the redraw is held to can be read off the end of every run.
class RedrawSummary : public benchmark::BenchmarkReporter {
public:
    // The wrapped reporter gets every call after this one has taken what it needs, so the usual
    // console or file output is unchanged and the summary comes on top of it.
    explicit RedrawSummary(benchmark::BenchmarkReporter* display) : display_(display) {}

    bool ReportContext(const Context& context) override { return display_->ReportContext(context); }
    // Runs that ended in an error are skipped, so their names never enter times_ and every summary
    // line or ratio that needs them is left out.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred)
                continue;
            // The adjusted time is in the run's own unit; dividing by that unit's multiplier gives
            // seconds, then milliseconds. For example, 2,000,000 ns / 1e9 * 1e3 = 2 ms.
            const double ms =
                run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e3;
            // operator[] makes the entry on first sight, so the repetitions of one benchmark and
            // its median aggregate all land in the same Times.
            Times& t = times_[run.run_name.str()];
            if (run.run_type == Run::RT_Iteration)
                t.runs.push_back(ms);
            else if (run.aggregate_name == "median")
                t.median = ms;
            // Only a positive passes counter is kept; a later run that carries one overwrites the
            // earlier value.
            const auto passes = run.counters.find("passes");
            if (passes != run.counters.end() && passes->second.value > 0)
                t.passes = passes->second.value;
            // A fallback counter that a run lacks keeps its earlier value. Any one counter found
            // is enough for the line to print all five causes.
            for (std::size_t i = 0; i < Causes.size(); ++i) {
                const auto f = run.counters.find(Causes[i].counter);
                if (f != run.counters.end()) {
                    t.fallbacks[i] = f->second.value;
                    t.hasFallbacks = true;
                }
            }
        }
        display_->ReportRuns(runs);
    }
    // The display reporter finishes first, so the summary is printed after its last line.
    void Finalize() override {
        display_->Finalize();
        print();
    }

private:
    struct Cause {
        const char* counter;
        const char* name;
    };
    // The order here fixes the index of each cause in Times::fallbacks, whose size must stay equal
    // to this array's.
    static constexpr std::array<Cause, 5> Causes{{{"fallbackStep", "step"},
                                                  {"fallbackRow", "row"},
                                                  {"fallbackRoughRow", "rough row"},
                                                  {"fallbackColumn", "column"},
                                                  {"fallbackRacing", "racing"}}};
    struct Times {
        std::vector<double> runs;
        // -1 marks that no median aggregate came in; no real time is negative.
        double median = -1;
        double passes = 0;
        std::array<double, 5> fallbacks{};
        bool hasFallbacks = false;
        // The median when there were repetitions, else the one run.
        double value() const {
            // Without repetitions, the median of the iteration runs: {3, 1, 2} gives 2, and {4, 1,
            // 3, 2} gives (2 + 3) / 2 = 2.5. This needs at least one run, which find() makes sure
            // of through present().
            if (median >= 0)
                return median;
            std::vector<double> sorted = runs;
            std::sort(sorted.begin(), sorted.end());
            const std::size_t n = sorted.size();
            return n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
        }
        bool present() const { return median >= 0 || !runs.empty(); }
    };

    const Times* find(const std::string& name) const {
        const auto it = times_.find(name);
        return it != times_.end() && it->second.present() ? &it->second : nullptr;
    }

    void line(const std::string& name) const {
        const Times* t = find(name);
        if (!t)
            return;
        std::printf("  %-36s %9.3f ms", name.c_str(), t->value());
        if (t->passes > 0)
            std::printf("  %6.1f ns per pass", t->value() * 1e6 / t->passes);
        if (t->hasFallbacks) {
            std::printf("  fallbacks:");
            for (std::size_t i = 0; i < Causes.size(); ++i)
                std::printf(" %s %.0f", Causes[i].name, t->fallbacks[i]);
        }
        std::printf("\n");
    }

    void ratio(const std::string& name, const std::string& reference, double target) const {
        const Times* t = find(name);
        const Times* r = find(reference);
        if (!t || !r)
            return;
        // For example, 0.4 ms against 10 ms gives 0.040, which meets a target of 0.05.
        const double q = t->value() / r->value();
        std::printf("  %-36s %.3f x %s  (target <= %.2f: %s)\n", name.c_str(), q, reference.c_str(),
                    target, q <= target ? "met" : "NOT met");
    }

    void extra(const std::string& name, const std::string& plain) const {
        const Times* t = find(name);
        const Times* p = find(plain);
        if (!t || !p)
            return;
        // For example, 11 ms over a plain 10 ms prints +10.0%.
        std::printf("  %-36s %+.1f%% over %s\n", name.c_str(), 100 * (t->value() / p->value() - 1),
                    plain.c_str());
    }

    void print() const {
        // A run filtered to other benchmarks, with none of the three plain redraws in it, prints
        // no summary.
        if (!find("Redraw/Worst") && !find("Redraw/SagittariusBestFit") &&
            !find("Redraw/GaiaBH1Start"))
            return;
        std::printf("\nRedraw summary (wall time; medians where repetitions were run):\n");
        for (const char* name : {"Redraw/GaiaBH1Start", "Redraw/SagittariusBestFit", "Redraw/Worst",
                                 "Redraw/GaiaBH1StartWithSamples",
                                 "Redraw/SagittariusBestFitWithSamples", "Redraw/WorstWithSamples",
                                 "Redraw/Extended/SagittariusBestFit", "Redraw/Extended/Worst"})
            line(name);
        // The redraw is held to at most 5% of the time its extended counterpart takes.
        ratio("Redraw/Worst", "Redraw/Extended/Worst", 0.05);
        ratio("Redraw/SagittariusBestFit", "Redraw/Extended/SagittariusBestFit", 0.05);
        extra("Redraw/GaiaBH1StartWithSamples", "Redraw/GaiaBH1Start");
        extra("Redraw/SagittariusBestFitWithSamples", "Redraw/SagittariusBestFit");
        extra("Redraw/WorstWithSamples", "Redraw/Worst");
        std::fflush(stdout);
    }

    benchmark::BenchmarkReporter* display_;
    std::map<std::string, Times> times_;
};

} // namespace

int main(int argc, char** argv) {
    // Qt reads these variables when QApplication is built, so they are set before it. A platform
    // the caller has already chosen is left as it is.
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    ::benchmark::Initialize(&argc, argv);
    QApplication app(argc, argv);
    assets::registerFonts();
    // The default display reporter is the one the command-line flags select; the summary wraps it.
    RedrawSummary summary(::benchmark::CreateDefaultDisplayReporter());
    ::benchmark::RunSpecifiedBenchmarks(&summary);
    ::benchmark::Shutdown();
    return 0;
}
