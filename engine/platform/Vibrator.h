#pragma once
// The device's vibrator, as the host provides it to its engine. Hosts without one leave it unset.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Vibrator {
public:
    virtual ~Vibrator() = default;
    /// One pulse of `milliseconds`. Returns false and says why when the device refuses.
    virtual bool Vibrate(int64_t milliseconds, std::string& error) = 0;

    /// The current engine's vibrator, or null when the device has none.
    static Vibrator* Device();
    /// Installs the device's vibrator in the current engine (null removes it) and returns the
    /// previous one.
    static std::unique_ptr<Vibrator> Install(std::unique_ptr<Vibrator> vibrator);
};

/// Records pulses with the real time they started at: the headless host's vibrator.
class RecordingVibrator : public Vibrator {
public:
    struct Pulse {
        double time;  ///< engine real time, seconds
        int64_t milliseconds;
    };
    bool Vibrate(int64_t milliseconds, std::string& error) override;
    const std::vector<Pulse>& Pulses() const { return pulses_; }
    void Clear() { pulses_.clear(); }

private:
    std::vector<Pulse> pulses_;
};

}  // namespace engine
