#pragma once
// The page's connectivity: the browser's own online state (navigator.onLine), read each time the
// game asks, so the connectivity watch shows the no-internet popup offline as on the other hosts.
#include "engine/platform/Reachability.h"

namespace engine {

class WebConnectivity : public Reachability {
public:
    NetworkReachability Current() override;
};

}  // namespace engine
