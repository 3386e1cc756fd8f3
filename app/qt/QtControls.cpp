/*
 * Makes the Qt widget for each kind of control in a design and ties it to the program's
 * ControlEvents. The user's actions come in through lambdas connected to the widgets' signals, and
 * texts pass both ways through Text and SetText, converted between byte strings and QString. A
 * widget belongs to its Qt parent but its peer to the caller, so a peer is usable only while that
 * parent lives. The lambdas hold the events by reference, so the events object must outlive the
 * signals.
 */
#include "QtControls.h"

#include "Cp1250Text.h"
#include "QtEdit.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>

#include <limits>

namespace {

class ButtonPeer : public QtControl
{
public:
    ButtonPeer(ControlEvents &events, const QString &caption, QWidget *parent)
        : QtControl(new QPushButton(caption, parent))
    {
        auto *pushButton = static_cast<QPushButton *>(widget);
        // A focused auto-default button clicks itself on Enter. With this off, only the button
        // that the window makes its default does so.
        pushButton->setAutoDefault(false);
        QObject::connect(
            pushButton, &QPushButton::clicked, pushButton, [&events] { events.Clicked(); });
    }
    std::string Text() const override
    {
        return BytesOf(static_cast<QPushButton *>(widget)->text());
    }
    void SetText(std::string text) override
    {
        static_cast<QPushButton *>(widget)->setText(TextOf(text));
    }
};

class GroupBoxPeer : public QtControl
{
public:
    GroupBoxPeer(const QString &caption, QWidget *parent)
        : QtControl(new QGroupBox(caption, parent))
    { }
    std::string Text() const override { return BytesOf(static_cast<QGroupBox *>(widget)->title()); }
    void SetText(std::string text) override
    {
        static_cast<QGroupBox *>(widget)->setTitle(TextOf(text));
    }
};

class LabelPeer : public QtControl
{
public:
    LabelPeer(const QString &caption, QWidget *parent)
        : QtControl(new QLabel(caption, parent))
    { }
    std::string Text() const override { return BytesOf(static_cast<QLabel *>(widget)->text()); }
    void SetText(std::string text) override
    {
        static_cast<QLabel *>(widget)->setText(TextOf(text));
    }
};

class EditPeer : public QtControl
{
public:
    EditPeer(ControlEvents &events, const ControlDesign &design, QWidget *parent)
        : QtControl(new QtEdit(parent))
    {
        auto *field = static_cast<QtEdit *>(widget);
        // Without a limit of its own an edit holds any text; Qt's default would cut it at 32767.
        field->setMaxLength(
            design.maxLength > 0 ? design.maxLength : std::numeric_limits<int>::max());
        // Set after the limit, which therefore applies to it, and before the connection, so the
        // initial text is not reported as an edit.
        field->setText(QString::fromUtf8(design.text));
        QObject::connect(
            field, &QLineEdit::textChanged, field, [&events, field](const QString &text) {
                // SetProgramText below emits textChanged again and re-enters this lambda. Without
                // this return the rule would be applied to its own result.
                if (field->ProgramChange())
                    return;
                // Typing 5 over a fully selected 120 arrives as the text "5", caret 1 and
                // EditOfWhole. The view points into the signal's text, so it holds only during the
                // call. An empty result leaves the field as the user made it.
                const std::optional<FieldText> made = events.Edited(
                    std::u16string_view(
                        reinterpret_cast<const char16_t *>(text.utf16()), std::size_t(text.size())),
                    std::size_t(field->cursorPosition()), field->Change());
                if (made)
                    field->SetProgramText(
                        QString::fromStdU16String(made->text), qsizetype(made->caret));
            });
    }
    std::string Text() const override { return BytesOf(static_cast<QtEdit *>(widget)->text()); }
    // The caret goes to the start, as in a native edit. At the end, it would have Qt lay out the
    // whole text to find where the end shows, at the first paint and again after every change.
    void SetText(std::string text) override
    {
        static_cast<QtEdit *>(widget)->SetProgramText(TextOf(text), 0);
    }
};

// A QAction is not a widget, so this peer is no QtControl and must not reach code that casts a
// ControlPeer to one, such as a window's tab chain.
class MenuItemPeer : public ControlPeer
{
public:
    MenuItemPeer(ControlEvents &events, const MenuItemDesign &design, QMenuBar *menuBar)
        : action(menuBar->addAction(QString::fromUtf8(design.caption)))
    {
        action->setObjectName(QLatin1String(design.name));
        QObject::connect(action, &QAction::triggered, action, [&events] { events.Clicked(); });
    }
    std::string Text() const override { return BytesOf(action->text()); }
    void SetText(std::string text) override { action->setText(TextOf(text)); }
    void SetFocus() override { }
    bool CanFocus() const override { return false; }

private:
    QAction *const action; // owned by the menu bar
};

} // namespace

std::unique_ptr<QtControl> MakeQtControl(
    ControlEvents &events, const ControlDesign &design, QWidget *parent)
{
    const QString text = QString::fromUtf8(design.text);
    switch (design.kind) {
    case ControlKind::GroupBox:
        return std::make_unique<GroupBoxPeer>(text, parent);
    case ControlKind::PushButton:
        return std::make_unique<ButtonPeer>(events, text, parent);
    case ControlKind::Edit:
        return std::make_unique<EditPeer>(events, design, parent);
    case ControlKind::Label:
        return std::make_unique<LabelPeer>(text, parent);
    }
    // Reached only by a kind that no case names. A new ControlKind needs its own case, since the
    // window uses the returned peer at once.
    return nullptr;
}

std::unique_ptr<ControlPeer> MakeQtMenuItem(
    ControlEvents &events, const MenuItemDesign &design, QMenuBar *menuBar)
{
    return std::make_unique<MenuItemPeer>(events, design, menuBar);
}
