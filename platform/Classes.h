// SPDX-License-Identifier: GPL-3.0-or-later
// Object streaming: how a window definition carries the stored values of the
// objects it holds (a table's properties and its copy of the data).
//
// The container is a compact binary stream:
//   object   := "VTS1" string(class) string(name) property* string("")
//   property := string(name) value
//   value    := 'I' int32 | 'S' string | 'T' | 'F' | 'C' byte | 'L' value* 'E'
//   string   := uint32 length, bytes        (all integers little-endian)
// A reader that meets anything else raises EFilerError.
#pragma once

#include "platform/SysUtils.h"

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>

class EFilerError : public Exception {
    using Exception::Exception;
};

class TReader;
class TWriter;

// The object through which an object names the values it stores. Writing, it
// calls the writer procedure of each value whose hasData is true, in the
// order defined; reading, it calls the reader procedure of the value named in
// the stream.
class TFiler {
public:
    using TReaderProc = std::function<void(TReader&)>;
    using TWriterProc = std::function<void(TWriter&)>;
    virtual ~TFiler() = default;
    virtual void DefineProperty(const std::string& name, const TReaderProc& readData, const TWriterProc& writeData,
                                bool hasData) = 0;
};

// Base of every object that can be stored and restored.
class TPersistent {
public:
    virtual ~TPersistent() = default;
    virtual const char* ClassName() const = 0;
    // Published properties first, in declaration order, then extra values.
    virtual void DefinePublished(TFiler& /*filer*/) { }
    virtual void DefineProperties(TFiler& /*filer*/) { }
    // Called once every stored value of the object has been restored.
    virtual void Loaded() { }
};

class TWriter {
public:
    explicit TWriter(std::ostream& out) : out_(out) { }
    void WriteInteger(std::int32_t value);
    void WriteString(const std::string& value);
    void WriteBoolean(bool value);
    void WriteChar(char value);
    void WriteListBegin();
    void WriteListEnd();

private:
    friend void WriteComponent(std::ostream&, TPersistent&, const std::string&);
    void WriteRawString(const std::string& value);
    std::ostream& out_;
};

class TReader {
public:
    explicit TReader(std::istream& in) : in_(in) { }
    std::int32_t ReadInteger();
    std::string ReadString();
    bool ReadBoolean();
    char ReadChar();
    void ReadListBegin();
    bool EndOfList(); // true when the next value is the list's end mark
    void ReadListEnd();

private:
    friend void ReadComponent(std::istream&, TPersistent&, bool);
    std::string ReadRawString();
    char ReadTag();
    char PeekTag();
    std::istream& in_;
};

// Stores an object: its class, its name, its published properties and its
// extra values.
void WriteComponent(std::ostream& out, TPersistent& object, const std::string& name);
// Restores an object from a stream written by WriteComponent, then calls its
// Loaded() unless `callLoaded` is false (the stored values are then only put
// in place: a table stored as open is not opened). A stream of another class
// or a damaged stream raises EFilerError.
void ReadComponent(std::istream& in, TPersistent& object, bool callLoaded = true);
