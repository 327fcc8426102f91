/*
 * Reports any online browser as on the local network, since its flag names no connection type.
 */
#include "engine/host/web/WebConnectivity.h"

#include "engine/host/web/WebBrowser.h"

namespace engine {

NetworkReachability WebConnectivity::Current() {
    return burrowfig_web_online() ? NetworkReachability::ReachableViaLocalAreaNetwork
                                  : NetworkReachability::NotReachable;
}

}  // namespace engine
