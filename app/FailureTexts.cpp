#include "FailureTexts.h"

#include <Cp1250.h>
#include <Failures.h>

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <typeinfo>

namespace {

std::u16string Ascii(std::string_view text)
{
    return std::u16string(text.begin(), text.end());
}

} // namespace

std::u16string FailureMessage(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const Exception &e) {
        return DecodeCp1250(e.Message);
    } catch (const std::bad_alloc &) {
        // what() would only name the type; say what happened, in the words of the I/O messages.
        return u"Out of memory";
    } catch (const std::exception &e) {
        return DecodeCp1250(e.what());
    } catch (...) {
        return u"Unknown failure";
    }
}

std::u16string FailureTypeName(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (...) {
        // Gives the type of the exception this catch is handling, so it works for a thrown type
        // with no common base too; it is null for an exception foreign to the C++ runtime.
        const std::type_info *type = abi::__cxa_current_exception_type();
        if (!type)
            return u"Exception";
        int status = 0;
        // The demangled name is allocated with malloc, hence std::free; if demangling fails, the
        // raw type name is used.
        std::unique_ptr<char, void (*)(void *)> name(
            abi::__cxa_demangle(type->name(), nullptr, nullptr, &status), std::free);
        return Ascii(status == 0 ? name.get() : type->name());
    }
}

std::u16string FatalFailureText(std::u16string_view typeName, std::u16string_view moduleName,
    std::uint32_t address, std::u16string_view message)
{
    char hexadecimal[9] {};
    std::snprintf(hexadecimal, sizeof hexadecimal, "%08X", unsigned(address));
    const bool period = !message.empty() && !message.ends_with(u'.');
    return u"Exception " + std::u16string(typeName) + u" in module "
        + std::u16string(moduleName.substr(0, 63)) + u" at " + Ascii(hexadecimal) + u".\n"
        + std::u16string(message) + (period ? u"." : u"");
}

std::u16string FatalReportText(
    std::exception_ptr failure, std::u16string_view programFile, std::uint32_t address)
{
    const std::u16string_view moduleName = programFile.substr(programFile.find_last_of(u"/\\") + 1);
    return FatalFailureText(FailureTypeName(failure), moduleName, address, FailureMessage(failure));
}
