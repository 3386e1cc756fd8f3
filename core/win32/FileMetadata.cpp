#include "FileMetadata.h"

#include "Failures.h"
#include "Win32FileSteps.h"

#include <aclapi.h>
#include <cstring>
#include <functional>

namespace {

// Attributes that ReplaceFileW would carry over. A new file is marked for archiving anyway.
constexpr DWORD KeptAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM
    | FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

// One question to the system where the descriptor fits the first buffer, as a list of a few
// entries does: GetSecurityInfo always asks twice, for the size and then for the descriptor, and
// under Wine each question is a request to its server.
Dacl ReadDacl(HANDLE file)
{
    Dacl dacl;
    DWORD size = 512;
    for (DWORD needed = 0;; size = needed) {
        dacl.descriptor = std::make_unique<std::byte[]>(size);
        if (::GetKernelObjectSecurity(
                file, DACL_SECURITY_INFORMATION, dacl.descriptor.get(), size, &needed))
            break;
        CheckStep(::GetLastError() != ERROR_INSUFFICIENT_BUFFER);
    }
    const PSECURITY_DESCRIPTOR descriptor = dacl.descriptor.get();
    BOOL present = FALSE, defaulted = FALSE;
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    CheckStep(!::GetSecurityDescriptorDacl(descriptor, &present, &dacl.list, &defaulted)
        || !::GetSecurityDescriptorControl(descriptor, &control, &revision));
    if (!present)
        dacl.list = nullptr;
    dacl.isProtected = control & SE_DACL_PROTECTED;
    return dacl;
}

bool SameDacl(const Dacl &a, const Dacl &b)
{
    if (a.isProtected != b.isProtected || !a.list != !b.list)
        return false;
    return !a.list
        || (a.list->AclSize == b.list->AclSize
            && std::memcmp(a.list, b.list, a.list->AclSize) == 0);
}

template <typename Visit> void ForEachEntry(PACL list, Visit visit)
{
    for (DWORD index = 0; index < list->AceCount; ++index) {
        void *entry = nullptr;
        if (::GetAce(list, index, &entry))
            visit(*static_cast<const ACE_HEADER *>(entry), entry);
    }
}

// True when wider lets someone do what narrower's list refuses them. Judged entry by entry: an
// allowing entry is covered by an allowing entry of narrower for the same trustee with at least its
// rights. A list with denying entries depends on their order and on who belongs to which group, so
// only the same list counts as no wider than it.
bool GrantsMore(const Dacl &wider, const Dacl &narrower)
{
    if (!narrower.list)
        return false;
    if (!wider.list)
        return true;
    bool denies = false;
    ForEachEntry(narrower.list, [&](const ACE_HEADER &header, void *) {
        denies = denies || header.AceType != ACCESS_ALLOWED_ACE_TYPE;
    });
    if (denies)
        return !SameDacl(wider, narrower);
    bool more = false;
    ForEachEntry(wider.list, [&](const ACE_HEADER &header, void *entry) {
        if (header.AceFlags & INHERIT_ONLY_ACE)
            return;
        if (header.AceType != ACCESS_ALLOWED_ACE_TYPE) {
            more = more || header.AceType != ACCESS_DENIED_ACE_TYPE;
            return;
        }
        const auto *allowed = static_cast<const ACCESS_ALLOWED_ACE *>(entry);
        bool covered = false;
        ForEachEntry(narrower.list, [&](const ACE_HEADER &, void *other) {
            const auto *granted = static_cast<const ACCESS_ALLOWED_ACE *>(other);
            covered = covered
                || (!(granted->Header.AceFlags & INHERIT_ONLY_ACE)
                    && (allowed->Mask & ~granted->Mask) == 0
                    && ::EqualSid(PSID(&allowed->SidStart), PSID(&granted->SidStart)));
        });
        more = more || !covered;
    });
    return more;
}

// Sets list as the file's access control list exactly: unlike SetSecurityInfo, the system adds no
// entry inherited from the folder.
void SetDaclAsIs(HANDLE file, PACL list, bool isProtected)
{
    SECURITY_DESCRIPTOR descriptor;
    const SECURITY_DESCRIPTOR_CONTROL protection = isProtected ? SE_DACL_PROTECTED : 0;
    CheckStep(!::InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION)
        || !::SetSecurityDescriptorDacl(&descriptor, TRUE, list, FALSE)
        || !::SetSecurityDescriptorControl(&descriptor, SE_DACL_PROTECTED, protection)
        || !::SetKernelObjectSecurity(file, DACL_SECURITY_INFORMATION, &descriptor));
}

