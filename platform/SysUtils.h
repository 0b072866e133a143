// SPDX-License-Identifier: GPL-3.0-or-later
// Exceptions and small text helpers shared by the record-set layer, the text
// table engine and the windows. Every failure is an exception that carries a
// message text; the application's central handler shows that text.
#pragma once

#include <exception>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

// Base of every exception raised by Vantrel's own code.
class Exception : public std::exception {
public:
    explicit Exception(std::string message) : message_(std::move(message)) { }
    const char* what() const noexcept override { return message_.c_str(); }
    const std::string& Message() const noexcept { return message_; }

private:
    std::string message_;
};

// A silent exception: it unwinds the current operation but is never shown.
class EAbort : public Exception {
public:
    EAbort() : Exception("Operation aborted") { }
};

// Record-set errors ("No Records", "Field name missing", filter errors ...).
class EDatabaseError : public Exception {
    using Exception::Exception;
};

// File errors: a file that cannot be created, written or read.
class EInOutError : public Exception {
public:
    EInOutError(std::string message, int errorCode = 0) : Exception(std::move(message)), ErrorCode(errorCode) { }
    int ErrorCode;
};

// A list index outside the list: "List index out of bounds (%d)".
class EListError : public Exception {
    using Exception::Exception;
};

// A text that is not a number where a number is needed.
class EConvertError : public Exception {
    using Exception::Exception;
};

// Two values of kinds that cannot be compared or converted.
class EVariantError : public Exception {
    using Exception::Exception;
};

// Replaces each %s or %d of `format`, in order, by the next argument.
// "%%" gives a single percent sign. Missing arguments leave the placeholder.
std::string Format(std::string_view format, std::initializer_list<std::string_view> args);

// ASCII-and-Windows-1252 aware case folding of a byte string (the "ANSI"
// lower and upper case of the system).
std::string AnsiLowerCase(std::string_view s);
std::string AnsiUpperCase(std::string_view s);
// Case-insensitive equality under AnsiLowerCase.
bool AnsiSameText(std::string_view a, std::string_view b);

// Strict decimal conversion used by the charts and the filter: optional
// leading minus, digits, optional decimal separator followed by digits.
// `sep` is the decimal separator accepted (',' for the data file).
// Returns false when the text is not such a number.
bool TryStrToFloat(std::string_view text, double& value, char sep = ',');
bool TryStrToInt(std::string_view text, int& value);

// The application's central exception display. The windows install it at
// start-up; until then exceptions handed to it are written to stderr.
using TExceptionHandler = std::function<void(const std::exception&)>;
void SetApplicationExceptionHandler(TExceptionHandler handler);
// Hands the exception being handled (call from inside a catch block) to the
// installed handler. EAbort is silent.
void ApplicationHandleException();
void ApplicationShowException(const std::exception& e);
