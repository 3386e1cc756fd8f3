// A Wayland client that does what a user and Plasma's taskbar do, for the scenarios on a headless
// KWin: it moves the pointer, presses buttons and keys through the compositor (fake input), and
// reads and changes the windows as the taskbar sees them (Plasma's window management).
//
// It reads commands from its standard input, one a line, and answers each with its output and a
// line "ok" (or "error: ..."), so that a driver keeps one connection for a whole test:
//   windows                      one line a window, tab-separated: id, active, minimized,
//                                skip-taskbar, minimizable, maximizable, x, y, width, height,
//                                parent id (or -), stacking position (bottom 0, or -1), process
//                                id (0 when unknown), title
//   move X Y                     pointer to the screen position
//   button CODE pressed|released a pointer button (Linux input code: 272 left)
//   key CODE pressed|released    a key (Linux input code)
//   activate|minimize|restore ID what a click on the window's taskbar entry asks for

#include "fake-input-client-protocol.h"
#include "plasma-window-management-client-protocol.h"

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <wayland-client.h>

// The newest versions whose events this client knows; later ones replace some of them.
enum { FakeInputVersion = 4, WindowManagementVersion = 16 };

// One node for each window announced since the start. Nodes are never freed: the proxy's listener
// data and other windows' parent pointers refer to them, so a closed window only has its mapped
// flag cleared.
struct Window
{
    struct org_kde_plasma_window *proxy;
    // Both strings are heap copies owned by the node. NewWindow fills them before any event can
    // arrive, so readers need no null check.
    char *uuid;
    char *title;
    // The bits of the latest state event, zero until the first one arrives.
    uint32_t state;
    int32_t x, y;
    uint32_t width, height;
    uint32_t pid;
    // Points to another node of the list, not owned; NULL for a window without a parent.
    struct Window *parent;
    int mapped;
    struct Window *next;
};

// Both stay NULL until Global binds them; main refuses to go on without either.
static struct org_kde_kwin_fake_input *fakeInput;
static struct org_kde_plasma_window_management *windowManagement;
static struct Window *windows;
// The window ids from the bottom of the stack up, separated by semicolons; NULL until the first
// stacking event.
static char *stacking;

// The caller owns the result and must free it. A null text becomes an empty string and a failed
// allocation ends the program, so the result is never NULL.
static char *Copy(const char *text)
{
    char *copy = strdup(text ? text : "");
    if (!copy)
        abort();
    return copy;
}

// The event's string lasts only as long as the handler, so the title is copied, and the previous
// copy is freed first.
static void WindowTitle(void *data, struct org_kde_plasma_window *proxy, const char *title)
{
    (void)proxy;
    struct Window *window = data;
    free(window->title);
    window->title = Copy(title);
}

static void WindowState(void *data, struct org_kde_plasma_window *proxy, uint32_t state)
{
    (void)proxy;
    ((struct Window *)data)->state = state;
}

// The node stays in the list, hidden from ListWindows and FindWindow, because a child window may
// still point to it as its parent.
static void WindowUnmapped(void *data, struct org_kde_plasma_window *proxy)
{
    (void)proxy;
    ((struct Window *)data)->mapped = 0;
}

static void WindowParent(
    void *data, struct org_kde_plasma_window *proxy, struct org_kde_plasma_window *parent)
{
    (void)proxy;
    struct Window *window = data;
    // The user data of a window proxy is the node that NewWindow gave to its listener, so the
    // parent's proxy leads straight to its node.
    window->parent = parent ? org_kde_plasma_window_get_user_data(parent) : NULL;
}

static void WindowGeometry(void *data, struct org_kde_plasma_window *proxy, int32_t x, int32_t y,
    uint32_t width, uint32_t height)
{
    (void)proxy;
    struct Window *window = data;
    window->x = x;
    window->y = y;
    window->width = width;
    window->height = height;
}

static void WindowPid(void *data, struct org_kde_plasma_window *proxy, uint32_t pid)
{
    (void)proxy;
    ((struct Window *)data)->pid = pid;
}

