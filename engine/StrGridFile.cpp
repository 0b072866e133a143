// SPDX-License-Identifier: GPL-3.0-or-later
// TStrGrid: the reading and writing of text table files. A file is read
// line by line into the grid's storage; a grid is written to a temporary
// file beside the target, every row checked against the reading rules
// first, then renamed over it.

#include "engine/StrGrid.h"

#include "engine/StrGridStorage.h"
#include "platform/CodePage.h"
#include "platform/SysUtils.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <istream>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr char kCR = 13;
constexpr char kLF = 10;
constexpr char kCtrlZ = 26;
constexpr std::size_t kMaxLine = 4096;


// Reads the lines of a text table file: a line ends at CR (a LF directly
// after it belongs to the line end); Ctrl-Z ends the file; at most kMaxLine
// characters of a line are kept and the rest up to its end is skipped.
class LineReader {
public:
    // The buffer holds a whole regular file of up to 1 MiB (and one byte
    // more, so that the end of the file is seen without a second buffer),
    // else 1 MiB; it is not zero-filled, each read fills what it uses.
    // `fileSize` is 0 when the size is not known (a pipe).
    LineReader(int fd, std::size_t fileSize)
        : fd_(fd),
          size_(fileSize > 0 ? std::clamp(fileSize + 1, kMaxLine + 1, kMaxBuffer) : kMaxBuffer),
          buf_(new char[size_])
    {
    }
    // The same over a stream; `size` is what is left in it, 0 when unknown.
    LineReader(std::istream& in, std::size_t size) : LineReader(-1, size) { in_ = &in; }

    bool Failed() const { return failed_; }

    // True when nothing is left to read.
    bool AtEnd()
    {
        if (ctrlZ_ || failed_) return true;
        if (pos_ < end_) return false;
        return !Fill();
    }

    // Reads one line. `line` is set to the line's text: in the read buffer
    // when the whole line lies there, else copied into `scratch` (kMaxLine
    // bytes at least). Either way the text may be changed in place until the
    // next call. Returns false when a read error interrupts the line.
    bool ReadLine(char* scratch, char*& line, std::size_t& length)
    {
        length = 0;
        line = scratch;
        if (ctrlZ_) return !failed_;
        for (bool first = true;; first = false) {
            if (pos_ == end_ && !Fill()) return !failed_;
            char* base = buf_.get();
            char* stopLimit = base + zpos_;
            char* start = base + pos_;
            char* cr = static_cast<char*>(std::memchr(start, kCR, static_cast<std::size_t>(stopLimit - start)));
            char* stop = cr ? cr : stopLimit;
            const std::size_t chunk = static_cast<std::size_t>(stop - start);
            const std::size_t take = std::min(chunk, kMaxLine - length);
            // The line ends within the buffer, and no refill is needed to see
            // whether a line feed follows its carriage return.
            const bool whole = (cr && cr + 1 < base + end_) || (!cr && zpos_ < end_);
            if (first && whole) {
                line = start;
            } else {
                std::memcpy(scratch + length, start, take);
            }
            length += take;
            pos_ = static_cast<std::size_t>(stop - base);
            if (cr) {
                ++pos_;
                if (pos_ == end_ && !Fill()) return !failed_;
                if (pos_ < zpos_ && buf_[pos_] == kLF) ++pos_;
                return true;
            }
            if (pos_ == zpos_ && zpos_ < end_) { // Ctrl-Z: the file ends here
                ctrlZ_ = true;
                return true;
            }
        }
    }

    std::size_t Consumed() const { return consumed_ - (end_ - pos_); }

private:
    bool Fill()
    {
        if (eof_ || failed_) return false;
        for (;;) {
            const ssize_t n = in_ ? ReadStream() : ::read(fd_, buf_.get(), size_);
            if (n < 0) {
                if (errno == EINTR) continue;
                failed_ = true;
                return false;
            }
            if (n == 0) {
                eof_ = true;
                pos_ = end_ = zpos_ = 0;
                return false;
            }
            pos_ = 0;
            end_ = static_cast<std::size_t>(n);
            consumed_ += end_;
            const void* z = std::memchr(buf_.get(), kCtrlZ, end_);
            zpos_ = z ? static_cast<std::size_t>(static_cast<const char*>(z) - buf_.get()) : end_;
            return true;
        }
    }

    // Reads from the stream as read(2) would: the count, 0 at its end, -1
    // when it fails (a stream that throws counts as failed).
    ssize_t ReadStream()
    {
        try {
            in_->read(buf_.get(), static_cast<std::streamsize>(size_));
            const std::streamsize n = in_->gcount();
            if (in_->bad()) return -1;
            return static_cast<ssize_t>(n);
        } catch (...) {
            return -1;
        }
    }

