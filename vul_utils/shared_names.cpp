/*
 * Expands the name lists of the header a second time, now keeping the texts and dropping the index
 * names. Each array and its Index enumeration come from one list, so a text sits at the position
 * of its enumerator: ProductGroupNames[ProductGroup::NoRole] is "nomivo", entry 3.
 */
#include "vul_utils/shared_names.h"

namespace vul::types {

// The comma belongs to the expansion, since the lists have no separators of their own.
#define VUL_TYPES_TEXT(name, text) oxa::types::string16_t(text),
#define VUL_TYPES_NARROW_TEXT(name, text) oxa::types::string8_t(text),
#define VUL_TYPES_STD_TEXT(name, text) std::string(text),

const std::array<oxa::types::string16_t, DefaultTask::Count> DefaultTaskNames = {
    {VUL_TYPES_DEFAULT_TASKS(VUL_TYPES_TEXT)}};
const std::array<oxa::types::string16_t, TaskType::Count> TaskTypeNames = {
    {VUL_TYPES_TASK_TYPES(VUL_TYPES_TEXT)}};
const std::array<std::string, ProductGroup::Count> ProductGroupNames = {
    {VUL_TYPES_PRODUCT_GROUPS(VUL_TYPES_STD_TEXT)}};
const std::array<oxa::types::string8_t, StatementType::Count> StatementTypeNames = {
    {VUL_TYPES_STATEMENT_TYPES(VUL_TYPES_NARROW_TEXT)}};
const oxa::types::string8_t StatementsIdentifier("08aa5b7c-dcce-4fb4-b07e-8a00dd746f84");
const std::array<oxa::types::string16_t, Zone::Count> ZoneNames = {{VUL_TYPES_ZONES(VUL_TYPES_TEXT)}};

#undef VUL_TYPES_STD_TEXT
#undef VUL_TYPES_NARROW_TEXT
#undef VUL_TYPES_TEXT

}  // namespace vul::types
