// The group boxes of every window as they are painted: the frame's top line runs through the
// title, and every control placed in a box lies inside its frame.

#include "ProgramFixture.h"

#include <Fonts.h>

#include <QGroupBox>
#include <QImage>

// The frame of a group box as found in its picture, without its controls.
struct PaintedFrame
{
    int lineTop = -1; // the first row of the top line
    QRect inside; // bounded by the lines' inner edges
    int titleInkTop = -1, titleInkBottom = -1; // rows of the title's ink
};

static PaintedFrame Paint(QGroupBox *box)
{
    QImage image(box->size(), QImage::Format_RGB32);
    box->render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    const int w = box->width(), h = box->height();
    // Some styles fill the inside of the frame; the top right corner is outside it in any style.
    const QRgb outside = image.pixel(w - 1, 0);
    const QRgb inside = image.pixel(w / 2, h / 2);
    auto ink = [&](QPoint at) {
        return image.valid(at) && image.pixel(at) != outside && image.pixel(at) != inside;
    };

    // Walks from an edge towards the middle: past the outside, then past the line.
    auto innerEdge = [&](QPoint from, QPoint step, int *lineStart = nullptr) {
        QPoint at = from;
        while (image.valid(at) && image.pixel(at) == outside && !ink(at))
            at += step;
        if (lineStart)
            *lineStart = step.y() ? at.y() : at.x();
        while (ink(at))
            at += step;
        return at;
    };
    const int column = w - 10; // right of any title
    PaintedFrame frame;
    const int top = innerEdge({ column, 0 }, { 0, 1 }, &frame.lineTop).y();
    const int bottom = innerEdge({ column, h - 1 }, { 0, -1 }).y();
    const int left = innerEdge({ 0, h / 2 }, { 1, 0 }).x();
    const int right = innerEdge({ w - 1, h / 2 }, { -1, 0 }).x();
    frame.inside = QRect(QPoint(left, top), QPoint(right, bottom));

    // The title's ink: anything in the upper left that is not the top line itself.
    for (int y = 0; y < h / 2; ++y) {
        if (ink({ column, y }))
            continue;
        for (int x = left; x < w / 2; ++x) {
            if (ink({ x, y })) {
                if (frame.titleInkTop < 0)
                    frame.titleInkTop = y;
                frame.titleInkBottom = y;
                break;
            }
        }
    }
    return frame;
}

class TestGroupBoxes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void topLineRunsThroughTitle_data() { Boxes(); }
    void topLineRunsThroughTitle();
    void controlsLieInsideFrame_data() { Boxes(); }
    void controlsLieInsideFrame();

private:
    static void Boxes();
    QGroupBox *ShowBox();

    std::unique_ptr<ProgramFixture> program;
};

void TestGroupBoxes::initTestCase()
{
    QApplication::setQuitOnLastWindowClosed(false);
    if (TextHeight() != 13)
        QSKIP("the layout tests expect a 96 dpi screen");
}

void TestGroupBoxes::init()
{
    program = std::make_unique<ProgramFixture>();
}

void TestGroupBoxes::cleanup()
{
    program.reset();
}

// Every group box of every window.
void TestGroupBoxes::Boxes()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("box");
    QTest::newRow("main window, servers") << "Form1"
                                          << "GroupBox1";
    QTest::newRow("main window, quick start") << "Form1"
                                              << "GroupBox2";
    QTest::newRow("about dialog, author") << "Form2"
                                          << "GroupBox1";
}

QGroupBox *TestGroupBoxes::ShowBox()
{
    QFETCH(QString, window);
    QFETCH(QString, box);
    WriteFile("login.ini", SampleServerList());
    program->Start();
    QtForm *form = WindowOf(window == "Form1" ? static_cast<TForm *>(Form1) : Form2);
    form->show(); // labels size themselves to their texts when their window shows
    auto *groupBox = form->findChild<QGroupBox *>(box);
    if (!groupBox)
        qFatal("no group box %s", qPrintable(box));
    return groupBox;
}

void TestGroupBoxes::topLineRunsThroughTitle()
{
    const PaintedFrame frame = Paint(ShowBox());
    QVERIFY2(frame.titleInkTop >= 0, "no title painted");
    QVERIFY2(frame.titleInkTop < frame.lineTop && frame.lineTop < frame.titleInkBottom,
        qPrintable(QStringLiteral("title from row %1 to %2, top line at row %3")
                       .arg(frame.titleInkTop)
                       .arg(frame.titleInkBottom)
                       .arg(frame.lineTop)));
    QVERIFY(qAbs((frame.titleInkTop + frame.titleInkBottom) / 2 - frame.lineTop) <= 2);
}

void TestGroupBoxes::controlsLieInsideFrame()
{
    QGroupBox *box = ShowBox();
    const PaintedFrame frame = Paint(box);
    const QList<QWidget *> controls = box->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    QVERIFY(!controls.isEmpty());
    for (QWidget *control : controls) {
        const QRect at = control->geometry();
        QVERIFY2(frame.inside.contains(at),
            qPrintable(QStringLiteral("%1 at (%2, %3) to (%4, %5); the frame's inside is "
                                      "(%6, %7) to (%8, %9)")
                           .arg(control->objectName())
                           .arg(at.left())
                           .arg(at.top())
                           .arg(at.right())
                           .arg(at.bottom())
                           .arg(frame.inside.left())
                           .arg(frame.inside.top())
                           .arg(frame.inside.right())
                           .arg(frame.inside.bottom())));
    }
}

QTEST_MAIN(TestGroupBoxes)
#include "tst_groupboxes.moc"
