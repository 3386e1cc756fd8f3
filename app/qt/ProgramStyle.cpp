#include "ProgramStyle.h"

QIcon ProgramStyle::standardIcon(
    StandardPixmap icon, const QStyleOption *option, const QWidget *widget) const
{
    if (icon == SP_ToolBarHorizontalExtensionButton)
        return QIcon();
    return QProxyStyle::standardIcon(icon, option, widget);
}
