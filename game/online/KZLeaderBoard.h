#pragma once

#include "engine/foundation/GXObject.h"

class KZTransport;

namespace IOS_TO_CPP {

// The game's one door to the online services. For now it carries packets:
// every packet goes to the plugged-in transport, and with none plugged in
// nothing leaves the machine.
class KZLeaderBoard : public gx::GXObject {
public:
    // Created on first use and kept for the whole process.
    static KZLeaderBoard* sharedInstance();

    // Not owned; null unplugs the transport.
    void SetTransport(KZTransport* transport);
    KZTransport* GetTransport() const { return m_pTransport; }

    void SendData(const void* bytes, int length, bool reliable);

private:
    KZTransport* m_pTransport = nullptr;
};

}  // namespace IOS_TO_CPP
