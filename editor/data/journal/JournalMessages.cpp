// The texts of the recovery of interrupted saves.
#include "editor/data/journal/JournalMessages.h"

#include "editor/data/journal/SaveJournal.h"

#include <cstring>

namespace tevra::storage {

namespace {

// A name read from a journal as a message shows it: a control character as '?'.
std::string shown(std::string name)
{
    // Each byte below 0x20 and DEL (0x7F) becomes '?', so a name such as "a\nb" shows as "a?b" and
    // cannot break the message's line. Bytes of 0x80 and above, such as UTF-8 letters, stay as
    // they are.
    for (char& c : name)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = '?';
    return name;
}

} // namespace

std::string JournalNotPlainFileReason()
{
    return "это не обычный файл";
}

std::string JournalOfAnotherUserReason()
{
    return "он принадлежит другому пользователю";
}

std::string JournalTooLargeReason()
{
    // The limit is the same constant the recovery compares a journal's size and its read bytes
    // against, so the message states the bound that was actually applied.
    return "он больше " + std::to_string(kMaxSaveJournalBytes) + " байт";
}

std::string JournalDamagedReason()
{
    return "он повреждён или обрезан";
}

std::string JournalNamesOutsideReason(const std::string& name, const std::string& subject)
{
    // Both names pass through shown, since both come from the journal's own bytes.
    return "он называет файл «" + shown(name) + "» вне набора файлов " + shown(subject) + " в своей папке";
}

std::string JournalNamesOtherCaseReason(const std::string& name, const std::string& onDisk)
{
    return "он называет файл «" + shown(name) + "», а в его папке этот файл называется «" + shown(onDisk) + "»";
}

std::string JournalNamesForeignFileReason(const std::string& name)
{
    return "файл «" + shown(name) + "», который он называет, не обычный файл этого пользователя";
}

std::string JournalRefusedText(const std::string& journal, const std::string& reason)
{
    // The journal's path is inserted as given, without shown, and reason arrives already built by
    // the functions above.
    return "Журнал сохранения " + journal + " не выполнен и оставлен на месте: " + reason +
           ". Ни один файл по нему не изменён.";
}

std::string JournalRenameFailedText(const std::string& subject, const std::string& from, const std::string& to,
                                    int errorNumber, const std::string& journal)
{
    // An errorNumber of 0 gives the fixed fallback text instead of strerror(0); any other value is
    // looked up with strerror.
    const std::string why = errorNumber != 0 ? std::strerror(errorNumber) : "причина неизвестна";
    return "Прерванное сохранение " + subject + " не завершено: файл " + from + " не переименован в " + to + " (" +
           why + "). Журнал " + journal + " и подготовленные файлы оставлены для следующей попытки.";
}

} // namespace tevra::storage
