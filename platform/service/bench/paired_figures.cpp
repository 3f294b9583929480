/*
 * Collects paired measurements, reduces them to a median with its range, and formats that for a
 * report.
 */
#include "platform/service/bench/paired_figures.h"

#include <algorithm>
#include <cstdio>

namespace mivo::bench {

Spread SpreadOf(std::vector<double> values) {
    Spread s;
    if (values.empty()) return s;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    // An even count averages the middle two: 1, 2, 4, 10 give (2 + 4) / 2 = 3.
    s.median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    s.low = values.front();
    s.high = values.back();
    return s;
}

void PairedFigure::Add(double baseline, double measured) {
    // Both vectors grow together, so index i is the same pair in each, which Ratio relies on.
    m_baseline.push_back(baseline);
    m_measured.push_back(measured);
}

Spread PairedFigure::Ratio() const {
    std::vector<double> ratios;
    for (std::size_t i = 0; i < m_baseline.size(); ++i)
        if (m_baseline[i] > 0) ratios.push_back(m_measured[i] / m_baseline[i]);
    return SpreadOf(ratios);
}

std::string FormatRatio(const Spread& ratio) {
    char text[96];
    std::snprintf(text, sizeof text, "%.2fx (pairs %.2fx-%.2fx)", ratio.median, ratio.low, ratio.high);
    return text;
}

std::string FormatRatioAgainst(const Spread& ratio, double atMost) {
    char text[64];
    // The unrounded median alone decides: 2.004 prints as 2.00x yet misses a target of 2.
    std::snprintf(text, sizeof text, ", target at most %gx: %s", atMost, ratio.median <= atMost ? "met" : "NOT met");
    return FormatRatio(ratio) + text;
}

}  // namespace mivo::bench