// The handlers named Ignore exist because libwayland aborts the program when an event arrives
// whose listener entry is NULL.
static void IgnoreString(void *data, struct org_kde_plasma_window *proxy, const char *text)
{
    (void)data, (void)proxy, (void)text;
}

static void IgnoreDesktop(void *data, struct org_kde_plasma_window *proxy, int32_t number)
{
    (void)data, (void)proxy, (void)number;
}

static void IgnoreNothing(void *data, struct org_kde_plasma_window *proxy)
{
    (void)data, (void)proxy;
}

static void IgnoreMenu(
    void *data, struct org_kde_plasma_window *proxy, const char *service, const char *path)
{
    (void)data, (void)proxy, (void)service, (void)path;
}

// Each event that the bound version can send needs an entry here. Raising WindowManagementVersion
// therefore means adding handlers for the events that the newer versions bring.
static const struct org_kde_plasma_window_listener windowListener = {
    .title_changed = WindowTitle,
    .app_id_changed = IgnoreString,
    .state_changed = WindowState,
    .virtual_desktop_changed = IgnoreDesktop,
    .themed_icon_name_changed = IgnoreString,
    .unmapped = WindowUnmapped,
    .initial_state = IgnoreNothing,
    .parent_window = WindowParent,
    .geometry = WindowGeometry,
    .icon_changed = IgnoreNothing,
    .pid_changed = WindowPid,
    .virtual_desktop_entered = IgnoreString,
    .virtual_desktop_left = IgnoreString,
    .application_menu = IgnoreMenu,
    .activity_entered = IgnoreString,
    .activity_left = IgnoreString,
    .resource_name_changed = IgnoreString,
};

// Runs for each window the compositor announces, those already open at the start included. New
// nodes go to the front, so a listing begins with the latest announced window.
static void NewWindow(
    void *data, struct org_kde_plasma_window_management *management, uint32_t id, const char *uuid)
{
    (void)data, (void)id;
    struct Window *window = calloc(1, sizeof *window);
    if (!window)
        abort();
    window->uuid = Copy(uuid);
    window->title = Copy("");
    window->mapped = 1;
    // This request makes the compositor send the window's title, state and geometry, which arrive
    // one round trip after the announcement. The listener is attached before control returns to
    // the event loop, so none of them is missed.
    window->proxy = org_kde_plasma_window_management_get_window_by_uuid(management, uuid);
    org_kde_plasma_window_add_listener(window->proxy, &windowListener, window);
    window->next = windows;
    windows = window;
}

// Each event carries the complete order, so it replaces the stored one instead of being merged.
static void StackingOrder(
    void *data, struct org_kde_plasma_window_management *management, const char *uuids)
{
    (void)data, (void)management;
    free(stacking);
    stacking = Copy(uuids);
}

static void IgnoreShowDesktop(
    void *data, struct org_kde_plasma_window_management *management, uint32_t state)
{
    (void)data, (void)management, (void)state;
}

static void IgnoreWindowId(
    void *data, struct org_kde_plasma_window_management *management, uint32_t id)
{
    (void)data, (void)management, (void)id;
}

static void IgnoreIds(
    void *data, struct org_kde_plasma_window_management *management, struct wl_array *ids)
{
    (void)data, (void)management, (void)ids;
}

// Windows are taken from window_with_uuid alone and the order from its uuid form; the events with
// numeric ids are ignored.
static const struct org_kde_plasma_window_management_listener managementListener = {
    .show_desktop_changed = IgnoreShowDesktop,
    .window = IgnoreWindowId,
    .stacking_order_changed = IgnoreIds,
    .stacking_order_uuid_changed = StackingOrder,
    .window_with_uuid = NewWindow,
};

// Binding above the version that the compositor offers is a protocol error, and binding above the
// known one would bring unhandled events. An offer of 18 against 16 gives 16; an offer of 12 gives
// 12.
static uint32_t Lower(uint32_t a, uint32_t b)
{
    return a < b ? a : b;
}

