#include "OwnedWindows.h"

#include "MutterDialogs.h"
#include "Xcb.h"

#include <QGuiApplication>
#include <QWindow>

#include <cstdint>

void OwnedWindows::OwnerMinimised()
{
    for (QWidget *window : windows) {
        if (window && window->isVisible()) {
            left.emplace_back(window);
            window->hide();
        }
    }
}

void OwnedWindows::OwnerRestored(QWidget *owner)
{
    for (QWidget *window : left) {
        if (!window)
            continue;
        // Qt's own mark of Qt::WA_ShowWithoutActivating, read at each showing: the attribute
        // reaches a window only when it is made. On X11 the window is mapped with a user time of
        // 0, which a window manager takes as no activation.
        QWindow *handle = window->windowHandle();
        handle->setProperty("_q_showWithoutActivating", true);
        window->show();
        handle->setProperty("_q_showWithoutActivating", QVariant());
    }
    left.clear();
    // A window manager puts a window it does not activate on top when the window it restored has
    // not taken the focus yet.
    owner->raise();
}

bool OwnedWindows::OwnerMinimising(QWidget *owner)
{
    xcb_connection_t *connection = XcbConnection();
    if (!connection)
        return false;
    // kwin 6 marks the window it minimises with the ICCCM's iconic state in the step that moves
    // the focus on, just after the move: asked as Qt reports the activation, the X server mostly
    // has the mark already, but not when kwin's requests reach it apart.
    const xcb_atom_t state = XcbAtom(connection, "WM_STATE");
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(connection,
            xcb_get_property(connection, false, xcb_window_t(owner->winId()), state, state, 0, 1),
            nullptr),
        &std::free);
    constexpr uint32_t iconicState = 3;
    return reply && reply->format == 32 && xcb_get_property_value_length(reply.get()) >= 4
        && *static_cast<const uint32_t *>(xcb_get_property_value(reply.get())) == iconicState;
}

void OwnedWindows::Showing(QWidget *window)
{
    xcb_connection_t *connection = XcbConnection();
    if (!connection)
        return;
    // The window is not mapped yet, so its states are set as a property; Qt adds its own to it.
    const auto id = xcb_window_t(window->winId());
    const xcb_atom_t skipTaskbar = XcbAtom(connection, "_NET_WM_STATE_SKIP_TASKBAR");
    xcb_change_property(connection, XCB_PROP_MODE_APPEND, id, XcbAtom(connection, "_NET_WM_STATE"),
        XCB_ATOM_ATOM, 32, 1, &skipTaskbar);
    // A box kept above a window of the program by being its child keeps its type.
    if (!window->windowHandle()->transientParent())
        MutterDialogs::Showing(connection, id);
}
