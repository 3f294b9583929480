/*
 * Maps a failed restore's result code to translated text by a linear search of a small table, with
 * a general text for unlisted codes.
 */
#include "gui/backup_manager/restoration_error_text.h"

#include <QtGlobal>
#include <cstdint>

namespace vul::gui {

namespace {

// QT_TRID_NOOP only marks the ids for extraction; translation waits for the lookup, when a
// translator can be installed.
const struct {
  std::uint32_t code;
  const char* text;
} kRestorationErrors[] = {
    {0x80010103u, QT_TRID_NOOP("storage-Cannot restore. Directory does not exist.")},
    {0x80010105u, QT_TRID_NOOP("storage-Cannot restore. File already exists.")},
    {0xA0000003u, QT_TRID_NOOP("storage-Cannot restore to read-only filesystem.")},
    {0xA0000004u, QT_TRID_NOOP("storage-Cannot restore object without absolute path.")},
};

}  // namespace

QString GetRestorationErrorText(result_t code) {
  for (const auto& known : kRestorationErrors)
    if (static_cast<std::uint32_t>(code) == known.code) return qtTrId(known.text);
  return qtTrId("storage-Cannot restore. Unknown error.");
}

}  // namespace vul::gui
