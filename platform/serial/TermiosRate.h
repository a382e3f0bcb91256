#pragma once

namespace platform::serial {

// Any bit rate on a terminal, also those without a B-constant (14400), through the kernel's
// termios2 interface. Both return 0 or an errno value; GetLineRate reads the output rate.
int SetLineRate(int fd, unsigned rate);
int GetLineRate(int fd, unsigned& rate);

}  // namespace platform::serial
