/*
 * Holds received bytes up to a fixed cap and writes them, or their tail, to a file.
 */
#include "monitor/ui/CSeldrunDoc.h"

#include "platform/file/AtomicWriter.h"

#include <algorithm>
#include <string_view>

namespace monitor::ui {

int CMonitorBuffer::Append(const char* data, std::size_t length)
{
    if (length == 0) {
        return 1;
    }
    // Subtracting from the cap avoids overflow in the sum; a block that does not fit is refused
    // whole.
    if (data == nullptr || length > kMaxBytes - m_data.size()) {
        return 0;
    }
    m_data.insert(m_data.end(), data, data + length);
    return 1;
}

bool CSeldrunDoc::Save(const std::string& path, std::string& reason, std::size_t from) const
{
    const auto& data = m_buffer.Data();
    // A start past the end writes no bytes.
    from = std::min(from, data.size());
    const auto result =
        platform::file::WriteFileReplacing(path, std::string_view(data.data() + from, data.size() - from));
    reason = result.reason;
    return result.ok;
}

}  // namespace monitor::ui
