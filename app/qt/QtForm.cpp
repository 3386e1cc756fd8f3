#include "QtForm.h"

#include "DialogKeys.h"
#include "Fonts.h"
#include "QtControls.h"

#include <AccessibleDescription.h>

#include <QCloseEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWindowStateChangeEvent>

namespace {

// CustomizeWindowHint switches off the default decorations, so a frame gets just the hints listed.
// The dialog frame below leaves out the minimize and maximize buttons.
constexpr Qt::WindowFlags SingleFrame = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
    | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint;
constexpr Qt::WindowFlags DialogFrame
    = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

// A transparent picture is needed because a window with a null icon falls back to the
// application's icon.
QIcon NoIcon()
{
    QPixmap blank(16, 16);
    blank.fill(Qt::transparent);
    return QIcon(blank);
}

QWidget *WidgetOf(ControlPeer *control)
{
    return static_cast<QtControl *>(control)->Widget();
}

} // namespace

QtForm::QtForm(FormEvents &form, const FormDesign &design, QtForm *owner)
    : QWidget(nullptr, design.frame == FrameKind::Single ? SingleFrame : DialogFrame)
    , form(form)
    , frame(design.frame)
    , owner(owner)
    , textHeight(TextHeight())
{
    if (owner)
        owner->ownedWindows.Add(this);
    setObjectName(QLatin1String(design.name));
    setWindowTitle(QString::fromUtf8(design.caption));
    setAccessibleDescription(QString::fromUtf8(AccessibleDescription(design)));
    setFont(WindowFont());
    setAttribute(Qt::WA_QuitOnClose, false);
    if (design.frame == FrameKind::Dialog)
        setWindowIcon(NoIcon());

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    clientArea = new QWidget(this);
    clientArea->setObjectName(QStringLiteral("ClientArea"));
    clientArea->setFixedSize(Scale(design.clientWidth), Scale(design.clientHeight));
    layout->addWidget(clientArea);
    move(design.left, design.top);
}

int QtForm::Scale(int pixels) const
{
    return ScaledLength(pixels, textHeight);
}

QMenuBar *QtForm::MainMenu()
{
    // Created on first use, so a window without menu items has no bar and loses no height to one.
    if (!menuBar) {
        menuBar = new QMenuBar(this);
        menuBar->setNativeMenuBar(false);
        // As the layout's menu bar it sits above the client area, whose fixed size and control
        // positions stay unchanged.
        static_cast<QVBoxLayout *>(layout())->setMenuBar(menuBar);
    }
    return menuBar;
}

std::unique_ptr<ControlPeer> QtForm::MakeMenuItem(
    ControlEvents &events, const MenuItemDesign &design)
{
    return MakeQtMenuItem(events, design, MainMenu());
}

std::unique_ptr<ControlPeer> QtForm::MakeControl(
    ControlEvents &events, const ControlDesign &design, ControlPeer *parent)
{
    QWidget *parentWidget = parent ? WidgetOf(parent) : clientArea;
    std::unique_ptr<QtControl> peer = MakeQtControl(events, design, parentWidget);
    QWidget *widget = peer->Widget();
    widget->setObjectName(QLatin1String(design.name));
    // Without a name of its own a control is called by its caption or, failing that, by its
    // buddy label or its group box's title: the two quick-start fields would both be "Rychlý
    // start:".
    if (design.accessibleName)
        widget->setAccessibleName(QString::fromUtf8(design.accessibleName));
    if (design.font.height) {
        widget->setFont(DesignFont(design.font.height, design.font.bold));
        QPalette palette = widget->palette();
        palette.setColor(QPalette::WindowText, Qt::black);
        widget->setPalette(palette);
    }
    widget->setGeometry(
        Scale(design.left), Scale(design.top), Scale(design.width), Scale(design.height));
    if (design.tabOrder < 0)
        widget->setFocusPolicy(Qt::NoFocus);
    return peer;
}

void QtForm::ControlsMade(const std::vector<ControlPeer *> &tabChain, ControlPeer *defaultButton)
{
    auto *keys = new DialogKeys(form, this);
    for (ControlPeer *control : tabChain)
        keys->Watch(WidgetOf(control), control);
    if (tabChain.empty()) {
        // A window without focusable controls takes the focus itself.
        setFocusPolicy(Qt::StrongFocus);
        setFocus(Qt::OtherFocusReason);
    } else
        WidgetOf(tabChain.front())->setFocus(Qt::OtherFocusReason);
    if (defaultButton)
        static_cast<QPushButton *>(WidgetOf(defaultButton))->setDefault(true);
}

void QtForm::HandleNeeded()
{
    // Asking for the id makes Qt create the native window now, without showing it.
    winId();
}

void QtForm::setVisible(bool visible)
{
    if (visible) {
        form.Showing();
        if (owner && !isVisible())
            OwnedWindows::Showing(this);
    }
    QWidget::setVisible(visible);
}

void QtForm::Show()
{
    show();
    BringToFront();
}

void QtForm::BringToFront()
{
    raise();
    activateWindow();
}

void QtForm::Hide()
{
    hide();
}

// Disabling a window takes the focus from its control; enabling it gives the focus back.
void QtForm::SetEnabled(bool enabled)
{
    // Noted before disabling, which clears the focus. The QPointer turns null if that widget is
    // deleted meanwhile, and then no focus is restored.
    if (!enabled)
        focusBeforeDisabled = focusWidget();
    setEnabled(enabled);
    if (enabled && focusBeforeDisabled)
        focusBeforeDisabled->setFocus(Qt::ActiveWindowFocusReason);
}

bool QtForm::Visible() const
{
    return isVisible();
}

bool QtForm::Enabled() const
{
    return isEnabled();
}

bool QtForm::Active() const
{
    return isActiveWindow();
}

bool QtForm::event(QEvent *event)
{
    // A window manager may hand the focus to a window that the program has just hidden (a dialog
    // that leaves with the minimised main window) before it learns of the hiding, or to a dialog
    // that is about to leave with the main window it minimises: that is nobody's activation.
    if (event->type() == QEvent::WindowActivate && isVisible()
        && !(owner && OwnedWindows::OwnerMinimising(owner)))
        form.Activated();
    // Labels size themselves to their texts when the window shows: measuring them at start-up
    // would load every font of a dialog that may never be opened.
    if (event->type() == QEvent::Show) {
        for (QLabel *label : clientArea->findChildren<QLabel *>())
            label->adjustSize();
    }
    return QWidget::event(event);
}

void QtForm::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::WindowStateChange && !owner) {
        const bool wasMinimised
            = static_cast<QWindowStateChangeEvent *>(event)->oldState() & Qt::WindowMinimized;
        if (isMinimized() && !wasMinimised)
            ownedWindows.OwnerMinimised();
        else if (!isMinimized() && wasMinimised)
            ownedWindows.OwnerRestored(this);
    }
    QWidget::changeEvent(event);
}

void QtForm::closeEvent(QCloseEvent *event)
{
    // The window system's close request (close box, Alt+F4) closes the way the program's do.
    event->ignore();
    // The ignored event leaves the window open; whether it closes is up to the form.
    form.CloseRequested();
}
