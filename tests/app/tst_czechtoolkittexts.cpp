// Qt's own texts in the windows are Czech like the rest of the interface, whatever the locale.

#include <ToolkitTranslation.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include <memory>

class TestCzechToolkitTexts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void editContextMenuIsCzech();
};

void TestCzechToolkitTexts::initTestCase()
{
    // The test runs in the C locale, where Qt would speak English.
    QCOMPARE(QLocale::system().language(), QLocale::C);
    LoadCzechToolkitTexts();
}

void TestCzechToolkitTexts::editContextMenuIsCzech()
{
    QLineEdit edit(QStringLiteral("127.0.0.1"));
    const std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    QStringList texts;
    for (const QAction *action : menu->actions()) {
        if (!action->isSeparator())
            texts << action->text().section(QLatin1Char('\t'), 0, 0); // without the shortcut
    }
    const QStringList czech { "&Zpět", "&Znovu", "&Vyjmout", "&Kopírovat", "&Vložit", "Smazat",
        "Vybrat vše" };
    QCOMPARE(texts, czech);
}

QTEST_MAIN(TestCzechToolkitTexts)
#include "tst_czechtoolkittexts.moc"
