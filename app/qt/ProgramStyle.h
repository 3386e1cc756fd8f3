#pragma once

#include <QProxyStyle>

// The program's widget style: the usual one, with two changes.
//
// A group box is drawn as the layouts assume, the way a Windows group box is: its title at the
// top left, the etched frame's top line running through the middle of the title's height, and
// the rest of the box inside the frame. Qt's own styles put the title above the frame, which
// pushes the frame down over the controls placed near the box's top.
//
// A menu bar's extension button gets no icon. The main window's menu always fits, so the button
// never shows, and loading its icon file would load every image format plugin while the program
// starts.
class ProgramStyle : public QProxyStyle
{
public:
    QIcon standardIcon(
        StandardPixmap icon, const QStyleOption *option, const QWidget *widget) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
        QPainter *painter, const QWidget *widget) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex *option, SubControl part,
        const QWidget *widget) const override;
};
