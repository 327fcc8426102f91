/*
 * Runs the store's review flow as a routine: it takes the service client, asks for a ticket,
 * launches the flow with it, and waits after both calls for the callback. A failure at any of
 * these steps goes to HandleError, which logs and traces it and falls back to the store page. The
 * trace steps show how far a request got.
 */
#include "game/device/InAppReview.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/platform/Reachability.h"
#include "engine/platform/UrlOpener.h"
#include "game/device/StoreSettings.h"

namespace game {

namespace {
// fields is taken by value so that the step can be added to it; an entry already named "step"
// would be overwritten.
void TraceReview(const char* step, nlohmann::json fields = nlohmann::json::object()) {
    if (!engine::Trace::Enabled()) return;
    fields["step"] = step;
    engine::Trace::Record("review", std::move(fields));
}
}  // namespace

void InAppReview::Init() {
    // A null client is not final: the next request asks the device again.
    if (!reviewManager) reviewManager = engine::StoreReview::Device();
}

void InAppReview::RequestReviewFlow() { StartRoutine(ReviewRoutine()); }

engine::Routine InAppReview::ReviewRoutine() {
    Init();
    TraceReview("request");
    if (!reviewManager) {
        HandleError("Lỗi khi yêu cầu Review: ", engine::StoreReview::kUnavailable);
        co_return;
    }
    // The answers may come frames later; this routine's state outlives the callbacks' calls.
    struct Answer {
        bool done = false;
        std::optional<engine::ReviewTicket> ticket;
        std::string error;
    };
    // The callback holds a share of the answer, so a late call still has somewhere to write if the
    // routine has already ended.
    auto request = std::make_shared<Answer>();
    reviewManager->RequestReviewFlow([request](std::optional<engine::ReviewTicket> ticket, const std::string& error) {
        request->ticket = std::move(ticket);
        request->error = error;
        // done is set last, after the ticket and the error that the waiting routine reads.
        request->done = true;
    });
    // The condition holds a plain pointer, which the frame's `request` outlives: with GCC 12 a
    // shared_ptr captured in the co_await operand was freed twice (AddressSanitizer).
    co_await engine::WaitUntil{[answer = request.get()] { return answer->done; }};
    // An answer with neither error nor ticket also counts as a failure, reported as NO_TICKET. The
    // launch below dereferences the ticket and depends on this test.
    if (!request->error.empty() || !request->ticket) {
        HandleError("Lỗi khi yêu cầu Review: ", request->error.empty() ? "NO_TICKET" : request->error);
        co_return;
    }
    playReviewInfo = request->ticket;
    TraceReview("launch");
    auto launch = std::make_shared<Answer>();
    reviewManager->LaunchReviewFlow(*playReviewInfo, [launch](const std::string& error) {
        launch->error = error;
        launch->done = true;
    });
    co_await engine::WaitUntil{[answer = launch.get()] { return answer->done; }};
    if (!launch->error.empty()) {
        HandleError("Lỗi khi hiển thị Review: ", launch->error);
        co_return;
    }
    engine::Log::Info("==> In app review: In-App Review đã hiển thị thành công!");
    TraceReview("done");
}

void InAppReview::HandleError(const std::string& message, const std::string& errorCode) {
    engine::Log::Info("==> In app review: " + message + errorCode);
    TraceReview("error", {{"error", errorCode}});
    OpenPlayStorePage();
}

void InAppReview::OpenPlayStorePage() {
    if (!engine::Reachability::IsConnected()) {
        engine::Log::Info("==> In app review: Không có kết nối mạng, không thể mở Play Store.");
        TraceReview("store_offline");
        return;
    }
    const std::string url = StoreSettings::Get().StorePageUrl();
    engine::Log::Info("==> In app review: Mở trang đánh giá trên Play Store...");
    // This text stands when the device has no opener; otherwise OpenUrl can put its own reason in
    // its place.
    std::string error = "this device cannot open links";
    engine::UrlOpener* opener = engine::UrlOpener::Device();
    const bool opened = opener && opener->OpenUrl(url, error);
    TraceReview("store_page", opened ? nlohmann::json{{"url", url}} : nlohmann::json{{"url", url}, {"error", error}});
    if (!opened) engine::Log::Error("==> In app review: cannot open the store page: " + error);
}

}  // namespace game
