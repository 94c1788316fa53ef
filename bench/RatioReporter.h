// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

/**
 * Prints as usual and keeps one CPU time per iteration for each benchmark, so
 * main() can print ratios against a baseline measured in the same run. With
 * repetitions it keeps the named aggregate ("median", or "min" where the
 * benchmark registers it); a single run is kept as it is. Keys are the
 * function name, followed by "/" and the arguments when there are any.
 */
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    explicit RatioReporter(std::string aggregate)
        : m_aggregate(std::move(aggregate))
    {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
            const bool kept = run.run_type == Run::RT_Aggregate
                              && run.aggregate_name == m_aggregate;
            if ((single || kept) && !run.error_occurred) {
                std::string name = run.run_name.function_name;
                if (!run.run_name.args.empty())
                    name += "/" + run.run_name.args;
                m_times[name] = run.GetAdjustedCPUTime();
            }
        }
    }

    /** The "min" statistic: other processes on the machine only ever add time. */
    static double fastest(const std::vector<double>& times)
    {
        return times.empty() ? 0 : *std::min_element(times.begin(), times.end());
    }

    /** The kept time of @p name, or 0 when it did not run. */
    double time(const std::string& name) const
    {
        const auto it = m_times.find(name);
        return it == m_times.end() ? 0 : it->second;
    }

    /**
     * Runs the registered benchmarks with interleaved repetitions (a busy machine
     * then disturbs both sides alike). Flags on the command line come later and
     * win. Returns false on an unrecognised argument.
     */
    bool run(int argc, char** argv, int repetitions)
    {
        std::vector<char*> args(argv, argv + argc);
        std::string repetitionFlag = "--benchmark_repetitions=" + std::to_string(repetitions);
        char interleaving[] = "--benchmark_enable_random_interleaving=true";
        char aggregates[] = "--benchmark_display_aggregates_only=true";
        args.insert(args.begin() + 1, {&repetitionFlag[0], interleaving, aggregates});
        int count = int(args.size());
        args.push_back(nullptr);

        benchmark::Initialize(&count, args.data());
        if (benchmark::ReportUnrecognizedArguments(count, args.data()))
            return false;
        benchmark::RunSpecifiedBenchmarks(this);
        benchmark::Shutdown();
        return true;
    }

private:
    std::string m_aggregate;
    std::map<std::string, double> m_times;
};
