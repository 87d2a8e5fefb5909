#include "app/StartupTask.h"

StartupTask::StartupTask(std::function<void()> work) : m_thread(std::move(work)) {}

StartupTask::~StartupTask()
{
    wait();
}

void StartupTask::wait()
{
    // A joined thread is no longer joinable, so repeated waits return at once.
    if (m_thread.joinable())
        m_thread.join();
}
