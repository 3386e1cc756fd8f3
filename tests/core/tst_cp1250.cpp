#include "Cp1250.h"

#include <QTest>
#include <iconv.h>

namespace {

const QByteArray UndefinedBytes("\x81\x83\x88\x90\x98", 5);

QByteArray AllBytes()
{
    QByteArray bytes(256, '\0');
    for (int b = 0; b < 256; ++b)
        bytes[b] = char(b);
    return bytes;
}

// The C library's own converter, as an independent reference. Returns 0 for an undefined byte.
char16_t SystemDecode(unsigned char byte)
{
    iconv_t converter = iconv_open("UTF-16LE", "CP1250");
    if (converter == iconv_t(-1))
        qFatal("the C library has no CP1250 converter");
    char in[1] = { char(byte) };
    unsigned char out[4] = {};
    char *inPtr = in;
    char *outPtr = reinterpret_cast<char *>(out);
    size_t inLeft = 1, outLeft = sizeof out;
    const size_t result = iconv(converter, &inPtr, &inLeft, &outPtr, &outLeft);
    iconv_close(converter);
    return result == size_t(-1) ? u'\0' : char16_t(out[0] | out[1] << 8);
}

} // namespace

class TestCp1250 : public QObject
{
    Q_OBJECT

private slots:
    void decodesLikeTheSystemConverter();
    void undefinedBytesBecomeC1CodePoints();
    void everyByteSurvivesARoundTrip();
    void encodes_data();
    void encodes();
};

void TestCp1250::decodesLikeTheSystemConverter()
{
    const std::u16string text = DecodeCp1250(AllBytes().toStdString());
    QCOMPARE(text.size(), size_t(256));
    for (int b = 0; b < 256; ++b) {
        if (UndefinedBytes.contains(char(b)))
            continue;
        QVERIFY2(text[b] == SystemDecode(b), qPrintable(QString::number(b, 16)));
    }
}

void TestCp1250::undefinedBytesBecomeC1CodePoints()
{
    for (const char byte : UndefinedBytes) {
        const std::u16string text = DecodeCp1250(std::string(1, byte));
        QCOMPARE(int(text.at(0)), int(static_cast<unsigned char>(byte)));
        QCOMPARE(EncodeCp1250(text), std::string(1, byte));
    }
}

void TestCp1250::everyByteSurvivesARoundTrip()
{
    const std::string bytes = AllBytes().toStdString();
    QCOMPARE(EncodeCp1250(DecodeCp1250(bytes)), bytes);
}

void TestCp1250::encodes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("ASCII and NUL") << QString::fromUtf8("a\0Z&", 4) << QByteArray("a\0Z&", 4);
    QTest::newRow("Czech letters")
        << QStringLiteral("Zadáno řž ŘŽ ů") << QByteArray("Zad\xE1no \xF8\x9E \xD8\x8E \xF9");
    QTest::newRow("euro and quotes") << QStringLiteral("€„“") << QByteArray("\x80\x84\x93");
    QTest::newRow("C1 code point not among the undefined bytes")
        << QString(QChar(0x80)) << QByteArray("?");
    QTest::newRow("outside the code page") << QStringLiteral("日ñ") << QByteArray("??");
    QTest::newRow("character outside the BMP is one question mark")
        << QStringLiteral("a😀b") << QByteArray("a?b");
    QTest::newRow("lone surrogate") << QString(QChar(0xD800)) + "x" << QByteArray("?x");
}

void TestCp1250::encodes()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(QByteArray::fromStdString(EncodeCp1250(text.toStdU16String())), bytes);
}

QTEST_GUILESS_MAIN(TestCp1250)
#include "tst_cp1250.moc"
