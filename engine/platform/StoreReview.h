#pragma once
// The app store's in-app review service: a review flow is requested (answering with a ticket or an
// error code) and then launched with that ticket (answering done or an error code). Answers come
// on the main thread, possibly frames later. The service belongs to the current engine; none installed: every request fails with
// "REVIEW_SERVICE_UNAVAILABLE", so the game falls back to its store page.
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace engine {

struct ReviewTicket {
    std::string id;
};

class StoreReview {
public:
    static constexpr const char* kUnavailable = "REVIEW_SERVICE_UNAVAILABLE";

    /// `error` empty on success.
    using RequestCallback = std::function<void(std::optional<ReviewTicket> ticket, const std::string& error)>;
    using LaunchCallback = std::function<void(const std::string& error)>;

    virtual ~StoreReview() = default;
    virtual void RequestReviewFlow(RequestCallback done) = 0;
    virtual void LaunchReviewFlow(const ReviewTicket& ticket, LaunchCallback done) = 0;

    static StoreReview* Device();
    static std::unique_ptr<StoreReview> Install(std::unique_ptr<StoreReview> review);
};

/// Answers at once as set: tests.
class ScriptedStoreReview : public StoreReview {
public:
    std::string requestError;  ///< non-empty: the request fails with this code
    std::string launchError;   ///< non-empty: the launch fails with this code
    int requests = 0;
    int launches = 0;

    void RequestReviewFlow(RequestCallback done) override;
    void LaunchReviewFlow(const ReviewTicket& ticket, LaunchCallback done) override;
};

}  // namespace engine
