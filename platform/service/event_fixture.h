// Generated events for demos, tests and benchmarks: a deterministic stream over every report source
// (the ten monitoring tasks, the on-demand scans, the updates, the integrity checks and the system
// audit), with dates spread evenly, oldest first, over the days before a given time.
#pragma once

#include <cstdint>

#include "vul_utils/event.h"

namespace mivo::standin {

struct EventFixtureOptions {
    std::uint64_t count = 0;
    std::uint32_t seed = 1;
    std::uint32_t days = 30;  // the first event lies this many days before `end`
    std::int64_t end = 0;     // seconds since 1970: the last event's date
};

class EventFixture {
public:
    explicit EventFixture(const EventFixtureOptions& options);

    // The next event (without an id); false after the last one.
    bool Next(vul::Event& event);

private:
    std::uint32_t Random();

    EventFixtureOptions m_options;
    std::uint64_t m_made = 0;
    std::uint64_t m_state;
};

}  // namespace mivo::standin
