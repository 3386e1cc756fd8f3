#!/bin/sh
# Lists the DLLs that a Windows program file imports and fails when one of them is not part of
# Windows itself: a player gets Tarvelin.exe alone, and a runtime DLL of the compiler
# (libstdc++-6.dll, libgcc_s_*.dll, libwinpthread-1.dll) would stop it from starting.
#   system_dlls.sh OBJDUMP PROGRAM-FILE
set -eu

objdump=$1
program=$2
dlls=$("$objdump" -p "$program" | sed -n 's/^[[:space:]]*DLL Name: //p')
[ -n "$dlls" ] || { echo "$program: no imported DLLs found" >&2; exit 1; }

foreign=
echo "$program imports:"
for dll in $dlls; do
    case $(echo "$dll" | tr '[:upper:]' '[:lower:]') in
    advapi32.dll | comctl32.dll | comdlg32.dll | gdi32.dll | imm32.dll | kernel32.dll | \
        msvcrt.dll | ntdll.dll | ole32.dll | oleaut32.dll | shell32.dll | shlwapi.dll | \
        user32.dll | uxtheme.dll | version.dll)
        echo "  $dll" ;;
    *)
        echo "  $dll: not a system DLL"
        foreign=1 ;;
    esac
done
[ -z "$foreign" ]
