#pragma once

#include <benchmark/benchmark.h>

#include <string>
#include <utility>
#include <vector>

namespace tindra::bench
{
// Registers a family of benchmarks to be read against a baseline measured in the same run: every run whose
// name begins with prefix gets the counter x_baseline, its time per item divided by the baseline's (items
// as given to SetItemsProcessed). Returns true, so that a file can register at static initialisation.
bool compareWithBaseline(std::string prefix, std::string baselineName);

// The console output with those ratios, and at the end a summary table of each family: time per item,
// the realtime counter where a benchmark sets one, and the ratio. The machines are shared, so the ratio is
// the figure to read.
class BaselineRatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;

private:
    struct Row
    {
        std::string family, name;
        double nanosecondsPerItem = 0.0, realtime = 0.0, ratio = 0.0;
    };
    std::vector<Row> rows;
    std::vector<std::pair<std::string, double>> baselineRates; // baseline run name -> items per second
};
} // namespace tindra::bench
