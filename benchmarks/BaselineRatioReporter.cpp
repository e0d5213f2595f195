/*
 * Turns items_per_second into a ratio against a registered baseline benchmark measured earlier in
 * the same run. compareWithBaseline fills a static list of families. ReportRuns records each
 * baseline's rate per aggregate. For runs matching a family prefix, it adds the x_baseline counter
 * and a summary row, then passes the annotated copy to the console output. Finalize prints those
 * rows grouped by family. A baseline must be reported before the runs compared with it, since only
 * rates already recorded are searched.
 */
#include "benchmarks/BaselineRatioReporter.h"

#include <cstdio>
#include <ostream>

namespace tindra::bench
{
namespace
{
struct Family
{
    std::string prefix, baselineName;
};

std::vector<Family>& families()
{
    // A function-local static, so registrations from other files' static initialisers find it
    // constructed whatever their order.
    static std::vector<Family> registered;
    return registered;
}

bool startsWith(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

double counterValue(const benchmark::BenchmarkReporter::Run& run, const char* name)
{
    const auto it = run.counters.find(name);
    // A missing counter reads as 0, which ReportRuns treats as no rate.
    return it == run.counters.end() ? 0.0 : double(it->second);
}
} // namespace

bool compareWithBaseline(std::string prefix, std::string baselineName)
{
    families().push_back({std::move(prefix), std::move(baselineName)});
    return true;
}

void BaselineRatioReporter::ReportRuns(const std::vector<Run>& runs)
{
    auto annotated = runs;
    for (auto& run : annotated)
    {
        const double rate = counterValue(run, "items_per_second");
        // A spread (standard deviation, coefficient of variation) is no rate: it has no ratio.
        const bool spread = run.aggregate_name == "stddev" || run.aggregate_name == "cv";
        if (run.error_occurred || rate <= 0.0 || spread)
            continue;
        const auto name = run.run_name.function_name;
        // Repetitions report aggregates (mean, median...); each is compared with the baseline's own.
        const auto key = [&](const std::string& function) { return function + "/" + run.aggregate_name; };

        for (const auto& family : families())
        {
            if (name == family.baselineName)
            {
                baselineRates.emplace_back(key(name), rate);
                continue;
            }
            if (!startsWith(name, family.prefix))
                continue;
            // Newest first, so a baseline measured more than once is compared with its latest
            // rate.
            for (auto it = baselineRates.rbegin(); it != baselineRates.rend(); ++it)
            {
                if (it->first != key(family.baselineName))
                    continue;
                // Baseline rate over this run's rate equals this run's time per item over the
                // baseline's: at 2e6 and 1e6 items per second the ratio is 2.
                const double ratio = it->second / rate;
                run.counters["x_baseline"] = benchmark::Counter(ratio);
                rows.push_back({family.prefix, run.benchmark_name(), 1.0e9 / rate,
                                counterValue(run, "realtime"), ratio});
                break;
            }
        }
    }
    ConsoleReporter::ReportRuns(annotated);
}

void BaselineRatioReporter::Finalize()
{
    ConsoleReporter::Finalize();
    // Without any compared run the summary tables are skipped.
    if (rows.empty())
        return;

    auto& out = GetOutputStream();
    for (const auto& family : families())
    {
        bool header = false;
        for (const auto& row : rows)
        {
            if (row.family != family.prefix)
                continue;
            if (!header)
            {
                char line[256];
                std::snprintf(line, sizeof line, "\n%-40s %14s %12s %12s\n",
                              ("vs " + family.baselineName).c_str(), "ns per item", "realtime", "x baseline");
                out << line;
                header = true;
            }
            char line[256];
            std::snprintf(line, sizeof line, "%-40s %14.2f %11.1fx %12.3f\n", row.name.c_str(),
                          row.nanosecondsPerItem, row.realtime, row.ratio);
            out << line;
        }
    }
    out.flush();
}
} // namespace tindra::bench
