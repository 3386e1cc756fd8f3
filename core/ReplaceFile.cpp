#include "ReplaceFile.h"

#include "Failures.h"
#include "FileSteps.h"
#include "ReplaceSteps.h"

#include <algorithm>
#include <random>
#include <type_traits>

namespace {

// Temporary files are named "." + target + infix + eight letters or digits, so that a save can
// recognise those left behind by a run that was killed mid-save, and nothing else.
constexpr std::string_view TemporaryInfix = ".tarvelin-";
constexpr std::string_view SuffixLetters
    = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr size_t SuffixLength = 8;
// Names are random, so only something pathological takes them again and again.
constexpr int MaxNameAttempts = 100;

NativeName TemporaryPrefix(const ReplaceTarget &target)
{
    return NativeName(1, '.') + target.fileName
        + NativeName(TemporaryInfix.begin(), TemporaryInfix.end());
}

bool IsSuffixLetter(NativeName::value_type c)
{
    const auto code = std::make_unsigned_t<NativeName::value_type>(c);
    return code < 0x80 && SuffixLetters.find(char(code)) != std::string_view::npos;
}

NativeName::value_type FoldAsciiCase(NativeName::value_type c)
{
    return c >= 'A' && c <= 'Z' ? NativeName::value_type(c + ('a' - 'A')) : c;
}

// The prefix is matched ignoring ASCII case: a save before the file's spelling changed made it
// under the spelling of then.
bool IsTemporaryName(const NativeName &entry, const NativeName &prefix)
{
    return entry.size() == prefix.size() + SuffixLength
        && std::equal(prefix.begin(), prefix.end(), entry.begin(),
            [](auto a, auto b) { return FoldAsciiCase(a) == FoldAsciiCase(b); })
        && std::all_of(entry.begin() + prefix.size(), entry.end(), IsSuffixLetter);
}

NativeName RandomSuffix()
{
    static std::mt19937 generator { std::random_device {}() };
    std::uniform_int_distribution<size_t> pick(0, SuffixLetters.size() - 1);
    NativeName suffix(SuffixLength, ' ');
    for (auto &c : suffix)
        c = SuffixLetters[pick(generator)];
    return suffix;
}

// Removes the temporary files of saves that were killed before they finished. A save in progress
// holds its own, so only abandoned ones go. Best effort: whatever cannot be removed now is tried
// again at the next save.
void RemoveAbandonedTemporaries(const ReplaceTarget &target)
{
    const NativeName prefix = TemporaryPrefix(target);
    for (const NativeName &entry : EntriesStartingWith(target.folder, prefix)) {
        if (IsTemporaryName(entry, prefix))
            RemoveIfAbandoned(target, entry);
    }
}

// Makes the new content's file beside the target under a fresh name. False when the folder
// refuses new files while the target exists.
bool CreateTemporary(TemporaryFile &temporary, const ReplaceTarget &target)
{
    for (int attempts = 1;; ++attempts) {
        const NativeName name = target.folder + TemporaryPrefix(target) + RandomSuffix();
        switch (temporary.Create(target, name)) {
        case TemporaryFile::Creation::Done:
            return true;
        case TemporaryFile::Creation::Refused:
            return false;
        case TemporaryFile::Creation::NameTaken:
            CheckCondition(attempts == MaxNameAttempts, NameTakenError);
        }
    }
}

// Rewrites the target where it is, for a folder that refuses new files while the target may be
// written (a game installed for all users, with its login file opened up to them). The space for
// the new content is reserved before anything is written, so a full disk fails with the old
// content whole; a failure after that can leave the file part new, part old.
void WriteInPlace(const ReplaceTarget &target, std::string_view content)
{
    FileHandle file = OpenInPlace(target);
    ReserveStep(file, content.size());
    WriteStep(file, content);
    TruncateStep(file, content.size());
    FlushStep(file);
    CloseStep(file);
}

} // namespace

void ReplaceFile(const std::string &name, std::string_view content)
{
    const ReplaceTarget target = InspectTarget(name);
    // While the target is missing, a temporary file may hold the only copy of the content last
    // saved; it goes only once this save's content has taken the target's name.
    if (target.metadata)
        RemoveAbandonedTemporaries(target);
    TemporaryFile temporary;
    if (!CreateTemporary(temporary, target)) {
        WriteInPlace(target, content);
        return;
    }
    WriteStep(temporary.File(), content);
    // After the content, since on POSIX a write by anyone but root clears the setuid and setgid
    // bits; before the flush, which puts the metadata on the disk with the content, so that the
    // file the rename puts in place has both.
    if (target.metadata)
        CopyMetadata(*target.metadata, temporary.File());
    FlushStep(temporary.File());
    CloseStep(temporary.File());
    temporary.RenameOver(target);
    if (!target.metadata)
        RemoveAbandonedTemporaries(target);
}
