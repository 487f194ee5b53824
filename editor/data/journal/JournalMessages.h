// What the recovery of interrupted saves tells the engineer (UTF-8).
#pragma once

#include <string>
#include <string_view>

namespace tevra::storage {

inline constexpr std::string_view kJournalCaption = "Восстановление сохранения";

// Why a journal is acted on in no part.
std::string JournalNotPlainFileReason();
std::string JournalOfAnotherUserReason();
std::string JournalTooLargeReason();
std::string JournalDamagedReason();
// It names `name` (as read), which is no file of its subject's set in its directory.
std::string JournalNamesOutsideReason(const std::string& name, const std::string& subject);
// It names `name` (as read) as a rename's target, a file of its set that its directory holds as
// `onDisk` (another letter case).
std::string JournalNamesOtherCaseReason(const std::string& name, const std::string& onDisk);
// It names `name` (as read) as a file its save made, and what has that name is no regular file of
// this user.
std::string JournalNamesForeignFileReason(const std::string& name);

// The journal `journal` (its path) is left where it is, unused, for `reason`.
std::string JournalRefusedText(const std::string& journal, const std::string& reason);
// A committed journal's rename of `from` to `to` failed (`errorNumber`, 0 when unknown): the save
// of `subject` is not finished, and the journal and the staged files stay for the next open.
std::string JournalRenameFailedText(const std::string& subject, const std::string& from, const std::string& to,
                                    int errorNumber, const std::string& journal);

} // namespace tevra::storage
