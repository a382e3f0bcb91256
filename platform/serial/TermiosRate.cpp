// Kept apart from every file that includes <termios.h>: the kernel's termios2 definitions
// clash with the C library's.
#include "platform/serial/TermiosRate.h"

#include <asm/termbits.h>
#include <sys/ioctl.h>

#include <cerrno>

namespace platform::serial {

int SetLineRate(int fd, unsigned rate)
{
    struct termios2 settings {};
    if (::ioctl(fd, TCGETS2, &settings) != 0) {
        return errno;
    }
    settings.c_cflag &= ~CBAUD;
    settings.c_cflag |= BOTHER;
    settings.c_ispeed = rate;
    settings.c_ospeed = rate;
    if (::ioctl(fd, TCSETS2, &settings) != 0) {
        return errno;
    }
    return 0;
}

int GetLineRate(int fd, unsigned& rate)
{
    struct termios2 settings {};
    if (::ioctl(fd, TCGETS2, &settings) != 0) {
        return errno;
    }
    rate = settings.c_ospeed;
    return 0;
}

}  // namespace platform::serial