// Sets the attributes and the creation time. Under Wine, attributes without the read-only one give
// the owner reading and writing. A file with none of the kept attributes gets them through
// FILE_ATTRIBUTE_NORMAL, as 0 would leave the attributes alone.
void SetAttributes(DWORD original, LARGE_INTEGER creationTime, HANDLE file)
{
    FILE_BASIC_INFO info {}; // times of 0 stay as they are
    info.CreationTime = creationTime;
    const DWORD attributes = original & KeptAttributes;
    info.FileAttributes = attributes ? attributes : FILE_ATTRIBUTE_NORMAL;
    CheckStep(!::SetFileInformationByHandle(file, FileBasicInfo, &info, sizeof info));
}

// Under Wine a file keeps no access control list: each read makes one from its Unix permission
// bits (the owner's entry from the owner's bits, Everyone's from the others', and none from the
// group's), and a list that is set is turned into bits again, wider than it reads: the owner's
// entry gives the group the owner's bits, reading brings execution with it, and SetSecurityInfo
// adds the entries that the folder passes on. A copied list would widen the file. The group's
// bits, which no list shows, can be neither kept nor compared: the new file is made with what the
// wineserver's umask leaves of 0666, 0664 under a umask of 002 where the old file was 0644. So
// the new file is its owner's alone: a list without entries clears every bit, and the attributes
// set after it give the owner back reading and writing.
bool UnderWine()
{
    static const bool wine
        = ::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
    return wine;
}

void MakeOwnersAloneUnderWine(
    const Dacl &original, HANDLE file, const std::function<void()> &setAttributes)
{
    ACL empty;
    CheckStep(!::InitializeAcl(&empty, sizeof empty, ACL_REVISION));
    SetDaclAsIs(file, &empty, true);
    setAttributes();
    CheckCondition(GrantsMore(ReadDacl(file), original), ERROR_ACCESS_DENIED);
}

void CopyDacl(const Dacl &original, HANDLE file)
{
    // Most files hold only what their folder passes on, which the new file got as it was made.
    if (SameDacl(original, ReadDacl(file)))
        return;
    // An unprotected list takes its inherited entries from the new file's folder, as the old one
    // would if it were made there now; a protected one is copied as it is.
    const SECURITY_INFORMATION what = DACL_SECURITY_INFORMATION
        | (original.isProtected ? PROTECTED_DACL_SECURITY_INFORMATION
                                : UNPROTECTED_DACL_SECURITY_INFORMATION);
    const DWORD error
        = ::SetSecurityInfo(file, SE_FILE_OBJECT, what, nullptr, nullptr, original.list, nullptr);
    CheckCondition(error != ERROR_SUCCESS, int(error));
    // What the list has become, read back. The folder may pass on more than it did when the old
    // file was made: then the old list goes on as it is. A save never lets anyone do what the old
    // file's list refused them.
    if (!GrantsMore(ReadDacl(file), original))
        return;
    SetDaclAsIs(file, original.list, original.isProtected);
    CheckCondition(GrantsMore(ReadDacl(file), original), ERROR_ACCESS_DENIED);
}

} // namespace

FileMetadata FileMetadata::Read(HANDLE file)
{
    FileMetadata metadata;
    metadata.attributes = RequireRegularFile(file);
    // Checked here, not left to the open: a rename over the file would not refuse a read-only
    // one, and not every system refuses an administrator's open of one.
    CheckCondition(metadata.attributes & FILE_ATTRIBUTE_READONLY, ERROR_ACCESS_DENIED);

    FILE_BASIC_INFO times {};
    CheckStep(!::GetFileInformationByHandleEx(file, FileBasicInfo, &times, sizeof times));
    metadata.creationTime = times.CreationTime;

    metadata.dacl = ReadDacl(file);
    return metadata;
}

void CopyMetadata(const FileMetadata &original, const FileHandle &file)
{
    const auto setAttributes
        = [&] { SetAttributes(original.attributes, original.creationTime, file.Native()); };
    setAttributes();
    if (UnderWine())
        MakeOwnersAloneUnderWine(original.dacl, file.Native(), setAttributes);
    else
        CopyDacl(original.dacl, file.Native());
}
