// The instrument of the current login through the exported function of the
// real library, against the virtual instrument: the models it names, the
// name cut to the caller's buffer, bad arguments, before QLXInit and after
// QLXQuit, and a reader on another thread.
#include "tests/driver/api/ApiFixture.h"

#include <atomic>
#include <functional>
#include <cstring>
#include <string>
#include <thread>

using namespace qlx::test;

namespace {

// Fields start at -9 so that any value the call left unwritten shows.
struct Version {
    int32_t result = -9;
    int32_t generation = -9;
    int32_t model = -9;
    std::string name;
};

// The name buffer starts as 32 'x' bytes with no terminator. With nameSize 4 the name "RV-31"
// comes back as "RV-", three characters and a terminator.
Version instrumentVersion(int32_t nameSize = 32)
{
    Version v;
    char name[32];
    std::memset(name, 'x', sizeof name);
    v.result = QLXInstrumentVersion(&v.generation, &v.model, name, nameSize);
    // With nameSize 0 the buffer holds no terminator, so it is not read as a string.
    if (nameSize > 0)
        v.name = name;
    return v;
}

} // namespace

class ApiInstrumentVersion : public ApiFixture {};

TEST_F(ApiInstrumentVersion, EachModelWithItsNumbersAndName)
{
    struct Case {
        const char* reply;
        int32_t result, generation, model;
        const char* name;
    };
    // The model reply is "generation.model". An unlisted model still answers 1 with an empty name,
    // while generation 0 answers 0 with everything zeroed.
    const Case cases[] = {
        {"7.21", 1, 7, 21, "RV-31"},
        {"5.2", 1, 5, 2, "RV-36"},
        {"8.12", 1, 8, 12, "RV-47"},
        {"7.93", 1, 7, 93, ""}, // a model the driver does not list
        {"0.5", 0, 0, 0, ""},   // a reply that names no generation
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        startInstrument({"--model", c.reply});
        initResponding();
        // The version is known only after the login, so the test waits for the expected result
        // before checking.
        waitFor([&] { return instrumentVersion().result == c.result; });
        const Version v = instrumentVersion();
        EXPECT_EQ(v.result, c.result);
        EXPECT_EQ(v.generation, c.generation);
        EXPECT_EQ(v.model, c.model);
        EXPECT_EQ(v.name, c.name);
        QLXQuit();
        sim.waitForExit(5000); // it ends when the client logs out
    }
    EXPECT_TRUE(libraryMessages().take().isEmpty());
}

TEST_F(ApiInstrumentVersion, NameCutToTheBufferAndBadArgumentsRefused)
{
    startInstrument();
    initResponding();
    ASSERT_TRUE(waitFor([] { return instrumentVersion().result == 1; }));
    EXPECT_EQ(instrumentVersion(4).name, "RV-");
    // A one-byte buffer holds only the terminator.
    EXPECT_EQ(instrumentVersion(1).name, "");
    int32_t generation = 0, model = 0;
    // A null name with size 0 is accepted, and the numbers are still written.
    EXPECT_EQ(QLXInstrumentVersion(&generation, &model, nullptr, 0), 1) << "no name wanted";
    EXPECT_EQ(generation, 7);

    char name[8] = "keep";
    generation = model = 55;
    // Any null number pointer, a null name with a positive size, or a negative size returns -1 and
    // writes nothing.
    EXPECT_EQ(QLXInstrumentVersion(nullptr, &model, name, 8), -1);
    EXPECT_EQ(QLXInstrumentVersion(&generation, nullptr, name, 8), -1);
    EXPECT_EQ(QLXInstrumentVersion(&generation, &model, nullptr, 8), -1);
    EXPECT_EQ(QLXInstrumentVersion(&generation, &model, name, -1), -1);
    EXPECT_EQ(generation, 55) << "nothing written";
    EXPECT_EQ(model, 55);
    EXPECT_STREQ(name, "keep");
    EXPECT_TRUE(libraryMessages().take().isEmpty());
}

TEST_F(ApiInstrumentVersion, UnknownBeforeInitAndAfterQuit)
{
    struct Moment {
        const char* name;
        std::function<void()> reach;
    };
    // --keep-serving lets one simulator serve both moments, including the init that follows the
    // first check.
    startInstrument({"--keep-serving"});
    const Moment moments[] = {
        {"before QLXInit", [] {}},
        {"after QLXQuit", [this] {
             initResponding();
             ASSERT_TRUE(waitFor([] { return instrumentVersion().result == 1; }));
             QLXQuit();
         }},
    };
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.name);
        m.reach();
        const Version v = instrumentVersion();
        EXPECT_EQ(v.result, 0);
        EXPECT_EQ(v.generation, 0);
        EXPECT_EQ(v.model, 0);
        EXPECT_EQ(v.name, "");
    }
    EXPECT_TRUE(libraryMessages().take().isEmpty());
}

// Across three init and quit rounds, a reader thread must see either the whole known version or
// the whole unknown one, never a mixture of the two.
TEST_F(ApiInstrumentVersion, AnotherThreadReadsItWhileTheDriverStartsAndEnds)
{
    startInstrument({"--keep-serving"});
    std::atomic<bool> stop{false};
    std::atomic<bool> wrong{false};
    std::thread reader([&] {
        while (!stop) {
            const Version v = instrumentVersion();
            // The default instrument replies 7.21, which names RV-31.
            const bool known = v.result == 1 && v.generation == 7 && v.model == 21 && v.name == "RV-31";
            const bool unknown = v.result == 0 && v.generation == 0 && v.model == 0 && v.name.empty();
            if (!known && !unknown)
                wrong = true;
        }
    });
    for (int round = 0; round < 3; ++round) {
        initResponding();
        EXPECT_TRUE(waitFor([] { return instrumentVersion().result == 1; }));
        QLXQuit();
    }
    stop = true;
    reader.join();
    EXPECT_FALSE(wrong) << "a reader saw a half-written or foreign version";
}