    static constexpr std::size_t kMaxBuffer = std::size_t{1} << 20;

    int fd_;
    std::istream* in_ = nullptr;
    std::size_t size_;
    std::unique_ptr<char[]> buf_;
    std::size_t pos_ = 0, end_ = 0, zpos_ = 0;
    std::size_t consumed_ = 0;
    bool eof_ = false, failed_ = false, ctrlZ_ = false;
};

// Splits a line into cells by the divider D and the quote character Q (NUL:
// no quoting). The line is modified in place where a quoted cell's doubled
// quotes are reduced.
class Splitter {
public:
    Splitter(char* line, std::size_t length, char div, char quote) : s_(line), n_(length), d_(div), q_(quote) { }

    bool UsedUp() const { return usedUp_; }

    // The next cell; false when the cell is a malformed quoted cell.
    bool Next(std::string_view& cell)
    {
        if (usedUp_) {
            cell = {};
            return true;
        }
        if (q_ != 0 && p_ < n_ && s_[p_] == q_) return Quoted(cell);
        const void* d = std::memchr(s_ + p_, d_, n_ - p_);
        if (d) {
            const std::size_t at = static_cast<std::size_t>(static_cast<const char*>(d) - s_);
            cell = std::string_view(s_ + p_, at - p_);
            p_ = at + 1;
        } else {
            cell = std::string_view(s_ + p_, n_ - p_);
            p_ = n_;
            usedUp_ = true;
        }
        return true;
    }

private:
    // The cell's text starts after the opening quote. At each quote found: a
    // doubled quote loses one of its two; the quote then closes the cell when
    // the divider or the end of the line follows it, and stays in the text
    // otherwise. The text is compacted towards the cell's start as doubled
    // quotes are reduced, which is the same as moving the rest of the line.
    bool Quoted(std::string_view& cell)
    {
        const std::size_t begin = p_ + 1;
        std::size_t src = begin;
        std::size_t dst = begin;
        for (;;) {
            const void* f = src < n_ ? std::memchr(s_ + src, q_, n_ - src) : nullptr;
            if (!f) return false;
            const std::size_t q = static_cast<std::size_t>(static_cast<const char*>(f) - s_);
            if (dst != src) std::memmove(s_ + dst, s_ + src, q - src);
            dst += q - src;
            src = q;
            if (src + 1 < n_ && s_[src + 1] == q_) ++src; // doubled: drop one
            if (src + 1 == n_) {
                cell = std::string_view(s_ + begin, dst - begin);
                p_ = n_;
                usedUp_ = true;
                return true;
            }
            if (s_[src + 1] == d_) {
                cell = std::string_view(s_ + begin, dst - begin);
                p_ = src + 2;
                return true;
            }
            s_[dst++] = q_;
            ++src;
        }
    }

    char* s_;
    std::size_t n_;
    std::size_t p_ = 0;
    char d_, q_;
    bool usedUp_ = false;
};

// Large blocks (the cell list and the text arena of a big table) are mapped

struct FdCloser {
    int fd;
    ~FdCloser()
    {
        if (fd >= 0) ::close(fd);
    }
};


} // namespace

using strgrid::RaiseIndex;

bool TStrGrid::TryLoadFromFile(const std::string& fileName) noexcept
{
    const int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    FdCloser closer{fd};
    struct stat st { };
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) return false;
    const std::size_t fileSize = S_ISREG(st.st_mode) ? static_cast<std::size_t>(st.st_size) : 0;
    try {
        LineReader reader(fd, fileSize);
        ReadLines(reader, fileSize);
    } catch (...) {
        // No room for the read buffer: the grid is as it was.
    }
    return true;
}

bool TStrGrid::TryLoadFromStream(std::istream& in) noexcept
{
    try {
        if (!in) return false;
        // What is left of a stream that can tell its size (a string, a
        // file), else unknown.
        std::size_t size = 0;
        const std::istream::pos_type here = in.tellg();
        if (here != std::istream::pos_type(-1) && in.seekg(0, std::ios::end)) {
            const std::istream::pos_type end = in.tellg();
            if (end != std::istream::pos_type(-1) && end >= here) size = static_cast<std::size_t>(end - here);
            in.seekg(here);
        }
        in.clear(in.rdstate() & std::ios::badbit);
        if (!in) return false;
        LineReader reader(in, size);
        ReadLines(reader, size);
        if (!reader.Failed()) return true;
    } catch (...) {
    }
    // The text could not be read to its end: nothing of it is kept.
    Clear();
    return false;
}

