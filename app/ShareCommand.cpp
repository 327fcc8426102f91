// `burrowfig share FILE`: a link for the web page that carries the level itself. The level file's
// text is compressed (raw deflate) and written in the link's fragment ("#level=" and base64url),
// which the browser never sends to the server: nothing is uploaded. The page unpacks it and reads
// it as it reads any level file (web/SharedLevel.js, web/WebGame.cpp).
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/Cli.h"
#include "app/LevelCheck.h"

namespace {

/// Where `scripts/web.sh` serves the page.
constexpr const char* kDefaultPage = "http://127.0.0.1:8640/";

struct ShareOptions {
    std::filesystem::path file;
    std::string page = kDefaultPage;
};

/// The bytes as raw deflate (no zlib header), at the best compression.
std::string RawDeflate(const std::string& text) {
    z_stream z{};
    deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&z, static_cast<uLong>(text.size())), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    z.avail_in = static_cast<uInt>(text.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

/// Base64 with the URL's alphabet ('-' and '_'), without padding.
std::string Base64Url(const std::string& bytes) {
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string out;
    unsigned bits = 0;
    int count = 0;
    for (unsigned char c : bytes) {
        bits = (bits << 8) | c;
        count += 8;
        while (count >= 6) {
            count -= 6;
            out += kAlphabet[(bits >> count) & 0x3F];
        }
    }
    if (count > 0) out += kAlphabet[(bits << (6 - count)) & 0x3F];
    return out;
}

int RunShare(const ShareOptions& o) {
    // A link is for a level others can play and win: one that `check` finds an error in (it does
    // not parse, its exit is broken, it cannot be won, its solution does not win) gets none.
    const std::vector<std::string> errors = app::LevelCheckErrors(o.file);
    if (!errors.empty()) {
        for (const std::string& e : errors) std::cerr << e << "\n";
        return app::kUsageStatus;
    }
    std::ifstream in(o.file, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::string page = o.page;
    if (const std::size_t hash = page.find('#'); hash != std::string::npos) page.resize(hash);
    std::cout << page << "#level=" << Base64Url(RawDeflate(text)) << "\n";
    return 0;
}

void Setup(CLI::App& root, app::Runner& run) {
    auto options = std::make_shared<ShareOptions>();
    CLI::App* cmd = root.add_subcommand(
        "share", "Print a link for the web page that carries the level file itself (nothing is uploaded).");
    cmd->add_option("file", options->file, "the level file")->required();
    cmd->add_option("--page", options->page, std::string("the web page's address (default ") + kDefaultPage + ")");
    cmd->callback([options, &run] { run = [options] { return RunShare(*options); }; });
}

const app::CommandRegistration kShare{Setup};

}  // namespace
