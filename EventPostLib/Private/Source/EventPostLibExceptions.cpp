#include "EventPostLib/EventPostLibExceptions.h"

#include <utility>

namespace eventpostlib {

const char* CannotConnectException::what() const noexcept { return "cannot connect to server"; }

const char* SendEventException::what() const noexcept { return "error while sending event"; }

const char* FilterOperationException::what() const noexcept {
  return "error while adding / removing a filter";
}

const char* CannotReadException::what() const noexcept { return "cannot read from server"; }

const char* HandlerDoesntExistException::what() const noexcept {
  return "specified handler does not exist";
}

} // namespace eventpostlib

QMTypesException::QMTypesException(std::string message) : m_message(std::move(message)) {}

const char* QMTypesException::what() const noexcept { return m_message.c_str(); }
