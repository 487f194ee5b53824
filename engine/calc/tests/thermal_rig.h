// A thermal graph for tests, built from a branch list: the regular
// branches, the closure branch (ending at node 0) appended after them, then
// the consumer branches; with the node arrays and a run of the thermal stage.
#pragma once

#include "engine/calc/thermal/pass_temperatures.h"

#include <cstdint>
#include <vector>

namespace netcalc::testing {

struct Branch {
    int16_t begin, end;
    float flow, X;
    int16_t element;
};

// A thermal graph from a branch list; the closure branch (ending at node 0)
// is appended after the regular branches, then the consumer branches.
class ThermalRig {
public:
    ThermalRig(int16_t nodes, std::vector<Branch> regular, std::vector<Branch> consumerBranches = {},
               int16_t sources = 2)
        : G(static_cast<size_t>(nodes)),
          Q(static_cast<size_t>(nodes)),
          igos(static_cast<size_t>(nodes)),
          Gtmp_(static_cast<size_t>(nodes)),
          Qtmp_(static_cast<size_t>(nodes)),
          counts_(static_cast<size_t>(nodes)),
          settled_(static_cast<size_t>(nodes)),
          temperature(static_cast<size_t>(nodes))
    {
        regular.push_back({regular.empty() ? int16_t{1} : regular.front().end, 0, 0, 0, 999});
        for (const Branch& b : regular)
            add(b);
        regularCount_ = static_cast<int16_t>(regular.size());
        for (const Branch& b : consumerBranches) {
            begin_.push_back(b.begin);
            end_.push_back(b.end);
            consumerOf_.push_back(b.element); // the consumer index
        }
        processed.assign(begin_.size(), 0);
        graph.sourceElements = static_cast<int16_t>(3 * sources);
        graph.T_NV = -10;
        graph.groundTemperature = 5;
    }

    ThermalStageResult run()
    {
        graph.begin = begin_;
        graph.end = end_;
        graph.regular = regularCount_;
        graph.total = static_cast<int16_t>(begin_.size());
        graph.flow = flow_;
        graph.X = X_;
        graph.element = element_;
        graph.consumerOfBranch = consumerOf_;
        ThermalNodes nodes{G, Q, igos, Gtmp_, Qtmp_, counts_, settled_, temperature};
        return solveTemperatures(graph, sources, consumers, nodes, processed, log);
    }

    double T(int16_t n) const { return temperature[static_cast<size_t>(n - 1)]; }
    bool isSettled(int16_t n) const { return settled_[static_cast<size_t>(n - 1)] != 0; }

    ThermalGraph graph;
    std::vector<SourceTemperatures> sources{{90, 5}, {70, 5}};
    std::vector<ConsumerThermalTerms> consumers;
    std::vector<float> G, Q;
    std::vector<int16_t> igos;
    std::vector<int16_t> processed;
    Protocol log;

private:
    void add(const Branch& b)
    {
        begin_.push_back(b.begin);
        end_.push_back(b.end);
        flow_.push_back(b.flow);
        X_.push_back(b.X);
        element_.push_back(b.element);
    }
    std::vector<int16_t> begin_, end_, element_, consumerOf_;
    std::vector<float> flow_, X_;
    int16_t regularCount_ = 0;
    std::vector<float> Gtmp_, Qtmp_;
    std::vector<int16_t> counts_, settled_;

public:
    std::vector<double> temperature;
};

} // namespace netcalc::testing
