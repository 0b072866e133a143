// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Classes.h"

#include <istream>
#include <limits>
#include <ostream>
#include <unordered_map>

namespace {

// Stores objects in a tagged binary stream and restores them by property name. An object lists its
// properties through DefinePublished and DefineProperties, and the same two calls serve both
// directions: the writing filer emits name and value at once, while the reading filer first
// gathers the reader procedures, which are looked up as names arrive from the stream. A property's
// value has no overall length, so its reader procedure has to consume exactly what its writer
// procedure wrote. Read errors are raised where they occur; writing is checked once at the end.
constexpr char kMagic[4] = {'V', 'T', 'S', '1'};
constexpr char tagInt = 'I', tagString = 'S', tagTrue = 'T', tagFalse = 'F', tagChar = 'C', tagList = 'L', tagEnd = 'E';

// Shifts the bytes out lowest first, so the format does not depend on the machine's byte order:
// 300 is 0x12C and gives 2C 01 00 00.
void PutU32(std::ostream& out, std::uint32_t v)
{
    char b[4] = {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF), static_cast<char>((v >> 16) & 0xFF),
                 static_cast<char>((v >> 24) & 0xFF)};
    out.write(b, 4);
}

std::uint32_t GetU32(std::istream& in)
{
    // Unsigned, so that bytes from 0x80 up are not sign-extended when widened.
    unsigned char b[4];
    if (!in.read(reinterpret_cast<char*>(b), 4)) throw EFilerError("Stream read error");
    return static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
           (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
}

// Collects the writer procedures of an object in definition order.
class TWriteFiler : public TFiler {
public:
    explicit TWriteFiler(TWriter& w, std::ostream& out) : writer_(w), out_(out) { }
    void DefineProperty(const std::string& name, const TReaderProc&, const TWriterProc& writeData,
                        bool hasData) override
    {
        // A value without data leaves nothing in the stream, so on reading its reader procedure is
        // not called.
        if (!hasData || !writeData) return;
        PutU32(out_, static_cast<std::uint32_t>(name.size()));
        out_.write(name.data(), static_cast<std::streamsize>(name.size()));
        writeData(writer_);
    }

private:
    TWriter& writer_;
    std::ostream& out_;
};

// Collects the reader procedures of an object by name.
class TReadFiler : public TFiler {
public:
    void DefineProperty(const std::string& name, const TReaderProc& readData, const TWriterProc&, bool) override
    {
        // The map keeps its own copy of the procedure, which is called long after this method
        // returns. If a name is defined twice, emplace keeps the first.
        if (readData) procs_.emplace(name, readData);
    }
    const TReaderProc* Find(const std::string& name) const
    {
        auto it = procs_.find(name);
        return it == procs_.end() ? nullptr : &it->second;
    }

private:
    std::unordered_map<std::string, TReaderProc> procs_;
};

} // namespace

// The form without a tag, which also serves for class, object and property names. A two-letter
// text gives 02 00 00 00 and its two bytes.
void TWriter::WriteRawString(const std::string& value)
{
    PutU32(out_, static_cast<std::uint32_t>(value.size()));
    out_.write(value.data(), static_cast<std::streamsize>(value.size()));
}

void TWriter::WriteInteger(std::int32_t value)
{
    out_.put(tagInt);
    PutU32(out_, static_cast<std::uint32_t>(value));
}

void TWriter::WriteString(const std::string& value)
{
    out_.put(tagString);
    WriteRawString(value);
}

void TWriter::WriteBoolean(bool value)
{
    out_.put(value ? tagTrue : tagFalse);
}

void TWriter::WriteChar(char value)
{
    out_.put(tagChar);
    out_.put(value);
}

void TWriter::WriteListBegin()
{
    out_.put(tagList);
}
void TWriter::WriteListEnd()
{
    out_.put(tagEnd);
}

char TReader::ReadTag()
{
    // get() returns an int so that the end of the stream stays distinct from a data byte of 0xFF,
    // hence the test before the cast.
    const int c = in_.get();
    if (c == std::char_traits<char>::eof()) throw EFilerError("Stream read error");
    return static_cast<char>(c);
}

