/*
 * Draws group boxes with an etched frame broken by the title, and passes other complex controls to
 * the base style. Painting takes its rectangles from subControlRect, so the drawn frame and title
 * agree with the geometry reported to callers.
 */
#include "ProgramStyle.h"

#include <QPainter>
#include <QStyleOptionGroupBox>

namespace {

// The title stands this far from the box's left edge, with a small gap in the frame's line on
// either side of it.
constexpr int TitleLeft = 8;
constexpr int TitleGap = 2;

int FrameTop(const QStyleOption *option)
{
    // Half the text height puts the frame's top line behind the middle of the title: a height of
    // 13 gives 6.
    return option->fontMetrics.height() / 2;
}

QRect TitleRect(const QStyleOptionGroupBox *box)
{
    const int width = box->fontMetrics.size(Qt::TextShowMnemonic, box->text).width();
    return QRect(TitleLeft, 0, width, box->fontMetrics.height());
}

// Two lines, dark and light, one pixel apart: the etched frame of a Windows group box.
void DrawEtchedFrame(QPainter *painter, const QRect &frame, const QPalette &palette)
{
    // drawRect covers one pixel more than the width given, and the light copy is shifted by one
    // more. A frame 100 wide gives 98: dark spans 0 to 98, light 1 to 99. Dark is drawn last and
    // wins where they cross.
    const QRect line(frame.left(), frame.top(), frame.width() - 2, frame.height() - 2);
    painter->setBrush(Qt::NoBrush);
    painter->setPen(palette.color(QPalette::Light));
    painter->drawRect(line.translated(1, 1));
    painter->setPen(palette.color(QPalette::Dark));
    painter->drawRect(line);
}

} // namespace

QIcon ProgramStyle::standardIcon(
    StandardPixmap icon, const QStyleOption *option, const QWidget *widget) const
{
    if (icon == SP_ToolBarHorizontalExtensionButton)
        return QIcon();
    return QProxyStyle::standardIcon(icon, option, widget);
}

void ProgramStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
    QPainter *painter, const QWidget *widget) const
{
    const auto *box = qstyleoption_cast<const QStyleOptionGroupBox *>(option);
    if (control != CC_GroupBox || !box) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    const QRect title = subControlRect(CC_GroupBox, box, SC_GroupBoxLabel, widget);
    painter->save();
    // The title and its gaps are cut from the clip region, which leaves the background there
    // untouched. An empty title leaves the frame unbroken.
    QRegion outsideTitle(box->rect);
    if (!box->text.isEmpty())
        outsideTitle -= title.adjusted(-TitleGap, 0, TitleGap, 0);
    painter->setClipRegion(outsideTitle);
    DrawEtchedFrame(
        painter, subControlRect(CC_GroupBox, box, SC_GroupBoxFrame, widget), box->palette);
    // Ends the clipping, which would otherwise hide the title drawn next.
    painter->restore();
    drawItemText(painter, title, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic,
        box->palette, box->state & State_Enabled, box->text, QPalette::WindowText);
}

QRect ProgramStyle::subControlRect(ComplexControl control, const QStyleOptionComplex *option,
    SubControl part, const QWidget *widget) const
{
    const auto *box = qstyleoption_cast<const QStyleOptionGroupBox *>(option);
    if (control != CC_GroupBox || !box)
        return QProxyStyle::subControlRect(control, option, part, widget);
    const QRect frame = box->rect.adjusted(0, FrameTop(box), 0, 0);
    switch (part) {
    case SC_GroupBoxFrame:
        return frame;
    case SC_GroupBoxLabel:
        return TitleRect(box);
    // For a box 100 by 50 with text height 13, this gives x 2 to 97 and y 13 to 47, just short of
    // the dark line at 98 and 48.
    case SC_GroupBoxContents:
        // Inside both lines of the frame, below the title.
        return QRect(2, box->fontMetrics.height(), frame.width() - 4,
            frame.bottom() - 1 - box->fontMetrics.height());
    default:
        return QRect();
    }
}
