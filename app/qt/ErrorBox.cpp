#include "ErrorBox.h"

#include "ModalBoxAbove.h"
#include "OwnedWindows.h"

#include <FailureTexts.h>
#include <ThrowSite.h>

#include <QCoreApplication>
#include <QFontDatabase>
#include <QGridLayout>
#include <QMessageBox>
#include <QMoveEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <dlfcn.h>

namespace {

quint32 ModuleOffset(const void *where)
{
    Dl_info info {};
    if (!where || !dladdr(where, &info) || !info.dli_fbase)
        return quint32(quintptr(where));
    return quint32(static_cast<const char *>(where) - static_cast<const char *>(info.dli_fbase));
}

// Room that a window manager's title bar takes beside the title: the frame's edges, an icon and
// three buttons with their margins. The box asks for a close box only, but some window managers
// draw the minimise and maximise buttons all the same.
constexpr int TitleBarAllowance = 100;

int TitleWidth(const QString &title)
{
    QFont titleFont = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    titleFont.setBold(true);
    return QFontMetrics(titleFont).horizontalAdvance(title);
}

// A message box as the system shows one: a close box only, wide enough for its whole title, and
// centred over the window given (on the screen when none is).
class MessageBox : public QMessageBox
{
public:
    MessageBox(const QString &title, const QString &text, QWidget *over)
        : QMessageBox(QMessageBox::Critical, title, text, QMessageBox::Ok, nullptr,
            Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
        , over(over)
    {
        setTextFormat(Qt::PlainText);
        setWindowModality(Qt::ApplicationModal);
        KeepModalBoxAbove(this, over);
        // QMessageBox sizes itself to its layout whenever it shows: a row as wide as the title bar
        // needs keeps it that wide.
        if (auto *grid = qobject_cast<QGridLayout *>(layout())) {
            grid->addItem(new QSpacerItem(TitleWidth(title) + TitleBarAllowance, 0),
                grid->rowCount(), 0, 1, grid->columnCount());
        }
    }

    // Like the dialogs, the box is the program's, not a window of its own on the taskbar.
    void setVisible(bool visible) override
    {
        if (visible && !isVisible())
            OwnedWindows::Showing(this);
        QMessageBox::setVisible(visible);
    }

protected:
    // The box takes its size as it shows, and is placed only then, still before it appears.
    void showEvent(QShowEvent *event) override
    {
        QMessageBox::showEvent(event);
        if (!over)
            return;
        Centre();
        // A window manager may place or frame the window only after the box has shown (late on a
        // busy machine, or one started later): the box follows the window's frame.
        following = over->windowHandle();
        following->installEventFilter(this);
        windowHandle()->installEventFilter(this);
    }

    void hideEvent(QHideEvent *event) override
    {
        StopFollowing();
        QMessageBox::hideEvent(event);
    }

    // A window framed in place does not move, but is mapped again into its frame. The box's own
    // window hears of every place that the window system reports for it; the widget does not hear
    // of the place where it already stands.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == following
            && (event->type() == QEvent::Move || event->type() == QEvent::Expose))
            Centre();
        else if (watched == windowHandle() && event->type() == QEvent::Move)
            Moved(static_cast<QMoveEvent *>(event)->pos());
        return QMessageBox::eventFilter(watched, event);
    }

private:
    // setGeometry() places the box itself, not its frame, so the frame Qt knows of the box so far
    // does not matter.
    void Centre()
    {
        const QRect centred = CentredOver(over);
        if (centred == placed)
            return;
        placed = centred;
        shownWherePlaced = false;
        setGeometry(placed);
    }

    // The user's own placement wins: once the window system has shown the box where it was put,
    // a move of the box on the screen is the user's, and the box stays there. The window system
    // may still report the places asked for before, and passing places while a window manager
    // takes the box off the screen to frame it.
    void Moved(QPoint position)
    {
        if (position == placed.topLeft())
            shownWherePlaced = true;
        else if (shownWherePlaced && windowHandle()->isExposed())
            StopFollowing();
    }

    void StopFollowing()
    {
        if (following)
            following->removeEventFilter(this);
        following = nullptr;
        windowHandle()->removeEventFilter(this);
    }

    // Where the box goes so that the centre of its frame lies on the centre of the window's
    // frame. The frames are the window system's own: a widget notes its frame only when it moves
    // or changes size, and a window framed in place does neither. Until the box has a frame, it
    // gets one like the window's.
    QRect CentredOver(const QWidget *window) const
    {
        const QWindow *handle = window->windowHandle();
        QMargins margins = windowHandle()->frameMargins();
        if (margins.isNull())
            margins = handle->frameMargins();
        QRect frame(QPoint(), size().grownBy(margins));
        frame.moveCenter(handle->frameGeometry().center());
        return frame.marginsRemoved(margins);
    }

    QPointer<QWidget> over;
    QPointer<QWindow> following;
    QRect placed;
    bool shownWherePlaced = false;
};

} // namespace

void ShowErrorBox(const QString &text, const QString &title, QWidget *over)
{
    if (QWidget *capture = QWidget::mouseGrabber())
        capture->releaseMouse();
    MessageBox box(title, text, over);
    box.setObjectName(QStringLiteral("ErrorBox"));
    box.exec();
}

void ShowFatalReport(std::exception_ptr failure)
{
    MessageBox box(QStringLiteral("Application Error"),
        QString::fromStdU16String(
            FatalReportText(failure, QCoreApplication::applicationFilePath().toStdU16String(),
                ModuleOffset(LastThrowSite()))),
        nullptr);
    box.setObjectName(QStringLiteral("FatalErrorBox"));
    box.exec();
}
