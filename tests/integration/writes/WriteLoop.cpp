// qlx-write-loop KIND PATH FIRST: writes the file of that kind again and
// again, content FIRST, FIRST + 1, ..., until it is killed. After each write
// it says "wrote N" on its standard output.
#include "tests/integration/writes/WrittenFiles.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    const qlx::test::WrittenFile* file = argc == 4 ? qlx::test::findWrittenFile(argv[1]) : nullptr;
    if (!file) {
        std::fprintf(stderr, "usage: qlx-write-loop KIND PATH FIRST\n");
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[2]);
    for (int generation = std::atoi(argv[3]);; ++generation) {
        file->write(path, generation);
        std::printf("wrote %d\n", generation);
        std::fflush(stdout);
    }
}
