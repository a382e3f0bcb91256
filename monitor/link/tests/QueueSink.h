#pragma once

#include "monitor/link/LinkSink.h"
#include "platform/serial/Event.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

// The link's sink in tests: posts and owner-thread work go into a thread-safe queue; the test
// thread plays the view's thread by running the queued work while it waits.
class QueueSink : public monitor::link::LinkSink {
public:
    void Post(unsigned wParam, std::intptr_t lParam) override
    {
        {
            std::lock_guard lock(m_mutex);
            m_posts.emplace_back(wParam, lParam);
            m_postTimes.push_back(platform::serial::MonotonicMs());
        }
        m_changed.notify_all();
    }

    void RunOnOwnerThread(std::function<void()> work) override
    {
        {
            std::lock_guard lock(m_mutex);
            m_work.push_back(std::move(work));
        }
        m_changed.notify_all();
    }

    void StatusChanged() override
    {
        std::lock_guard lock(m_mutex);
        ++m_statusChanges;
    }

    // Forgets the posts and the queued work (between the cases of a table).
    void Clear()
    {
        std::lock_guard lock(m_mutex);
        m_posts.clear();
        m_postTimes.clear();
        m_work.clear();
        m_statusChanges = 0;
    }

    std::vector<std::pair<unsigned, std::intptr_t>> Posts() const
    {
        std::lock_guard lock(m_mutex);
        return m_posts;
    }

    // When each post came (MonotonicMs), in the order of Posts().
    std::vector<long long> PostTimes() const
    {
        std::lock_guard lock(m_mutex);
        return m_postTimes;
    }

    int CountOf(unsigned wParam) const
    {
        std::lock_guard lock(m_mutex);
        int count = 0;
        for (const auto& post : m_posts) {
            count += post.first == wParam ? 1 : 0;
        }
        return count;
    }

    int StatusChanges() const
    {
        std::lock_guard lock(m_mutex);
        return m_statusChanges;
    }

    // Runs queued work on this thread for up to ms milliseconds, or until `done` holds.
    template <typename Condition>
    bool PumpUntil(Condition done, int ms)
    {
        const platform::serial::Deadline deadline(ms);
        for (;;) {
            RunQueuedWork();
            if (done()) {
                return true;
            }
            if (deadline.Passed()) {
                return false;
            }
            std::unique_lock lock(m_mutex);
            m_changed.wait_for(lock, std::chrono::milliseconds(10));
        }
    }

    void Pump(int ms)
    {
        PumpUntil([] { return false; }, ms);
    }

    // Waits up to ms milliseconds until work is queued for the owner's thread, without running
    // it.
    bool WaitForQueuedWork(int ms)
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::milliseconds(ms), [this] { return !m_work.empty(); });
    }

    bool WaitForPosts(unsigned wParam, int count, int ms)
    {
        return PumpUntil([&] { return CountOf(wParam) >= count; }, ms);
    }

private:
    void RunQueuedWork()
    {
        std::deque<std::function<void()>> work;
        {
            std::lock_guard lock(m_mutex);
            work.swap(m_work);
        }
        for (auto& item : work) {
            item();
        }
    }

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::pair<unsigned, std::intptr_t>> m_posts;
    std::vector<long long> m_postTimes;
    std::deque<std::function<void()>> m_work;
    int m_statusChanges = 0;
};
