/*
 * A background thread waits on a condition variable for Release() and, after a timeout, tries to
 * open the pipe as a writer until that succeeds or Release() comes.
 */
#include "tests/support/PipeWatchdog.h"

#include <fcntl.h>
#include <unistd.h>

namespace testsupport {

PipeWatchdog::PipeWatchdog(const std::string& path, std::chrono::milliseconds wait)
    : m_thread([this, path, wait] {
          std::unique_lock lock(m_mutex);
          if (m_released.wait_for(lock, wait, [this] { return m_done; })) {
              return;
          }
          m_fired = true;
          while (!m_done) {
              // O_NONBLOCK makes this open fail at once while no reader is there, so the loop can
              // wait 20 ms and try again.
              const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
              if (fd >= 0) {
                  ::close(fd);
                  return;
              }
              m_released.wait_for(lock, std::chrono::milliseconds(20), [this] { return m_done; });
          }
      })
{}

bool PipeWatchdog::Release()
{
    {
        std::lock_guard lock(m_mutex);
        m_done = true;
    }
    m_released.notify_all();
    if (m_thread.joinable()) {
        m_thread.join();
    }
    return m_fired;
}

}  // namespace testsupport
