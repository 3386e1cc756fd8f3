/*
 * Creates the Qt peers and converts between the program's Windows-1250 or UTF-16 strings and
 * QString at the boundary. The Qt calls rely on a QApplication that already exists.
 */
#include "QtWindowSystem.h"

#include "Cp1250Text.h"
#include "ErrorBox.h"
#include "QtApplication.h"
#include "QtForm.h"

#include <QCoreApplication>

std::unique_ptr<ApplicationPeer> QtWindowSystem::MakeApplicationPeer(
    ApplicationEvents &application, const std::string &title)
{
    return std::make_unique<QtApplication>(application, title);
}

std::unique_ptr<FormPeer> QtWindowSystem::MakeFormPeer(
    FormEvents &form, const FormDesign &design, FormPeer *owner)
{
    // The cast relies on each owner being a QtForm from this factory; a null owner stays null and
    // gives a window without a parent.
    return std::make_unique<QtForm>(form, design, static_cast<QtForm *>(owner));
}

std::string QtWindowSystem::ProgramFile() const
{
    return BytesOf(QCoreApplication::applicationFilePath());
}

// Lowering goes through Unicode, so accented letters change too, independent of the user's locale.
std::string QtWindowSystem::LowerCase(std::string_view text) const
{
    return BytesOf(TextOf(text).toLower());
}

void QtWindowSystem::ShowErrorBox(
    const std::u16string &text, const std::string &title, FormPeer *over)
{
    ::ShowErrorBox(QString::fromStdU16String(text), TextOf(title), static_cast<QtForm *>(over));
}

void QtWindowSystem::ShowFatalReport(std::exception_ptr failure)
{
    ::ShowFatalReport(failure);
}
