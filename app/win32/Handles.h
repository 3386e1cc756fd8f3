#pragma once

#include <windows.h>

#include <memory>
#include <type_traits>

// Owners of the system's handles that the layer makes, and of what it holds of the system's: each
// frees its handle once, when it goes, the way the handle was obtained, also when a failure
// passes by. A handle that the system frees itself is let go of with
// release(): a menu bar goes with its window, and a window destroyed by the system (its owner
// going) must not be destroyed again.

template <auto Free> struct FreedBy
{
    template <class Handle> void operator()(Handle handle) const { Free(handle); }
};

template <class Handle, auto Free>
using Owned = std::unique_ptr<std::remove_pointer_t<Handle>, FreedBy<Free>>;

// Loaded without LR_SHARED.
using UniqueIcon = Owned<HICON, DestroyIcon>;
using UniqueFont = Owned<HFONT, DeleteObject>;
using UniqueBitmap = Owned<HBITMAP, DeleteObject>;
// From CreateCompatibleDC.
using UniqueMemoryDC = Owned<HDC, DeleteDC>;
using UniqueMenu = Owned<HMENU, DestroyMenu>;
using UniqueWindow = Owned<HWND, DestroyWindow>;
using UniqueHook = Owned<HHOOK, UnhookWindowsHookEx>;

// The screen's device context, from GetDC(nullptr).
inline void ReleaseScreenDC(HDC dc)
{
    ReleaseDC(nullptr, dc);
}
using UniqueScreenDC = Owned<HDC, ReleaseScreenDC>;
