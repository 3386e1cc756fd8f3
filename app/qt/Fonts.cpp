/*
 * Chooses the design's typeface or its substitute, sizes it in points and supplies the text height
 * for scaling layouts.
 */
#include "Fonts.h"

#include <Design.h>

#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QtMath>

namespace {

bool HasMsSansSerif()
{
    // Looked up once per run; a font installed later goes unnoticed.
    static const bool installed = QFontDatabase::hasFamily(QLatin1String(DesignFace));
    return installed;
}

QString FaceName()
{
    // Liberation Sans shares Arial's metrics, the nearest common match to MS Sans Serif.
    return HasMsSansSerif() ? QLatin1String(DesignFace) : QStringLiteral("Liberation Sans");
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
    // Pixels at the design resolution become points: at 96 dpi, 12 pixels give 12 * 72 / 96 = 9
    // points.
    font.setPointSizeF(pixelHeight * 72.0 / DesignDpi);
    font.setBold(bold);
    return font;
}

QFont WindowFont()
{
    return DesignFont(WindowFontHeight);
}

int TextHeight()
{
    if (HasMsSansSerif())
        return QFontMetrics(WindowFont()).height();
    // The substitute's own height is not measured, so the layout does not depend on it.
    return StandInTextHeight(qRound(ScreenDpi()));
}
