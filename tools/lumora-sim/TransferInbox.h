#pragma once
// Result transfer files as the stand-in takes them: read without following
// links, printed, kept as a copy, deleted once taken.

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

namespace qlx::lumora {

class TransferInbox {
public:
    // keepFolder empty: no copies.
    TransferInbox(std::string exchangeFolder, std::string keepFolder);

    std::string pathOf(std::int64_t number) const;
    // The file's bytes; none (with the reason in error) for a missing file,
    // a link, anything but a regular file, or more than 64 MiB.
    std::optional<std::string> read(std::int64_t number, std::string& error) const;
    // "transfer <n>", each line indented by two blanks, "end of transfer <n>".
    static void print(std::ostream& out, std::int64_t number, const std::string& content);
    // Writes <keep folder>/lmtf<n>; false when it cannot.
    bool keep(std::int64_t number, const std::string& content) const;
    void remove(std::int64_t number) const;

private:
    std::string exchangeFolder_;
    std::string keepFolder_;
};

} // namespace qlx::lumora
