#pragma once

#include <QFont>

// The windows' font is the designs' (Design.h). Where MS Sans Serif is not installed a
// metric-compatible sans takes its place; the layout does not change with the face.
QFont WindowFont();

// MS Sans Serif (or its substitute) at a character height given in pixels at 96 dpi; the point
// size stays the same on every screen.
QFont DesignFont(int pixelHeight, bool bold = false);

// The window font's text height in pixels on this screen, by which every length of a design is
// scaled (ScaledLength).
int TextHeight();
