#pragma once
// A folder this process cannot write to, also when the tests run as root
// (as CI does): the mode takes write access away, and the calling thread
// (and every thread it starts meanwhile) gives up the capabilities that let
// root ignore modes. Undone when the guard ends; threads started meanwhile
// keep their reduced rights, which the mode alone then governs.

#include <QFile>
#include <QString>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace qlx::test {

class UnwritableFolder {
public:
    explicit UnwritableFolder(QString path) : path_(std::move(path))
    {
        QFile::setPermissions(path_, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup);
        if (capget(&header_, saved_) == 0) {
            __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
            for (int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
                reduced[0].effective &= ~(1u << capability);
            capset(&header_, reduced);
        }
    }
    ~UnwritableFolder()
    {
        capset(&header_, saved_);
        QFile::setPermissions(path_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    UnwritableFolder(const UnwritableFolder&) = delete;
    UnwritableFolder& operator=(const UnwritableFolder&) = delete;

private:
    static int capget(__user_cap_header_struct* header, __user_cap_data_struct* data)
    {
        return int(::syscall(SYS_capget, header, data));
    }
    static int capset(__user_cap_header_struct* header, const __user_cap_data_struct* data)
    {
        return int(::syscall(SYS_capset, header, data));
    }

    QString path_;
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2]{};
};

} // namespace qlx::test
