// Failures of remote commands that the user should read: the message is the finished, localized
// UTF-8 text. Thrown by value.
#pragma once

#include <exception>
#include <string>

#include "oxa/result.h"

namespace vul::remote_actions {

class CommandException : public std::exception {
 public:
  explicit CommandException(std::string message) : m_message(std::move(message)) {}
  ~CommandException() override = default;
  const char* what() const noexcept override { return m_message.c_str(); }

 private:
  std::string m_message;
};

// An action object could not be created.
class InternalOxaException : public CommandException {
 public:
  InternalOxaException(std::string message, result_t code) : CommandException(std::move(message)), m_code(code) {}
  ~InternalOxaException() override = default;
  result_t GetCode() const noexcept { return m_code; }

 private:
  result_t m_code;
};

// The service refused a command with a code that has no better message.
class ActionInvalidResultException : public CommandException {
 public:
  ActionInvalidResultException(std::string message, result_t code)
      : CommandException(std::move(message)), m_code(code) {}
  ~ActionInvalidResultException() override = default;
  result_t GetCode() const noexcept { return m_code; }

 private:
  result_t m_code;
};

// No settings, a settings file that cannot be used, or settings the service calls invalid.
class InvalidSettingsException : public CommandException {
 public:
  using CommandException::CommandException;
  ~InvalidSettingsException() override = default;
};

// Settings that a central policy governs.
class SettingsBlockedByPolicyException : public CommandException {
 public:
  using CommandException::CommandException;
  ~SettingsBlockedByPolicyException() override = default;
};

// A change that needs the cloud-network statement accepted.
class TavNotAcceptedException : public CommandException {
 public:
  using CommandException::CommandException;
  ~TavNotAcceptedException() override = default;
};

// A malformed identifier or role name.
class InvalidSyntaxException : public CommandException {
 public:
  using CommandException::CommandException;
  ~InvalidSyntaxException() override = default;
};

// A malformed numeric task identifier.
class InvalidTaskIdentifierException : public CommandException {
 public:
  using CommandException::CommandException;
  ~InvalidTaskIdentifierException() override = default;
};

// A file that cannot be opened for writing.
class InvalidPathException : public CommandException {
 public:
  using CommandException::CommandException;
  ~InvalidPathException() override = default;
};

}  // namespace vul::remote_actions
