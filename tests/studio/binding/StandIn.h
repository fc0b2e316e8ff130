#pragma once
// The tests' handle on the stand-in driver libraries built beside them.

#include <QLibrary>
#include <QString>
#include <cstdint>

namespace qlx::studio::test {

class StandIn {
public:
    explicit StandIn(const QString& APath) : library_(APath) { library_.load(); }

    static QString CompletePath() { return QStringLiteral(QLX_STAND_IN_PATH); }
    static QString IncompletePath() { return QStringLiteral(QLX_INCOMPLETE_STAND_IN_PATH); }

    int Calls(const char* AName) { return Resolve<int (*)(const char*)>("StandInCalls")(AName); }
    int LastArgument(const char* AName) { return Resolve<int (*)(const char*)>("StandInLastArgument")(AName); }
    // The status word after QLXInit, the rows of the coordinate table, the
    // answer of QLXGetGraphCoord, and the value the read functions derive
    // their answers from.
    void Script(std::int32_t AStatus, std::int32_t ARows, std::int32_t ACopied, float AValue = 0.0f)
    {
        Resolve<void (*)(std::int32_t, std::int32_t, std::int32_t, float)>("StandInScript")(AStatus, ARows, ACopied,
                                                                                          AValue);
    }
    void Reset() { Resolve<void (*)()>("StandInReset")(); }

private:
    template <typename Function>
    Function Resolve(const char* AName)
    {
        return reinterpret_cast<Function>(library_.resolve(AName));
    }

    QLibrary library_;
};

} // namespace qlx::studio::test
