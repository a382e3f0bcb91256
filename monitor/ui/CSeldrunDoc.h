#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace monitor::ui {

// Every byte received since the display was last cleared.
class CMonitorBuffer {
public:
    // Largest buffer kept: a further append fails (returns 0) and the bytes are only shown.
    static constexpr std::size_t kMaxBytes = 64u * 1024u * 1024u;

    int Append(const char* data, std::size_t length);
    void Clear() { m_data.clear(); }
    std::uint32_t TotalLength() const { return static_cast<std::uint32_t>(m_data.size()); }
    const std::vector<char>& Data() const { return m_data; }
    char At(std::size_t position) const { return position < m_data.size() ? m_data[position] : 0; }

private:
    std::vector<char> m_data;
};

// The monitor's document: the received bytes and the path given on the command line (the
// file is downloaded, not read).
class CSeldrunDoc {
public:
    CMonitorBuffer& Buffer() { return m_buffer; }
    const std::string& PathName() const { return m_path; }
    void SetPathName(const std::string& path) { m_path = path; }
    // Writes the buffer's bytes from `from` on, unchanged, to the file; the system's reason on
    // failure.
    bool Save(const std::string& path, std::string& reason, std::size_t from = 0) const;

private:
    CMonitorBuffer m_buffer;
    std::string m_path;
};

}  // namespace monitor::ui
