#pragma once

#include <QProxyStyle>

// The program's widget style: the usual one, except that a menu bar's extension button gets no
// icon. The main window's menu always fits, so the button never shows, and loading its icon file
// would load every image format plugin while the program starts.
class ProgramStyle : public QProxyStyle
{
public:
    QIcon standardIcon(
        StandardPixmap icon, const QStyleOption *option, const QWidget *widget) const override;
};
