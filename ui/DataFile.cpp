// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/DataFile.h"

#include "platform/CodePage.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char kCtrlZ = 26;

struct TFdCloser {
    int fd;
    ~TFdCloser() { ::close(fd); }
};

QString SystemError(int err)
{
    return QString::fromLocal8Bit(std::strerror(err));
}

// " (lien symbolique vers « target »)" when `path` is a symbolic link.
QString LinkNote(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isSymLink()) return {};
    return QStringLiteral(" (lien symbolique vers « %1 »)").arg(info.symLinkTarget());
}

QString OpenProblem(int err, const QString& path)
{
    switch (err) {
    case EACCES:
    case EPERM: return QStringLiteral("lecture non autorisée par les droits d'accès du fichier%1").arg(LinkNote(path));
    case ENOENT:
        if (QFileInfo(path).isSymLink())
            return QStringLiteral("c'est un lien symbolique vers « %1 », qui n'existe pas")
                .arg(QFileInfo(path).symLinkTarget());
        return QStringLiteral("le fichier a disparu avant d'être lu");
    case ELOOP: return QStringLiteral("c'est un lien symbolique qui forme une boucle");
    default: return QStringLiteral("le fichier ne s'ouvre pas (%1)%2").arg(SystemError(err), LinkNote(path));
    }
}

QString KindProblem(mode_t mode, const QString& path)
{
    QString what;
    if (S_ISDIR(mode))
        what = QStringLiteral("c'est un dossier, pas un fichier");
    else if (S_ISFIFO(mode))
        what = QStringLiteral("c'est un tube nommé (FIFO), pas un fichier ordinaire");
    else if (S_ISCHR(mode) || S_ISBLK(mode))
        what = QStringLiteral("c'est un périphérique, pas un fichier ordinaire");
    else if (S_ISSOCK(mode))
        what = QStringLiteral("c'est une socket, pas un fichier ordinaire");
    else
        what = QStringLiteral("ce n'est pas un fichier ordinaire");
    return what + LinkNote(path);
}

QString TooLarge(qint64 size)
{
    const QLocale french(QLocale::French, QLocale::France);
    return QStringLiteral("le fichier est trop gros : %1 Mio, pour %2 Mio au plus (le fichier livré avec "
                          "Vantrel fait moins de 50 Kio)")
        .arg(french.toString(static_cast<double>(size) / (1024.0 * 1024.0), 'f', 1))
        .arg(kMaxDataFileSize / (1024 * 1024));
}

// The line (from 1) of the file on which byte `pos` stands; CR LF, CR and
// LF each end a line.
int LineOf(std::string_view text, std::size_t pos)
{
    int line = 1;
    for (std::size_t i = 0; i < pos && i < text.size(); ++i) {
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))) ++line;
    }
    return line;
}

// Length of the valid UTF-8 sequence at `pos`, or 0 when the bytes there
// are not one (overlong forms, surrogates and values past U+10FFFF are not).
std::size_t Utf8SequenceAt(std::string_view s, std::size_t pos, char32_t* code = nullptr)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char b0 = byte(pos);
    std::size_t length;
    char32_t value;
    char32_t minimum;
    if (b0 < 0x80) {
        if (code) *code = b0;
        return 1;
    }
    if ((b0 & 0xE0) == 0xC0) {
        length = 2, value = b0 & 0x1F, minimum = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        length = 3, value = b0 & 0x0F, minimum = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        length = 4, value = b0 & 0x07, minimum = 0x10000;
    } else {
        return 0;
    }
    if (pos + length > s.size()) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(pos + i) & 0xC0) != 0x80) return 0;
        value = (value << 6) | (byte(pos + i) & 0x3F);
    }
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
    if (code) *code = value;
    return length;
}

// Offset of the first byte that is not valid UTF-8, or npos.
std::size_t InvalidUtf8At(std::string_view s)
{
    for (std::size_t pos = 0; pos < s.size();) {
        const std::size_t n = Utf8SequenceAt(s, pos);
        if (n == 0) return pos;
        pos += n;
    }
    return std::string_view::npos;
}

bool HasHighBytes(std::string_view s)
{
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80) return true;
    return false;
}

// Valid UTF-8 to Windows-1252, or the problem: the first character that
// Windows-1252 cannot hold.
TDataText Utf8ToWindows1252(std::string_view utf8)
{
    std::string converted = Utf8ToCp1252(utf8);
    if (Cp1252ToUtf8(converted) == utf8) return {QByteArray::fromStdString(converted), {}};
    for (std::size_t pos = 0; pos < utf8.size();) {
        char32_t code = 0;
        const std::size_t n = Utf8SequenceAt(utf8, pos, &code);
        const std::string_view one = utf8.substr(pos, n);
        if (Cp1252ToUtf8(Utf8ToCp1252(one)) != one)
            return {{},
                    QStringLiteral("ligne %1 du fichier : le caractère « %2 » (U+%3) n'existe pas en Windows-1252, "
                                   "le codage des fichiers de données : remplacez-le")
                        .arg(LineOf(utf8, pos))
                        .arg(QString::fromUcs4(&code, 1))
                        .arg(QString::number(static_cast<uint>(code), 16).toUpper().rightJustified(4, u'0'))};
        pos += n;
    }
    return {QByteArray::fromStdString(converted), {}}; // not reached: the round trip differed somewhere
}

} // namespace

