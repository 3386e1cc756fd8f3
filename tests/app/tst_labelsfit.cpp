// Every label of every window keeps its whole text in the font the program gets on a Linux
// desktop: nothing to its right covers the end of it and its parent does not cut it off.

#include "ProgramFixture.h"

#include <Fonts.h>

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>

#include <algorithm>

namespace {

// The pixels a label has from its left edge to the next control to its right that shares any of
// its rows, or to its parent's inner edge.
int Room(const QLabel *label)
{
    const QWidget *parent = label->parentWidget();
    const auto *box = qobject_cast<const QGroupBox *>(parent);
    int right = box ? box->contentsRect().right() + 1 : parent->width();
    const QRect own = label->geometry();
    for (const QWidget *sibling : parent->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        const QRect other = sibling->geometry();
        if (sibling != label && other.left() > own.left() && other.top() < own.bottom()
            && other.bottom() > own.top())
            right = qMin(right, other.left());
    }
    return right - own.left();
}

} // namespace

class TestLabelsFit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void labelTextsFit_data();
    void labelTextsFit();
};

void TestLabelsFit::initTestCase()
{
    QApplication::setQuitOnLastWindowClosed(false);
    if (TextHeight() != 13)
        QSKIP("the designs are measured at 96 dpi");
}

void TestLabelsFit::labelTextsFit_data()
{
    QTest::addColumn<QString>("window");
    QTest::newRow("main window") << "Form1";
    QTest::newRow("about dialog") << "Form2";
    QTest::newRow("settings dialog") << "Form3";
}

void TestLabelsFit::labelTextsFit()
{
    QFETCH(QString, window);
    ProgramFixture program;
    WriteFile("login.ini", SampleServerList());
    program.Create();
    const auto &forms = program.application->Forms();
    QtForm *form = WindowOf(*std::find_if(forms.begin(), forms.end(),
        [&](const TForm *made) { return QString::fromStdString(made->Name) == window; }));
    form->show(); // labels take their size when their window shows

    const QList<QLabel *> labels = form->ClientArea()->findChildren<QLabel *>();
    QVERIFY(!labels.isEmpty());
    QStringList cut;
    for (const QLabel *label : labels) {
        const int needed = QFontMetrics(label->font()).horizontalAdvance(label->text());
        if (needed > Room(label))
            cut << QStringLiteral("%1 \"%2\" (%3 > %4 pixels, %5)")
                       .arg(label->objectName(), label->text())
                       .arg(needed)
                       .arg(Room(label))
                       .arg(QFontInfo(label->font()).family());
    }
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));

    // Without MS Sans Serif the windows rely on Liberation Sans, which has the metrics they were
    // laid out for; whatever fontconfig would take in its place is wider.
    if (!QFontDatabase::hasFamily(QStringLiteral("MS Sans Serif"))) {
        for (const QLabel *label : labels)
            QCOMPARE(QFontInfo(label->font()).family(), QStringLiteral("Liberation Sans"));
    }
}

QTEST_MAIN(TestLabelsFit)
#include "tst_labelsfit.moc"
