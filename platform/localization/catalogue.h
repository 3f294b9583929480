// The message catalogue of the localization library: every message in English and Russian.
#pragma once

#include <cstddef>

#include "platform/include/localization/message_ids.h"

namespace vul::localization {

struct CatalogueEntry {
  Msg id;
  const char* english;  // UTF-8
  const char* russian;  // UTF-8
};

// The entry of id, or null when the catalogue has no such message.
const CatalogueEntry* FindMessage(Msg id) noexcept;

// Every entry, in ascending order of id.
const CatalogueEntry* CatalogueBegin() noexcept;
const CatalogueEntry* CatalogueEnd() noexcept;

}  // namespace vul::localization