char TReader::PeekTag()
{
    const int c = in_.peek();
    if (c == std::char_traits<char>::eof()) throw EFilerError("Stream read error");
    return static_cast<char>(c);
}

std::string TReader::ReadRawString()
{
    const std::uint32_t n = GetU32(in_);
    std::string s;
    // Read in chunks so that a damaged length cannot make us allocate
    // gigabytes before noticing the stream is shorter.
    constexpr std::uint32_t chunk = 1u << 20;
    std::uint32_t left = n;
    while (left > 0) {
        // A length of 3,000,000 is read as 1,048,576 twice and then 902,848.
        const std::uint32_t step = left < chunk ? left : chunk;
        const std::size_t old = s.size();
        s.resize(old + step);
        if (!in_.read(s.data() + old, step)) throw EFilerError("Stream read error");
        left -= step;
    }
    return s;
}

static void Expect(char got, char want)
{
    if (got != want) throw EFilerError("Invalid property value");
}

std::int32_t TReader::ReadInteger()
{
    Expect(ReadTag(), tagInt);
    return static_cast<std::int32_t>(GetU32(in_));
}

std::string TReader::ReadString()
{
    Expect(ReadTag(), tagString);
    return ReadRawString();
}

bool TReader::ReadBoolean()
{
    const char t = ReadTag();
    if (t == tagTrue) return true;
    if (t == tagFalse) return false;
    throw EFilerError("Invalid property value");
}

char TReader::ReadChar()
{
    Expect(ReadTag(), tagChar);
    // ReadTag serves here as a plain byte read with an end-of-stream check; any byte value is
    // accepted.
    return static_cast<char>(ReadTag());
}

void TReader::ReadListBegin()
{
    Expect(ReadTag(), tagList);
}
// Lets a caller loop over a list that has no stored count. The end mark stays in the stream and
// must still be taken by ReadListEnd. A stream that stops inside the list raises an error here, so
// such a loop cannot run on.
bool TReader::EndOfList()
{
    return PeekTag() == tagEnd;
}
void TReader::ReadListEnd()
{
    Expect(ReadTag(), tagEnd);
}

void WriteComponent(std::ostream& out, TPersistent& object, const std::string& name)
{
    TWriter writer(out);
    out.write(kMagic, 4);
    writer.WriteRawString(object.ClassName());
    writer.WriteRawString(name);
    TWriteFiler filer(writer, out);
    object.DefinePublished(filer);
    object.DefineProperties(filer);
    // For the same reason a property must not have an empty name: reading would stop there.
    PutU32(out, 0); // end of properties: an empty name
    // A failed stream stays failed and drops further output, so one test covers the writes above.
    if (!out) throw EFilerError("Stream write error");
}

void ReadComponent(std::istream& in, TPersistent& object, bool callLoaded)
{
    TReader reader(in);
    char magic[4];
    if (!in.read(magic, 4) || std::string_view(magic, 4) != std::string_view(kMagic, 4))
        throw EFilerError("Invalid stream format");
    if (reader.ReadRawString() != object.ClassName()) throw EFilerError("Invalid stream format");
    reader.ReadRawString(); // the object's name: the caller names its objects itself
    // The definitions must be complete before the loop, since the stream decides which procedure
    // is called next.
    TReadFiler filer;
    object.DefinePublished(filer);
    object.DefineProperties(filer);
    for (;;) {
        // Values are applied one by one in stream order. An error leaves the earlier ones in
        // place, and Loaded() is then not called.
        const std::string prop = reader.ReadRawString();
        if (prop.empty()) break;
        const auto* proc = filer.Find(prop);
        if (!proc)
            throw EFilerError("Error reading " + std::string(object.ClassName()) + "." + prop + ": Property " + prop +
                              " does not exist");
        (*proc)(reader);
    }
    if (callLoaded) object.Loaded();
}
