#pragma once
// A worker thread that runs a work step at a fixed period and can pause and
// resume its work. The run event is a flag under a mutex with a condition
// variable: set while the work may run.
//
// A C++ object must be complete before its thread may call a virtual
// function, and its thread must end before the derived part is destroyed.
// So the final class calls Start() as the last step of its constructor and
// Stop() as the first step of its destructor.

#include "studio/binding/TickClock.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace qlx::studio {

class TCommonThread {
public:
    // A loop wakes this often to look whether a step is due.
    static constexpr std::uint32_t WakeUpIntervalMS = 100;

    virtual ~TCommonThread();
    TCommonThread(const TCommonThread&) = delete;
    TCommonThread& operator=(const TCommonThread&) = delete;

    // The loop stops before its next step and waits; a running step completes.
    void SuspendWork();
    // The waiting loop goes on at once.
    void ResumeWork();
    // Asks the loop to end; a paused loop wakes for it.
    void Terminate();
    // Returns when the thread has ended (at once when it never started).
    void WaitFor();

    bool IsSuspended() const { return FSuspended; }
    bool IsTerminated() const { return FTerminated; }
    std::uint32_t FireFrequencyMS() const { return FFireFrequencyMS; }
    // Applies from the next step on.
    void SetFireFrequencyMS(std::uint32_t AValue) { FFireFrequencyMS = AValue; }

    // One work step. The loop catches whatever it throws and goes on.
    virtual void DoWork() = 0;

protected:
    TCommonThread(std::uint32_t AFireFrequencyMS, bool ASuspended, ITickClock& AClock);
    void Start();
    // Terminate, then WaitFor.
    void Stop();
    // Called when termination is requested: wakes a paused loop.
    virtual void TerminatedSet();

private:
    void Execute();
    bool WaitForRunningEvent();
    void RunWorkStep();

    std::mutex FEventMutex;
    std::condition_variable FEventSignalled;
    bool FThreadRunningEvent = true;
    std::atomic<std::uint32_t> FFireFrequencyMS;
    std::atomic<bool> FSuspended{false};
    std::atomic<bool> FTerminated{false};
    ITickClock& FClock;
    std::thread FThread;
};

} // namespace qlx::studio
