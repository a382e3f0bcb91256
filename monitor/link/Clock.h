#pragma once

#include "monitor/link/Commands.h"

namespace monitor::link {

// The local date and time, injected so that the clock command can be tested.
class Clock {
public:
    virtual ~Clock() = default;
    virtual LocalDateTime Now() const = 0;
};

// The machine's local time.
class SystemClock : public Clock {
public:
    LocalDateTime Now() const override;
};

}  // namespace monitor::link
