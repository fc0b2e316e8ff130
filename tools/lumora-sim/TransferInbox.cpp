/*
 * Handles the result-transfer files that the workbench leaves in the exchange folder as
 * lmtf<number>. Peer reads one with read, prints it, copies it with keep when a keep folder is
 * set, and deletes it with remove once the transfer is confirmed.
 */
#include "tools/lumora-sim/TransferInbox.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace qlx::lumora {
namespace {

constexpr off_t MaxTransferBytes = 64 * 1024 * 1024;

} // namespace

TransferInbox::TransferInbox(std::string exchangeFolder, std::string keepFolder)
    : exchangeFolder_(std::move(exchangeFolder))
    , keepFolder_(std::move(keepFolder))
{
    // A failed mkdir, for example because the folder already exists, is ignored. keep then reports
    // any real failure.
    if (!keepFolder_.empty())
        ::mkdir(keepFolder_.c_str(), 0700);
}

std::string TransferInbox::pathOf(std::int64_t number) const
{
    // For example, number 42 gives <folder>/lmtf42.
    return exchangeFolder_ + "/lmtf" + std::to_string(number);
}

std::optional<std::string> TransferInbox::read(std::int64_t number, std::string& error) const
{
    const std::string path = pathOf(number);
    // O_NOFOLLOW makes open fail on a symbolic link. O_NONBLOCK keeps the open of a FIFO from
    // blocking, and fstat then rejects it as not regular.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = std::strerror(errno);
        return std::nullopt;
    }
    struct stat info {};
    std::optional<std::string> content;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = "not a regular file";
    } else if (info.st_size > MaxTransferBytes) {
        error = "larger than 64 MiB";
    } else {
        std::string bytes(std::size_t(info.st_size), '\0');
        std::size_t done = 0;
        // The read stops at the size fstat reported. A file that shrinks meanwhile ends as a short
        // read, and bytes added after the fstat are not read.
        while (done < bytes.size()) {
            const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
            if (got <= 0)
                break;
            done += std::size_t(got);
        }
        if (done == bytes.size())
            content = std::move(bytes);
        else
            error = "short read";
    }
    ::close(fd);
    return content;
}

void TransferInbox::print(std::ostream& out, std::int64_t number, const std::string& content)
{
    out << "transfer " << number << "\n";
    std::size_t start = 0;
    while (start < content.size()) {
        // CR, LF and CRLF each end one line, so "a\r\nb\rc" prints "  a", "  b" and "  c". A final
        // line break adds no empty line, and empty content prints only the two frame lines.
        std::size_t end = content.find_first_of("\r\n", start);
        if (end == std::string::npos)
            end = content.size();
        out << "  " << content.substr(start, end - start) << "\n";
        if (end + 1 < content.size() && content[end] == '\r' && content[end + 1] == '\n')
            ++end;
        start = end + 1;
    }
    out << "end of transfer " << number << std::endl;
}

bool TransferInbox::keep(std::int64_t number, const std::string& content) const
{
    if (keepFolder_.empty())
        return true;
    // An existing copy of the same number is overwritten.
    std::ofstream copy(keepFolder_ + "/lmtf" + std::to_string(number), std::ios::binary | std::ios::trunc);
    copy << content;
    return bool(copy.flush());
}

void TransferInbox::remove(std::int64_t number) const
{
    ::unlink(pathOf(number).c_str());
}

} // namespace qlx::lumora
