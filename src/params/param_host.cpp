/*
 * Gives a set its installed host, or a shared static ParamHost whose hooks do nothing.
 */
#include "params/param_host.h"

#include "params/param_set.h"

namespace {
ParamHost &NoHost()
{
    static ParamHost host;
    return host;
}
} // namespace

ParamHost &HostOf(ParamSet &set) { return set.Host ? *set.Host : NoHost(); }
const ParamHost &HostOf(const ParamSet &set) { return set.Host ? *set.Host : NoHost(); }
