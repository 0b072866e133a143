/*
 * Turns byte strings into Qt strings by way of UTF-8, with the Windows-1252 route also serving as
 * fallback for messages that fail to decode.
 */
#include "AnsiText.h"

#include "engine/CodePage.h"

#include <QStringDecoder>

QString AnsiToQString(std::string_view text)
{
    const std::string utf8 = Cp1252ToUtf8(text);
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

QString MessageToQString(std::string_view text)
{
    // Stateless makes a sequence cut off at the end count as an error instead of being held for
    // more input.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString decoded = utf8.decode(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
    if (!utf8.hasError()) return decoded;
    return AnsiToQString(text);
}