TDataText ReadDataFileBytes(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    // Without blocking: a named pipe opens at once instead of waiting for
    // a writer. Only a regular file is then read, for which the flag changes
    // nothing.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return {{}, OpenProblem(errno, path)};
    const TFdCloser closer{fd};
    struct stat st { };
    if (::fstat(fd, &st) != 0) return {{}, OpenProblem(errno, path)};
    if (!S_ISREG(st.st_mode)) return {{}, KindProblem(st.st_mode, path)};
    if (st.st_size > kMaxDataFileSize) return {{}, TooLarge(st.st_size)};

    // The file may grow while it is read: never more than the limit and one byte.
    QByteArray bytes;
    bytes.reserve(static_cast<qsizetype>(st.st_size));
    char chunk[65536];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return {{}, QStringLiteral("erreur de lecture (%1)").arg(SystemError(errno))};
        if (n == 0) break;
        bytes.append(chunk, n);
        if (bytes.size() > kMaxDataFileSize) return {{}, TooLarge(bytes.size())};
    }
    return {bytes, {}};
}

TDataText NormaliseDataText(const QByteArray& bytes)
{
    const std::string_view all(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    if (all.starts_with("\xFF\xFE") || all.starts_with("\xFE\xFF"))
        return {{}, QStringLiteral("le fichier est en UTF-16 ; enregistrez-le en UTF-8 ou en Windows-1252")};
    if (const std::size_t nul = all.find('\0'); nul != std::string_view::npos)
        return {
            {},
            QStringLiteral("ligne %1 du fichier : octet nul ; ce n'est pas un fichier texte").arg(LineOf(all, nul))};

    const bool bom = all.starts_with("\xEF\xBB\xBF");
    const std::string_view text = bom ? all.substr(3) : all;
    const std::size_t invalid = InvalidUtf8At(text);
    QByteArray out;
    if (bom && invalid != std::string_view::npos) {
        return {{},
                QStringLiteral("ligne %1 du fichier : le fichier s'annonce en UTF-8 (il commence par sa marque) "
                               "mais cet octet n'en est pas")
                    .arg(LineOf(text, invalid))};
    } else if (bom || (invalid == std::string_view::npos && HasHighBytes(text))) {
        TDataText converted = Utf8ToWindows1252(text);
        if (!converted.problem.isEmpty()) return converted;
        out = std::move(converted.bytes);
    } else {
        out = bytes;
    }

    // A line feed alone ends a line, as a Linux editor writes it: CR LF.
    // The text is copied only when such a line feed is there.
    const std::string_view lines(out.constData(), static_cast<std::size_t>(out.size()));
    const auto bareFeed = [&lines](std::size_t at) { return at == 0 || lines[at - 1] != '\r'; };
    qsizetype bare = 0;
    for (std::size_t at = lines.find('\n'); at != std::string_view::npos; at = lines.find('\n', at + 1))
        bare += bareFeed(at);
    if (bare == 0) return {out, {}};
    QByteArray crlf;
    crlf.reserve(out.size() + bare);
    std::size_t from = 0;
    for (std::size_t at = lines.find('\n'); at != std::string_view::npos; at = lines.find('\n', at + 1)) {
        if (!bareFeed(at)) continue;
        crlf.append(lines.data() + from, static_cast<qsizetype>(at - from));
        crlf.append('\r');
        from = at; // the line feed starts the next piece
    }
    crlf.append(lines.data() + from, static_cast<qsizetype>(lines.size() - from));
    return {crlf, {}};
}

int KeepFirstRows(QByteArray& text, int rows)
{
    // The next line from `pos`: its text ends at `end`; `next` is where the
    // following line starts. False when the file ended (Ctrl-Z) in it.
    const QByteArray& read = text; // read without a copy check per byte
    const auto nextLine = [&read](qsizetype pos, qsizetype& end, qsizetype& next) {
        end = pos;
        while (end < read.size() && read[end] != '\r' && read[end] != kCtrlZ) ++end;
        if (end < read.size() && read[end] == kCtrlZ) {
            next = read.size();
            return false;
        }
        next = end < read.size() ? end + 1 : end;
        if (next < read.size() && read[next] == '\n') ++next;
        return true;
    };
    qsizetype pos = 0, end = 0, next = 0;
    for (int line = 0; line <= rows; ++line) {
        if (pos >= text.size()) return 0;
        if (!nextLine(pos, end, next)) return 0;
        if (line > 0 && end == pos) return 0; // an empty line ends the table
        pos = next;
    }
    const qsizetype cut = pos;
    int extra = 0;
    while (pos < text.size()) {
        const bool goesOn = nextLine(pos, end, next);
        if (end == pos) break;
        ++extra;
        if (!goesOn) break;
        pos = next;
    }
    text.truncate(cut);
    return extra;
}
