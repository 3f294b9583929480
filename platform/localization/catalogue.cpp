/*
 * Keeps the message texts in both languages in one constant table and finds an entry by its
 * numeric id. The lookup is a binary search between the table's two bounds, so it rests on the
 * ascending order of ids: an entry out of place can make itself or its neighbours unfindable. The
 * same bounds let other code walk the whole table, as the tests do. Nothing here picks a language
 * or fills a placeholder; that is left to the code that receives the entry. The table is static,
 * so a returned pointer stays valid while the program runs and is never freed.
 */
#include "platform/localization/catalogue.h"

#include <algorithm>

namespace vul::localization {
namespace {

// Placeholders are Boost.Format directives: %1% is the first argument, %2% the second.
// Kept in ascending order of id (checked by the tests).
const CatalogueEntry kCatalogue[] = {
    {msg::kErrorWithText, "Error: %1%", "Ошибка: %1%"},
    {msg::kNoSettingsSpecified, "No settings to change were specified.",
     "Не указаны параметры, которые нужно изменить."},
    {msg::kInvalidUserRole, "Invalid user role '%1%'. Allowed values: admin, user, audit.",
     "Недопустимая роль пользователя «%1%». Допустимые значения: admin, user, audit."},
    {msg::kCannotReadSettingsFile, "Cannot read settings from file '%1%'.",
     "Не удалось прочитать параметры из файла «%1%»."},
    {msg::kInvalidIdentifier,
     "Invalid identifier: an identifier must not be empty, must not begin with a digit and may contain only "
     "letters, digits and underscores.",
     "Недопустимый идентификатор: идентификатор не может быть пустым, не может начинаться с цифры и может "
     "содержать только буквы, цифры и знаки подчёркивания."},
    {msg::kOperationFailedWithCode, "The operation failed with result code %1%.",
     "Операция завершилась с ошибкой, код результата: %1%."},
    {msg::kCannotOpenOutputFile, "Cannot open file '%1%' for writing.",
     "Не удалось открыть файл «%1%» для записи."},
    {msg::kAppSettingsCannotBeApplied, "The application settings cannot be applied.",
     "Не удалось применить параметры программы."},
    {msg::kInvalidSettingValue, "Invalid value '%1%' for setting '%2%'.",
     "Недопустимое значение «%1%» для параметра «%2%»."},
    {msg::kTaskIdLeadingZero, "Invalid task identifier: a task identifier must not begin with 0.",
     "Недопустимый идентификатор задачи: идентификатор задачи не может начинаться с 0."},
    {msg::kInternalErrorWithCode, "An internal error occurred (result code %1%).",
     "Произошла внутренняя ошибка (код результата %1%)."},
    {msg::kSettingsFileNotFound, "The settings file does not exist or is not a regular file.",
     "Файл параметров не существует или не является обычным файлом."},
    {msg::kTaskIdNotNumeric, "Invalid task identifier: a task identifier may contain only digits.",
     "Недопустимый идентификатор задачи: идентификатор задачи может содержать только цифры."},
    {msg::kTaskIdTooLong, "Invalid task identifier: a task identifier may have at most 19 digits.",
     "Недопустимый идентификатор задачи: идентификатор задачи может содержать не более 19 цифр."},
    {msg::kAppSettingsChangeRejected, "The application settings cannot be changed at the moment. Try again later.",
     "Сейчас невозможно изменить параметры программы. Повторите попытку позже."},
    {msg::kTavStatementNotAccepted,
     "To change this setting, you must accept the TAV Statement. The statement is in the file %1%.",
     "Чтобы изменить этот параметр, необходимо принять Положение о TAV. Текст положения находится в файле %1%."},
    {msg::kSettingValueTooLong, "The value of setting '%1%' is too long: at most %2% characters are allowed.",
     "Значение параметра «%1%» слишком длинное: допускается не более %2% символов."},
    {msg::kUnknownSetting, "Unknown setting '%1%'.", "Неизвестный параметр «%1%»."},
    {msg::kSettingBlockedByPolicy, "The setting '%1%' is governed by a policy and cannot be changed.",
     "Параметр «%1%» задан политикой и не может быть изменён."},
    {msg::kSettingsChanged, "The application settings have been changed.", "Параметры программы изменены."},
    {msg::kSettingChangeNotAllowed, "You do not have the right to change the setting '%1%'.",
     "У вас нет прав на изменение параметра «%1%»."},
    {msg::kResultUnexpected, "Unexpected error.", "Непредвиденная ошибка."},
    {msg::kResultOutOfMemory, "Not enough memory.", "Недостаточно памяти."},
    {msg::kResultNotSupported, "The operation is not supported.", "Операция не поддерживается."},
    {msg::kResultNotImplemented, "The operation is not implemented.", "Операция не реализована."},
    {msg::kResultAccessDenied, "Access denied.", "Доступ запрещён."},
    {msg::kResultInvalidArgument, "Invalid argument.", "Недопустимый аргумент."},
    {msg::kResultUnspecified, "Unspecified error.", "Неопределённая ошибка."},
    {msg::kResultNotFound, "The object was not found.", "Объект не найден."},
    {msg::kResultLocked, "The object is locked.", "Объект заблокирован."},
    {msg::kResultOperationCancelled, "The operation was cancelled.", "Операция отменена."},
    {msg::kResultInvalidState, "The operation is not allowed in the current state.",
     "Операция недопустима в текущем состоянии."},
    {msg::kResultNotReady, "The component is not ready.", "Компонент не готов."},
    {msg::kResultProhibited, "The operation is prohibited.", "Операция запрещена."},
    {msg::kResultAlreadyDone, "The operation has already been performed.", "Операция уже выполнена."},
    {msg::kResultNeedReboot, "The computer must be restarted.", "Необходимо перезагрузить компьютер."},
    {msg::kResultBasesCorrupted, "The databases are corrupted.", "Базы повреждены."},
    {msg::kResultNotInitialized, "The component is not initialized.", "Компонент не инициализирован."},
    {msg::kResultInsufficientResources, "Not enough system resources.", "Недостаточно системных ресурсов."},
    {msg::kResultOperationTimeout, "The operation timed out.", "Истекло время ожидания операции."},
    {msg::kResultFileNotFound, "The file was not found.", "Файл не найден."},
    {msg::kResultPathNotFound, "The path was not found.", "Путь не найден."},
    {msg::kResultAlreadyExists, "The object already exists.", "Объект уже существует."},
    {msg::kResultUnknownException, "An unknown error occurred.", "Произошла неизвестная ошибка."},
    {msg::kResultInvalidResult, "The operation returned an invalid result.",
     "Операция вернула недопустимый результат."},
    {msg::kResultOutOfSpace, "Not enough disk space.", "Недостаточно места на диске."},
    {msg::kResultNetworkError, "Network error.", "Ошибка сети."},
    {msg::kResultPlatformUnspecified, "Unspecified platform error.", "Неопределённая ошибка платформы."},
    {msg::kResultInterfaceNotSupported, "The component does not support the requested interface.",
     "Компонент не поддерживает запрошенный интерфейс."},
    {msg::kResultNoConnection, "No connection to the application.", "Нет соединения с программой."},
};

}  // namespace

// Halves the range at each step, so a table of some fifty entries takes about six comparisons. Two
// entries with the same id would not be reported: the search would return the first and the second
// could never be reached. An unknown id is an ordinary outcome here, and the caller has to test
// for null before it reads a text.
const CatalogueEntry* FindMessage(Msg id) noexcept {
  // Held in a local because it serves twice, as the upper limit of the search and as the mark for
  // "nothing found" in the check below.
  const CatalogueEntry* end = CatalogueEnd();
  // lower_bound gives the first entry whose id is not less than the key, which is not yet a match.
  // The comparison takes an entry on the left and a bare id on the right, so no dummy entry has to
  // be built for the key. It must stay a strict "less than" on the same field the table is sorted
  // by.
  const CatalogueEntry* it =
      std::lower_bound(CatalogueBegin(), end, id, [](const CatalogueEntry& e, Msg key) { return e.id < key; });
  // The end test must come first, since an id above the last one leaves the iterator one past the
  // table, where nothing may be read. The id test then rejects a neighbour: a search for 42 stops
  // at the entry of 77, because the table goes from 41 to 77, and gives null.
  return it != end && it->id == id ? it : nullptr;
}

// The array decays to a pointer to its first entry. With CatalogueEnd it forms a half-open range,
// so a loop runs while the pointer differs from the end.
const CatalogueEntry* CatalogueBegin() noexcept { return kCatalogue; }
// One past the last entry: good for comparing, not for reading. The count is worked out from the
// array's size, so a new row is included without touching this line; entries of 24 bytes filling
// 72 bytes would give 72 / 24 = 3. This works only while kCatalogue is visible as an array, since
// sizeof on a pointer would give the pointer's own size.
const CatalogueEntry* CatalogueEnd() noexcept { return kCatalogue + sizeof(kCatalogue) / sizeof(kCatalogue[0]); }

}  // namespace vul::localization
