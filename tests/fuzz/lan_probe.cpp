// Feeds arbitrary datagrams to the readers of the local-network search, and
// to the readers of what a found game then sends, as anyone on the network
// may send them. Whatever arrives, the readers stay inside it, and what they
// accept is exactly what the writers make.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/online/LanProbe.h"
#include "game/online/NetFrames.h"

namespace {

const std::string kSession = "L_MAIN_BRV_TAVORI_BTSS";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A copy of exactly the input's size, so that a read past it is caught.
    const std::vector<uint8_t> bytes(data, data + size);
    const int length = static_cast<int>(size);
    uint32_t instance = 0;
    uint64_t nonce = 0;
    if (LanProbe::DecodeProbe(kSession, bytes.data(), length, &instance, &nonce) &&
        LanProbe::EncodeProbe(kSession, instance, nonce) != bytes) {
        std::abort();
    }
    LanProbe::Answer answer;
    if (LanProbe::DecodeAnswer(kSession, bytes.data(), length, &answer)) {
        if (answer.port == 0 || answer.name.size() > static_cast<size_t>(LanProbe::kMaxNameLength) ||
            LanProbe::EncodeAnswer(kSession, answer) != bytes) {
            std::abort();
        }
    }
    if (NetFrames::IsGreeting(kSession, bytes.data(), length) && NetFrames::EncodeGreeting(kSession) != bytes) {
        std::abort();
    }
    int dataLength = 0;
    const uint8_t* inside = NetFrames::ReadData(bytes.data(), length, &dataLength);
    if (inside && NetFrames::EncodeData(inside, dataLength) != bytes) {
        std::abort();
    }
    return 0;
}
