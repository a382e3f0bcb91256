#include "pages/player/ui/SingleInstance.h"

#include <cstdio>

namespace pages::player::ui {

namespace {

// How long a second start waits for the running player to listen, and then for its answer.
constexpr int kWaitMs = 5000;

}  // namespace

std::string SingleInstance::InstanceFolder()
{
    return platform::instance::DefaultInstanceFolder("Tobrel");
}

SingleInstance::SingleInstance() : SingleInstance(InstanceFolder()) {}

SingleInstance::SingleInstance(std::string folder) : m_instance(std::move(folder)) {}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::SignalRunningPlayer()
{
    std::string reason;
    switch (m_instance.Acquire(reason)) {
        case platform::instance::SingleInstance::Role::First:
            // The record's path and flag are not used: the running player keeps its project.
            m_instance.onHandOver = [this](const platform::instance::HandOverRecord&) {
                if (onRaise) {
                    onRaise();
                }
            };
            return false;
        case platform::instance::SingleInstance::Role::Second:
            if (platform::instance::SendHandOver(m_instance.Folder(), platform::instance::HandOverRecord{}, kWaitMs,
                                                 kWaitMs) == platform::instance::SendResult::Acknowledged) {
                return true;
            }
            std::fprintf(stderr, "Tobrel: the running player does not answer; starting another one\n");
            return false;
        case platform::instance::SingleInstance::Role::Failed:
            break;
    }
    std::fprintf(stderr, "Tobrel: starting without the one-player check: %s\n", reason.c_str());
    return false;
}

}  // namespace pages::player::ui
