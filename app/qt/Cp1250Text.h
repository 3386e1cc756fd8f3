#pragma once

#include <Cp1250.h>

#include <QString>

#include <string>
#include <string_view>

// Windows-1250 bytes, as the files and the class library hold texts, to Qt's Unicode and back.

inline QString TextOf(std::string_view bytes)
{
    return QString::fromStdU16String(DecodeCp1250(bytes));
}

inline std::string BytesOf(const QString &text)
{
    return EncodeCp1250(text.toStdU16String());
}
