/*
 * Lets a test act as the instrument on a pseudo-terminal. pump feeds the driver's bytes into the
 * simulator core, stamped with the milliseconds since construction, and writes the replies that
 * have come due. send writes any bytes the test chooses.
 */
#include "tests/driver/api/HandPlayedInstrument.h"

#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>

namespace qlx::test {

HandPlayedInstrument::HandPlayedInstrument()
    : instrument_(sim::InstrumentSettings{}, sim::Behaviour{}, sim::Faults{},
                  std::make_shared<sim::ProfileFruits>(*sim::findProfile("apple"), 1), 1)
{
    clock_.start();
}

void HandPlayedInstrument::pump()
{
    char buffer[512];
    ssize_t n = 0;
    while ((n = ::read(line_.master(), buffer, sizeof buffer)) > 0)
        instrument_.receive(std::string_view(buffer, std::size_t(n)), double(clock_.elapsed()));
    for (const std::string& message : instrument_.takeDue(double(clock_.elapsed())))
        send(QByteArray::fromStdString(message));
}

void HandPlayedInstrument::send(const QByteArray& bytes)
{
    // A short or failed write is reported as a test failure rather than passing silently.
    EXPECT_EQ(::write(line_.master(), bytes.constData(), std::size_t(bytes.size())), bytes.size());
}

} // namespace qlx::test