template <class Reader>
void TStrGrid::ReadLines(Reader& reader, std::size_t fileSize) noexcept
{
    try {
        Clear();
        Impl& d = *d_;
        // Cell texts never take more room than the file.
        d.arena.reserve(std::min<std::size_t>(fileSize, std::size_t{1} << 36));

        std::vector<char> scratch(kMaxLine + 1);
        char* line = nullptr;
        std::size_t length = 0;
        const bool oem = !WinText;
        bool estimated = false;

        // The header line: every cell it holds.
        if (!reader.ReadLine(scratch.data(), line, length)) return;
        if (oem) codepage::OemToAnsiInPlace(line, length);
        {
            Splitter split(line, length, DivChar, SepChar);
            std::string_view cell;
            do {
                if (!split.Next(cell)) {
                    Clear();
                    return;
                }
                d.items.push_back(d.Store(cell));
            } while (!split.UsedUp());
        }
        colCount_ = Count();
        rowCount_ = 1;
        const std::size_t cols = static_cast<std::size_t>(colCount_);

        while (!reader.AtEnd()) {
            if (!reader.ReadLine(scratch.data(), line, length)) break;
            if (length == 0) break;
            if (d.items.size() + cols > static_cast<std::size_t>(INT_MAX)) break;
            if (oem) codepage::OemToAnsiInPlace(line, length);
            const std::size_t itemMark = d.items.size();
            const std::size_t arenaMark = d.arena.size();
            Splitter split(line, length, DivChar, SepChar);
            std::string_view cell;
            bool ok = true;
            for (std::size_t c = 0; c < cols; ++c) {
                if (!split.Next(cell)) {
                    ok = false;
                    break;
                }
                d.items.push_back(d.Store(cell));
            }
            if (!ok) { // the row being read does not become a row
                d.items.resize(itemMark);
                d.arena.truncate(arenaMark);
                break;
            }
            ++rowCount_;
            // Once a sample of the file has been read, size the item list for
            // the whole of it, so that it does not grow by repeated doubling.
            if (!estimated && fileSize > 0 && (rowCount_ == 4096 || reader.Consumed() >= fileSize)) {
                estimated = true;
                const double perByte = static_cast<double>(d.items.size()) /
                                       static_cast<double>(std::max<std::size_t>(reader.Consumed(), 1));
                const double want = perByte * static_cast<double>(fileSize) * 1.05 + 64.0;
                if (want < static_cast<double>(INT_MAX) && want > static_cast<double>(d.items.capacity()))
                    d.items.reserve(static_cast<std::size_t>(want));
            }
        }
    } catch (...) {
        // Out of memory while reading: keep the complete rows.
        try {
            const std::size_t keep =
                static_cast<std::size_t>(std::max(rowCount_, 0)) * static_cast<std::size_t>(std::max(colCount_, 0));
            if (d_->items.size() > keep) d_->items.resize(keep);
        } catch (...) {
        }
    }
}

void TStrGrid::LoadFromFile(const std::string& fileName) noexcept
{
    TryLoadFromFile(fileName);
}

namespace {

// Why a row cannot be written.
struct WriteRefusal {
    int col;
    std::string reason;
};

} // namespace

// Writes one row as a line (without its line end) into `out`. A cell that the
// plain form cannot carry is quoted, with its quote characters doubled. The
// line is then split again by the reading rules and must give back the row's
// cells; anything else is refused.
static bool EncodeRow(const TStrGrid& g, int row, std::string& out, std::string& scratch, WriteRefusal& why)
{
    out.clear();
    const int cols = g.ColCount();
    const char d = g.DivChar;
    const char q = g.SepChar;
    int limitCol = -1;
    for (int c = 0; c < cols; ++c) {
        const std::string_view cell = g.Cell(c, row);
        if (c > 0) out += d;
        if (cell.find(kCR) != std::string_view::npos) {
            why = {c, "holds a carriage return"};
            return false;
        }
        if (cell.find(kCtrlZ) != std::string_view::npos) {
            why = {c, "holds a Ctrl-Z character"};
            return false;
        }
        const bool quote = cell.find(d) != std::string_view::npos || (q != 0 && !cell.empty() && cell[0] == q) ||
                           (cols == 1 && row > 0 && cell.empty());
        if (quote) {
            if (q == 0) {
                why = {c, cell.empty() ? "is the only cell of its row and is empty, which would end the file's "
                                         "rows, and quoting is switched off"
                                       : "holds the divider and quoting is switched off"};
                return false;
            }
            for (std::size_t i = 0; i + 1 < cell.size(); ++i)
                if (cell[i] == q && cell[i + 1] == d) {
                    why = {c, "holds a quote character directly before the divider"};
                    return false;
                }
            out += q;
            for (char ch : cell) {
                out += ch;
                if (ch == q) out += q;
            }
            out += q;
        } else {
            out.append(cell);
        }
        if (limitCol < 0 && out.size() > kMaxLine) limitCol = c;
    }
    if (limitCol >= 0) {
        why = {limitCol, "makes its line longer than 4096 characters"};
        return false;
    }
    // Read the line back.
    scratch.assign(out);
    Splitter split(scratch.data(), scratch.size(), d, q);
    std::string_view cell;
    for (int c = 0; c < cols; ++c) {
        if (!split.Next(cell) || cell != g.Cell(c, row)) {
            why = {c, "cannot be written so that it reads back unchanged"};
            return false;
        }
    }
    if (row == 0 && !split.UsedUp()) {
        why = {cols - 1, "cannot be written so that it reads back unchanged"};
        return false;
    }
    return true;
}

