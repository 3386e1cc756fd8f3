#include "TForm.h"

#include "Fonts.h"
#include "TApplication.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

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

} // namespace

TForm::TForm(const FormDesign &design, QWidget *owner)
    : QWidget(owner, design.frame == FrameKind::Single ? SingleFrame : DialogFrame)
    , design(design)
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

void TForm::BuildControlsOnce()
{
    if (built)
        return;
    built = true;
    BuildControls(design.controls);
    SetTabOrder(design.controls);
    SetDefaultButton(design.defaultButton);
    ControlsBuilt();
}

void TForm::setVisible(bool visible)
{
    if (visible)
        BuildControlsOnce();
    QWidget::setVisible(visible);
}

int TForm::Scale(int pixels) const
{
    return pixels * textHeight / 13;
}

QMenuBar *TForm::MainMenu()
{
    if (!menuBar) {
        menuBar = new QMenuBar(this);
        menuBar->setObjectName(QStringLiteral("MainMenu1"));
        menuBar->setNativeMenuBar(false);
        static_cast<QVBoxLayout *>(layout())->setMenuBar(menuBar);
    }
    return menuBar;
}

QWidget *TForm::MakeControl(const ControlDesign &design, QWidget *parent)
{
    const QString text = QString::fromUtf8(design.text);
    switch (design.kind) {
    case ControlKind::GroupBox:
        return new QGroupBox(text, parent);
    case ControlKind::PushButton: {
        auto *button = new QPushButton(text, parent);
        button->setAutoDefault(false);
        return button;
    }
    case ControlKind::Edit: {
        auto *edit = new QLineEdit(parent);
        // Without a limit of its own an edit holds any text; Qt's default would cut it at 32767.
        edit->setMaxLength(
            design.maxLength > 0 ? design.maxLength : std::numeric_limits<int>::max());
        edit->setText(text);
        return edit;
    }
    case ControlKind::Label:
        return new QLabel(text, parent);
    }
    return nullptr;
}

void TForm::BuildControls(std::span<const ControlDesign> controls)
{
    auto *keys = new ButtonKeys(this);
    QHash<QString, QWidget *> byName;
    for (const ControlDesign &design : controls) {
        QWidget *parent = design.parent ? byName.value(QLatin1String(design.parent)) : clientArea;
        QWidget *control = MakeControl(design, parent);
        control->setObjectName(QLatin1String(design.name));
        if (design.font.height) {
            control->setFont(DesignFont(design.font.height, design.font.bold));
            QPalette palette = control->palette();
            palette.setColor(QPalette::WindowText, Qt::black);
            control->setPalette(palette);
        }
        control->setGeometry(
            Scale(design.left), Scale(design.top), Scale(design.width), Scale(design.height));
        if (design.tabOrder < 0)
            control->setFocusPolicy(Qt::NoFocus);
        if (design.kind == ControlKind::PushButton)
            control->installEventFilter(keys);
        byName.insert(control->objectName(), control);
    }

    // Arrow keys on a button move within the button's parent, in tab order.
    for (const ControlDesign &design : controls) {
        if (design.tabOrder < 0 || design.kind == ControlKind::GroupBox)
            continue;
        QWidget *control = byName.value(QLatin1String(design.name));
        keys->groups[control->parentWidget()].append(control);
    }
    for (QList<QWidget *> &group : keys->groups) {
        std::stable_sort(group.begin(), group.end(), [&](QWidget *a, QWidget *b) {
            auto order = [&](QWidget *w) {
                return std::find_if(controls.begin(), controls.end(), [&](const ControlDesign &d) {
                    return w->objectName() == QLatin1String(d.name);
                })->tabOrder;
            };
            return order(a) < order(b);
        });
    }
}

void TForm::SetTabOrder(std::span<const ControlDesign> controls)
{
    // The window's focus chain visits each parent's controls by their tab order, entering group
    // boxes where they stand.
    QList<QWidget *> chain;
    auto visit = [&](auto &&self, QWidget *parent, const char *parentName) -> void {
        std::vector<const ControlDesign *> children;
        for (const ControlDesign &design : controls) {
            const bool child = parentName ? design.parent && qstrcmp(design.parent, parentName) == 0
                                          : design.parent == nullptr;
            if (child && design.tabOrder >= 0)
                children.push_back(&design);
        }
        std::stable_sort(children.begin(), children.end(),
            [](auto *a, auto *b) { return a->tabOrder < b->tabOrder; });
        for (const ControlDesign *design : children) {
            QWidget *control = parent->findChild<QWidget *>(QLatin1String(design->name));
            if (design->kind == ControlKind::GroupBox)
                self(self, control, design->name);
            else
                chain.append(control);
        }
    };
    visit(visit, clientArea, nullptr);

    for (qsizetype i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain.at(i - 1), chain.at(i));
    if (chain.isEmpty()) {
        // A window without focusable controls takes the focus itself.
        setFocusPolicy(Qt::StrongFocus);
        setFocus(Qt::OtherFocusReason);
    } else
        chain.first()->setFocus(Qt::OtherFocusReason);
}

void TForm::SetDefaultButton(const char *name)
{
    if (!name)
        return;
    auto *button = Control<QPushButton>(name);
    button->setDefault(true);
    auto *keys = new DefaultButtonKeys(button, this);
    for (QLineEdit *edit : clientArea->findChildren<QLineEdit *>())
        edit->installEventFilter(keys);
}

void TForm::Close()
{
    close();
}

void TForm::ShowModeless()
{
    show();
    raise();
    activateWindow();
}

bool TForm::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate && Application)
        Application->FocusReceived(this);
    // Labels size themselves to their texts when the window shows: measuring them at start-up
    // would load every font of a dialog that may never be opened.
    if (event->type() == QEvent::Show) {
        for (QLabel *label : clientArea->findChildren<QLabel *>())
            label->adjustSize();
    }
    return QWidget::event(event);
}

void TForm::closeEvent(QCloseEvent *event)
{
    // No window refuses to close. The main window stays on the screen until the exit sequence.
    event->ignore();
    if (Application && Application->MainForm == this) {
        Application->RequestQuit();
        return;
    }
    const bool wasActive = isActiveWindow();
    hide();
    if (wasActive && Application)
        Application->ActivateNextWindow(this);
}
