#pragma once
// The medium rectangle in the middle of the screen, shown only while the remote switches
// "show_mrec_MAX" and "hien_qc" are on; it remembers the last wish as the banner does.
#include <string>

#include "engine/core/Component.h"

namespace game {

class Mrec : public engine::Component {
public:
    std::string _mrecAdUnitId = "YOUR_ANDROID_AD_UNIT_ID";
    bool cacheEnable = false;

    bool IsInit() const { return _isInit; }
    void InitializeMRecAds();
    void ShowMrec(bool isEnable);
    void Hide();
    void Resume();
    void OnClicked();

private:
    bool Allowed() const;
    bool _isInit = false;
};

}  // namespace game
