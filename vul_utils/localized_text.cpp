/*
 * Holds the process-wide accessor through which the text functions reach the application's tracer,
 * and the two steps that turn a number into display text: a binary search for its localization id,
 * then the translation of that id by Qt. The two halves share no state; the accessor is the only
 * data that changes here.
 */
#include "vul_utils/localized_text.h"

#include <algorithm>
#include <atomic>

namespace vul::gui {

namespace {

// Keeps the accessor, not the tracer, so the tracer is asked for anew on each use. It is atomic
// because one thread may install or clear it while others make texts, and its null start value is
// set before any code runs, so it can be read even during static initialization.
std::atomic<TracerSource> g_tracerSource{nullptr};

}  // namespace

void SetLocalizedTextTracerSource(TracerSource source) noexcept
{
    // The release store pairs with the acquire load in GetLocalizedTextTracer: a thread that sees
    // the new accessor also sees everything the installing thread wrote before this call. The
    // store does not wait for threads that have already loaded the old accessor, which is why the
    // tracer has to stay alive while texts are made.
    g_tracerSource.store(source, std::memory_order_release);
}

oxa::ITracer* GetLocalizedTextTracer() noexcept
{
    // Loaded once into a local, so that the null test and the call below use the same pointer;
    // with two loads, an accessor cleared in between could be called as null.
    const TracerSource source = g_tracerSource.load(std::memory_order_acquire);
    // Null comes back both when no accessor is installed and when the accessor itself gives null,
    // so callers test only the result.
    return source != nullptr ? source() : nullptr;
}

namespace detail {

// Relies on the entries being in ascending order of value; in an unsorted table an existing value
// can be missed. An empty range gives null, and of several entries with the same value the first
// is returned.
const char* FindId(const IdEntry* begin, const IdEntry* end, uint32_t value) noexcept
{
    // Finds the first entry whose value is not less than the key. With the values 0, 1 and 3, key
    // 2 stops at the entry for 3 and key 4 stops at end; neither is a match, so the next line has
    // to check.
    const IdEntry* found =
        std::lower_bound(begin, end, value, [](const IdEntry& entry, uint32_t key) { return entry.value < key; });
    // The test against end comes first because end points past the table and must not be read.
    return found != end && found->value == value ? found->id : nullptr;
}

QString Translate(const char* id)
{
    // The count -1 means that no plural form is chosen. When no installed translation has the id,
    // Qt returns the id itself as the text.
    return qtTrId(id, -1);
}

}  // namespace detail
}  // namespace vul::gui
