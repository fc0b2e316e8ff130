/*
 * Saves an environment variable's earlier state, set or unset with its value, before set or unset
 * changes it. Saves the umask before the first setUmask. The destructor restores both, and copying
 * is deleted so exactly one object restores them.
 */
#pragma once
// Environment variables and the umask set for one test and restored after it.

#include <QByteArray>
#include <QList>
#include <sys/stat.h>

namespace qlx::studio::test {

class ScopedEnvironment {
public:
    ScopedEnvironment() = default;
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;
    ~ScopedEnvironment()
    {
        // Restoring newest first means a name changed twice ends at the state saved before its
        // first change.
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->wasSet)
                qputenv(it->name.constData(), it->value);
            else
                qunsetenv(it->name.constData());
        }
        if (umaskChanged_)
            ::umask(savedUmask_);
    }

    void set(const char* name, const QByteArray& value)
    {
        remember(name);
        qputenv(name, value);
    }

    void unset(const char* name)
    {
        remember(name);
        qunsetenv(name);
    }

    void setUmask(mode_t mask)
    {
        const mode_t previous = ::umask(mask);
        // Only the first call keeps the previous mask. Later calls would otherwise save a mask
        // this object set itself.
        if (!umaskChanged_)
            savedUmask_ = previous;
        umaskChanged_ = true;
    }

private:
    struct Saved {
        QByteArray name;
        bool wasSet;
        QByteArray value;
    };

    void remember(const char* name)
    {
        saved_.append({QByteArray(name), qEnvironmentVariableIsSet(name), qgetenv(name)});
    }

    QList<Saved> saved_;
    bool umaskChanged_ = false;
    mode_t savedUmask_ = 0;
};

} // namespace qlx::studio::test
