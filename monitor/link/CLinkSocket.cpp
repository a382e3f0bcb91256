#include "monitor/link/CLinkSocket.h"

#include "monitor/link/CNetCommLink.h"

namespace monitor::link {

CLinkSocket::CLinkSocket(CNetCommLink* link) : m_link(link)
{
    SetHandlers([this] { m_link->OnSocketReceive(); }, [this](int error) { m_link->OnSocketClosed(error); });
    // The notices reach the link on the view's thread, through its queue, as the window's own
    // socket messages would; waits on that thread keep the window painting.
    SetDispatcher([link](std::function<void()> work) { link->RunOnOwner(std::move(work)); });
    SetWaitHook([link] { link->PumpOwner(); });
}

}  // namespace monitor::link
