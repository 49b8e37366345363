// Exceptions of the framework: every failure travels as one of these, with a message for the user.
#pragma once

#include <QString>
#include <exception>
#include <string>

// Base of every framework exception; the message is meant for the user (Portuguese).
class EnException : public std::exception
{
  public:
    explicit EnException(QString message) : FMessage(std::move(message)), FUtf8(FMessage.toStdString()) {}
    const QString &Message() const noexcept { return FMessage; }
    const char *what() const noexcept override { return FUtf8.c_str(); }

  private:
    QString FMessage;
    std::string FUtf8;
};

// A field rule broken: names the field so the form can focus it.
class EnField : public EnException
{
  public:
    EnField(QString fieldName, QString message) : EnException(std::move(message)), FFieldName(std::move(fieldName)) {}
    const QString &FieldName() const noexcept { return FFieldName; }

  private:
    QString FFieldName;
};

// Database failure (driver message kept; never carries a secret).
class EnDatabase : public EnException
{
  public:
    using EnException::EnException;
};

// A number taken as "largest + 1" clashed with one another user took first.
class EnKeyClash : public EnDatabase
{
  public:
    using EnDatabase::EnDatabase;
};

// The silent abort: stops the run; whoever catches it rolls back and shows nothing.
class EnAbort : public EnException
{
  public:
    EnAbort() : EnException(QString()) {}
};

[[noreturn]] inline void Abort()
{
    throw EnAbort();
}
