#pragma once

// The design of a window, as a table: the window itself, one row per control and one per command
// of its menu bar. TForm builds its controls from these rows, so a window's code reads like its
// layout.
//
// Positions and sizes are pixels at 96 dots per inch, relative to the parent's top-left corner
// (the client area, or a group box's outer corner).

#include <span>

// The designs are drawn in MS Sans Serif, a bitmap face; the window font is 8 point, 11 pixels
// high at 96 dpi, where its text height is 13 pixels. On another screen the fonts keep their
// point sizes, and every position and size is scaled by the window font's text height over 13.
inline constexpr char DesignFace[] = "MS Sans Serif";
inline constexpr int DesignDpi = 96;
inline constexpr int WindowFontHeight = 11;
inline constexpr int DesignTextHeight = 13;

// A length of a design on a screen where the window font's text height is `textHeight`, to the
// nearest pixel.
constexpr int ScaledLength(int pixels, int textHeight)
{
    return (2 * pixels * textHeight + DesignTextHeight) / (2 * DesignTextHeight);
}

// The text height to scale by where an outline face stands in for MS Sans Serif: that of the
// bitmaps, which follow the screen's resolution, so that the face's own height moves nothing.
constexpr int StandInTextHeight(int dpi)
{
    return (2 * DesignTextHeight * dpi + DesignDpi) / (2 * DesignDpi);
}

enum class ControlKind { GroupBox, PushButton, Edit, Label };

enum class FrameKind {
    // Single fixed border; system menu, minimise and maximise buttons; the program's icon.
    Single,
    // Fixed dialog frame with the close box only and no icon.
    Dialog,
};

// A font that differs from the window's. Height 0 keeps the window font.
struct FontDesign
{
    int height = 0; // character height in pixels at 96 dpi
    bool bold = false;
};

struct ControlDesign
{
    const char *name;
    ControlKind kind;
    const char *parent; // nullptr for the client area
    int left, top, width, height;
    const char *text; // UTF-8
    int tabOrder = -1; // within the parent; -1 for controls that take no focus
    FontDesign font = {};
    int maxLength = 0; // edits only; 0 for no limit
    // What a screen reader calls the control, UTF-8; nullptr for its own text. An edit shows no
    // caption, so each is named after the labels that tell the user what it holds.
    const char *accessibleName = nullptr;
};

// A command of the menu bar; the "&" marks its access letter.
struct MenuItemDesign
{
    const char *name;
    const char *caption; // UTF-8
};

struct FormDesign
{
    const char *name;
    const char *caption; // UTF-8
    FrameKind frame;
    int left, top; // screen position of the window's top-left corner at its first showing
    int clientWidth, clientHeight;
    std::span<const ControlDesign> controls;
    // The push button that Enter presses while the focus is in an edit of the window; none when
    // nullptr, and Enter in an edit then does nothing.
    const char *defaultButton = nullptr;
    // The menu bar's commands, left to right; a window without them has no menu bar.
    std::span<const MenuItemDesign> menu = {};
};
