#include "FormAccessibility.h"

#include "QtForm.h"

#include <QAccessibleWidget>

namespace {

// Qt gives a widget the role of its class: a plain QWidget window is a client area (AT-SPI's
// "filler"), and only a QDialog is a dialog. The program's windows are plain widgets, because
// their keys are the program's own (a QDialog would close on Esc and press a button on Enter), so
// they say their role themselves. Asked only once a screen reader looks at a window.
QAccessibleInterface *FormInterface(const QString &className, QObject *object)
{
    if (className != QLatin1String(QtForm::staticMetaObject.className()))
        return nullptr;
    auto *form = static_cast<QtForm *>(object);
    return new QAccessibleWidget(
        form, form->Frame() == FrameKind::Dialog ? QAccessible::Dialog : QAccessible::Window);
}

} // namespace

void InstallFormAccessibility()
{
    QAccessible::installFactory(FormInterface);
}
