/*
 * Checks the Windows-1250 decoder and encoder against the system's own converter and against each
 * other. AllBytes supplies the 256 byte values for the comparison and for the round trip. The five
 * bytes the code page leaves undefined are kept out of the comparison and have a test of their
 * own. The encoder also gets texts that have no Windows-1250 form, which must come out as question
 * marks.
 */
#include "Cp1250.h"

#include <doctest/doctest.h>
#include <string>
#ifdef _WIN32
#include <windows.h>
#else
#include <iconv.h>
#endif

namespace {

const std::string UndefinedBytes("\x81\x83\x88\x90\x98", 5);

std::string AllBytes()
{
    std::string bytes(256, '\0');
    for (int b = 0; b < 256; ++b)
        bytes[b] = char(b);
    return bytes;
}

// The system's own converter, as an independent reference. Returns 0 for an undefined byte.
char16_t SystemDecode(unsigned char byte)
{
    const char in[1] = { char(byte) };
#ifdef _WIN32
    // MB_ERR_INVALID_CHARS makes the call fail on an invalid byte instead of substituting a
    // character; the count is then 0.
    wchar_t out[2] = {};
    const int count = ::MultiByteToWideChar(1250, MB_ERR_INVALID_CHARS, in, 1, out, 2);
    return count == 1 ? char16_t(out[0]) : u'\0';
#else
    iconv_t converter = iconv_open("UTF-16LE", "CP1250");
    REQUIRE_MESSAGE(converter != iconv_t(-1), "the C library has no CP1250 converter");
    unsigned char out[4] = {};
    char *inPtr = const_cast<char *>(in);
    char *outPtr = reinterpret_cast<char *>(out);
    size_t inLeft = 1, outLeft = sizeof out;
    const size_t result = iconv(converter, &inPtr, &inLeft, &outPtr, &outLeft);
    iconv_close(converter);
    // UTF-16LE puts the low byte first and adds no byte order mark. Š, byte 8A, arrives as 60 01
    // and becomes 0x60 | 0x01 << 8 = 0x0160.
    return result == size_t(-1) ? u'\0' : char16_t(out[0] | out[1] << 8);
#endif
}

} // namespace

TEST_CASE("decodes like the system's converter")
{
    const std::u16string text = DecodeCp1250(AllBytes());
    REQUIRE(text.size() == 256);
    for (int b = 0; b < 256; ++b) {
        // Converters may treat these bytes differently, so the system is no reference for them.
        if (UndefinedBytes.find(char(b)) != std::string::npos)
            continue;
        CAPTURE(b);
        CHECK(int(text[b]) == int(SystemDecode(b)));
    }
}

#ifdef _WIN32
TEST_CASE("the W functions get the same text as the decoder gives")
{
    // Not the bytes widened one by one, nor the ANSI code page's reading of them.
    const std::string bytes = AllBytes();
    const std::u16string text = DecodeCp1250(bytes);
    // wchar_t has 16 bits on Windows, so the decoded text can be copied unit by unit.
    CHECK(WideOf(bytes) == std::wstring(text.begin(), text.end()));
}
#endif

// Byte 81 must become U+0081 and turn back into 81, so that no byte is lost even without a
// character assigned to it.
TEST_CASE("undefined bytes become C1 code points")
{
    for (const char byte : UndefinedBytes) {
        CAPTURE(int(static_cast<unsigned char>(byte)));
        const std::u16string text = DecodeCp1250(std::string(1, byte));
        CHECK(int(text.at(0)) == int(static_cast<unsigned char>(byte)));
        CHECK(EncodeCp1250(text) == std::string(1, byte));
    }
}

TEST_CASE("every byte survives a round trip")
{
    const std::string bytes = AllBytes();
    CHECK(EncodeCp1250(DecodeCp1250(bytes)) == bytes);
}

// U+0080 gives "?" because byte 80 already belongs to the euro sign. The emoji takes two UTF-16
// units but yields one question mark, while a lone surrogate yields one and leaves the x after it
// intact. Lengths are given where a text contains NUL, which would otherwise end it.
TEST_CASE("encodes")
{
    const struct
    {
        const char *name;
        std::u16string text;
        std::string bytes;
    } cases[] = {
        { "ASCII and NUL", std::u16string(u"a\0Z&", 4), std::string("a\0Z&", 4) },
        { "Czech letters", u"Zadáno řž ŘŽ ů", "Zad\xE1no \xF8\x9E \xD8\x8E \xF9" },
        { "euro and quotes", u"€„“", "\x80\x84\x93" },
        { "C1 code point not among the undefined bytes", u"\u0080", "?" },
        { "outside the code page", u"日ñ", "??" },
        { "character outside the BMP is one question mark", u"a😀b", "a?b" },
        { "lone surrogate", std::u16string { char16_t(0xD800), u'x' }, "?x" },
    };
    for (const auto &c : cases) {
        CAPTURE(c.name);
        CHECK(EncodeCp1250(c.text) == c.bytes);
    }
}
