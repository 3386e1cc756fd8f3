#include "QtForm.h"

#include "Fonts.h"
#include "QtControls.h"

#include <TApplication.h>

#include <QCloseEvent>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr Qt::WindowFlags SingleFrame = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
    | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint;
constexpr Qt::WindowFlags DialogFrame
    = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

// Keys on a push button: the arrows move the focus through the focusable controls of the
// button's parent in tab order, wrapping; Enter presses the button.
class ButtonKeys : public QObject
{
public:
    using QObject::QObject;
    QHash<QWidget *, QList<QWidget *>> groups; // parent → its focusable controls in tab order

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto *button = static_cast<QPushButton *>(watched);
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->modifiers() & ~Qt::KeypadModifier)
            return false;
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            button->click();
            return true;
        case Qt::Key_Left:
        case Qt::Key_Up:
            MoveFocus(button, -1);
            return true;
        case Qt::Key_Right:
        case Qt::Key_Down:
            MoveFocus(button, +1);
            return true;
        default:
            return false;
        }
    }

private:
    void MoveFocus(QWidget *from, int step)
    {
        const QList<QWidget *> &group = groups.value(from->parentWidget());
        const qsizetype count = group.size();
        const qsizetype start = group.indexOf(from);
        if (start < 0)
            return;
        for (qsizetype i = 1; i < count; ++i) {
            QWidget *next = group.at(((start + step * i) % count + count) % count);
            if (next->isEnabled() && next->isVisible()) {
                next->setFocus(Qt::TabFocusReason);
                return;
            }
        }
    }
};

// Enter in an edit presses the window's default button. Esc is left alone: no window of the
// program has a cancel button.
class DefaultButtonKeys : public QObject
{
public:
    DefaultButtonKeys(QPushButton *button, QObject *parent)
        : QObject(parent)
        , button(button)
    { }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->modifiers() & ~Qt::KeypadModifier)
            return false;
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            return false;
        button->click();
        return true;
    }

private:
    QPushButton *button;
};

QIcon NoIcon()
{
    QPixmap blank(16, 16);
    blank.fill(Qt::transparent);
    return QIcon(blank);
}

QWidget *WidgetOf(const TComponent *control)
{
    return static_cast<QtControl &>(control->Peer()).Widget();
}

} // namespace

std::unique_ptr<FormPeer> MakeFormPeer(TForm &form, const FormDesign &design, TForm *owner)
{
    return std::make_unique<QtForm>(form, design, owner ? WindowOf(owner) : nullptr);
}

QtForm *WindowOf(const TForm *form)
{
    return static_cast<QtForm *>(&form->Peer());
}

QtForm::QtForm(TForm &form, const FormDesign &design, QWidget *owner)
    : QWidget(owner, design.frame == FrameKind::Single ? SingleFrame : DialogFrame)
    , form(form)
    , textHeight(TextHeight())
{
    setObjectName(QLatin1String(design.name));
    setWindowTitle(QString::fromUtf8(design.caption));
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
    return pixels * textHeight / 13;
}

QMenuBar *QtForm::MainMenu()
{
    if (!menuBar) {
        menuBar = new QMenuBar(this);
        menuBar->setObjectName(QStringLiteral("MainMenu1"));
        menuBar->setNativeMenuBar(false);
        static_cast<QVBoxLayout *>(layout())->setMenuBar(menuBar);
    }
    return menuBar;
}

std::unique_ptr<ControlPeer> QtForm::MakeMenuItem(TComponent &item, const MenuItemDesign &design)
{
    return MakeQtMenuItem(static_cast<TMenuItem &>(item), design, MainMenu());
}

std::unique_ptr<ControlPeer> QtForm::MakeControl(
    TComponent &control, const ControlDesign &design, ControlPeer *parent)
{
    QWidget *parentWidget = parent ? static_cast<QtControl *>(parent)->Widget() : clientArea;
    std::unique_ptr<QtControl> peer = MakeQtControl(control, design, parentWidget);
    QWidget *widget = peer->Widget();
    widget->setObjectName(QLatin1String(design.name));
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

void QtForm::ControlsMade(const std::vector<TControl *> &tabChain, TButton *defaultButton)
{
    // Arrow keys on a button move within the button's parent, in tab order.
    auto *keys = new ButtonKeys(this);
    QList<QWidget *> chain;
    for (const TControl *control : tabChain) {
        QWidget *widget = WidgetOf(control);
        chain.append(widget);
        keys->groups[widget->parentWidget()].append(widget);
        if (qobject_cast<QPushButton *>(widget))
            widget->installEventFilter(keys);
    }

    for (qsizetype i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain.at(i - 1), chain.at(i));
    if (chain.isEmpty()) {
        // A window without focusable controls takes the focus itself.
        setFocusPolicy(Qt::StrongFocus);
        setFocus(Qt::OtherFocusReason);
    } else
        chain.first()->setFocus(Qt::OtherFocusReason);

    if (defaultButton) {
        auto *button = static_cast<QPushButton *>(WidgetOf(defaultButton));
        button->setDefault(true);
        auto *enterKeys = new DefaultButtonKeys(button, this);
        for (QLineEdit *edit : clientArea->findChildren<QLineEdit *>())
            edit->installEventFilter(enterKeys);
    }
}

void QtForm::HandleNeeded()
{
    winId();
}

void QtForm::setVisible(bool visible)
{
    if (visible)
        form.BuildControlsOnce();
    QWidget::setVisible(visible);
}

void QtForm::Show()
{
    show();
    raise();
    activateWindow();
}

void QtForm::Hide()
{
    hide();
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
    if (event->type() == QEvent::WindowActivate && Application)
        Application->FocusReceived(&form);
    // Labels size themselves to their texts when the window shows: measuring them at start-up
    // would load every font of a dialog that may never be opened.
    if (event->type() == QEvent::Show) {
        for (QLabel *label : clientArea->findChildren<QLabel *>())
            label->adjustSize();
    }
    return QWidget::event(event);
}

void QtForm::closeEvent(QCloseEvent *event)
{
    // The window system's close request (close box, Alt+F4) closes the way the program's do.
    event->ignore();
    form.Close();
}
