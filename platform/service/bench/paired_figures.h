// Figures measured as interleaved pairs: each pair holds one run of the baseline and one of the
// thing measured, taken one right after the other in alternating order, so that a machine that
// gets busier or quieter during the run moves both sides of a pair alike. A ratio is the median
// of the pairs' own ratios, never a ratio of two separately taken averages.
#pragma once

#include <string>
#include <vector>

namespace mivo::bench {

// Whether pair number `pair` runs the baseline first (0 yes, 1 no, 2 yes, ...).
inline bool BaselineFirst(int pair) { return pair % 2 == 0; }

struct Spread {
    double median = 0;
    double low = 0;   // the smallest value
    double high = 0;  // the largest value
};

// The median and the range of values; all zero for none.
Spread SpreadOf(std::vector<double> values);

class PairedFigure {
public:
    void Add(double baseline, double measured);

    bool Empty() const { return m_baseline.empty(); }
    std::size_t Pairs() const { return m_baseline.size(); }
    Spread Baseline() const { return SpreadOf(m_baseline); }
    Spread Measured() const { return SpreadOf(m_measured); }
    // measured / baseline of each pair; pairs with a baseline of 0 are left out.
    Spread Ratio() const;

private:
    std::vector<double> m_baseline, m_measured;
};

// "1.62x (pairs 1.41x-1.90x)".
std::string FormatRatio(const Spread& ratio);

// "1.62x (pairs 1.41x-1.90x), target at most 2x: met" (or "NOT met").
std::string FormatRatioAgainst(const Spread& ratio, double atMost);

}  // namespace mivo::bench
