#pragma once

// An open file descriptor that is closed when it goes out of scope, however the code that opened
// it ends.

namespace platform::file {

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor();
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    // The descriptor, or -1 (the open failed, or Close() was called).
    int Get() const { return m_fd; }
    // Closes it now and gives the close's own result (0, or -1 with errno set); nothing more is
    // closed later.
    int Close();

private:
    int m_fd;
};

}  // namespace platform::file
