/*
 * Opens a path, checks the open descriptor and reads it whole into memory, stopping at most one
 * byte past the cap. Type and size come from fstat on the descriptor, so the file checked is the
 * file read even if the path is replaced meanwhile. Failures leave through one lambda, which drops
 * partial text and sets the reason.
 */
#include "engine/core/OutsideFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace engine {

OutsideFileText ReadOutsideFile(const std::filesystem::path& path, std::size_t maxBytes) {
    using Failure = OutsideFileText::Failure;
    OutsideFileText result;
    // Moves result out, so each caller must return at once and not use result again.
    auto fail = [&](Failure failure, std::string why) {
        result.text.clear();
        result.failure = failure;
        result.error = std::move(why);
        return std::move(result);
    };
    // Non-blocking, so that opening a FIFO with no writer returns at once; it is refused below.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return fail(errno == ENOENT || errno == ENOTDIR ? Failure::Missing : Failure::CannotOpen, std::strerror(errno));
    // Closes fd on every return from here on.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat info {};
    if (::fstat(fd, &info) != 0) return fail(Failure::CannotOpen, std::strerror(errno));
    if (!S_ISREG(info.st_mode)) return fail(Failure::NotRegular, "not a regular file");
    const std::string tooLarge = "larger than " + std::to_string(maxBytes) + " bytes";
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) return fail(Failure::TooLarge, tooLarge);

    // The size may change between the check and the read: never read past the cap.
    result.text.resize(static_cast<std::size_t>(info.st_size) + 1);
    std::size_t size = 0;
    // Allowing one byte over the cap is how a file that grew is noticed: with maxBytes 100, size
    // reaches 101 and is refused below. For an unchanged file the spare byte lets the last read
    // return 0 without enlarging the buffer.
    while (size <= maxBytes) {
        // A file that reports size 0 starts with one byte and, while it keeps filling, grows to 3,
        // 7, 15 and so on up to the cap plus one.
        if (size == result.text.size()) result.text.resize(std::min(maxBytes + 1, 2 * size + 1));
        const ssize_t n = ::read(fd, result.text.data() + size, result.text.size() - size);
        // A signal came before any data was read, so the read is tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return fail(Failure::CannotOpen, std::strerror(errno));
        if (n == 0) break;
        size += static_cast<std::size_t>(n);
    }
    if (size > maxBytes) return fail(Failure::TooLarge, tooLarge);
    result.text.resize(size);
    return result;
}

}  // namespace engine
