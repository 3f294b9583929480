// The masking of traced settings lines, over lines built to be slow for a backtracking search, at
// lengths up to the longest settings line: with work linear in the length, the rate (bytes per
// second) stays flat and the fitted complexity is O(N). Run a build without sanitizers.
#include <string>

#include <benchmark/benchmark.h>

#include "vul_common/settings_tools.h"

namespace {

std::string Repeated(const std::string& piece, std::size_t length) {
    std::string text;
    while (text.size() < length) text += piece;
    text.resize(length);
    return text;
}

// Credentials one after another: every '@' could end the password.
std::string Chained(std::size_t length) { return Repeated("a:b@", length); }
// One user, then nothing but '@': every one of them could start the host.
std::string AtSigns(std::size_t length) { return "u:" + std::string(length - 2, '@'); }
// Nothing but ':': no user ever ends.
std::string Colons(std::size_t length) { return std::string(length, ':'); }
// A secret's key, then a value of blanks and carriage returns with one character at its end.
std::string SecretValue(std::size_t length) { return "Password=" + Repeated(" \r", length - 10) + "x"; }
// Names and '=' only: every '=' follows a name that is checked.
std::string NamedPairs(std::size_t length) { return Repeated("a=", length); }
// A setting whose value is a chain of inner secrets, each masked on its own.
std::string InnerSecrets(std::size_t length) { return "x=" + Repeated(";token=v", length - 2); }

template <std::string (*Make)(std::size_t)>
void MaskCredentials(benchmark::State& state) {
    const std::string line = Make(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(vul::tools::MaskCredentials(line));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(line.size()));
    state.SetComplexityN(state.range(0));
}

BENCHMARK_TEMPLATE(MaskCredentials, Chained)->RangeMultiplier(2)->Range(512, 4096)->Complexity();
BENCHMARK_TEMPLATE(MaskCredentials, AtSigns)->RangeMultiplier(2)->Range(512, 4096)->Complexity();
BENCHMARK_TEMPLATE(MaskCredentials, Colons)->RangeMultiplier(2)->Range(512, 4096)->Complexity();
BENCHMARK_TEMPLATE(MaskCredentials, SecretValue)->RangeMultiplier(2)->Range(512, 4096)->Complexity();
BENCHMARK_TEMPLATE(MaskCredentials, NamedPairs)->RangeMultiplier(2)->Range(512, 4096)->Complexity();
BENCHMARK_TEMPLATE(MaskCredentials, InnerSecrets)->RangeMultiplier(2)->Range(512, 4096)->Complexity();

}  // namespace

BENCHMARK_MAIN();
