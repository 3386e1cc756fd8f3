// The about dialog: layout and fonts, keys that do nothing, and its life as a modeless window
// beside the main window and the settings dialog.

#include "ProgramFixture.h"

#include <Fonts.h>

#include <QAction>
#include <QGroupBox>
#include <QLabel>

// Runs the program anew for each test or data row and works its about dialog from outside. init
// builds a ProgramFixture and writes a server list; the test then either calls Start and reaches
// the dialog through the main window's action in Open, or, where just the layout matters, calls
// Create and shows Form2 directly. Outcomes are read from the widgets, from the application's own
// FocusedWindow and Terminated, and from login.cfg, which a main window button writes. cleanup
// destroys the program before the next row.
class TestUnit2 : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void dialogAsDesigned();
    void controlsAsDesigned_data();
    void controlsAsDesigned();
    void textsFitTheirPlaces();

    void keysDoNothing_data();
    void keysDoNothing();
    void reopensWhereLeft();
    void bothDialogsLeaveMainWindowUsable();

private:
    // Needs a started program, because the action belongs to the main window. Returns once the
    // dialog is active, as callers go on to send keys or read the focus; the short wait lets
    // events queued by the activation run first.
    static void Open()
    {
        WindowOf(Form1)->findChild<QAction *>("Npovda1")->trigger();
        QVERIFY(QTest::qWaitForWindowActive(WindowOf(Form2)));
        QTest::qWait(20);
    }
    static QWidget *Control(const char *name) { return ProgramFixture::Find<QWidget>(Form2, name); }

    std::unique_ptr<ProgramFixture> program;
};

void TestUnit2::initTestCase()
{
    // Windows are closed and programs destroyed many times within one QApplication; the default
    // would have it quit when the last window closes.
    QApplication::setQuitOnLastWindowClosed(false);
    // A skip in initTestCase skips every test of the class, the key and window tests too.
    if (TextHeight() != 13)
        QSKIP("the layout tests expect a 96 dpi screen");
}

void TestUnit2::init()
{
    program = std::make_unique<ProgramFixture>();
    WriteFile("login.ini", SampleServerList());
}

void TestUnit2::cleanup()
{
    program.reset();
}

void TestUnit2::dialogAsDesigned()
{
    program->Start();
    QVERIFY(!WindowOf(Form2)->isVisible());
    Open();
    VerifyDialogFrame(Form2, QStringLiteral("O programu Tarvelin"), { 166, 184 }, { 351, 89 });
    // A check that fails inside the helper returns from the helper alone, so the test has to ask
    // before it goes on.
    if (QTest::currentTestFailed())
        return;

    // No control takes the focus: the window itself has it, and counts as the focused window.
    for (QWidget *control : WindowOf(Form2)->ClientArea()->findChildren<QWidget *>())
        QCOMPARE(control->focusPolicy(), Qt::NoFocus);
    QCOMPARE(QApplication::focusWidget(), WindowOf(Form2));
    QCOMPARE(program->application->FocusedWindow, Form2);
}

void TestUnit2::controlsAsDesigned_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QPoint>("position");
    QTest::addColumn<QString>("text");
    QTest::addColumn<qreal>("points");
    QTest::addColumn<bool>("bold");

    // The name serves as row tag and object name. Texts go through fromUtf8 because they hold
    // Czech letters and ©; fromLatin1 would turn each into two characters.
    auto row = [](const char *name, const char *parent, QPoint position, const char *text,
                   qreal points, bool bold) {
        QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(parent) << position
                            << QString::fromUtf8(text) << points << bold;
    };
    // 8.25 points: 11 pixels at 96 dpi; 9.75: 13 pixels; 12: 16 pixels.
    row("Label1", "ClientArea", { 30, 0 }, "Tarvelin", 12, false);
    row("Label5", "ClientArea", { 239, 5 }, "v. 2.0", 8.25, false);
    row("Label6", "ClientArea", { 8, 28 }, "Druhé vylepšené vydání Tarvelinu  ", 8.25, false);
    row("Label7", "ClientArea", { 8, 42 }, "s možností nastavování serverů.", 8.25, false);
    row("GroupBox1", "ClientArea", { 220, 28 }, "Tým Tarvelinu", 8.25, true);
    // Positions count from the parent: { 8, 16 } in the box at { 220, 28 } is { 228, 44 } in the
    // client area.
    row("Label4", "GroupBox1", { 8, 16 }, "tym@example.org", 9.75, true);
    row("Label3", "GroupBox1", { 8, 32 }, "Web: example.org", 9.75, true);
    row("Label2", "ClientArea", { 14, 60 }, "© 2026 Tým Tarvelinu", 12, true);
}

