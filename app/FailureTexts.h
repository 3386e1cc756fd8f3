#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

// What the error boxes say of a failure, in every window system alike.

// The message of a failure as the user sees it, without the closing period. The program's own
// failures carry Windows-1250 text; any other's what() is read the same way.
std::u16string FailureMessage(std::exception_ptr failure);

// The type name of a failure as the program writes it ("EResNotFound").
std::u16string FailureTypeName(std::exception_ptr failure);

// The fatal report's text: "Exception <type> in module <file> at <address>.\n<message><period>",
// the program file's name cut to 63 characters, the address in eight hexadecimal digits, and the
// period only where the message is not empty and ends in none.
std::u16string FatalFailureText(std::u16string_view typeName, std::u16string_view moduleName,
    std::uint32_t address, std::u16string_view message);

// The fatal report's text for a failure raised at `address` in the program file whose full path
// is `programFile`.
std::u16string FatalReportText(
    std::exception_ptr failure, std::u16string_view programFile, std::uint32_t address);
