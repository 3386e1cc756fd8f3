#pragma once

#include <Cp1250.h>

#include <QString>

#include <string>
#include <string_view>

// The windows show Unicode; the files hold Windows-1250 bytes.

inline QString TextOf(std::string_view bytes)
{
    return QString::fromStdU16String(DecodeCp1250(bytes));
}

inline std::string BytesOf(const QString &text)
{
    return EncodeCp1250(text.toStdU16String());
}
