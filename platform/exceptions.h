#pragma once
// The exception family that streams and readers raise internally. Record
// readers catch these, report them once with their site code and return a
// success flag, so they never escape a reader or writer.

#include <QtCore/QString>
#include <exception>
#include <string>

class Exception : public std::exception {
public:
    explicit Exception(QString message, int systemError = 0)
        : Message(std::move(message)), SystemError(systemError), utf8_(Message.toStdString()) {}
    const char* what() const noexcept override { return utf8_.c_str(); }
    QString Message;
    // The system error code of the failed call that raised this; 0 when no
    // system call failed (a record cut short, a forged value).
    int SystemError = 0;

private:
    std::string utf8_;
};

class EStreamError : public Exception { using Exception::Exception; };
class EReadError : public EStreamError { using EStreamError::EStreamError; };
class EWriteError : public EStreamError { using EStreamError::EStreamError; };
class EFOpenError : public EStreamError { using EStreamError::EStreamError; };
class EFCreateError : public EStreamError { using EStreamError::EStreamError; };
// A stored value that cannot be what it claims: a forged count, an out-of-range
// enumeration byte, nesting deeper than any real project has.
class EInvalidData : public EReadError { using EReadError::EReadError; };
// An operation the object cannot do in its present state.
class EInvalidOperation : public Exception { using Exception::Exception; };
