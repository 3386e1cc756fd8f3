#include "Fonts.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QtMath>

namespace {

constexpr int DesignDpi = 96;
constexpr int DesignTextHeight = 13;

bool HasMsSansSerif()
{
    static const bool installed = QFontDatabase::hasFamily(QStringLiteral("MS Sans Serif"));
    return installed;
}

QString FaceName()
{
    // Liberation Sans shares Arial's metrics, the nearest common match to MS Sans Serif.
    return HasMsSansSerif() ? QStringLiteral("MS Sans Serif") : QStringLiteral("Liberation Sans");
}

qreal ScreenDpi()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInchY() : DesignDpi;
}

} // namespace

QFont DesignFont(int pixelHeight, bool bold)
{
    QFont font(FaceName());
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(pixelHeight * 72.0 / DesignDpi);
    font.setBold(bold);
    return font;
}

QFont WindowFont()
{
    return DesignFont(11);
}

int TextHeight()
{
    if (HasMsSansSerif())
        return QFontMetrics(WindowFont()).height();
    // The substitute's own height would move the controls; scale as MS Sans Serif would.
    return qRound(DesignTextHeight * ScreenDpi() / DesignDpi);
}
