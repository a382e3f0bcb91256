/*
 * Matches received bytes against the script's rules and acts through the callbacks the endpoint
 * attached. Received logs a chunk, adds it to the pending bytes and collects the completed rules
 * under the mutex, then replies or closes after releasing it, so that a delayed reply does not
 * block a test reading the log. Attach takes no lock and has to come before the first Connected or
 * Received.
 */
#include "tests/support/peers/ScriptEngine.h"

#include "platform/serial/Event.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <utility>

namespace testsupport {

namespace {

// Unmatched bytes kept for matching; older ones are dropped.
constexpr std::size_t kPendingLimit = 65536;

}  // namespace

ScriptEngine::ScriptEngine(PeerScript script) : m_script(std::move(script)) {}

void ScriptEngine::Attach(Writer writer, Closer closer, Closer hangUp)
{
    m_writer = std::move(writer);
    m_closer = std::move(closer);
    m_hangUp = std::move(hangUp);
}

void ScriptEngine::Connected()
{
    {
        std::lock_guard lock(m_mutex);
        // Bytes of a half-received pattern must not be completed by the next connection, and
        // closeAfter counts per connection. The log and m_receivedCount carry on across
        // connections.
        m_pending.clear();
        m_totalReceived = 0;
    }
    if (!m_script.greeting.empty() && m_writer) {
        m_writer(m_script.greeting);
    }
}

void ScriptEngine::OnLogged(Logger logger)
{
    std::lock_guard lock(m_mutex);
    m_logger = std::move(logger);
}

void ScriptEngine::Received(const Bytes& chunk, unsigned rate)
{
    // The pointers stay valid after the lock is released because m_script is not changed after
    // construction.
    std::vector<const PeerRule*> matched;
    bool closeNow = false;
    {
        std::lock_guard lock(m_mutex);
        m_log.push_back(PeerLogEntry{platform::serial::MonotonicMs(), rate, chunk});
        // Runs with m_mutex held, so the logger must not call back into a method that locks it.
        if (m_logger) {
            m_logger(m_log.back());
        }
        m_receivedCount += chunk.size();
        m_totalReceived += chunk.size();
        m_pending.insert(m_pending.end(), chunk.begin(), chunk.end());
        for (;;) {
            const PeerRule* first = nullptr;
            std::size_t firstEnd = 0;
            for (const PeerRule& rule : m_script.rules) {
                const auto at =
                    std::search(m_pending.begin(), m_pending.end(), rule.pattern.begin(), rule.pattern.end());
                if (at == m_pending.end()) {
                    continue;
                }
                const std::size_t end = static_cast<std::size_t>(at - m_pending.begin()) + rule.pattern.size();
                // The match that ends first wins, and on a tie the rule written first. With 00 1B
                // 43 pending, the pattern 1B 43 is found at 1 and ends at 3, so all three bytes
                // are consumed, the unmatched 00 included.
                if (first == nullptr || end < firstEnd) {
                    first = &rule;
                    firstEnd = end;
                }
            }
            if (first == nullptr) {
                break;
            }
            m_pending.erase(m_pending.begin(), m_pending.begin() + static_cast<std::ptrdiff_t>(firstEnd));
            matched.push_back(first);
        }
        if (m_pending.size() > kPendingLimit) {
            m_pending.erase(m_pending.begin(), m_pending.end() - static_cast<std::ptrdiff_t>(kPendingLimit));
        }
        // Uses the connection's own total, which ClearReceived leaves alone, so a test clearing
        // the log does not put off the close.
        closeNow = m_script.closeAfter != 0 && m_totalReceived >= m_script.closeAfter;
    }
    // Waiters are woken before the replies, whose delays would otherwise hold them up.
    m_grown.notify_all();
    for (const PeerRule* rule : matched) {
        Act(*rule, rate);
    }
    if (closeNow && m_script.hangUp && m_hangUp) {
        m_hangUp();
    } else if (closeNow && m_closer) {
        m_closer();
    }
}

void ScriptEngine::Act(const PeerRule& rule, unsigned rate)
{
    if (rule.close) {
        if (m_closer) {
            m_closer();
        }
        return;
    }
    // The pattern's bytes are already consumed by now, so a rule skipped for its rate does not
    // fire later on the same bytes.
    if (rule.onlyAtRate != 0 && rule.onlyAtRate != rate) {
        return;
    }
    if (!m_writer || rule.reply.empty()) {
        return;
    }
    WriteReply(rule.reply, rule.delayMs, rule.split, rule.gapMs);
    for (const PeerReply& next : rule.then) {
        WriteReply(next.bytes, next.delayMs, next.split, next.gapMs);
    }
}

void ScriptEngine::WriteReply(const Bytes& reply, int delayMs, int split, int gapMs)
{
    if (delayMs > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
    }
    // Three bytes with split 2 go out as two pieces, 0 to 2 and 2 to 3, with the gap only between
    // them.
    const std::size_t piece = split > 0 ? static_cast<std::size_t>(split) : reply.size();
    for (std::size_t at = 0; at < reply.size(); at += piece) {
        if (at > 0 && gapMs > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(gapMs));
        }
        const std::size_t end = std::min(reply.size(), at + piece);
        m_writer(
            Bytes(reply.begin() + static_cast<std::ptrdiff_t>(at), reply.begin() + static_cast<std::ptrdiff_t>(end)));
    }
}

Bytes ScriptEngine::AllReceived() const
{
    std::lock_guard lock(m_mutex);
    Bytes all;
    for (const PeerLogEntry& entry : m_log) {
        all.insert(all.end(), entry.bytes.begin(), entry.bytes.end());
    }
    return all;
}

std::vector<PeerLogEntry> ScriptEngine::Log() const
{
    std::lock_guard lock(m_mutex);
    return m_log;
}

void ScriptEngine::ClearReceived()
{
    std::lock_guard lock(m_mutex);
    m_log.clear();
    m_pending.clear();
    m_receivedCount = 0;
}

bool ScriptEngine::WaitForReceived(std::size_t count, int timeoutMs) const
{
    std::unique_lock lock(m_mutex);
    // The condition is checked before waiting, so bytes that came in earlier count; false means
    // the timeout passed first.
    return m_grown.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return m_receivedCount >= count; });
}

}  // namespace testsupport
