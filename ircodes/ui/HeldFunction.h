#pragma once

namespace ircodes::ui {

// A function of the device a command was given on, kept across a wait (the learner's answer, a
// question, a detail window left open): it follows its row when functions are removed or change
// places, and is told from a function of a device opened since by the device's serial number
// (TfrmMain::DeviceSerial).
struct HeldFunction {
    bool held = false;
    unsigned device = 0;
    int func = -1;  // -1: its function was removed

    // Function `removed` of device `current` was removed.
    void FollowRemove(unsigned current, int removed)
    {
        if (!held || device != current) {
            return;
        }
        if (func == removed) {
            func = -1;
        } else if (func > removed) {
            --func;
        }
    }
    // Functions a and b of device `current` changed places.
    void FollowSwap(unsigned current, int a, int b)
    {
        if (!held || device != current) {
            return;
        }
        if (func == a) {
            func = b;
        } else if (func == b) {
            func = a;
        }
    }
};

}  // namespace ircodes::ui
