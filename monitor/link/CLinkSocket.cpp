#include "monitor/link/CLinkSocket.h"

#include "monitor/link/CNetCommLink.h"

namespace monitor::link {

CLinkSocket::CLinkSocket(CNetCommLink* link) : m_link(link)
{
    SetHandlers([this] { m_link->OnSocketReceive(); }, [this](int error) { m_link->OnSocketClosed(error); });
}

}  // namespace monitor::link