// Runs once for each interface the compositor offers, during the first round trip in main.
static void Global(void *data, struct wl_registry *registry, uint32_t name, const char *interface,
    uint32_t version)
{
    (void)data;
    if (strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0) {
        fakeInput = wl_registry_bind(
            registry, name, &org_kde_kwin_fake_input_interface, Lower(version, FakeInputVersion));
    } else if (strcmp(interface, org_kde_plasma_window_management_interface.name) == 0) {
        windowManagement = wl_registry_bind(registry, name,
            &org_kde_plasma_window_management_interface, Lower(version, WindowManagementVersion));
        // Attached right after the bind, because the compositor announces the existing windows in
        // answer to it.
        org_kde_plasma_window_management_add_listener(windowManagement, &managementListener, NULL);
    }
}

static void GlobalRemoved(void *data, struct wl_registry *registry, uint32_t name)
{
    (void)data, (void)registry, (void)name;
}

static const struct wl_registry_listener registryListener = { Global, GlobalRemoved };

// Where the window stands in the stack, counted from the bottom; -1 when it is not in it.
static int StackingPosition(const struct Window *window)
{
    if (!stacking)
        return -1;
    int position = 0;
    size_t length = strlen(window->uuid);
    // With "aa;bb;cc" and the id "bb", the first entry differs, position becomes 1 and the second
    // entry matches, so the result is 1. A trailing semicolon or an empty list ends the loop at
    // the terminating zero.
    for (const char *entry = stacking; *entry; ++position) {
        const char *end = strchr(entry, ';');
        size_t entryLength = end ? (size_t)(end - entry) : strlen(entry);
        // The lengths are compared too, so that an id that is only the beginning of another does
        // not match it.
        if (entryLength == length && strncmp(entry, window->uuid, length) == 0)
            return position;
        if (!end)
            break;
        entry = end + 1;
    }
    return -1;
}

static void ListWindows(void)
{
    for (const struct Window *window = windows; window; window = window->next) {
        if (!window->mapped)
            continue;
        uint32_t state = window->state;
        // The double negation turns a state bit into 0 or 1. The title comes last, so a tab inside
        // it leaves the other columns in place.
        printf("%s\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t%u\t%u\t%s\t%d\t%u\t%s\n", window->uuid,
            !!(state & ORG_KDE_PLASMA_WINDOW_MANAGEMENT_STATE_ACTIVE),
            !!(state & ORG_KDE_PLASMA_WINDOW_MANAGEMENT_STATE_MINIMIZED),
            !!(state & ORG_KDE_PLASMA_WINDOW_MANAGEMENT_STATE_SKIPTASKBAR),
            !!(state & ORG_KDE_PLASMA_WINDOW_MANAGEMENT_STATE_MINIMIZABLE),
            !!(state & ORG_KDE_PLASMA_WINDOW_MANAGEMENT_STATE_MAXIMIZABLE), window->x, window->y,
            window->width, window->height, window->parent ? window->parent->uuid : "-",
            StackingPosition(window), window->pid, window->title);
    }
}

// Skips unmapped windows, so a command for a closed window gets an error instead of sending a
// request through its old proxy.
static struct Window *FindWindow(const char *uuid)
{
    for (struct Window *window = windows; window; window = window->next) {
        if (window->mapped && strcmp(window->uuid, uuid) == 0)
            return window;
    }
    return NULL;
}

// Returns 0 for any other word and leaves *state unset, so callers may read the state only after a
// result of 1.
static int PressState(const char *word, uint32_t *state)
{
    if (strcmp(word, "pressed") == 0)
        *state = 1;
    else if (strcmp(word, "released") == 0)
        *state = 0;
    else
        return 0;
    return 1;
}

