#pragma once

#include <EventDelivery.h>

#include <windows.h>

// The window procedure of a window made with its peer as the creation parameter: the peer takes
// the window at WM_NCCREATE and keeps it in the window's user data; from then on its Handle gets
// every message, inside Deliver, so that no failure crosses into the system's frames.
template <class Peer>
LRESULT CALLBACK PeerWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto *peer = static_cast<Peer *>(reinterpret_cast<CREATESTRUCTW *>(lParam)->lpCreateParams);
        peer->window.reset(window);
        SetWindowLongPtrW(window, GWLP_USERDATA, LONG_PTR(peer));
    }
    auto *peer = reinterpret_cast<Peer *>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!peer)
        return DefWindowProcW(window, message, wParam, lParam);
    LRESULT result = 0;
    Deliver([&] { result = peer->Handle(message, wParam, lParam); });
    return result;
}
