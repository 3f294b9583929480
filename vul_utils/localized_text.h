#pragma once

// Common ground of the display texts of events and reports: where their trace lines go, and the
// lookup of a value's localization id. Texts are translations of ids "reports-" followed by the
// English text, resolved with qtTrId (count -1) from the translations the application installs.

#include <cstddef>
#include <cstdint>

#include <QString>

#include "oxa/interfaces.h"

namespace vul::gui {

// Gives the application's tracer (not counted: the application keeps it alive while texts are made).
using TracerSource = oxa::ITracer* (*)();

// The application installs its tracer accessor at start-up (and null before its tracer goes);
// until then the text functions trace nothing. Safe to call from any thread.
void SetLocalizedTextTracerSource(TracerSource source) noexcept;

// The tracer the text functions write to; null when none is installed.
oxa::ITracer* GetLocalizedTextTracer() noexcept;

namespace detail {

struct IdEntry {
    uint32_t value;
    const char* id;
};

// The id of value in a table sorted by value, or null.
const char* FindId(const IdEntry* begin, const IdEntry* end, uint32_t value) noexcept;

template <size_t N>
const char* FindId(const IdEntry (&table)[N], uint32_t value) noexcept
{
    return FindId(table, table + N, value);
}

// The translation of the id.
QString Translate(const char* id);

}  // namespace detail
}  // namespace vul::gui
