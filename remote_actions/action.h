// A remote action: one command against the protection service. It is a framework object created
// from the program's local service locator, configured through the setters of its own class,
// executed once with the locator of the connection to the service, and released.
#pragma once

#include <cstdint>
#include <string>

#include "oxa/exception.h"
#include "oxa/interfaces.h"
#include "oxa/object.h"
#include "oxa/result.h"
#include "remote_actions/command_exceptions.h"

namespace vul {

// The outcome of a remote action: the service's messages about the command, rendered as one UTF-8
// text (empty when it gave none), and the command's result code as the service returned it.
struct CommandResult {
  std::string text;
  result_t code = 0;
};

namespace remote_actions {

constexpr oxa::iid_t iidAction = 0xBF4341D0u;

class IAction : public oxa::IObject {
 public:
  OXA_DECLARE_IID(iidAction);
  // Runs the command through the service's locator. Throws command exceptions for what the user
  // must act on, framework exceptions for a service that lacks an interface.
  virtual CommandResult Exec(oxa::IServiceLocator* serviceLocator) = 0;
  // Asks a running command to stop; no action of this program can be stopped.
  virtual result_t Cancel() { return oxa::sOk; }
  // Whether the command needs the service at all; every action of this program does.
  virtual bool NeedsService() { return true; }

 protected:
  ~IAction() = default;
};

// A new action object of class T with one reference for the caller. Every failure (no allocator,
// no memory, a constructor that throws) becomes InternalOxaException "Cannot create instance"
// with the failure's result code; the cause of a failed construction is traced at level 300.
template <class T>
oxa::objptr_t<IAction> CreateActionObject(oxa::IServiceLocator* localSl) {
  IAction* created = nullptr;
  const result_t result = oxa::CreateInstance<T>(localSl, &created);
  if (OXA_FAILED(result) || !created) throw InternalOxaException("Cannot create instance", result);
  return oxa::objptr_t<IAction>(created, false);
}

}  // namespace remote_actions
}  // namespace vul
