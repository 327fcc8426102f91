#pragma once
// Where the player's privacy consent comes from: an update of what is known (is a form required
// here?), the form when required, and whether ads may now be requested. Answers come on the main
// thread; an empty error text means success.
#include <functional>
#include <string>

namespace game {

class ConsentPlatform {
public:
    virtual ~ConsentPlatform() = default;
    virtual void RequestInfoUpdate(bool debugGeography, std::function<void(const std::string& error)> done) = 0;
    /// Shows the form when it is required and not yet answered; `done` when it was answered or not needed.
    virtual void LoadAndShowFormIfRequired(std::function<void(const std::string& error)> done) = 0;
    virtual bool CanRequestAds() const = 0;
    /// The player allowed personalised ads.
    virtual bool Personalised() const = 0;
};

}  // namespace game
