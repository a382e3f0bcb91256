#pragma once

#include "platform/net/TcpClient.h"

namespace monitor::link {

class CNetCommLink;

// The network link's socket: a TCP client whose readable and closed notices go to its link.
class CLinkSocket : public platform::net::TcpClient {
public:
    explicit CLinkSocket(CNetCommLink* link);

private:
    CNetCommLink* m_link;  // not owned: the link owns this socket
};

}  // namespace monitor::link
