/*
 * Turns a failure into words and shows them in a modal box. The exception pointer is rethrown
 * locally to learn its type and message. ReportFailure hands the message to ShowErrorBox, which
 * disables the visible windows while the box runs and afterwards restores them and the focus;
 * ReportFatalFailure adds the type, module and code offset and leaves the windows as they are.
 */
#include "ErrorBox.h"
#include "WindowsText.h"

#include <TApplication.h>

#include <Cp1250.h>
#include <Exception.h>

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include <cxxabi.h>
#include <dlfcn.h>

#include <cstdlib>
#include <memory>
#include <new>

namespace {

QString TypeName(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (...) {
        const std::type_info *type = abi::__cxa_current_exception_type();
        if (!type)
            return QStringLiteral("Exception");
        int status = 0;
        // The demangled name is allocated with malloc, hence std::free as the deleter. When
        // demangling fails, the raw type name is used.
        std::unique_ptr<char, void (*)(void *)> name(
            abi::__cxa_demangle(type->name(), nullptr, nullptr, &status), std::free);
        return QString::fromLatin1(status == 0 ? name.get() : type->name());
    }
}

// The offset from the module's load base stays the same wherever the system loads the module.
// Without a known module the low 32 bits of the address itself are returned, so nullptr gives 0.
quint32 ModuleOffset(const void *where)
{
    Dl_info info {};
    if (!where || !dladdr(where, &info) || !info.dli_fbase)
        return quint32(quintptr(where));
    return quint32(static_cast<const char *>(where) - static_cast<const char *>(info.dli_fbase));
}

// The program's windows that take part in the box: visible, enabled, top level.
QList<QPointer<QWidget>> DisableWindows()
{
    QList<QPointer<QWidget>> disabled;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        // Windows already disabled are left out of the list, so restoring it does not enable a
        // window that something else, such as an outer error box, had disabled.
        if (window->isVisible() && window->isEnabled())
            disabled.append(window);
    }
    for (QWidget *window : std::as_const(disabled))
        window->setEnabled(false);
    return disabled;
}

} // namespace

QString FailureMessage(std::exception_ptr failure)
{
    // The failure must not be null. std::bad_alloc has to be caught before its base
    // std::exception, or its own text would never be chosen.
    try {
        std::rethrow_exception(failure);
    } catch (const Exception &e) {
        return QString::fromStdU16String(DecodeCp1250(e.Message));
    } catch (const std::bad_alloc &) {
        // what() would only name the type; say what happened, in the words of the I/O messages.
        return QStringLiteral("Out of memory");
    } catch (const std::exception &e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return QStringLiteral("Unknown failure");
    }
}

void ReportFailure(std::exception_ptr failure)
{
    if (QWidget *capture = QWidget::mouseGrabber())
        capture->releaseMouse();
    const QString title
        = Application ? TextOf(Application->Title) : QCoreApplication::applicationName();
    ShowErrorBox(FailureMessage(failure) + QLatin1Char('.'), title);
}

void ShowErrorBox(const QString &text, const QString &title)
{
    // Noted before DisableWindows runs, because disabling a window takes the focus away from its
    // widgets.
    const QPointer<QWidget> active = QApplication::activeWindow();
    const QPointer<QWidget> focus = active ? active->focusWidget() : nullptr;

    // Restores in its destructor, so the windows come back even when the box is left by an
    // exception. The QPointers turn null for widgets destroyed meanwhile. The box is declared
    // later and so is gone before this runs.
    struct Restore
    {
        QList<QPointer<QWidget>> disabled;
        QPointer<QWidget> active;
        QPointer<QWidget> focus;
        ~Restore()
        {
            for (const QPointer<QWidget> &window : std::as_const(disabled)) {
                if (window)
                    window->setEnabled(true);
            }
            // Coming back from the box is no activation: the focus note has not changed.
            if (active) {
                active->activateWindow();
                if (focus)
                    focus->setFocus(Qt::ActiveWindowFocusReason);
            }
        }
    } restore { DisableWindows(), active, focus };

    QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok);
    box.setObjectName(QStringLiteral("ErrorBox"));
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

QString FatalFailureText(
    const QString &typeName, const QString &moduleName, quint32 address, const QString &message)
{
    const bool period = !message.isEmpty() && !message.endsWith(QLatin1Char('.'));
    // One arg() call fills every place in a single pass, so a "%1" inside the message stays as it
    // is. The address is padded to eight digits: 0x1a2b becomes 00001A2B.
    return QStringLiteral("Exception %1 in module %2 at %3.\n%4%5")
        .arg(typeName, moduleName.left(63),
            QStringLiteral("%1").arg(address, 8, 16, QLatin1Char('0')).toUpper(), message,
            period ? QStringLiteral(".") : QString());
}

void ReportFatalFailure(std::exception_ptr failure, const void *where)
{
    const QString module = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Application Error"),
        FatalFailureText(TypeName(failure), module, ModuleOffset(where), FailureMessage(failure)),
        QMessageBox::Ok);
    box.setObjectName(QStringLiteral("FatalErrorBox"));
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}
