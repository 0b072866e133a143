// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/AnsiText.h"

#include "platform/CodePage.h"
#include "platform/SysUtils.h"

#include <QStringDecoder>

// Turns byte strings into Qt text; exception texts go through the message decoder, which falls
// back on the Windows-1252 one.
QString AnsiToQString(std::string_view text)
{
    const std::string utf8 = Cp1252ToUtf8(text);
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

QString MessageToQString(std::string_view text)
{
    // Stateless makes a sequence cut short at the end count as an error, which triggers the
    // fallback.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString decoded = utf8.decode(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
    if (utf8.hasError()) decoded = AnsiToQString(text);
    // An escape character, 0x1B, becomes U+241B.
    for (QChar& c : decoded)
        if (c.unicode() < 0x20 && c != u'\n' && c != u'\t') c = QChar(0x2400 + c.unicode());
    return decoded;
}

QString ExceptionText(const std::exception& e)
{
    if (const auto* own = dynamic_cast<const Exception*>(&e)) return MessageToQString(own->Message());
    return MessageToQString(e.what());
}
