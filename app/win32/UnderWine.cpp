#include "UnderWine.h"

#include <windows.h>

bool UnderWine()
{
    return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

bool MainWindowCarriesTaskbarEntry(std::wstring_view title, std::wstring_view caption)
{
    return title == caption && UnderWine();
}