// Carries out one command line; returns a message when it cannot.
static const char *Run(char *line)
{
    // strtok cuts the line in place. The newline that fgets keeps counts as a separator, so it
    // never sticks to the last word, and a blank line yields no command.
    char *command = strtok(line, " \n");
    char *first = strtok(NULL, " \n");
    char *second = strtok(NULL, " \n");
    if (!command)
        return "empty command";
    if (strcmp(command, "windows") == 0) {
        ListWindows();
        return NULL;
    }
    // Words are cut in order, so a second word implies a first. A command with too few words falls
    // through to the error at the end.
    if (strcmp(command, "move") == 0 && second) {
        // Wayland's fixed-point numbers count in 1/256, so 10.5 is sent as 2688. Fractions of a
        // pixel are therefore allowed.
        org_kde_kwin_fake_input_pointer_motion_absolute(
            fakeInput, wl_fixed_from_double(atof(first)), wl_fixed_from_double(atof(second)));
        return NULL;
    }
    uint32_t state;
    if (strcmp(command, "button") == 0 && second && PressState(second, &state)) {
        org_kde_kwin_fake_input_button(fakeInput, (uint32_t)atoi(first), state);
        return NULL;
    }
    if (strcmp(command, "key") == 0 && second && PressState(second, &state)) {
        org_kde_kwin_fake_input_keyboard_key(fakeInput, (uint32_t)atoi(first), state);
        return NULL;
    }
    struct Window *window = first ? FindWindow(first) : NULL;
    const uint32_t active = ORG_KDE_PLASMA_WINDOW_MANAGEMENT_STATE_ACTIVE;
    const uint32_t minimized = ORG_KDE_PLASMA_WINDOW_MANAGEMENT_STATE_MINIMIZED;
    if (strcmp(command, "activate") == 0 && window) {
        // The first argument selects the state bits to change, the second gives their new values;
        // bits outside the first stay as they are.
        org_kde_plasma_window_set_state(window->proxy, active, active);
        return NULL;
    }
    if (strcmp(command, "minimize") == 0 && window) {
        org_kde_plasma_window_set_state(window->proxy, minimized, minimized);
        return NULL;
    }
    if (strcmp(command, "restore") == 0 && window) {
        // Selects both bits but sets only active, so one request clears minimized and activates
        // the window.
        org_kde_plasma_window_set_state(window->proxy, minimized | active, active);
        return NULL;
    }
    return "unknown command or window";
}

int main(void)
{
    struct wl_display *display = wl_display_connect(NULL);
    if (!display) {
        fprintf(stderr, "compositor_client: no Wayland display\n");
        return 1;
    }
    struct wl_registry *registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registryListener, NULL);
    // A round trip returns once the compositor has handled everything sent before it and its
    // events have been dispatched, so Global has seen the whole offer by then.
    wl_display_roundtrip(display);
    if (!fakeInput || !windowManagement) {
        // When both interfaces are missing, only fake input is named.
        fprintf(stderr, "compositor_client: the compositor offers no %s\n",
            fakeInput ? "window management" : "fake input");
        return 1;
    }
    // The protocol has a client introduce itself before it sends input, so this goes out ahead of
    // the first command.
    org_kde_kwin_fake_input_authenticate(fakeInput, "compositor_client", "scenario tests");
    // The first round trip brings the windows, the second their states.
    wl_display_roundtrip(display);
    wl_display_roundtrip(display);

    char line[512];
    // The loop ends with the input, so a driver stops the client by closing the pipe. Two round
    // trips precede each command: the first may announce a window, and the second brings the
    // details that NewWindow asked for.
    while (fgets(line, sizeof line, stdin)) {
        // Events that arrived since the last command first, so that a listing is current.
        if (wl_display_roundtrip(display) < 0 || wl_display_roundtrip(display) < 0) {
            fprintf(stderr, "compositor_client: the compositor went away\n");
            return 1;
        }
        const char *failure = Run(line);
        // Requests wait in a buffer until they are flushed. This round trip sends them and waits
        // until the compositor has taken them, so the answer is not printed before that.
        if (wl_display_roundtrip(display) < 0) {
            fprintf(stderr, "compositor_client: the compositor went away\n");
            return 1;
        }
        if (failure)
            printf("error: %s\n", failure);
        else
            printf("ok\n");
        // Output to a pipe is buffered in blocks; without the flush the driver would wait for an
        // answer still held here.
        fflush(stdout);
    }
    wl_display_disconnect(display);
    return 0;
}