void TestUnit2::controlsAsDesigned()
{
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(QPoint, position);
    QFETCH(QString, text);
    QFETCH(qreal, points);
    QFETCH(bool, bold);

    program->Create();
    WindowOf(Form2)
        ->show(); // the controls are made, and the labels sized, when the dialog first shows
    auto *control = WindowOf(Form2)->findChild<QWidget *>(name);
    QVERIFY(control);
    // Checked before the position, which means nothing without the right parent.
    QCOMPARE(control->parentWidget()->objectName(), parent);
    QCOMPARE(control->pos(), position);
    // The one group box has a fixed size, so it stands here and not in the rows; a control that is
    // neither box nor label fails below.
    if (auto *box = qobject_cast<QGroupBox *>(control)) {
        QCOMPARE(box->title(), text);
        QCOMPARE(box->size(), QSize(125, 57));
    } else {
        auto *label = qobject_cast<QLabel *>(control);
        QVERIFY(label);
        QCOMPARE(label->text(), text);
        QCOMPARE(label->size(), label->sizeHint()); // sized to its text
    }
    QCOMPARE(control->font().pointSizeF(), points);
    QCOMPARE(control->font().bold(), bold);
    // Label5, Label6 and Label7 use plain 8.25 points and are left out; GroupBox1 has the same
    // size but is bold, so its colour is checked.
    if (points != 8.25 || bold)
        QCOMPARE(control->palette().color(QPalette::WindowText), QColor(Qt::black));
}

void TestUnit2::textsFitTheirPlaces()
{
    program->Create();
    WindowOf(Form2)
        ->show(); // the controls are made, and the labels sized, when the dialog first shows
    // The five labels and the box are children of the client area, so their geometries share its
    // coordinates and can be compared directly.
    const QRect client = WindowOf(Form2)->ClientArea()->rect();
    const QRect box = Control("GroupBox1")->geometry();
    for (const char *name : { "Label1", "Label5", "Label6", "Label7", "Label2" }) {
        const QRect label = Control(name)->geometry();
        QVERIFY2(client.contains(label), name);
        QVERIFY2(!label.intersects(box), name);
    }
    // The name stands left of the version.
    QVERIFY(Control("Label1")->geometry().right() < Control("Label5")->x());
    // The contact lines stay within the group box's frame, left, right and below.
    const QRect inside = Control("GroupBox1")->contentsRect();
    for (const char *name : { "Label4", "Label3" }) {
        const QRect label = Control(name)->geometry();
        QVERIFY2(label.left() >= inside.left() && label.right() <= inside.right(), name);
        QVERIFY2(label.bottom() <= inside.bottom(), name);
    }
}

void TestUnit2::keysDoNothing_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
    QTest::newRow("Esc") << int(Qt::Key_Escape);
    QTest::newRow("Tab") << int(Qt::Key_Tab);
    QTest::newRow("Space") << int(Qt::Key_Space);
}

void TestUnit2::keysDoNothing()
{
    QFETCH(int, key);
    program->Start();
    Open();
    QTest::keyClick(WindowOf(Form2), Qt::Key(key));
    // Gives a delayed reaction, such as a queued close, time to happen before the checks.
    QTest::qWait(20);
    QVERIFY(WindowOf(Form2)->isVisible());
    QVERIFY(WindowOf(Form2)->isActiveWindow());
    QCOMPARE(QApplication::focusWidget(), WindowOf(Form2));
    QCOMPARE(program->application->FocusedWindow, Form2);
    QVERIFY(!program->application->Terminated);
    // No key may have set off a main window button, which would have written login.cfg.
    QCOMPARE(ReadFile("login.cfg"), QByteArray("<missing>"));
}

void TestUnit2::reopensWhereLeft()
{
    program->Start();
    Open();
    WindowOf(Form2)->move(400, 300);
    WindowOf(Form2)->close(); // the close box
    QVERIFY(!WindowOf(Form2)->isVisible());
    QTRY_VERIFY(WindowOf(Form1)->isActiveWindow());
    Open();
    QCOMPARE(WindowOf(Form2)->pos(), QPoint(400, 300));

    // Chosen again while open behind the main window: the same window, to the front.
    ProgramFixture::Activate(WindowOf(Form1));
    Open();
    QCOMPARE(WindowOf(Form2)->pos(), QPoint(400, 300));
    QCOMPARE(ProgramWindows("Form2").size(), 1);
}

void TestUnit2::bothDialogsLeaveMainWindowUsable()
{
    program->Start();
    Open();
    WindowOf(Form1)->findChild<QAction *>("Nastaven1")->trigger();
    QVERIFY(QTest::qWaitForWindowActive(WindowOf(Form3)));
    QVERIFY(WindowOf(Form2)->isVisible() && WindowOf(Form3)->isVisible());

    ProgramFixture::Activate(WindowOf(Form1));
    // The buttons are numbered one above the entries: Button6 picks entry 5, Epsilon, with both
    // dialogs still open.
    QTest::mouseClick(ProgramFixture::Button("Button6"), Qt::LeftButton);
    QCOMPARE(ReadFile("login.cfg"),
        QByteArray(";Nastaveni pro server:Epsilon\r\n"
                   "LoginServer=10.0.0.5,2595\r\n"));
    QTRY_VERIFY(program->application->Terminated);
    QVERIFY(program->watcher.boxes.isEmpty());
}

QTEST_MAIN(TestUnit2)
#include "tst_unit2.moc"
