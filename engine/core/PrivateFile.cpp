/*
 * Decides whether a path that is a symbolic link may be used, and creates, opens or tightens files
 * so that group and others get no access. OpenPrivateFile asks WhyNotFollowed first, resolves the
 * link through LinkTarget, opens the result and then examines the descriptor it got.
 * CreatePrivateFile and MakePrivate work on the path itself and do not resolve a link.
 */
#include "engine/core/PrivateFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

namespace {

constexpr mode_t kPrivateMode = 0600;

}  // namespace

std::filesystem::path LinkTarget(const std::filesystem::path& path, std::error_code& ec) {
    std::filesystem::path at = path;
    // symlink_status looks at the link itself, and a missing file counts as no link, so a link to
    // a file not yet created still resolves.
    for (int hops = 0; std::filesystem::is_symlink(std::filesystem::symlink_status(at, ec)); ++hops) {
        // Forty links are followed and a forty-first is an error, which ends a cycle such as a ->
        // b -> a.
        if (hops == 40) {
            ec = std::make_error_code(std::errc::too_many_symbolic_link_levels);
            return at;
        }
        std::filesystem::path next = std::filesystem::read_symlink(at, ec);
        if (ec) return at;
        // A relative target counts from the link's own directory, not the working directory:
        // "data/a" naming "b" gives "data/b".
        at = next.is_absolute() ? next : at.parent_path() / next;
    }
    std::filesystem::path resolved = std::filesystem::weakly_canonical(at, ec);
    return ec ? at : resolved;
}

std::string WhyNotFollowed(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::is_symlink(std::filesystem::symlink_status(path, ec))) return {};
    std::filesystem::path dir = path.parent_path();
    // A bare file name has an empty parent, which canonical could not resolve.
    if (dir.empty()) dir = ".";
    const std::filesystem::path home = std::filesystem::canonical(dir, ec);
    if (ec) return "is a symbolic link in a directory that cannot be resolved";
    const std::filesystem::path target = LinkTarget(path, ec);
    if (ec) return "is a symbolic link that cannot be resolved";
    // Both paths are resolved, so comparing them as text is enough. From /d/save, /d/save/x gives
    // "x" and passes; /d/other/x gives "../other/x" and is refused.
    const std::filesystem::path inside = target.lexically_relative(home);
    if (inside.empty() || *inside.begin() == "..") return "is a symbolic link that leads out of its directory";
    return {};
}

bool CreatePrivateFile(const std::filesystem::path& path, std::string& error) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kPrivateMode);
    if (fd < 0) {
        // O_EXCL also reports a link here, even a dangling one, so true does not promise a regular
        // file.
        if (errno == EEXIST) return true;
        error = std::string("cannot create it: ") + std::strerror(errno);
        return false;
    }
    ::close(fd);
    return true;
}

int OpenPrivateFile(const std::filesystem::path& path, int flags, std::string& error) {
    if (std::string why = WhyNotFollowed(path); !why.empty()) {
        error = "it " + why;
        return -1;
    }
    std::error_code ec;
    const std::filesystem::path file = LinkTarget(path, ec);
    // The link (if any) was checked above; what it names is opened without following another.
    const int fd = ::open(file.c_str(), flags | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, kPrivateMode);
    if (fd < 0) {
        error = std::strerror(errno);
        return -1;
    }
    struct stat info {};
    // Asks the descriptor, not the path, so the file checked is the one that was opened.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = "it is not a regular file";
        ::close(fd);
        return -1;
    }
    // Keeps only the owner's bits: 0644 becomes 0600, 0755 becomes 0700.
    if ((info.st_mode & 0077) != 0) ::fchmod(fd, info.st_mode & 0700);
    // Back to blocking writes for a regular file (O_NONBLOCK only kept the open from waiting).
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // The caller owns the descriptor and must close it.
    return fd;
}

bool MakePrivate(const std::filesystem::path& path, std::string& error) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        error = std::strerror(errno);
        return false;
    }
    // lstat does not follow a link, so a link ends here unchanged, before chmod, which would
    // follow it.
    if (!S_ISREG(info.st_mode) || (info.st_mode & 0077) == 0) return true;
    if (::chmod(path.c_str(), info.st_mode & 0700) != 0) {
        error = std::string("cannot make it private: ") + std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace engine
