// The peer of a lumograb series: the same bytes, written the plain durable way. Each file in
// turn goes to a temporary beside its target, is fdatasynced and renamed over it; the folder is
// synced once at the end. No Qt, no set protocol, no overlap.
//
//   plain_durable_writer FOLDER FILES BYTES
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

[[noreturn]] void die(const std::string& what)
{
    std::fprintf(stderr, "plain_durable_writer: %s: %s\n", what.c_str(), std::strerror(errno));
    std::exit(1);
}

void writeAll(int fd, const char* data, size_t size, const std::string& path)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            die("write " + path);
        data += written;
        size -= static_cast<size_t>(written);
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: plain_durable_writer FOLDER FILES BYTES\n");
        return 2;
    }
    const std::string folder = argv[1];
    const long files = std::strtol(argv[2], nullptr, 10);
    const size_t bytes = std::strtoul(argv[3], nullptr, 10);
    // A grey ramp, so that the bytes are not all zero (as an image's would not be).
    std::vector<char> image(bytes);
    for (size_t i = 0; i < bytes; ++i)
        image[i] = static_cast<char>(i % 251);
    for (long n = 0; n < files; ++n) {
        const std::string target = folder + "/peer-" + std::to_string(n) + ".bmp";
        const std::string temporary = target + ".part";
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0)
            die("open " + temporary);
        writeAll(fd, image.data(), image.size(), temporary);
        if (::fdatasync(fd) != 0)
            die("fdatasync " + temporary);
        if (::close(fd) != 0)
            die("close " + temporary);
        if (::rename(temporary.c_str(), target.c_str()) != 0)
            die("rename " + temporary);
    }
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0 || ::fsync(dir) != 0)
        die("fsync " + folder);
    ::close(dir);
    return 0;
}
