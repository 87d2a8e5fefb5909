#pragma once
// A piece of the start run on a thread of its own while the main thread goes
// on: it must need no application object and touch nothing the main thread
// uses until wait() has returned. The destructor waits too.
#include <functional>
#include <thread>

class StartupTask {
public:
    explicit StartupTask(std::function<void()> work);
    ~StartupTask();
    StartupTask(const StartupTask&) = delete;
    StartupTask& operator=(const StartupTask&) = delete;

    void wait();

private:
    std::thread m_thread;
};
