#include "FileMetadata.h"

#include "Win32FileSteps.h"

#include <aclapi.h>
#include <cstring>

namespace {

// Attributes that ReplaceFileW would carry over. A new file is marked for archiving anyway.
constexpr DWORD KeptAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM
    | FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

Dacl ReadDacl(HANDLE file)
{
    Dacl dacl;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    const DWORD error = ::GetSecurityInfo(file, SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
        nullptr, &dacl.list, nullptr, &descriptor);
    dacl.descriptor.reset(descriptor);
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    ::SetLastError(error);
    CheckStep(
        error != ERROR_SUCCESS || !::GetSecurityDescriptorControl(descriptor, &control, &revision));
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
    FILE_BASIC_INFO info {}; // times of 0 stay as they are
    info.CreationTime = original.creationTime;
    info.FileAttributes = original.attributes & KeptAttributes;
    CheckStep(!::SetFileInformationByHandle(file.Native(), FileBasicInfo, &info, sizeof info));

    // Most files hold only what their folder passes on, which the new file got as it was made.
    const Dacl &dacl = original.dacl;
    if (SameDacl(dacl, ReadDacl(file.Native())))
        return;
    // An unprotected list takes its inherited entries from the new file's folder, as the old one
    // would if it were made there now; a protected one is copied as it is.
    const SECURITY_INFORMATION what = DACL_SECURITY_INFORMATION
        | (dacl.isProtected ? PROTECTED_DACL_SECURITY_INFORMATION
                            : UNPROTECTED_DACL_SECURITY_INFORMATION);
    const DWORD error = ::SetSecurityInfo(
        file.Native(), SE_FILE_OBJECT, what, nullptr, nullptr, dacl.list, nullptr);
    CheckCondition(error != ERROR_SUCCESS, int(error));
}
