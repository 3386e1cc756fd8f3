#pragma once

// Runs the program's windows inside a test: a fresh application object and its three windows in
// a scratch working folder, and a watcher that answers error boxes and records what they showed.

#include <Cp1250Text.h>
#include <Forms.h>
#include <QtForm.h>
#include <QtWindowSystem.h>
#include <TApplication.h>
#include <TForm.h>
#include <Unit1.h>
#include <Unit2.h>
#include <Unit3.h>

#include <QAction>
#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>
#include <string>

struct ShownBox
{
    QString title;
    QString text;
    QMessageBox::Icon icon;
    QMessageBox::StandardButtons buttons;
    QStringList disabledWindows; // the program's visible windows that were disabled meanwhile
    QRect frame; // on the screen, with the window manager's frame
    Qt::WindowFlags flags;
};

// Answers every message box with OK as soon as it shows, after noting what it showed.
class BoxWatcher : public QObject
{
public:
    BoxWatcher()
    {
        timer.setInterval(5);
        connect(&timer, &QTimer::timeout, this, [this] { Answer(); });
        timer.start();
    }
    QList<ShownBox> boxes;

private:
    void Answer()
    {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<QMessageBox *>(window);
            if (!box || !box->isVisible())
                continue;
            ShownBox shown { box->windowTitle(), box->text(), box->icon(), box->standardButtons(),
                {}, box->frameGeometry(), box->windowFlags() };
            for (QWidget *other : QApplication::topLevelWidgets()) {
                if (other != box && qobject_cast<QtForm *>(other) && other->isVisible()
                    && !other->isEnabled())
                    shown.disabledWindows.append(other->objectName());
            }
            boxes.append(shown);
            box->button(QMessageBox::Ok)->click();
        }
    }
    QTimer timer;
};

// The widget that shows a window of the program.
inline QtForm *WindowOf(const TForm *form)
{
    return static_cast<QtForm *>(&form->Peer());
}

inline void WriteFile(const QString &name, const QByteArray &bytes)
{
    QFile file(name);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

inline QByteArray ReadFile(const QString &name)
{
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        return "<missing>";
    return file.readAll();
}

// 18 lines, each ending in CR LF.
inline QByteArray ServerList(const QList<QByteArray> &lines)
{
    QByteArray bytes;
    for (int i = 0; i < 18; ++i)
        bytes += lines.value(i) + "\r\n";
    return bytes;
}

inline QByteArray SampleServerList()
{
    return ServerList(
        { "Alpha", "Beta", "Gamma", "Delta", "Epsilon", "Zeta", "10.0.0.1", "10.0.0.2", "10.0.0.3",
            "10.0.0.4", "10.0.0.5", "10.0.0.6", "2591", "2592", "2593", "2594", "2595", "2596" });
}

// The settings dialog, as the tests drive it.

// Opens it with "&Nastavení" and waits until it is the active window.
inline void OpenSettings()
{
    WindowOf(Form1)->findChild<QAction *>("Nastaven1")->trigger();
    QVERIFY(QTest::qWaitForWindowActive(WindowOf(Form3)));
    QTest::qWait(20);
}

// Field 1 to 18: Edit1 to Edit18.
inline QLineEdit *SettingsField(int number)
{
    QLineEdit *field
        = WindowOf(Form3)->findChild<QLineEdit *>(QStringLiteral("Edit%1").arg(number));
    if (!field)
        qFatal("no field Edit%d", number);
    return field;
}

// The whole texts of the 18 fields, the parts that they do not show included.
inline QStringList SettingsFieldTexts()
{
    QStringList texts;
    for (int number = 1; number <= 18; ++number)
        texts << TextOf(Form3->Component<TEdit>("Edit" + std::to_string(number))->Text());
    return texts;
}

// The dialog's initial texts, field by field.
inline QStringList InitialSettingsTexts()
{
    QStringList texts;
    for (int entry = 1; entry <= 6; ++entry)
        texts << QStringLiteral("Server %1").arg(entry) << QStringLiteral("IP %1").arg(entry)
              << QStringLiteral("Port %1").arg(entry);
    return texts;
}

// Replaces a field's text as typing would (QTest types ASCII only).
inline void TypeInto(QLineEdit *field, const QString &text)
{
    field->setFocus(Qt::TabFocusReason);
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Delete);
    field->insert(text);
}

// The program's windows of that designer name: top-level widgets all, the dialogs too.
inline QList<QtForm *> ProgramWindows(const QString &name)
{
    QList<QtForm *> windows;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *form = qobject_cast<QtForm *>(widget);
        if (form && form->objectName() == name)
            windows.append(form);
    }
    return windows;
}

// A dialog's frame as designed: its title, its first position, its client area, a fixed size,
// the close box only, and no parent: the main window's peer, which the window manager puts in
// front of the main window or behind it as the user activates them.
inline void VerifyDialogFrame(TForm *form, const QString &title, QPoint position, QSize client)
{
    QtForm *dialog = WindowOf(form);
    QCOMPARE(dialog->windowTitle(), title);
    QCOMPARE(dialog->pos(), position);
    QCOMPARE(dialog->ClientArea()->size(), client);
    QCOMPARE(dialog->minimumSize(), dialog->maximumSize());
    const Qt::WindowFlags flags = dialog->windowFlags();
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QVERIFY((flags & Qt::WindowType_Mask) == Qt::Dialog);
    QCOMPARE(dialog->parentWidget(), nullptr);
}

class ProgramFixture
{
public:
    ProgramFixture()
    {
        previous = QDir::currentPath();
        QDir::setCurrent(folder.path());
    }
    ~ProgramFixture()
    {
        application.reset();
        QDir::setCurrent(previous);
    }

    // Makes the application object and the three windows, hidden.
    void Create(const std::string &programFile = "/opt/game/Tarvelin")
    {
        application = std::make_unique<TApplication>(windowSystem, programFile);
        CreateForms(*application);
    }

    // Start-up and the first showing of the main window, as the message loop does.
    void Start()
    {
        Create();
        application->ShowMainWindow();
        QVERIFY(QTest::qWaitForWindowActive(WindowOf(Form1)));
        QTest::qWait(20);
    }

    // Brings one of the program's windows (or any other) to the front with the focus.
    static void Activate(QWidget *window)
    {
        window->show();
        window->raise();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        QTest::qWait(20);
    }

    template <class T> static T *Find(const TForm *form, const char *name)
    {
        T *control = WindowOf(form)->findChild<T *>(QLatin1String(name));
        if (!control)
            qFatal("no control %s", name);
        return control;
    }
    static QPushButton *Button(const char *name) { return Find<QPushButton>(Form1, name); }
    static QString Caption(int entry)
    {
        return Button(QByteArray("Button" + QByteArray::number(entry + 1)).constData())->text();
    }

    QTemporaryDir folder;
    BoxWatcher watcher;
    QtWindowSystem windowSystem;
    std::unique_ptr<TApplication> application;

private:
    QString previous;
};
