#include "ToolkitTranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

void LoadCzechToolkitTexts()
{
    auto *translator = new QTranslator(QCoreApplication::instance());
    // Without the translation installed Qt's texts stay English; the windows work the same.
    if (translator->load(
            QStringLiteral("qtbase_cs"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
}
