#pragma once
// An instrument on a pseudo-terminal that the test plays by hand: the
// virtual instrument's core answers the login and the settings queries, and
// the test writes any reply bytes it likes besides.

#include "tools/qlx-sim/Instrument.h"
#include "tools/qlx-sim/PseudoTerminal.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>

namespace qlx::test {

class HandPlayedInstrument {
public:
    HandPlayedInstrument();

    QString path() const { return QString::fromStdString(line_.slavePath()); }
    // Moves the PC's commands into the instrument and its due replies onto the line.
    void pump();
    // Writes bytes onto the line as the instrument would send them.
    void send(const QByteArray& bytes);

private:
    sim::PseudoTerminal line_;
    sim::Instrument instrument_;
    QElapsedTimer clock_;
};

} // namespace qlx::test
