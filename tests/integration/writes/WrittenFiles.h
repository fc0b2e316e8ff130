#pragma once
// The files users rely on, each with the product's own writer and reader,
// for the test that kills a process while it writes them. A file whose
// writer lands gets one entry in writtenFiles().

#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace qlx::test {

struct WrittenFile {
    // How a write meets the file of the last one.
    enum class Writes {
        Replacing, // the file under its name is replaced
        Beside,    // a new file beside it, named after the first free "-N" (experiment logs)
    };

    const char* kind;     // names it on the writer's command line
    const char* fileName; // under this name in its folder
    // Writes content number `generation` (each number its own content).
    std::function<void(const QString& path, int generation)> write;
    // Loads the file; the number of the content it holds, nothing when it
    // does not load without an error.
    std::function<std::optional<int>(const QString& path)> load;
    Writes writes = Writes::Replacing;
    // A write removes the temporary files that writes cut short left beside it.
    bool clearsLeftovers = false;
};

const std::vector<WrittenFile>& writtenFiles();
const WrittenFile* findWrittenFile(const QString& kind);

} // namespace qlx::test
