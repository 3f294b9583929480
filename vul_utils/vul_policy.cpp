#include "vul_utils/vul_policy.h"

#include <boost/uuid/random_generator.hpp>
#include <boost/uuid/uuid.hpp>
#include <boost/uuid/uuid_io.hpp>

#include "oxa/text.h"

namespace vul {

namespace {

constexpr uint32_t kDependsOnBus = 2;  // DriveAccess, NetworkAdapterAccess and DeviceAccess alike
constexpr uint32_t kBusAllow = 0;

// A version-4 identifier in canonical lower-case text, 36 characters. The generator reads the
// system's random source and throws boost::uuids::entropy_error when it cannot.
oxa::types::string16_t NewIdentifier()
{
    boost::uuids::random_generator generate;
    const boost::uuids::uuid id = generate();
    return oxa::text::Cast<oxa::types::string16_t>(boost::uuids::to_string(id));
}

}  // namespace

PolicySettings::Section1::Section1()
{
    scopeSet.scopes.push_back(settings::ScanScope());
}

PolicySettings::Section2::Section2() : Uuid(NewIdentifier())
{
    scopes.push_back(settings::ScanScope(u"Orvane internal objects", "/opt/orvane/mivo/"));
}

PolicySettings::Section3::Section3()
{
    scopes.push_back(settings::ScanScope(u"All shared folders", "AllShared"));
}

PolicySettings::DeviceControl::DeviceControl()
    : schedules(settings::DefaultAccessSchedules),
      userAccess348(settings::DefaultUserAccesses),
      userAccess368(settings::DefaultUserAccesses),
      userAccess388(settings::DefaultUserAccesses),
      userAccess3a8(settings::DefaultUserAccesses)
{
    for (uint32_t& access : deviceAccess)
        access = kDependsOnBus;
    for (uint32_t& access : busAccess)
        access = kBusAllow;
}

PolicySettings::PolicySettings()
    : DockerSocket("/var/run/docker.sock"),
      CrioConfig("/etc/crio/crio.conf"),
      PodmanBinary("/usr/bin/podman"),
      PodmanStorage("/var/lib/containers/storage"),
      RuncBinary("/usr/bin/runc"),
      RuncStateRoot("/run/runc-ctrs")
{
    // A policy carries its own port list; the well-known defaults do not belong in the block.
    monitoredPorts.Ports.clear();
}

}  // namespace vul
