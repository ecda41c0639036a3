#pragma once
// The failures of the event broker library. Each carries a fixed English text, except
// QMTypesException, which carries the message of the middleware exception behind it.
#include <exception>
#include <string>

namespace eventpostlib {

class CannotConnectException : public std::exception {
public:
  const char* what() const noexcept override;
};

class SendEventException : public std::exception {
public:
  const char* what() const noexcept override;
};

class FilterOperationException : public std::exception {
public:
  const char* what() const noexcept override;
};

class CannotReadException : public std::exception {
public:
  const char* what() const noexcept override;
};

class HandlerDoesntExistException : public std::exception {
public:
  const char* what() const noexcept override;
};

} // namespace eventpostlib

class QMTypesException : public std::exception {
public:
  explicit QMTypesException(std::string message);
  const char* what() const noexcept override;

private:
  std::string m_message;
};