void TStrGrid::SaveToFile(const std::string& fileName) const
{
    const int rows = std::max(rowCount_, 0);
    const int cols = colCount_;
    if (rows > 0 && cols <= 0)
        throw EInOutError(Format("Cannot write '%s': a table without columns cannot be written to a text table "
                                 "file",
                                 {fileName}));
    const long long needed = static_cast<long long>(rows) * cols;
    if (needed > Count()) RaiseIndex(Count());

    // First pass: refuse, before the file is touched, a grid that would not
    // read back as it is.
    std::string line, scratch;
    for (int r = 0; r < rows; ++r) {
        WriteRefusal why;
        if (!EncodeRow(*this, r, line, scratch, why))
            throw EInOutError(Format("Cannot write '%s': the cell in row %d, column %d (counted from 0) %s",
                                     {fileName, std::to_string(r), std::to_string(why.col), why.reason}));
    }

    // Second pass: write a temporary file beside the target, then put it in
    // the target's place, so that a failure leaves the old file as it was.
    std::string target = fileName;
    struct stat st { };
    bool exists = false;
    if (::lstat(fileName.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        if (char* real = ::realpath(fileName.c_str(), nullptr)) {
            target = real;
            std::free(real);
        }
    }
    if (::stat(target.c_str(), &st) == 0) exists = true;
    // Replacing the file must not get round its write protection.
    if (exists && ::access(target.c_str(), W_OK) != 0)
        throw EInOutError(Format("Cannot write '%s': %s", {fileName, std::strerror(errno)}), errno);
    const std::size_t slash = target.rfind('/');
    const std::string dir = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    std::string tmp = dir + "." + base + ".XXXXXX";

    const auto fail = [&](int err, const char* what) -> EInOutError {
        return EInOutError(Format("Cannot write '%s': %s (%s)", {fileName, what, std::strerror(err)}), err);
    };

    const int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
    if (fd < 0) throw fail(errno, "cannot create the file");
    FdCloser closer{fd};
    bool done = false;
    struct Cleanup {
        const std::string& path;
        bool& done;
        ~Cleanup()
        {
            if (!done) ::unlink(path.c_str());
        }
    } cleanup{tmp, done};

    std::string buffer;
    buffer.reserve((1 << 20) + kMaxLine + 2);
    const auto flush = [&] {
        std::size_t off = 0;
        while (off < buffer.size()) {
            const ssize_t n = ::write(fd, buffer.data() + off, buffer.size() - off);
            if (n < 0) {
                if (errno == EINTR) continue;
                throw fail(errno, "write failed");
            }
            off += static_cast<std::size_t>(n);
        }
        buffer.clear();
    };
    const bool oem = !WinText;
    for (int r = 0; r < rows; ++r) {
        WriteRefusal why;
        if (!EncodeRow(*this, r, line, scratch, why)) // checked above; the grid is const
            throw EInOutError(Format("Cannot write '%s': row %d changed while written", {fileName, std::to_string(r)}));
        if (oem) codepage::AnsiToOemInPlace(line.data(), line.size());
        buffer += line;
        buffer += kCR;
        buffer += kLF;
        if (buffer.size() >= (1 << 20)) flush();
    }
    flush();

    mode_t mode;
    if (exists) {
        mode = st.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    if (exists && ::fchown(fd, st.st_uid, st.st_gid) != 0) {
        // Not the owner: the new file stays ours, as a file we create would be.
    }
    if (::fchmod(fd, mode) != 0) throw fail(errno, "cannot set the file's permissions");
    if (::fsync(fd) != 0) throw fail(errno, "write failed");
    closer.fd = -1;
    if (::close(fd) != 0) throw fail(errno, "write failed");
    if (::rename(tmp.c_str(), target.c_str()) != 0) throw fail(errno, "cannot replace the file");
    done = true;
}
